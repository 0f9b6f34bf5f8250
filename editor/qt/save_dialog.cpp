// The save dialog, Qt's own as the open dialog is (app/qt/open_dialog.h).
#include "editor/qt/save_dialog.h"

#include <QFileDialog>
#include <QFileInfo>

// Runs a modal dialog that lives for one call, seeded from fileName, which is written only after
// acceptance.
bool FileSaveDialog::execute(QWidget* parent, QString& fileName) {
  QFileDialog dialog(parent, QString::fromUtf8("Salvar netlist"));
  dialog.setObjectName("SaveDialog1");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // AnyFile accepts a name that does not exist yet.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter("netlists (*.net)");
  // Typing "filtro" yields "filtro.net"; a name with a suffix keeps it.
  dialog.setDefaultSuffix("net");
  const QFileInfo offered(fileName);
  // A relative name resolves against the working directory.
  dialog.setDirectory(offered.absolutePath());
  dialog.selectFile(offered.fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  fileName = dialog.selectedFiles().first();
  return true;
}
