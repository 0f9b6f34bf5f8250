// tranzel-plot: runs Plotar over a table list and renders the graph into a PNG file, with no
// display.
//
//   tranzel-plot [--auto] [--escalas XMIN XMAX YMIN YMAX] [--size WxH] LIST OUT.png
//   tranzel-plot --help | --version
//
// LIST holds the lines of the table list; its relative table names are read from LIST's folder.
// --escalas checks "Usar estas escalas" with the four
// texts as the scale edits; --auto checks "Escalar cada curva separadamente". Prints Plotar's log
// and the scale edits; exit status 0 when something was plotted (a curve with at least one point),
// 1 otherwise, 2 for a usage error.
#include <QGuiApplication>
#include <QImage>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/information_options.h"
#include "app/program.h"
#include "app/qt/application_setup.h"
#include "plot/curve_store.h"
#include "plot/graph_painter.h"
#include "plot/navigation.h"
#include "plot/qt/qimage_canvas.h"
#include "tools/command_line.h"

namespace {

const char usage[] =
    "Uso: tranzel-plot [--auto] [--escalas XMIN XMAX YMIN YMAX] [--size LxA] LISTA SAIDA.png\n"
    "     tranzel-plot --help | --version\n"
    "Executa Plotar sobre as linhas de LISTA (como no quadro da seleção de tabelas) e desenha\n"
    "o gráfico em SAIDA.png (688x427 por padrão).\n";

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
  bool autoScale = false, givenScales = false;
  ScaleTexts scales;
  int width = 688, height = 427;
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
    } else if (strcmp(option, "--size") == 0) {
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
  if (!outputName) return usageError("faltam LISTA e SAIDA.png", "");

  std::ifstream listFile(listName, std::ios::binary);
  if (!listFile) return usageError("não foi possível ler a lista ", listName);
  std::stringstream listText;
  listText << listFile.rdbuf();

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
  if (plotTables(program->plot, program->log, listLinesOf(listText.str()), givenScales, scales,
                 listFolder))
    startPlotarView(program->plot, program->graph);
  printf("Escalas: %s %s %s %s\n", scales.xMin.c_str(), scales.xMax.c_str(), scales.yMin.c_str(),
         scales.yMax.c_str());
  fflush(stdout);

  QImage image(width, height, QImage::Format_RGB32);
  QImageCanvas canvas(image);
  PaintBox1Paint(program->plot, program->graph, canvas, autoScale);
  if (!image.save(QString::fromLocal8Bit(outputName), "PNG")) {
    fprintf(stderr, "tranzel-plot: não foi possível gravar %s\n", outputName);
    return 1;
  }
  // A graph of curves without a single point (tables of no data rows) plots nothing either.
  bool anyPoint = false;
  for (int k = 1; k <= program->plot.curveCount; ++k)
    anyPoint = anyPoint || program->plot.curves[k].pointCount > 0;
  return program->plot.graphReady && anyPoint ? 0 : 1;
}
