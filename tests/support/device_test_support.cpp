// Helpers of the device model tests.
#include "tests/support/device_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

// Sets up the state of one assembly by hand, lets one element stamp itself and reads the rows
// back. The constructor opens a first point with a step of 1e-9; startPoint, nextIteration and
// restart then move the run state, and the setters fill the three node vectors. Both stamping
// methods pass through cleared, so the matrix holds the last call's stamps only, and currentOut
// uses whatever solution is set when it is called. A separate reader turns a table's text into
// columns by name.
StampBench::StampBench(int variableCount, int method) : program(makeProgram()) {
  program->circuit.variableCount = variableCount;
  program->circuit.analysisParameters.method = method;
  startPoint(0, 1e-9, 0);
}

// Elements are numbered from 1, since the count is raised before the slot is taken. Nodes fill a,
// b, c, d, x, y and values p1 to p8 in the order given, so a call may pass at most six nodes and
// eight values.
int StampBench::add(const char* name, std::initializer_list<int> nodes,
                    std::initializer_list<double> values) {
  CircuitTables& circuit = program->circuit;
  Element& e = circuit.elements[++circuit.elementCount];
  e = Element{};
  snprintf(e.name, sizeof e.name, "%s", name);
  int* nodeFields[] = {&e.a, &e.b, &e.c, &e.d, &e.x, &e.y};
  int i = 0;
  for (int node : nodes) *nodeFields[i++] = node;
  double* valueFields[] = {&e.p1, &e.p2, &e.p3, &e.p4, &e.p5, &e.p6, &e.p7, &e.p8};
  i = 0;
  for (double value : values) *valueFields[i++] = value;
  return circuit.elementCount;
}

void StampBench::startPoint(int stepIndex, double stepSize, double previousStepSize) {
  RunState& run = program->run;
  run.stepIndex = stepIndex;
  run.stepSize = stepSize;
  run.previousStepSize = previousStepSize;
  run.newtonIteration = 0;
  run.restartCount = 0;
  run.firstIteration = 1;
}

void StampBench::nextIteration() {
  program->run.newtonIteration += 1;
  program->run.firstIteration = 0;
}

// firstIteration stays 0 although newtonIteration returns to 0: only startPoint sets it, which
// tells a restart from the true start of a point.
void StampBench::restart() {
  program->run.restartCount += 1;
  program->run.newtonIteration = 0;
  program->run.firstIteration = 0;
}

namespace {

// Index 0 stays 0 and the values start at 1: {3, 2} gives vector[1] = 3 and vector[2] = 2, the
// rest zero.
void fill(std::array<double, maxVariables + 1>& vector, std::initializer_list<double> values) {
  vector.fill(0.0);
  int i = 1;
  for (double value : values) vector[i++] = value;
}

}  // namespace

void StampBench::setSolution(std::initializer_list<double> values) {
  fill(program->system.solution, values);
}
void StampBench::setPrevious(std::initializer_list<double> values) {
  fill(program->system.previousSolution, values);
}
void StampBench::setOlder(std::initializer_list<double> values) {
  fill(program->system.olderSolution, values);
}

StampContext StampBench::cleared() {
  program->system.systemMatrix.clear(program->circuit.variableCount);
  // As the run driver does at every point: the elements and steps may have changed since.
  program->run.constants.valid = false;
  refreshStampConstants(program->run.constants, program->run, program->circuit);
  return {program->system, program->run, program->circuit.analysisParameters.method,
          program->circuit.elements};
}

void StampBench::stamp(StampFunction stampFunction, int element) {
  stampFunction(cleared(), element);
}

DiodeResults StampBench::stampJunction(int element) {
  const Element& e = program->circuit.elements[element];
  return stampDiode(cleared(), e.a, e.b, e.p1, e.p2);
}

double StampBench::rightHandSide(int row) const {
  return program->system.systemMatrix[row][program->circuit.variableCount + 1];
}

double StampBench::currentOut(int row) const {
  double sum = 0;
  // With solution 3, 2 and coefficients 0.001, -0.001 the sum is 0.001. Column 0 adds nothing
  // after setSolution, which leaves solution[0] at 0.
  for (int column = 0; column <= program->circuit.variableCount; ++column)
    sum += entry(row, column) * program->system.solution[column];
  return sum - rightHandSide(row);
}

const std::vector<double>& ResultColumns::operator[](const std::string& name) const {
  auto found = columns.find(name);
  if (found == columns.end()) {
    fprintf(stderr, "result table has no column %s\n", name.c_str());
    abort();
  }
  return found->second;
}

ResultColumns readResultTable(const std::string& text) {
  ResultColumns result;
  std::istringstream lines(text);
  std::string line;
  std::vector<std::string> names;
  if (std::getline(lines, line)) {
    std::istringstream header(line);
    for (std::string name; header >> name;) names.push_back(name);
  }
  while (std::getline(lines, line)) {
    std::istringstream row(line);
    double value = 0;
    for (const std::string& name : names) {
      // A short row ends here, leaving its later columns one value behind, yet the row is still
      // counted below.
      if (!(row >> value)) break;
      result.columns[name].push_back(value);
    }
    ++result.rows;
  }
  return result;
}
