// OpenDialog1, the netlist file-open dialog, behind an interface so that tests can answer it.
#pragma once

#include <QString>

class QWidget;

class OpenDialog {
 public:
  virtual ~OpenDialog() = default;
  // Lets the user choose a netlist, offering fileName first. On confirmation stores the chosen
  // file's full path in fileName and returns true; on Cancel leaves fileName as it was.
  virtual bool execute(QWidget* parent, QString& fileName) = 0;
};

// The file dialog itself, Qt's own, titled "Abrir netlist": filter "netlists (*.net)", default
// suffix "net". The process's current folder is left as it is.
class FileOpenDialog : public OpenDialog {
 public:
  bool execute(QWidget* parent, QString& fileName) override;
};
