// The analysis dialog as a run sees it. When a netlist has no command line the run shows the
// dialog and waits, processing window events, until the dialog is applied or dealt with
// otherwise; then it reads the four controls. The desktop program implements this with its
// dialog; the tools and the tests answer at once.
#pragma once

#include <string>

// The texts of Etempo, Epasso and Einterno, the position (0..3) of RGmetodo's selection and the
// state of CBpontodeoperacao; the defaults are the controls' initial contents.
struct AnalysisDialogTexts {
  std::string tempo = "100e-6";
  std::string passo = "1e-7";
  std::string interno = "1";
  int metodo = 0;
  bool pontoDeOperacao = false;  // "Partir do ponto de operação": the transient starts there
};

// Where the dialog stands after the events processed.
enum class DialogOutcome {
  waiting,    // still shown, nothing decided
  applied,    // Aplicar was pressed
  cancelled,  // hidden without Aplicar, or the program is ending
};

class ParameterSource {
 public:
  virtual ~ParameterSource() = default;
  // Shows the dialog without making it modal, its outcome waiting again.
  virtual void showAnalysisDialog() = 0;
  // Processes pending window events, blocking until there is one, and tells the outcome.
  virtual DialogOutcome processPendingEvents() = 0;
  virtual AnalysisDialogTexts readAnalysisDialog() = 0;
};
