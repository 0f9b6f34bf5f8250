// The program's five windows, created once at start-up in their fixed order (main window,
// analysis dialog, table selection, graph, instructions) and kept until the program ends, with
// the log and the analysis dialog installed into the program.
#pragma once

#include <QStringList>
#include <memory>

struct Program;
class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;

class ProgramWindows {
 public:
  explicit ProgramWindows(Program& program);
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

  // The objectNames of the windows in the order they were created.
  const QStringList& creationOrder() const { return created; }

  std::unique_ptr<TForm1> form1;
  std::unique_ptr<TForm2> form2;
  std::unique_ptr<TForm3> form3;
  std::unique_ptr<TForm4> form4;
  std::unique_ptr<TForm5> form5;

 private:
  Program& program;
  QStringList created;
};
