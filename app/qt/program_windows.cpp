// Start-up's windows. The log is installed first, so that whatever a later window logs while it
// is built lands in Memo1; the windows are destroyed in the reverse order of their creation. The
// analysis dialog is the main window's to answer: runs ask for it from their own thread.
#include "app/qt/program_windows.h"

#include <QPlainTextEdit>

#include "app/program.h"
#include "app/qt/analysis_dialog.h"
#include "app/qt/instructions_window.h"
#include "app/qt/main_window.h"
#include "app/qt/memo_log_sink.h"
#include "plot/qt/graph_window.h"
#include "plot/qt/table_selection_window.h"

ProgramWindows::ProgramWindows(Program& program) : program(program) {
  form1 = std::make_unique<TForm1>(program);
  created << form1->objectName();
  program.log.sink = &form1->logSink();

  form2 = std::make_unique<TForm2>();
  created << form2->objectName();

  form3 = std::make_unique<TForm3>(program.plot, program.log);
  created << form3->objectName();
  form4 = std::make_unique<TForm4>(program.plot, program.graph, form3.get());
  created << form4->objectName();
  form3->setGraphWindow(form4.get());
  form5 = std::make_unique<TForm5>();
  created << form5->objectName();

  form1->setWindows(form2.get(), form3.get(), form4.get(), form5.get());
}

ProgramWindows::~ProgramWindows() {
  if (program.log.sink == &form1->logSink()) program.log.sink = nullptr;
  form5.reset();
  form4.reset();
  form3.reset();
  form2.reset();
  form1.reset();
}
