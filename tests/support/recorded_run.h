// A run of a netlist with a system recorder, kept for the tests to read: the recording, the
// circuit tables it names, and lookups of variables, elements, entries and companions by name.
#pragma once

#include <memory>
#include <string>

#include "engine/system_recorder.h"
#include "tests/support/test_support.h"

struct RecordedRun {
  TempFolder folder;
  TestProgram test;
  std::unique_ptr<SystemRecorder> recorder;
  bool success = false;

  const SystemRecording& recording() const { return recorder->recording(); }
  const CircuitTables& circuit() const { return test.program->circuit; }
  // The last system of the point, the one accepted.
  const RecordedSystem& accepted() const { return *recording().iteration(0); }

  // The number of a variable or an element by its name (a failure of the test when none).
  int variable(const std::string& name) const;
  int element(const std::string& name) const;
  // The companion the element reported at the accepted system.
  const CompanionRecord& companion(const std::string& name) const;
  // The entry of the accepted system at the named row and column ("I": the right-hand side).
  double entry(const std::string& row, const std::string& column) const;
  // The value of a variable in the iterate the accepted system was stamped on.
  double iterate(const std::string& name) const;
};

// Runs a netlist of the given lines (after a title line) with a fixed restart seed, recording
// point (and ending the run there with endRunAfterPoint).
std::unique_ptr<RecordedRun> recordRun(const std::string& lines, SystemPoint point,
                                       bool endRunAfterPoint = false);
