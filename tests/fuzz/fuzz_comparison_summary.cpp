// Fast fuzz target: the summary of a comparison (analyses/comparison_summary.h) over any rows of
// runs. The input is laid out as
//   the variable count (a byte: 1..4), the run count (a byte: 0..5), the variable whose order is
//   observed (a byte: 0, none, up to the variable count), then per run: its name (up to 8
//   bytes), stopped (a byte, odd when it stopped) and the time it stopped at, the row count (a
//   byte: 0..15, a stopped run keeps fewer rows than the others) and its rows, a time and then
//   each variable (FuzzBytes::number each: infinities and NaN included);
// the circuit's variable names are those of tables kept for the whole process.
//
// Checked on every input: the summary's lines, in order: one difference per run with rows in
// common with the reference, one line per stopped run, the order line when asked for; each
// largest difference is one of the rows' own (its time is a row's time, its variable one of
// them) and no difference it was compared with is larger, unless it is NaN; the observed order
// does not change when every value is doubled, which doubles every difference.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "analyses/comparison_summary.h"
#include "base/log.h"
#include "circuit/circuit_tables.h"
#include "tests/fuzz/fuzz_bytes.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

class Lines : public LogSink {
 public:
  void appendLine(const char* line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

FUZZ_UNTRACED bool sameBits(double a, double b) {
  return memcmp(&a, &b, sizeof a) == 0;
}

FUZZ_UNTRACED bool startsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

// The largest difference between a and b is theirs and is the largest.
FUZZ_UNTRACED bool isLargest(const Difference& d, const RunRows& a, const RunRows& b) {
  if (d.rows != std::min(a.rowCount(), b.rowCount())) return false;
  if (d.rows == 0) return true;
  if (d.variable < 1 || d.variable > a.variableCount) return false;
  bool timeFound = false;
  for (int r = 0; r < d.rows; ++r) {
    timeFound = timeFound || sameBits(b.times[r], d.time);
    for (int v = 1; v <= a.variableCount; ++v)
      if (!std::isnan(d.value) && std::fabs(a.value(r, v) - b.value(r, v)) > d.value) return false;
  }
  return timeFound;
}

// Whether doubling every value is exact and doubles every difference exactly.
FUZZ_UNTRACED bool doublesExactly(const std::vector<RunRows>& runs) {
  for (const RunRows& run : runs)
    for (double v : run.values)
      if (!(v == 0 || (std::fabs(v) > 1e-290 && std::fabs(v) < 1e290))) return false;
  return true;
}

}  // namespace

TRANZEL_FUZZ_TARGET(comparison_summary) {
  CircuitTables& circuit = keptTables<CircuitTables>();
  Lines& sink = keptTables<Lines>();
  sink.lines.clear();
  Log log{&sink};
  FuzzBytes input(data, size);

  const int variableCount = input.inRange(1, 4);
  circuit.variableCount = variableCount;
  for (int v = 1; v <= variableCount; ++v)
    snprintf(circuit.variableNames[v].data(), variableNameSize, "v%d", v);
  std::vector<RunRows> runs(input.byte() % 6);
  const int orderOf = input.inRange(0, variableCount);
  for (RunRows& run : runs) {
    run.name = input.text(8);
    run.variableCount = variableCount;
    run.stopped = input.byte() & 1;
    run.stopTime = input.number();
    const int rows = input.byte() % 16;
    for (int r = 0; r < rows; ++r) {
      run.times.push_back(input.number());
      for (int v = 1; v <= variableCount; ++v) run.values.push_back(input.number());
    }
  }

  logComparisonSummary(runs, circuit, orderOf, log);

  size_t next = 0;
  const auto expectLine = [&](const std::string& start) {
    fuzzCheck(next < sink.lines.size() && startsWith(sink.lines[next], start),
              "as linhas do resumo, em ordem");
    ++next;
  };
  for (const RunRows& run : runs) {
    const std::string name = run.name.c_str();  // a line holds the name up to a NUL
    if (&run != &runs.back()) {
      const Difference d = largestDifference(run, runs.back());
      fuzzCheck(isLargest(d, run, runs.back()), "a maior diferença é a maior das linhas");
      if (d.rows > 0) expectLine(name + ": maior diferença para a referência ");
    }
    if (run.stopped) expectLine(name + ": interrompida em t=");
  }
  if (orderOf > 0 && runs.size() >= 3) {
    expectLine("Ordem observada em v" + std::to_string(orderOf) + ": ");
    const double p = observedOrder(runs[0], runs[1], runs[2], orderOf);
    if (doublesExactly(runs)) {
      std::vector<RunRows> doubled(runs.begin(), runs.begin() + 3);
      for (RunRows& run : doubled)
        for (double& v : run.values) v *= 2;
      const double q = observedOrder(doubled[0], doubled[1], doubled[2], orderOf);
      fuzzCheck(sameBits(p, q) || (std::isnan(p) && std::isnan(q)),
                "a ordem não muda com os valores dobrados");
    }
  }
  fuzzCheck(next == sink.lines.size(), "nenhuma linha a mais no resumo");
}
