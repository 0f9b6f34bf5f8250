// The analysis dialog as a run sees it. When a netlist has no command line the run shows the
// dialog and waits, processing window events, until Aplicar sets run.parametersApplied; then it
// reads the four controls. The desktop program implements this with its dialog; the batch tool
// answers at once from its options.
#pragma once

#include <string>

// The texts of Etempo, Epasso and Einterno, and the position (0..3) of RGmetodo's selection.
struct AnalysisDialogTexts {
  std::string tempo = "100e-6";
  std::string passo = "1e-7";
  std::string interno = "1";
  int metodo = 0;
};

class ParameterSource {
 public:
  virtual ~ParameterSource() = default;
  // Shows the dialog without making it modal (and, for a source that needs no user, applies it).
  virtual void showAnalysisDialog() = 0;
  // Processes pending window events, blocking until there is one. Returns false when the run
  // must stop waiting: the dialog was hidden without Aplicar, or the program is ending.
  virtual bool processPendingEvents() = 0;
  virtual AnalysisDialogTexts readAnalysisDialog() = 0;
};
