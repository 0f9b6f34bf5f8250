// Recording the systems of one time point as a run assembles and solves them: for each Newton
// iteration the matrix and right-hand side just before the solve, every addition a stamp made
// to them (which element, what value, in order), the companion model each element took, the
// iterate the stamps linearised on and the solution. The recorder rides along in the run
// options; the run driver tells it of each point and assembly, and the recording copies of the
// stamps (engine/recording_matrix.h) of each addition and companion. Recording only reads: a run
// computes the same bits with a recorder as without one.
//
// Rows and columns are variable numbers (0 is ground); column n+1 is the right-hand side.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/companion.h"
#include "engine/solve_system.h"

class SystemMatrix;
struct RunState;
struct SystemState;

// The point to record: by number (0 is the first point) or by time, the first point at or after
// it. Point times are sums of the step and may fall a little short of a multiple of it: a point
// within a thousandth of a step below the time counts as at it.
struct SystemPoint {
  bool byTime = false;
  int index = 0;
  double time = 0;
};

// How far below a time, in internal steps, a point still counts as at it.
constexpr double pointTimeSlack = 1e-3;

// One addition to an entry of the system; a subtraction of v is recorded as an addition of −v,
// so that adding an entry's contributions in order from +0 gives the entry bit for bit.
struct Contribution {
  int row;
  int column;
  int element;  // the number of the element whose stamp wrote it
  double value;
};

struct CompanionRecord {
  int element;
  CompanionForm form;
  int count;
  std::array<double, maxCompanionValues> values;  // in the order of the form
};

// One assembly of the point and its solve.
struct RecordedSystem {
  int iteration;  // 1 for the first solve since the point started or restarted
  // Assembled with no solved iterate to linearise on: the devices took their first guesses (the
  // first system of point 0, and the first after each restart there).
  bool firstAssembly;
  std::vector<double> iterate;  // solution[0..n] as the stamps read it
  std::vector<double> matrix;   // rows 0..n by columns 0..n+1, as assembled, row after row
  std::vector<Contribution> contributions;  // in the order written, ground's row and column too
  std::vector<CompanionRecord> companions;  // in the order of the stamps
  bool solved;                              // false: the system was singular
  std::vector<double> solution;             // solved: the values of variables 0..n
  SingularPivot singular;                   // not solved: where the elimination stopped

  double entry(int row, int column) const {
    return matrix[static_cast<std::size_t>(row) * (variableCount() + 2) + column];
  }
  int variableCount() const { return static_cast<int>(iterate.size()) - 1; }
};

// What a run recorded.
struct SystemRecording {
  // Known once the run reached its time loop.
  bool runStarted = false;
  int lastPoint = 0;  // the run's last time point
  double internalStep = 0;
  int method = 0;
  unsigned restartSeed = 0;

  // Known once the point was reached.
  bool recorded = false;
  int point = 0;
  double time = 0;
  double stepSize = 0;
  double previousStepSize = 0;
  // The point is an operating point (of the analysis .OP, or the point 0 of a transient that
  // starts at it): capacitors open, inductors shorts.
  bool operatingPoint = false;
  int restarts = 0;       // randomised restarts made at the point
  bool accepted = false;  // the point converged and the run went on from it
  int solves = 0;         // systems solved at the point, restarts included
  // The iterations after the last restart, in order: the last one is the one accepted.
  std::vector<RecordedSystem> systems;

  // Iteration number (1..) of the systems, or 0 for the last; nullptr when there is none.
  const RecordedSystem* iteration(int number) const;
};

class SystemRecorder {
 public:
  // Records point. With endRunAfterPoint the run ends once the point is done (a re-run that
  // only wants the point).
  explicit SystemRecorder(SystemPoint point = {}, bool endRunAfterPoint = false)
      : point(point), endRunAfterPoint(endRunAfterPoint) {}

  const SystemRecording& recording() const { return data; }

  // The run driver's calls, in the order of a run.
  // The run starts its time loop: a new recording.
  void runStarts(const RunState& run, int method);
  // A point starts; true when it is the one to record.
  bool pointStarts(const RunState& run);
  // The point being recorded is an operating point.
  void markOperatingPoint() { data.operatingPoint = true; }
  // The point's next system is to be assembled, the matrix cleared for it (the first system
  // after a restart begins anew).
  void assemblyStarts(const RunState& run, const SystemState& system);
  // The element whose stamp runs next.
  void elementStarts(int element) { stamping = element; }
  // From the recording copies of the stamps.
  void added(int row, int column, double value) {
    current->contributions.push_back({row, column, stamping, value});
  }
  void companion(int element, CompanionForm form, std::initializer_list<double> values);
  // The assembled system, before the solve; then the solve's outcome.
  void assembled(const SystemMatrix& matrix);
  void solved(const SystemMatrix& matrix);
  void singular(const SingularPivot& pivot);
  // The recorded point ended, accepted or not.
  void pointEnds(const RunState& run, bool accepted);
  // Whether the run is to end here: the point is done and the run only wanted it.
  bool endsRun() const { return endRunAfterPoint && state == State::done; }

 private:
  enum class State { waiting, recording, done };

  SystemPoint point;
  bool endRunAfterPoint;
  State state = State::waiting;
  int stamping = 0;
  RecordedSystem* current = nullptr;
  SystemRecording data;
};
