// Fast fuzz target: any bytes as a netlist, read line by line as the editor shows it
// (readNetlistLines) and, beside it, as a run reads it (readCircuit), into circuit tables kept for
// the whole process, with the checks of tests/fuzz/line_reading_checks.h.
#include <string>
#include <vector>

#include "base/log.h"
#include "circuit/circuit_tables.h"
#include "circuit/line_spans.h"
#include "circuit/netlist_reader.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/line_reading_checks.h"

namespace {

class KeptLines : public LogSink {
 public:
  FUZZ_UNTRACED void appendLine(const char* line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

// The run's tables, apart from the line reading's.
struct RunTables {
  CircuitTables tables;
};

}  // namespace

TRANZEL_FUZZ_TARGET(netlist_spans) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const NetlistReading reading = readNetlistLines(text, keptTables<CircuitTables>());
  checkLines(text, reading);
  KeptLines& run = keptTables<KeptLines>();
  run.lines.clear();
  Log log{&run};
  const bool read = readCircuit(keptTables<RunTables>().tables, log, text);
  checkAgreement(reading, run.lines, read);
}
