// The wait for Form2: the run's own loop around event processing, which ends when the dialog is
// applied or gone.
#include "app/qt/dialog_parameter_source.h"

#include <QCoreApplication>

#include "app/qt/analysis_dialog.h"

DialogParameterSource::DialogParameterSource(TForm2& form2) : form2(form2) {
  appliedConnection =
      QObject::connect(&form2, &TForm2::parametersGiven, &form2, [this] { applied = true; });
}

DialogParameterSource::~DialogParameterSource() {
  QObject::disconnect(appliedConnection);
}

void DialogParameterSource::showAnalysisDialog() {
  applied = false;
  form2.show();
  form2.raise();
  form2.activateWindow();
}

DialogOutcome DialogParameterSource::processPendingEvents() {
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  if (QCoreApplication::closingDown()) return DialogOutcome::cancelled;
  if (applied) return DialogOutcome::applied;
  return form2.isVisible() ? DialogOutcome::waiting : DialogOutcome::cancelled;
}

AnalysisDialogTexts DialogParameterSource::readAnalysisDialog() {
  return form2.texts();
}
