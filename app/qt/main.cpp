// tranzel: the desktop program. Creates the program object and its windows, shows the main
// window and runs the event loop until the main window is closed or Sair ends the program.
#include <QApplication>
#include <clocale>

#include "app/program.h"
#include "app/qt/application_setup.h"
#include "app/qt/main_window.h"
#include "app/qt/program_windows.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  setUpApplication(application);
  // Qt sets the C library's locale from the environment; tables and log are read and written
  // with a decimal point whatever the user's language.
  setlocale(LC_NUMERIC, "C");
  auto program = makeProgram();
  ProgramWindows windows(*program);
  windows.form1->show();
  return application.exec();
}
