// The instructions window Form5: its place, its read-only text of 57 lines, the notes after them
// and the graph's further keys and buttons in a fixed-width font, and the data the text comes
// from.
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextLayout>

#include "app/instructions_text.h"
#include "app/qt/instructions_window.h"
#include "tests/ui/ui_test_support.h"

namespace {

// The instructions as the user must see them, line by line.
const char* const expectedLines[] = {
    "Elementos aceitos e linhas do netlist:",
    "Resistor:  R<nome> <no+> <no-> <resistência>",
    "VCCS:      G<nome> <io+> <io-> <vi+> <vi-> <transcondutância>",
    "VCVC:      E<nome> <vo+> <vo-> <vi+> <vi-> <ganho de tensão>",
    "CCCS:      F<nome> <io+> <io-> <ii+> <ii-> <ganho de corrente>",
    "CCVS:      H<nome> <vo+> <vo-> <ii+> <ii-> <transresistência>",
    "Fonte I:   I<nome> <io+> <io-> <tipo de fonte>",
    "Fonte V:   V<nome> <vo+> <vo-> <tipo de fonte>",
    "Capacitor: C<nome> <no+> <no-> <capacitância> [IC=<tensão inicial>]",
    "Indutor:   L<nome> <no+> <no-> <indutância> [IC=<corrente inicial>]",
    "Diodo:     D<nome> <no+> <no-> [<Is> <Vt>]",
    "Trans. BJT:Q<nome> <noc> <nob> <noe> <tipo> [<alfa> <alfar> <Isbe> <Vtbe> <Isbc> <Vtbc>]",
    "Amp. op.:  O<nome> <vo1> <vo2> <vi1> <vi2>",
    "Trans. MOS:M<nome> <nod> <nog> <nos> <nob> <tipo> [L=<comprimento> W=<largura>] [<K> <VT> "
    "<Lambda>]",
    "Indutor 1: X<nome> <no+> <no-> <indutância> [IC=<corrente inicial>]",
    "Ind. mútua:K<nome> <L1> <L2> <coeficiente de acoplamento>",
    "Chave:     S<nome> <no+> <no-> <noctrl+> <noctrl-> [<gon> <goff> <vref>]",
    "Resistor não linear por partes: N<nome> <nó+> <nó-> <4 pontos vi ji >",
    "Capacitor controlado a tensão: B<nome> <nó+> <nó-> <controle+> <controle-> <Capacitância por "
    "Volt> [IC=<carga inicial>]",
    "Comentário: *<comentário>",
    "Comando: .TRAN <tempo> <passo> <método> [<passos internos por passo>]",
    "Onde <método>=BE|FE|TRAP|GEAR. \"Backward\" e \"Forward\" de Euler, trapézios e Gear.",
    "O passo é fixo, e passo/passos internos deve ser bem menor que as constantes de tempo do "
    "circuito.",
    "(Não colocar esse comando depois de uma linha incompleta, pois o \".\" será interpretado como "
    "0.)",
    "",
    "Os nós podem ser nomes.",
    "As fontes F e H tem o ramo de entrada em curto.",
    "O amplificador operacional ideal O tem a saída suspensa, com dois terminais.",
    "O acoplamento entre indutores (K) deve ser entre indutores já declarados.",
    "O elemento X e um indutor como usado na análise nodal pura.",
    "O método FE foi implementado apenas para L e X, sem indutâncias mútuas. BE é usado nos "
    "capacitores.",
    "O diodo D sem parametros conduz 1 mA com v=0.6 V. Não tem capacitâncias.",
    "Os transistores bipolares Q podem ter tipo NPN ou PNP. São modelados pelo modelo",
    "de Ebers-Moll, e sem parâmetros tem alfa=0.99, alfa reverso=0.5 e diodos padrão.",
    "Não foram implementadas capacitâncias.",
    "Os transistores MOS M podem ter tipo NMOS ou PMOS. Tem capacitores Cgd e Cgs",
    "com valor C=WLK/u (u=0.05 para N e 0.02 para P). São modelados pelo modelo",
    "de Shichman-Hodges com Vt fixo, e sem parâmetros tem L=W=1e-6, K=1e-4,",
    "Vt=1 e Lambda=0.01. Não tem diodos bd e bs.",
    "A chave S é uma condutância que muda entre goff e gon dependendo de se a tensão de",
    "controle é menor ou maior que vref. Sem parâmetros tem gon=1, goff=0 e vref=1.",
    "O capacitor controlado a tensão B serve para implementar capacitores variantes no",
    "tempo, e alguns capacitores não lineares.",
    "Tipos de fonte V ou I:",
    "DC <valor>",
    "SIN (<nível contínuo> <amplitude> <frequência> <atraso> <atenuação> <ângulo> <ciclos>)",
    "PULSE (<amplitude inicial> <amplitude final> <atraso> <tempo de subida>",
    "<tempo de descida> <tempo ligada> <período> <número de ciclos>)",
    "Os parêntesis são opcionais, permitindo usar as fórmulas do editor Plavex.",
    "",
    "O programa pode plotar gráficos das tabelas salvas em disco. As tabelas contém",
    "valores numéricos organizados em colunas separadas por espaços. Linhas com texto",
    "são ignoradas. Os gráficos são de uma coluna qualquer contra qualquer outra.",
    "As escalas podem ser calculadas automaticamente, podem seguir os",
    "valores dados, ou podem ser alteradas temporariamente com as teclas \"a\", \"r\",\"u\",",
    "\"d\", \"+\", \"-\", \"<\" e \">\". Um \"zoom\" comandado pelo mouse pode ser também usado.",
    "",
};

// The compiler joins adjacent literals, so an entry split for width, such as the transistor line
// ending in "[<K> <VT> " and "<Lambda>]", is one line; a lost comma would likewise merge two lines
// and shift those that follow. Decoding as UTF-8 matters beyond display: "Ind. mútua:" is 12 bytes
// but 11 characters, and the column test below cuts the lines by characters.
QStringList expected() {
  QStringList lines;
  for (const char* line : expectedLines) lines << QString::fromUtf8(line);
  return lines;
}

}  // namespace

