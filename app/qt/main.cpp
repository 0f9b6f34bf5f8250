// tranzel: the desktop program. Creates the program object and its windows, shows the main
// window (opening and analysing a netlist named on the command line, as Abrir does) and runs the
// event loop until the main window is closed or Sair ends the program.
#include <QApplication>
#include <QStringList>
#include <clocale>
#include <optional>

#include "app/information_options.h"
#include "app/program.h"
#include "app/qt/application_setup.h"
#include "app/qt/main_window.h"
#include "app/qt/program_windows.h"

namespace {

const char usage[] =
    "Uso: tranzel [NETLIST]\n"
    "     tranzel --help | --version\n"
    "Abre o Tranzel, programa demonstrativo de análise nodal modificada no tempo, com as suas\n"
    "janelas: o registro, a seleção de tabelas, o gráfico e as instruções. Com NETLIST, abre e\n"
    "analisa esse arquivo, como Arquivo -> Abrir.\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before the application exists, so that they work with no display.
  if (std::optional<int> status = answerInformationOptions(argc, argv, "tranzel", usage))
    return *status;
  QApplication application(argc, argv);
  // Qt sets the C library's locale from the environment; tables and log are read and written
  // with a decimal point whatever the user's language.
  setlocale(LC_NUMERIC, "C");
  setUpApplication(application);
  auto program = makeProgram();
  ProgramWindows windows(*program);
  windows.form1->show();
  // Read after Qt has taken its own options out of the arguments.
  QStringList arguments = application.arguments();
  arguments.removeFirst();
  if (!arguments.isEmpty() && arguments.first() == "--") arguments.removeFirst();
  if (!arguments.isEmpty()) windows.form1->openNetlist(arguments.first());
  return application.exec();
}
