#!/usr/bin/env bash
# tranzel-batch's class report on examples/turma: the row of each of the eight outcomes in the
# CSV, the page well-formed XML with a section for every netlist and its texts escaped, the
# parts of a class joined into the whole, SIGINT keeping the rows finished, and the errors of
# use and of the reference.
set -u
batch="$TRANZEL_BUILD/tranzel-batch"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
source "$TRANZEL_SOURCE/tests/cli/counted_checks.sh"

# The CSV's rows (semicolon dialect, line ends as in the file) with the run times, which differ
# from run to run, written T.
rows() { tr -d '\r' <"$1" | sed -E '2,$ s/^(([^;]*;){5})[^;]*/\1T/'; }
# The page with its run times, and the seeds the runs' restarts took from the clock, written T.
page() {
  sed -E -e 's#<td class="numero">[0-9.]*</td></tr>#<td class="numero">T</td></tr>#' \
    -e 's#<strong>Tempo:</strong> [0-9.]* s#<strong>Tempo:</strong> T s#' \
    -e 's#Semente dos reinícios: [0-9]+#Semente dos reinícios: T#' "$1"
}
xpath() { xmllint --xpath "$2" "$1" 2>/dev/null; }

cp -r "$TRANZEL_SOURCE/examples/turma" turma
report=(--referencia turma/gabarito.net --variaveis entrada=in,meio=m,saida=out --ponto-e-virgula)

"$batch" --relatorio turma "${report[@]}" --saida inteiro.html >stdout 2>stderr
check "o relatório sai com 0" 0 $?
check "a saída padrão diz onde ficou o relatório" \
  "Relatório da turma salvo em inteiro.html e inteiro.csv: 8 netlists" "$(cat stdout)"
check "uma linha de progresso por netlist no erro padrão" 8 "$(grep -c '^Relatório: [1-8] de 8 netlists' stderr)"
check "as linhas do CSV" \
  "netlist;situação;erros e avisos;maior diferença (%);resultado;tempo (s);diferença em entrada (%);diferença em meio (%);diferença em saida (%);gabarito;variáveis;tolerância (%)
turma/aluno01_correto.net;concluída;;0;aprovado;T;0;0;0;turma/gabarito.net;entrada=in,meio=m,saida=out;1
turma/aluno02_sufixo.net;concluída;;99,6;reprovado;T;0;48,1;99,6;turma/gabarito.net;entrada=in,meio=m,saida=out;1
turma/aluno03_sem_saida.net;concluída;;;nó saida ausente;T;0;20,3;;turma/gabarito.net;entrada=in,meio=m,saida=out;1
turma/aluno04_leitura.net;erro de leitura;linha 5: Número mal escrito: 1k5;;;T;;;;turma/gabarito.net;entrada=in,meio=m,saida=out;1
turma/aluno05_nao_converge.net;falha na análise;Não convergiu em t=1.1e-06 após 20 tentativas. Erro=0.743791 no nó 2;;;T;;;;turma/gabarito.net;entrada=in,meio=m,saida=out;1
turma/aluno06_outro_tran.net;concluída;;;outro .TRAN: 1e-05 1e-07 BE 1 (gabarito: 2e-05 1e-07 BE 1);T;;;;turma/gabarito.net;entrada=in,meio=m,saida=out;1
turma/aluno07_outra_ordem.net;concluída;;0;aprovado;T;0;0;0;turma/gabarito.net;entrada=in,meio=m,saida=out;1
turma/aluno08_vazio.net;netlist vazio;;;;T;;;;turma/gabarito.net;entrada=in,meio=m,saida=out;1" \
  "$(rows inteiro.csv)"
# Each run as tranzel-batch runs it: its log beside the netlist, exactly the batch's output.
(cd turma && "$batch" aluno02_sufixo.net >../sozinho.log)
check "o log é o de tranzel-batch NETLIST" "$(sed 's/turma\///' turma/aluno02_sufixo.log)" "$(cat sozinho.log)"
[ -e turma/gabarito.tab ] && fail "o gabarito gravou sua tabela ao lado dele"

