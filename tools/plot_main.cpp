// tranzel-plot: runs Plotar over a table list and writes the graph into a PNG or SVG file, or the
// visible curves into a CSV file, with no display.
//
//   tranzel-plot [--auto] [--escalas XMIN XMAX YMIN YMAX] [--log-x] [--log-y] [--tamanho LxA]
//                [--claro] [--teclas TEXTO] [--cursores XA XB] [--ocultar K]... [--ponto-e-virgula]
//                LIST OUT
//   tranzel-plot --help | --version
//
// LIST holds the lines of the table list; its relative table names are read from LIST's folder.
// --escalas checks "Usar estas escalas" with the four texts as the scale edits; --auto checks
// "Escalar cada curva separadamente". --log-x and --log-y make the axes logarithmic (X is by
// itself for the tables of a frequency response, whose first column is f); the bounds of
// --escalas and of --cursores are values. --tamanho (or its older spelling --size) gives the
// picture's size, --claro paints it in the light theme. --teclas types its characters into the
// graph, as keys of the graph window, --cursores places cursors A and B at the two X values and
// --ocultar hides curve K, as a click on its legend line would. OUT's extension chooses the file:
// .png or .svg, the picture painted by the graph painter, or .csv, the table of the visible curves,
// with commas and a decimal point or, with --ponto-e-virgula, semicolons and a decimal comma.
// Prints Plotar's log and the scale edits; exit status 0 when something was plotted (a curve with
// at least one point), 1 otherwise or when OUT or standard output could not be written (OUT is
// written whole or left as it was), 2 for a usage error.
#include <QGuiApplication>
#include <QImage>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/information_options.h"
#include "app/program.h"
#include "app/qt/application_setup.h"
#include "base/regular_file.h"
#include "plot/curve_store.h"
#include "plot/graph_painter.h"
#include "plot/navigation.h"
#include "plot/qt/graph_export.h"
#include "plot/qt/qimage_canvas.h"
#include "tools/command_line.h"

namespace {

// A list holds twenty requests and its comments: a file of megabytes is something else.
constexpr size_t maxListBytes = 2u << 20;

const char usage[] =
    "Uso: tranzel-plot [--auto] [--escalas XMIN XMAX YMIN YMAX] [--log-x] [--log-y]\n"
    "                  [--tamanho LxA] [--claro] [--teclas TEXTO] [--cursores XA XB]\n"
    "                  [--ocultar K]... [--ponto-e-virgula] LISTA SAIDA\n"
    "     tranzel-plot --help | --version\n"
    "Executa Plotar sobre as linhas de LISTA (como no quadro da seleção de tabelas; os nomes\n"
    "relativos, na pasta de LISTA) e grava SAIDA conforme a extensão: .png ou .svg, o gráfico\n"
    "(688x427 por padrão, ou o --tamanho dado; --claro: fundo claro, para relatórios); .csv, as\n"
    "curvas visíveis (com --ponto-e-virgula: ponto e vírgula e vírgula decimal). --teclas digita\n"
    "as teclas no gráfico, --cursores põe os cursores A e B, --ocultar esconde a curva K.\n"
    "--log-x e --log-y fazem os eixos logarítmicos (o eixo X já o é nas tabelas da resposta\n"
    "em frequência, cuja primeira coluna é f).\n";

// The graph without a window: keys repaint into an image of the output's size.
class HeadlessView : public GraphView {
 public:
  HeadlessView(Program& program, bool autoScale, GraphTheme theme, int width, int height)
      : program(program),
        autoScale(autoScale),
        theme(theme),
        image(width, height, QImage::Format_RGB32),
        surface(image) {
    surface.setFontPixelSize(pictureFontPixels(width, height));
  }
  Canvas& canvas() override { return surface; }
  void repaintNow() override {
    PaintBox1Paint(program.plot, program.graph, surface, autoScale, theme);
  }
  void setStatusText(const char*) override {}
  bool cbAuto() const override { return autoScale; }

