// The dialog "Resposta em frequência": the sweep of a frequency response for a netlist that has
// no .AC line of its own, as that line would give it: points per decade, per octave or in all,
// from a first to a last frequency (typed as the netlist types numbers: 1k, 10meg). It keeps what
// was typed for the next time, and accepts only a sweep the netlist's line would take, saying
// why not in the reader's words.
#pragma once

#include <QDialog>
#include <optional>

#include "circuit/analysis_requests.h"

class QComboBox;
class QLabel;
class QLineEdit;

class FrequencyDialog : public QDialog {
  Q_OBJECT
 public:
  explicit FrequencyDialog(QWidget* parent = nullptr);

  // Shows the dialog and waits: the sweep given, or none when it was cancelled.
  std::optional<FrequencySweep> ask();

 private:
  // The sweep of the controls, or none after saying why in the dialog.
  std::optional<FrequencySweep> read();

  QComboBox* spacing;
  QLineEdit* points;
  QLineEdit* start;
  QLineEdit* end;
  QLabel* problem;
  std::optional<FrequencySweep> given;
};