xmllint --noout inteiro.html 2>xml || fail "a página não é XML: $(head -c 300 xml)"
check "uma seção por netlist" 8 "$(xpath inteiro.html "count(//*[local-name()='section'][@class='netlist'])")"
for netlist in turma/aluno0*.net; do
  check "a seção de $netlist" 1 \
    "$(xpath inteiro.html "count(//*[local-name()='h2'][contains(., '$netlist')])")"
done
check "a seção do gabarito" 1 "$(xpath inteiro.html "count(//*[@id='gabarito'])")"
check "as curvas do gabarito e das cinco análises concluídas" 6 \
  "$(xpath inteiro.html "count(//*[local-name()='svg'])")"
check "cada linha do resumo leva à sua seção" 8 "$(xpath inteiro.html "count(//*[@id='resumo']//*[local-name()='a'][starts-with(@href, '#n')])")"

# Texts from a netlist, escaped: a name and a line of markup, a byte that is no UTF-8.
mkdir estranha
printf 'titulo\nR1 a 0 <b>1k\xe9</b>\n' >'estranha/<i>&amp;.net'
"$batch" --relatorio estranha --saida estranha.html >/dev/null 2>&1
check "relatório de uma turma sem gabarito sai com 0" 0 $?
xmllint --noout estranha.html 2>xml || fail "a página com textos estranhos não é XML: $(head -c 300 xml)"
check "o nome escapado" 1 "$(grep -c '<h2>1. estranha/&lt;i&gt;&amp;amp;.net</h2>' estranha.html)"
grep -q '<b>1k' estranha.html && fail "o texto do netlist entrou na página como marcação"

# A page joined from the whole's CSV is the whole's page, byte for byte; the parts, joined, are
# the whole (their runs wrote the logs again, with seeds of their own).
"$batch" --juntar inteiro.csv --ponto-e-virgula --saida mesma.html >/dev/null 2>&1
cmp -s inteiro.html mesma.html || fail "a página juntada do CSV do todo não é a página do todo"
for k in 1 2 3; do
  "$batch" --relatorio turma "${report[@]}" --parte "$k/3" >/dev/null 2>&1
  check "a parte $k/3 sai com 0" 0 $?
done
check "as partes têm as oito linhas" 8 "$(cat relatorio_[123].csv | grep -vc '^netlist')"
"$batch" --juntar relatorio_1.csv relatorio_2.csv relatorio_3.csv --ponto-e-virgula \
  --saida juntado.html >stdout 2>stderr
check "juntar sai com 0" 0 $?
check "as partes juntas dão as linhas do todo" "$(rows inteiro.csv)" "$(rows juntado.csv)"
check "as partes juntas dão a página do todo" "$(page inteiro.html)" "$(page juntado.html)"
"$batch" --juntar relatorio_1.csv relatorio_1.csv >/dev/null 2>stderr
check "um netlist em duas partes é recusado" 1 $?

# SIGINT: the runs in progress stop, the rest never start, the rows finished stay.
mkdir lento
cp turma/aluno01_correto.net lento/a1.net
cp turma/aluno02_sufixo.net lento/a2.net
for z in z1 z2 z3; do cp "$TRANZEL_SOURCE/bench/circuits/cmos_chain_trap.net" "lento/$z.net"; done
"$batch" --relatorio lento --tarefas 2 --saida lento.html >stdout 2>stderr & pid=$!
for _ in $(seq 600); do grep -q '^Relatório: 2 de 5' stderr && [ -s lento/z2.tab ] && break; sleep 0.1; done
kill -INT "$pid"
wait "$pid"
check "SIGINT: o relatório sai com 1" 1 $?
check "SIGINT: as linhas terminadas ficam" "lento/a1.net lento/a2.net" \
  "$(tr -d '\r' <lento.csv | tail -n +2 | cut -d, -f1 | tr '\n' ' ' | sed 's/ $//')"
xmllint --noout lento.html 2>/dev/null || fail "SIGINT: a página não é XML"
grep -q 'Relatório interrompido pelo usuário' lento.html || fail "SIGINT: a página não diz que parou"
for z in z1 z2; do
  case "$(tail -n 1 "lento/$z.log")" in
    "Análise interrompida pelo usuário em t="*) ;;
    *) fail "SIGINT: o log de $z não termina interrompido" ;;
  esac
done
[ -e lento/z3.log ] && fail "SIGINT: uma análise começou depois do sinal"
grep -q 'relatório interrompido: 2 de 5 netlists analisados' stderr || fail "SIGINT: o erro padrão não diz"

# Errors of use end with 2, a reference that cannot be compared against with 1, nothing written.
for args in "--relatorio" "--relatorio turma --parte 4/3" "--relatorio turma --tolerancia x" \
  "--juntar a.csv --referencia g.net" "--relatorio turma --solver exato" \
  "--relatorio turma --lista l.txt" "--juntar" "--relatorio turma --saida r.csv"; do
  # shellcheck disable=SC2086
  "$batch" $args >stdout 2>stderr
  check "uso errado ($args) sai com 2" 2 $?
  [ -s stderr ] || fail "uso errado ($args): nada no erro padrão"
done
rm -f relatorio.html relatorio.csv
"$batch" --relatorio turma --referencia turma/aluno04_leitura.net >stdout 2>stderr
check "gabarito que não lê sai com 1" 1 $?
check "gabarito que não lê: a mensagem" \
  "tranzel-batch: o gabarito turma/aluno04_leitura.net não pôde ser lido: linha 5: Número mal escrito: 1k5" \
  "$(cat stderr)"
"$batch" --relatorio turma --referencia turma/gabarito.net --variaveis nada >stdout 2>stderr
check "variável que o gabarito não tem: a mensagem" \
  "tranzel-batch: o gabarito turma/gabarito.net não tem a variável nada" "$(cat stderr)"
[ -e relatorio.html ] && fail "um gabarito inútil deixou relatório"

[ "$failures" -eq 0 ]