 private:
  Program& program;
  bool autoScale;
  GraphTheme theme;
  QImage image;
  QImageCanvas surface;
};

// A number for --cursores, written as the scale edits are.
bool parseNumber(const char* text, double* value) {
  char* end;
  *value = strtod(text, &end);
  return end != text && *end == '\0';
}

int usageError(const char* message, const char* argument) {
  return ::usageError("tranzel-plot", usage, message, argument);
}

// "WxH" with both sides from 1 to 10000 pixels.
bool parseSize(const char* text, int* width, int* height) {
  char* end;
  long w = strtol(text, &end, 10);
  if (end == text || (*end != 'x' && *end != 'X')) return false;
  const char* rest = end + 1;
  long h = strtol(rest, &end, 10);
  if (end == rest || *end != '\0') return false;
  if (w < 1 || w > 10000 || h < 1 || h > 10000) return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (std::optional<int> status = answerInformationOptions(argc, argv, "tranzel-plot", usage))
    return *status;
  bool autoScale = false, givenScales = false, semicolons = false, cursors = false, light = false;
  AxisChoices axes;
  double cursorValues[2] = {0, 0};
  std::vector<int> hidden;
  const char* keys = "";
  ScaleTexts scales;
  int width = windowPictureWidth, height = windowPictureHeight;
  const char* listName = nullptr;
  const char* outputName = nullptr;
  for (int i = 1; i < argc; ++i) {
    const char* option = argv[i];
    if (strcmp(option, "--auto") == 0) {
      autoScale = true;
    } else if (strcmp(option, "--escalas") == 0) {
      if (i + 4 >= argc) return usageError("faltam os quatro valores de ", option);
      givenScales = true;
      scales = {argv[i + 1], argv[i + 2], argv[i + 3], argv[i + 4]};
      i += 4;
    } else if (strcmp(option, "--ponto-e-virgula") == 0) {
      semicolons = true;
    } else if (strcmp(option, "--log-x") == 0) {
      axes.x = AxisChoice::logarithmic;
    } else if (strcmp(option, "--log-y") == 0) {
      axes.y = AxisChoice::logarithmic;
    } else if (strcmp(option, "--teclas") == 0) {
      if (i + 1 >= argc) return usageError("falta o valor de ", option);
      keys = argv[++i];
    } else if (strcmp(option, "--cursores") == 0) {
      if (i + 2 >= argc) return usageError("faltam os dois valores de ", option);
      if (!parseNumber(argv[i + 1], &cursorValues[0]) ||
          !parseNumber(argv[i + 2], &cursorValues[1]))
        return usageError("cursores inválidos: ", argv[i + 1]);
      cursors = true;
      i += 2;
    } else if (strcmp(option, "--ocultar") == 0) {
      if (i + 1 >= argc) return usageError("falta o valor de ", option);
      char* end;
      const long k = strtol(argv[++i], &end, 10);
      if (*end != '\0' || k < 1 || k > maxCurves) return usageError("curva inválida: ", argv[i]);
      hidden.push_back(static_cast<int>(k));
    } else if (strcmp(option, "--claro") == 0) {
      light = true;
    } else if (strcmp(option, "--tamanho") == 0 || strcmp(option, "--size") == 0) {
      if (i + 1 >= argc) return usageError("falta o valor de ", option);
      if (!parseSize(argv[++i], &width, &height)) return usageError("tamanho inválido: ", argv[i]);
    } else if (option[0] == '-' && option[1] == '-') {
      return usageError("opção desconhecida: ", option);
    } else if (!listName) {
      listName = option;
    } else if (!outputName) {
      outputName = option;
    } else {
      return usageError("argumento a mais: ", option);
    }
  }
  if (!outputName) return usageError("faltam LISTA e SAIDA", "");
  GraphFileFormat format;
  if (!graphFileFormatOf(QString::fromLocal8Bit(outputName), &format))
    return usageError("SAIDA deve terminar em .png, .svg ou .csv: ", outputName);

  // The list is opened as a table is: a regular file, without waiting, and bounded.
  std::string listText;
  switch (readRegularFile(listName, listText, maxListBytes)) {
    case FileRead::read:
      break;
    case FileRead::tooLarge:
      fprintf(stderr, "tranzel-plot: a lista %s passa de %zu MB: não parece uma lista de curvas\n",
              listName, maxListBytes >> 20);
      return 1;
    case FileRead::notOpened:
    case FileRead::failed:
      return usageError("não foi possível ler a lista ", listName);
  }

  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  setlocale(LC_NUMERIC, "C");
  // Qt's own texts in Portuguese, as in the desktop program.
  loadQtTranslationsOrSay(application, "tranzel-plot");

  auto program = makeProgram();
  StandardOutputSink sink;
  program->log.sink = &sink;
  // The list's relative names are those of tables beside it.
  const std::string listFolder = std::filesystem::path(listName).parent_path().string();
  if (plotTables(program->plot, program->log, listLinesOf(listText), givenScales, scales,
                 listFolder, nullptr, axes))
    startPlotarView(program->plot, program->graph);
  printf("Escalas: %s %s %s %s\n", scales.xMin.c_str(), scales.xMax.c_str(), scales.yMin.c_str(),
         scales.yMax.c_str());
  fflush(stdout);

  GraphState& graph = program->graph;
  const GraphTheme theme = light ? GraphTheme::light : GraphTheme::dark;
  for (int k : hidden) graph.hidden[k] = true;
  if (cursors || *keys) {
    // A first paint gives the keys and the cursors the graph's transforms.
    HeadlessView view(*program, autoScale, theme, width, height);
    view.repaintNow();
    if (cursors && !autoScale && program->plot.graphReady) {
      // Values, at their place on the X axis.
      const AxisMapping xMapping = program->plot.xMapping;
      for (int c = 0; c < 2; ++c) {
        graph.cursorSet[c] = onAxis(xMapping, cursorValues[c]);
        graph.cursorX[c] = toCoordinate(xMapping, cursorValues[c]);
      }
    }
    for (const char* key = keys; *key; ++key) FormKeyPress(program->plot, graph, view, *key);
  }
  QString reason;
  if (!writeGraphFile(QString::fromLocal8Bit(outputName), format, program->plot, graph,
                      {autoScale, theme, width, height},
                      semicolons ? CsvDialect::decimalComma : CsvDialect::decimalPoint, &reason)) {
    fflush(stdout);
    fprintf(stderr, "tranzel-plot: não foi possível gravar %s\n", outputName);
    fprintf(stderr, "tranzel-plot: motivo: %s\n", reason.toUtf8().constData());
    return finishStandardOutput("tranzel-plot", 1);
  }
  // A graph of curves without a single point (tables of no data rows) plots nothing either.
  bool anyPoint = false;
  for (int k = 1; k <= program->plot.curveCount; ++k)
    anyPoint = anyPoint || program->plot.curves[k].pointCount > 0;
  return finishStandardOutput("tranzel-plot", program->plot.graphReady && anyPoint ? 0 : 1);
}
