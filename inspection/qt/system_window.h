// The window "Sistema de equações": the system of modified nodal analysis that the last run
// assembled at one time point and Newton iteration. The matrix and right-hand side with the
// variables' names (zeros blank, the diagonal shaded) and the solution beside them; the
// contributions of the entry selected, element by element; the equation of its row written
// out; the companion model of every element. To show exactly what the run computed, the window
// repeats the run up to the chosen point, with the run's netlist, dialog texts, solver and seed,
// on a thread of its own with its own tables: the windows stay responsive, the main window's
// tables and the run's result table are left as they were.
//
// After a frequency response (a run that made one and no transient) it shows instead the complex
// system at a frequency typed in its box: the entries in real and imaginary parts or in magnitude
// and angle, their contributions with jω, the row's equation, every element's small-signal model.
//
// The main window only creates it and, after a run, calls showFor with what it kept of that
// run (see InspectedRun).
#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "inspection/system_inspection.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QSpinBox;
class QTableWidget;
class QTimer;
class RunWorker;
class SystemRecorder;
struct FrequencyInspection;
struct Program;
struct RecordedSystem;

class SystemWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SystemWindow(QWidget* parent = nullptr);
  ~SystemWindow() override;

  // Shows the window for run at its point 0, repeating the run up to there; a new run starts
  // over with it, a re-run in progress giving way.
  void showFor(const InspectedRun& run);
  // Shows another point of the same run (the point box's way), repeating the run up to it.
  void showPoint(int point);
  // After a frequency response: the system at frequency (Hz), repeating the run's operating point.
  void showFrequency(double frequency);
  // Whether a re-run is in progress.
  bool rerunning() const { return startedPoint >= 0; }

 signals:
  // A re-run has ended and the window shows its system, or says why there is none.
  void systemShown();

 protected:
  // Closing the window stops a re-run in progress: nobody is looking any more.
  void closeEvent(QCloseEvent* event) override;

 private:
  class Listener;

  void startRerun();
  void rerunEnded();
  void showProgress(int point);
  // The recording of the re-run just ended, from the point's last iteration.
  void showRecording();
  // The iteration the iteration box names.
  void showIteration();
  // The entry and the row of the table's current cell.
  void showEntry(int row, int column);
  void clearSystem(const QString& message);
  const RecordedSystem* shownSystem() const;
  // The frequency response's side.
  bool frequencyMode() const;
  void frequencyTyped();
  void showFrequencySystem();
  void showFrequencyEntry(int row, int column);
  // After the matrix is filled, on either side: its columns fitted, the elements' models listed,
  // and the cell that was current kept (and shown by showCell) when the system still has it.
  void finishSystem(const std::vector<std::string>& elementLines, int n, int keptRow,
                    int keptColumn, void (SystemWindow::*showCell)(int, int));

  InspectedRun run;
  int generation = 0;  // counts the runs given to showFor
  int wantedPoint = 0;
  double wantedFrequency = 1000;
  double startedFrequency = 0;
  // The re-run in progress: its point and the run it repeats (-1: none in progress).
  int startedPoint = -1;
  int startedGeneration = -1;
  std::vector<std::string> rerunLog;

  // Declared in this order so that the worker, destroyed first, stops its thread before the
  // tables, the recorder and the listener it uses go.
  std::unique_ptr<Program> program;
  std::unique_ptr<SystemRecorder> recorder;
  std::unique_ptr<FrequencyInspection> inspection;
  std::unique_ptr<Listener> listener;
  std::unique_ptr<RunWorker> worker;

  QSpinBox* pointBox;
  QLabel* timeLabel;
  QSpinBox* iterationBox;
  QLabel* iterationLabel;
  QWidget* pointControls;
  QWidget* frequencyControls;
  QLineEdit* frequencyEdit;
  QComboBox* formBox;
  QProgressBar* progressBar;
  QLabel* headingLabel;
  QTableWidget* matrixTable;
  QPlainTextEdit* entryText;
  QPlainTextEdit* equationText;
  QListWidget* elementList;
  QTimer* pointDelay;
};
