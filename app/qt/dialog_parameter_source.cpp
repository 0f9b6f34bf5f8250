// The wait for Form2: the run's own loop around event processing, which ends when the dialog is
// applied or gone.
#include "app/qt/dialog_parameter_source.h"

#include <QCoreApplication>

#include "app/program.h"
#include "app/qt/analysis_dialog.h"

void DialogParameterSource::showAnalysisDialog() {
  form2.show();
  form2.raise();
  form2.activateWindow();
}

bool DialogParameterSource::processPendingEvents() {
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  if (QCoreApplication::closingDown()) return false;
  return program.run.parametersApplied || form2.isVisible();
}

AnalysisDialogTexts DialogParameterSource::readAnalysisDialog() {
  return form2.texts();
}
