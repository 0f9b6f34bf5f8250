// The netlist file-open dialog. Qt's own dialog rather than the desktop's, so that it behaves the
// same on every desktop, speaks the Portuguese of Qt's translations (a desktop's dialog speaks the
// desktop's language) and can be driven in tests.
#include "app/qt/open_dialog.h"

#include <QFileDialog>
#include <QFileInfo>

bool FileOpenDialog::execute(QWidget* parent, QString& fileName) {
  QFileDialog dialog(parent, QString::fromUtf8("Abrir netlist"));
  dialog.setObjectName("OpenDialog1");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter("netlists (*.net)");
  dialog.setDefaultSuffix("net");
  // A relative name is in the current folder, not in the folder the dialog last visited.
  QFileInfo current(fileName);
  dialog.setDirectory(current.absolutePath());
  dialog.selectFile(current.fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  fileName = dialog.selectedFiles().first();
  return true;
}
