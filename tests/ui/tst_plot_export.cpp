// tranzel-plot's files read back: the SVG parsed as XML with the curves' lines present, the CSV
// with its header, its ragged columns and both dialects, the hidden curves left out of both, and
// the output's extension choosing the format; and the SVG well-formed whatever the curves hold.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <random>

#include "app/program.h"
#include "base/log.h"
#include "plot/curve_store.h"
#include "plot/navigation.h"
#include "plot/qt/graph_export.h"
#include "tests/ui/ui_test_support.h"

namespace {

// The lines of an SVG file: each polyline's stroke colour (from the nearest enclosing element that
// sets one) and its number of points.
struct SvgLine {
  QString stroke;
  int points;
};

QList<SvgLine> svgLines(const QByteArray& svg, QString* error) {
  QList<SvgLine> lines;
  QXmlStreamReader xml(svg);
  QStringList strokes;
  bool root = true;
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::StartElement) {
      if (root && xml.name() != QString("svg")) *error = "root " + xml.name().toString();
      root = false;
      const QXmlStreamAttributes attributes = xml.attributes();
      strokes << (attributes.hasAttribute("stroke") ? attributes.value("stroke").toString()
                                                    : strokes.value(strokes.size() - 1));
      if (xml.name() == QString("polyline")) {
        const QString points = attributes.value("points").toString().trimmed();
        lines << SvgLine{strokes.last(), static_cast<int>(points.split(' ').size())};
      }
    } else if (token == QXmlStreamReader::EndElement) {
      strokes.removeLast();
    }
  }
  if (xml.hasError()) *error = xml.errorString();
  return lines;
}

}  // namespace

class TestPlotExport : public QObject {
  Q_OBJECT

  QTemporaryDir folder;

