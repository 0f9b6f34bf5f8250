// Keeping the systems of the recorded point: the attempt after the last restart, iteration by
// iteration.
#include "engine/system_recorder.h"

#include <algorithm>

#include "engine/run_state.h"
#include "engine/system.h"

// Turns the iteration number, counted from 1, into an index. With three systems kept, 0 and 3 both
// give the last and 4 gives nullptr. The pointer leads into the vector, so it lasts only until the
// recording next changes.
const RecordedSystem* SystemRecording::iteration(int number) const {
  if (systems.empty()) return nullptr;
  if (number == 0) return &systems.back();
  if (number < 1 || number > static_cast<int>(systems.size())) return nullptr;
  return &systems[static_cast<size_t>(number) - 1];
}

void SystemRecorder::runStarts(const RunState& run, int method) {
  data = SystemRecording{};
  data.runStarted = true;
  data.lastPoint = run.totalSteps;
  data.internalStep = run.internalStep;
  data.method = method;
  data.restartSeed = run.restartSeed;
  state = State::waiting;
  current = nullptr;
}

bool SystemRecorder::pointStarts(const RunState& run) {
  // The state returns to waiting only in runStarts, so one run records one point, the first that
  // matches.
  if (state != State::waiting) return false;
  // With an internal step of 1e-6 and a wanted time of 1e-3, a point at 0.000999999 or later is
  // taken.
  const bool wanted = point.byTime
                          ? run.currentTime >= point.time - pointTimeSlack * run.internalStep
                          : run.stepIndex == point.index;
  if (!wanted) return false;
  state = State::recording;
  data.recorded = true;
  data.point = run.stepIndex;
  data.time = run.currentTime;
  data.stepSize = run.stepSize;
  data.previousStepSize = run.previousStepSize;
  return true;
}

void SystemRecorder::assemblyStarts(const RunState& run, const SystemState& system) {
  // A restart begins the count of iterations again, and the systems kept with it.
  if (run.newtonIteration == 0) data.systems.clear();
  // The clear above leaves this count alone: three systems, a restart and five more give solves =
  // 8 with five systems kept.
  ++data.solves;
  RecordedSystem& s = data.systems.emplace_back();
  const int n = system.systemMatrix.variableCount();
  s.iteration = run.newtonIteration + 1;
  s.firstAssembly = run.stepIndex == 0 && run.newtonIteration == 0;
  s.iterate.assign(system.solution.begin(), system.solution.begin() + n + 1);
  s.solved = false;
  s.singular = {};
  // emplace_back may move the vector's elements, so current is set again at each assembly.
  current = &s;
  stamping = 0;
}

void SystemRecorder::companion(int element, CompanionForm form,
                               std::initializer_list<double> values) {
  CompanionRecord record{element, form, 0, {}};
  for (double v : values) {
    // Values beyond the record's capacity are dropped, not written past its end.
    if (record.count == maxCompanionValues) break;
    record.values[static_cast<size_t>(record.count++)] = v;
  }
  current->companions.push_back(record);
}

void SystemRecorder::assembled(const SystemMatrix& matrix) {
  const int n = matrix.variableCount();
  // For n = 2 this is 3 rows of 4 columns, 12 values, with entry (1, 3) at 1·4 + 3 = 7, the layout
  // that RecordedSystem::entry reads.
  current->matrix.resize(static_cast<size_t>(n + 1) * (n + 2));
  for (int r = 0; r <= n; ++r)
    std::copy(matrix[r], matrix[r] + n + 2, current->matrix.begin() + r * (n + 2));
}

void SystemRecorder::solved(const SystemMatrix& matrix) {
  const int n = matrix.variableCount();
  current->solved = true;
  // Entry 0, ground, keeps this 0, since the loop starts at 1.
  current->solution.assign(static_cast<size_t>(n) + 1, 0.0);
  for (int r = 1; r <= n; ++r) current->solution[static_cast<size_t>(r)] = matrix[r][n + 1];
}

void SystemRecorder::singular(const SingularPivot& pivot) {
  current->solved = false;
  current->singular = pivot;
}

void SystemRecorder::pointEnds(const RunState& run, bool accepted) {
  if (state != State::recording) return;
  state = State::done;
  data.restarts = run.restartCount;
  data.accepted = accepted;
  // added and companion write through current without a test, so they may be called only between
  // assemblyStarts and pointEnds.
  current = nullptr;
}
