// Reading a recorded run by names.
#include "tests/support/recorded_run.h"

#include <gtest/gtest.h>

// Runs a netlist with a recorder attached and resolves names to indexes into the recorded system.
// A failed lookup marks the test as failed but does not stop it, and yields index 0 or an empty
// record so that the caller can go on.
int RecordedRun::variable(const std::string& name) const {
  for (int v = 0; v <= circuit().variableCount; ++v)
    if (name == circuit().variableNames[v].data()) return v;
  ADD_FAILURE() << "no variable " << name;
  return 0;
}

int RecordedRun::element(const std::string& name) const {
  for (int i = 1; i <= circuit().elementCount; ++i)
    if (name == circuit().elements[i].name) return i;
  ADD_FAILURE() << "no element " << name;
  return 0;
}

const CompanionRecord& RecordedRun::companion(const std::string& name) const {
  const int i = element(name);
  for (const CompanionRecord& c : accepted().companions)
    if (c.element == i) return c;
  ADD_FAILURE() << "no companion of " << name;
  static const CompanionRecord none{};
  return none;
}

double RecordedRun::entry(const std::string& row, const std::string& column) const {
  const int n = circuit().variableCount;
  // "I" is tested before any name lookup, so it selects column n + 1 even if a variable has that
  // name.
  return accepted().entry(variable(row), column == "I" ? n + 1 : variable(column));
}

double RecordedRun::iterate(const std::string& name) const {
  return accepted().iterate[variable(name)];
}

std::unique_ptr<RecordedRun> recordRun(const std::string& lines, SystemPoint point,
                                       bool endRunAfterPoint) {
  auto r = std::make_unique<RecordedRun>();
  r->recorder = std::make_unique<SystemRecorder>(point, endRunAfterPoint);
  // The options keep a plain pointer, so r owns the recorder and must outlive its use.
  r->test.options.recorder = r->recorder.get();
  r->success = r->test.analyse(r->folder.write("c.net", "circuito\n" + lines));
  return r;
}