  // Runs tranzel-plot in the folder; its exit status.
  int plot(const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(folder.path());
    process.start(TRANZEL_PLOT, arguments);
    if (!process.waitForFinished(60000)) return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  }
  QByteArray read(const QString& name) {
    QFile file(folder.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }

 private slots:
  void initTestCase() {
    QVERIFY(folder.isValid());
    // Two tables with equally named columns, of 3 and 1001 rows.
    writeFile(folder.filePath("curta.tab"), "t v\n0 1.5\n1e-3 2\n2e-3 -0.25\n");
    QByteArray longer = "t v\n";
    for (int i = 0; i <= 1000; ++i)
      longer += QByteArray::number(i * 1e-5) + ' ' + QByteArray::number(i % 7) + '\n';
    writeFile(folder.filePath("longa.tab"), longer);
    writeFile(folder.filePath("lista.lst"), "curta.tab 1 2\nlonga.tab 1 2\n");
  }

  void svgIsXmlWithTheCurves() {
    QCOMPARE(plot({"lista.lst", "grafico.svg"}), 0);
    QString error;
    const QList<SvgLine> lines = svgLines(read("grafico.svg"), &error);
    QCOMPARE(error, QString());
    QList<int> white, yellow;
    for (const SvgLine& line : lines) {
      if (line.stroke == "#ffffff") white << line.points;
      if (line.stroke == "#ffff00") yellow << line.points;
    }
    QVERIFY(white.contains(3));
    QVERIFY(yellow.contains(1001));
    // The equal legends name their tables.
    QVERIFY(read("grafico.svg").contains("2: t x v (longa.tab)"));

    // Curve 2 hidden: its line is gone, its legend stays.
    QCOMPARE(plot({"--ocultar", "2", "lista.lst", "oculta.svg"}), 0);
    const QList<SvgLine> hidden = svgLines(read("oculta.svg"), &error);
    for (const SvgLine& line : hidden) QVERIFY(line.stroke != "#ffff00");
    QVERIFY(read("oculta.svg").contains("2: t x v (longa.tab)"));
  }

  void csvInBothDialects() {
    QCOMPARE(plot({"lista.lst", "curvas.csv"}), 0);
    const QList<QByteArray> rows = read("curvas.csv").split('\n');
    QCOMPARE(rows.size(), 1 + 1001 + 1);  // the header, the rows, and nothing after the last end
    QCOMPARE(rows[0], QByteArray("1: t,1: v,2: t,2: v\r"));
    QCOMPARE(rows[1], QByteArray("0,1.5,0,0\r"));
    QCOMPARE(rows[3], QByteArray("0.002,-0.25,2e-05,2\r"));
    QCOMPARE(rows[4], QByteArray(",,3e-05,3\r"));  // curve 1 has ended
    QCOMPARE(rows[1001], QByteArray(",,0.01,6\r"));
    QCOMPARE(rows[1002], QByteArray());

    QCOMPARE(plot({"--ponto-e-virgula", "lista.lst", "planilha.CSV"}), 0);
    const QList<QByteArray> comma = read("planilha.CSV").split('\n');
    QCOMPARE(comma[0], QByteArray("1: t;1: v;2: t;2: v\r"));
    QCOMPARE(comma[3], QByteArray("0,002;-0,25;2e-05;2\r"));
    QCOMPARE(comma[4], QByteArray(";;3e-05;3\r"));

    QCOMPARE(plot({"--ocultar", "1", "lista.lst", "so2.csv"}), 0);
    QCOMPARE(read("so2.csv").left(12), QByteArray("2: t,2: v\r\n0"));
  }

  // Tables of random columns, as Plotar loads them (header names of any bytes, values of every
  // size, infinities, NaN, empty tables), written as SVG in this process: each file parses as
  // XML. The seed is fixed, so that a failure comes back; the SVG writer needs Qt's painting,
  // which the fuzz build leaves out, so the fuzzing of the export covers the CSV alone.
  void svgIsWellFormedForAnyCurves() {
    std::mt19937 random(18);
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char* const values[] = {"0",      "1",   "-2.5", "1e-3", "7e12", "1e308", "-1e308",
                                  "1e-320", "inf", "-inf", "nan",  "1e5",  "-3e-9", "123456789"};
    auto program = makeProgram();
    Log log;
    for (int round = 0; round < 150; ++round) {
      QByteArray list;
      const int curves = 1 + below(4);
      for (int k = 1; k <= curves; ++k) {
        QByteArray table;
        for (int column = 0; column < 2; ++column) {
          for (int c = 1 + below(8); c > 0; --c) {
            char byte = static_cast<char>(1 + below(255));
            if (byte == ' ' || byte == '\n' || byte == '\r') byte = '<';
            table += byte;
          }
          table += column == 0 ? ' ' : '\n';
        }
        for (int row = below(3) == 0 ? 0 : below(40); row > 0; --row)
          table += QByteArray(values[below(14)]) + ' ' + values[below(14)] + '\n';
        const QString name = QString("aleatoria%1.tab").arg(k);
        writeFile(folder.filePath(name), table);
        list += folder.filePath(name).toUtf8() + " 1 2\n";
      }
      ScaleTexts scales;
      GraphState& graph = program->graph;
      if (!plotTables(program->plot, log, listLinesOf(list.toStdString()), false, scales)) continue;
      startPlotarView(program->plot, graph);
      for (int k = 1; k <= curves; ++k) graph.hidden[k] = below(4) == 0;
      graph.cursorSet = {below(2) == 0, below(2) == 0};
      graph.cursorX = {strtod(values[below(14)], nullptr), strtod(values[below(14)], nullptr)};
      const QString file = folder.filePath("aleatorio.svg");
      const PictureOptions options{below(2) == 0,
                                   below(2) == 0 ? GraphTheme::light : GraphTheme::dark, 300, 200};
      QVERIFY(writeGraphFile(file, GraphFileFormat::svg, program->plot, graph, options));
      QString error;
      svgLines(read("aleatorio.svg"), &error);
      QVERIFY2(error.isEmpty(), qPrintable(QString("rodada %1: %2").arg(round).arg(error)));
    }
  }

  void theExtensionChoosesTheFormat() {
    QCOMPARE(plot({"lista.lst", "grafico.PNG"}), 0);
    QVERIFY(read("grafico.PNG").startsWith("\x89PNG"));
    QCOMPARE(plot({"lista.lst", "grafico.jpg"}), 2);
    QCOMPARE(plot({"lista.lst", "grafico"}), 2);
    QVERIFY(!QFile::exists(folder.filePath("grafico.jpg")));
  }
};

TRANZEL_UI_TEST_MAIN(TestPlotExport)

#include "tst_plot_export.moc"
