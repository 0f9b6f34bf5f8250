// The dialog that names a new netlist on its first save (and Salvar como), behind an interface so
// that tests can answer it.
#pragma once

#include <QString>

class QWidget;

class SaveDialog {
 public:
  virtual ~SaveDialog() = default;
  // Lets the user name the netlist, offering fileName first. On confirmation stores the full path
  // in fileName and returns true; on Cancel leaves fileName as it was.
  virtual bool execute(QWidget* parent, QString& fileName) = 0;
};

// Qt's own file dialog, titled "Salvar netlist": filter "netlists (*.net)", default suffix "net";
// it asks before a file is replaced.
class FileSaveDialog : public SaveDialog {
 public:
  bool execute(QWidget* parent, QString& fileName) override;
};
