// The analysis dialog as the run sees it in the desktop program: Form2 shown without making it
// modal, and a wait that sleeps on the event queue until the user has dealt with the dialog.
#pragma once

#include "app/parameter_source.h"

struct Program;
class TForm2;

class DialogParameterSource : public ParameterSource {
 public:
  DialogParameterSource(Program& program, TForm2& form2) : program(program), form2(form2) {}

  // Shows Form2 and brings it to the front.
  void showAnalysisDialog() override;
  // Processes window events, sleeping until at least one arrives. False once Form2 has been
  // hidden without Aplicar (its close button, Esc, the application quitting and closing its
  // windows) or the application is going down, so that a run never waits on a dialog nobody
  // can see.
  bool processPendingEvents() override;
  AnalysisDialogTexts readAnalysisDialog() override;

 private:
  Program& program;
  TForm2& form2;
};
