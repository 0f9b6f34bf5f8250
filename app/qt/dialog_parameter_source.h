// The analysis dialog as the run sees it in the desktop program: Form2 shown without making it
// modal, and a wait that sleeps on the event queue until the user has dealt with the dialog.
#pragma once

#include <QMetaObject>

#include "engine/parameter_source.h"

class TForm2;

class DialogParameterSource : public ParameterSource {
 public:
  explicit DialogParameterSource(TForm2& form2);
  ~DialogParameterSource() override;
  DialogParameterSource(const DialogParameterSource&) = delete;
  DialogParameterSource& operator=(const DialogParameterSource&) = delete;

  // Shows Form2 and brings it to the front.
  void showAnalysisDialog() override;
  // Processes window events, sleeping until at least one arrives. Cancelled once Form2 has been
  // hidden without Aplicar (its close button, Esc, the application quitting and closing its
  // windows) or the application is going down, so that a run never waits on a dialog nobody
  // can see.
  DialogOutcome processPendingEvents() override;
  AnalysisDialogTexts readAnalysisDialog() override;

 private:
  TForm2& form2;
  bool applied = false;  // Aplicar was pressed since the dialog was last shown
  QMetaObject::Connection appliedConnection;
};