// Each test builds a TForm5 of its own on the stack, so none depends on what another left behind.
// Qt Test finds the private slots through the meta-object, which is why the class has Q_OBJECT and
// the file ends by including its moc output: for a class defined in a .cpp, that code would
// otherwise be missing at link time.
class TestInstructions : public QObject {
  Q_OBJECT

 private slots:
  void windowStartsHiddenWithItsCaptionPlaceAndSize() {
    TForm5 form5;
    QVERIFY(!form5.isVisible());
    QCOMPARE(form5.objectName(), QString("Form5"));
    QCOMPARE(form5.windowTitle(), QString::fromUtf8("Instruções"));
    // pos() is the corner of the window with its frame, while size() leaves the frame out. So the
    // place is compared as it stands and the size has the frame taken off: 696 - 8 = 688 wide and
    // 480 - 34 = 446 high.
    QCOMPARE(form5.pos(), QPoint(192, 116));
    // 696 x 480 outside a frame of 8 x 34, all of it the text.
    QCOMPARE(form5.size(), QSize(688, 446));
    form5.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form5));
    // geometry() is in the parent's coordinates and rect() starts at (0, 0), so equality means
    // that the memo has neither margins nor neighbours. It is read after exposure, when the layout
    // has been applied.
    QCOMPARE(form5.findChild<QPlainTextEdit*>("Memo1")->geometry(), form5.rect());
  }

  // The 57 lines, then those on numbers and what else the reader accepts, the start from rest,
  // the table, the limits and the comparisons, then the graph's keys, cursors, measurements and
  // export, the system of equations, the analyses besides the transient and the netlist editor.
  void textIsTheFiftySevenLinesAndTheNotesAfterThem() {
    // The expected text is built in blocks, in the order the window shows them: the 57 lines, then
    // notes, graph and analyses. The later blocks are located by the sizes of the lists before
    // them. With the 19 notes here, graph begins at index 57 + 19 = 76, and a note added to both
    // the data and this list moves the later offsets along with it.
    const QStringList notes = {
        QString::fromUtf8(
            "Números: com ponto decimal (1.5, não 1,5), expoente (1e-6) e sufixos, em maiúsculas"),
        QString::fromUtf8(
            "ou minúsculas: T=1e12 G=1e9 MEG=1e6 K=1e3 M=1e-3 U ou µ=1e-6 N=1e-9 P=1e-12"),
        QString::fromUtf8(
            "F=1e-15 MIL=25.4e-6. M é mili (para mega escreva MEG) e F é femto (1 farad é 1)."),
        QString::fromUtf8(
            "Depois do sufixo pode vir a unidade, que não é lida: F H V A S Hz ohm ohms Ω"),
        QString::fromUtf8(
            "(1uF, 10kohm, 2.2mH, 5V, 1kHz). Nada mais pode vir junto do número (4k7 é erro)."),
        QString::fromUtf8(
            "Os passos internos do .TRAN são um número inteiro (10, 1e1 ou 4k; 2.5 é erro). Um"),
        QString::fromUtf8("número grande demais (1e309) é erro; um pequeno demais (1e-400) é lido "
                          "como 0, com aviso."),
        QString::fromUtf8(
            "Texto depois dos campos de um elemento é ignorado com aviso, e um sufixo separado do"),
        QString::fromUtf8("número (4.7 k) não é lido; um comentário no fim da linha começa com *. "
                          "No K, |k| <= 1."),
        QString::fromUtf8(
            "As linhas terminam em LF, CR LF ou CR. Salve o netlist em UTF-8 (UTF-16 é recusado)."),
        QString::fromUtf8(
            "A análise parte do repouso, sem ponto de operação: os capacitores começam com 0 V e"),
        QString::fromUtf8("os indutores com 0 A, a menos que se dê IC=."),
        QString::fromUtf8(
            "Na tabela de resultados a coluna 1 é t, e a variável k da lista é a coluna k+1."),
        QString::fromUtf8("Limites: 100000 passos, 100 variáveis e 2000 elementos."),
        QString::fromUtf8(
            "Opções > Comparar métodos roda o netlist com BE, FE, TRAP e GEAR e uma referência"),
        QString::fromUtf8(
            "(TRAP com 8 vezes os passos internos): <nome>_BE.tab, _FE, _TRAP, _GEAR e _ref.tab."),
        QString::fromUtf8(
            "Opções > Comparar passos roda o método dado com 1, 2 e 4 vezes os passos internos "
            "(_h1.tab,"),
        QString::fromUtf8(
            "_h2.tab e _h4.tab). O log resume a maior diferença de cada análise para a referência "
            "(e a"),
        QString::fromUtf8(
            "ordem observada nos passos); o gráfico sobrepõe a variável escolhida, referência "
            "incluída."),
    };
    // The graph's keys and buttons, the system window and the netlist editor, beyond the netlist
    // language's lines.
    QStringList graph;
    // The braced list becomes an initializer_list of const char*, one element per comma, so here
    // too neighbouring literals without a comma are one line of text. The empty first string is
    // the blank line that parts this block from the notes; it belongs to graph and counts in
    // graph.size(), which comes to 25.
    for (
        const char* line : {
            "",
            "No gráfico, além das teclas acima: a roda do mouse amplia ou reduz em torno do",
            "ponteiro (com Shift só X, com Ctrl só Y); Backspace ou Ctrl+Z volta à vista anterior,",
            "e Home à vista que o Plotar escolheu. As teclas 1 e 2 põem os cursores A e B na",
            "posição do mouse, e 0 os retira; o botão esquerdo arrasta um cursor. A tecla m (ou o",
            "botão Medidas) mostra de cada curva os valores em A e B, as diferenças, e entre os",
            "cursores (ou na janela visível) a média, o RMS, o mínimo, o máximo, o pico a pico, o",
            "ciclo de trabalho e a frequência. Um clique numa linha da legenda esconde ou mostra",
            "a curva. Salvar imagem... grava o gráfico em PNG ou SVG, Ctrl+C o copia, e Exportar",
            "dados... grava as curvas visíveis em CSV. Cada tabela pode ter até 100001 linhas; uma",
            "última linha ainda sem fim de linha (a tabela sendo escrita) não é lida.",
            "Opções > Fundo claro, no gráfico, desenha em fundo branco, para relatórios.",
            "As teclas x e y (ou as caixas Log X e Log Y da seleção de tabelas) fazem o eixo X ou "
            "Y",
            "logarítmico, com uma linha em cada década (10, 100, 1k, 10k) e linhas menores de 2 a "
            "9;",
            "as teclas, o zoom e os cursores trabalham no logaritmo. Uma tabela cuja primeira "
            "coluna",
            "é f (a da resposta em frequência) abre com o eixo X logarítmico. Numa curva em dB "
            "(_dB)",
            "as Medidas dão as frequências de −3 dB do máximo, e numa fase (_fase) onde ela passa "
            "por",
            "−180°.",
            "",
            "Opções > Mostrar sistema... (depois de uma análise) mostra o sistema de equações num",
            "ponto de tempo e numa iteração de Newton: a matriz e o lado direito com os nomes das",
            "variáveis, a solução, o que cada elemento somou a cada posição, a equação de cada",
            "linha e os modelos equivalentes dos elementos (a análise é refeita até aquele ponto).",
            "No tranzel-batch: --sistema PONTO[:ITERACAO], com PONTO k (de 0) ou t=VALOR.",
            "Depois de uma resposta em frequência, o sistema complexo numa frequência (--sistema "
            "f=1k).",
        })
      graph << QString::fromUtf8(line);
    // The analyses besides the transient, last.
    QStringList analyses;
    // Opens with its own blank line, as graph does, and begins at index 57 + 19 + 25 = 101 of the
    // data.
    for (const char* line : {
             "",
             "Análises além da análise no tempo, cada uma numa linha de comando:",
             ".OP: o ponto de operação, com os capacitores abertos, os indutores em curto e as "
             "fontes",
             "em t=0; pelo método de Newton a partir do repouso e, se não convergir, por passos de",
             "gmin, por passos de fonte e por reinícios aleatórios. O log dá cada variável e o "
             "estado",
             "de cada elemento não linear; <nome>_op.tab guarda o ponto numa linha, em t=0.",
             ".DC <fonte> <início> <fim> <passo> [<fonte2> <início2> <fim2> <passo2>]: a varredura "
             "do",
             "valor de uma fonte V ou I (com duas, a primeira para cada valor da segunda), cada "
             "ponto",
             "a partir do anterior, em <nome>_dc.tab (a coluna 1 é o valor varrido) e, com duas",
             "fontes, em <nome>_dc_1.tab, _dc_2.tab... uma por valor da segunda. Depois da análise "
             "o",
             "Plotar desenha a coluna Y de cada tabela contra o valor varrido.",
             ".AC DEC|OCT|LIN <pontos> <fini> <ffim>: a resposta em frequência no ponto de "
             "operação, com",
             "pontos por década, por oitava ou ao todo. As fontes ganham o campo AC <módulo> "
             "[<fase>]",
             "depois da forma de onda (V1 in 0 DC 0 AC 1; AC sozinho vale DC 0); as sem o campo "
             "valem 0.",
             "<nome>_ac.tab tem a coluna f e, de cada variável, o módulo em dB e a fase em graus "
             "(_dB,",
             "_fase). Opções > Resposta em frequência calcula a do netlist (pedindo a varredura se "
             "ele",
             "não tem .AC) e desenha o módulo do primeiro nó que nenhuma fonte fixa, em X "
             "logarítmico.",
             ".TRAN <tempo> <passo> <método> [<passos internos>] PO, ou \"Partir do ponto de "
             "operação\"",
             "no diálogo: a análise no tempo parte do ponto de operação, que é a primeira linha da",
             "tabela, com os capacitores carregados e as correntes dos indutores já estabelecidas.",
             "As análises rodam na ordem .OP, .DC, .AC, .TRAN; um netlist com .OP, .DC ou .AC e "
             "sem",
             ".TRAN não faz análise no tempo. Opções > Ponto de operação acha o ponto de qualquer "
             "netlist.",
             "No tranzel-batch: --analise op, dc, ac ou tran faz uma análise só (--ac-complexo: as "
             "partes",
             "real e imaginária na tabela).",
         })
      analyses << QString::fromUtf8(line);
    // The editor's lines go into the same list as the analyses, so the last comparison covers
    // both. They have to be appended after them, since the order of the list is the order expected
    // in the window.
    for (
        const char* line : {
            "",
            "Arquivo > Editar netlist (Ctrl+E) abre o netlist num editor, e Novo netlist (Ctrl+N),",
            "um circuito de partida. O editor colore cada linha como a leitura do netlist a "
            "entende",
            "e sublinha em vermelho a palavra que ela recusa (em laranja a de um aviso); parado "
            "sobre",
            "uma linha, o mouse mostra como ela foi lida. F5 ou Ctrl+R salva e analisa: as linhas",
            "citadas no registro ficam marcadas na margem, e um clique no registro numa delas (ou "
            "no",
            "eco de um elemento) mostra a linha no editor. Inserir tem a forma de cada linha, e "
            "Tab",
            "vai ao campo seguinte; Ctrl+Espaço completa os nomes dos nós, Ctrl+F localiza, Ctrl+H",
            "substitui e Ctrl+L vai a uma linha. O editor pergunta antes de perder alterações.",
        })
      analyses << QString::fromUtf8(line);
    // The same expectation is held against two sources: first the data array, then what the window
    // shows. If just the window's comparison fails, the text was altered on its way into the memo,
    // for instance by a wrong decoding.
    QStringList data;
    for (const char* line : instructionLines) data << QString::fromUtf8(line);
    // The data is cut at the block borders so that a failure points to the block and, as QCOMPARE
    // reports the first index at which lists differ, to the line in it. mid() returns fewer
    // elements when the list is too short, so a missing line is a mismatch and not an access out
    // of range.
    QCOMPARE(data.mid(0, 57), expected());
    QCOMPARE(data.mid(57, notes.size()), notes);
    QCOMPARE(data.mid(57 + notes.size(), graph.size()), graph);
    // No length is given here, so mid() runs to the end of the data and a line added there without
    // an expectation makes the test fail. With a length, surplus lines would pass this comparison
    // unnoticed.
    QCOMPARE(data.mid(57 + notes.size() + graph.size()), analyses);
    TForm5 form5;
    QCOMPARE(textLines(*form5.findChild<QPlainTextEdit*>("Memo1")),
             expected() + notes + graph + analyses);
  }

  void textCannotBeChangedButScrollsAndCopies() {
    TForm5 form5;
    form5.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form5));
    auto* memo = form5.findChild<QPlainTextEdit*>("Memo1");
    QVERIFY(memo->isReadOnly());
    memo->setFocus();
    // Typing, Return, Backspace and Delete try insertion, splitting a line and removal on either
    // side of the cursor. The text is then read back, so the test rests on what the keys did and
    // not on the flag alone.
    QTest::keyClicks(memo, "xyz");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClick(memo, Qt::Key_Backspace);
    QTest::keyClick(memo, Qt::Key_Delete);
    QCOMPARE(textLines(*memo).mid(0, 57), expected());
    // The lines do not fit the window: the text scrolls.
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // A maximum of 0 would mean that the text fits. The range depends on the viewport's height, so
    // the window has to be exposed first; the bar's mere presence proves nothing, as the policy
    // shows it in either case.
    QVERIFY(memo->verticalScrollBar()->maximum() > 0);
    // The keyboard selects, so the text can be copied.
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    // Sizes are compared and not the texts: selectedText() marks the line ends with the paragraph
    // separator U+2029, where toPlainText() has a line feed. Both are one character, so equal
    // sizes mean that the whole text is selected, while the strings themselves would differ.
    QCOMPARE(memo->textCursor().selectedText().size(), memo->toPlainText().size());
  }

  // The element lines' columns line up: a fixed-width font, and every line on one row of the
  // window, the long ones scrolling sideways.
  void textIsInAFixedWidthFontWithoutWrapping() {
    TForm5 form5;
    form5.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form5));
    auto* memo = form5.findChild<QPlainTextEdit*>("Memo1");
    QCOMPARE(memo->font(), QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // "Resistor:  R", "Diodo:     D", "Ind. mútua:K": the letters stand in one column.
    const QFontMetrics metrics(memo->font());
    const QStringList lines = expected();
    // Index 0 is the heading, and 1 to 16 are the element lines from "Resistor:" to "Chave:". The
    // loop stops there because the caption at index 17, "Resistor não linear por partes:", is
    // longer than the column.
    for (int i = 1; i <= 16; ++i) {
      // The first 11 characters are the caption and its padding: "Resistor:" has 9 and takes 2
      // spaces, "Diodo:" has 6 and takes 5, "Ind. mútua:" fills all 11. When these prefixes are
      // equally wide, the letter after them starts at the same x. Measuring pixels also notices an
      // accented letter drawn with another width, which counting characters would not.
      QCOMPARE(metrics.horizontalAdvance(lines[i].left(11)),
               metrics.horizontalAdvance(lines[1].left(11)));
    }
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    // The window shows the first 24 lines, the longest among them, each on one row (the text
    // area lays out only the lines it shows).
    QTextBlock block = memo->document()->begin();
    // Counter and block advance together, from block 0 to block 23. A block that was not laid out
    // has no lines, so the check asks for exactly one: more would be wrapping, none a line out of
    // view. The 24 rows have to fit into the window's 446 pixels, which leaves about 18 for each.
    for (int i = 0; i < 24; ++i, block = block.next())
      QVERIFY2(block.layout()->lineCount() == 1, qPrintable(block.text()));
    // With wrapping off, a line wider than the viewport can be read to its end by scrolling
    // sideways, so a range above 0 shows that the long lines can be reached. Like the layouts
    // above, it needs the window at its real size.
    QVERIFY(memo->horizontalScrollBar()->maximum() > 0);
  }
};

TRANZEL_UI_TEST_MAIN(TestInstructions)

#include "tst_instructions.moc"
