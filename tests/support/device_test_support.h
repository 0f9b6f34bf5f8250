// Helpers of the device model tests: a bench that holds a program with a few elements and the
// run state of one assembly, stamps one element into a cleared matrix and reads the result back;
// and a reader of result tables by column name.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "devices/diode.h"
#include "engine/stamp_context.h"

class StampBench {
 public:
  // A circuit of variableCount variables analysed with a method code.
  StampBench(int variableCount, int method);

  Program& operator*() { return *program; }
  Program* operator->() { return program.get(); }

  // Appends an element and returns its number; the fields not given are zero.
  int add(const char* name, std::initializer_list<int> nodes, std::initializer_list<double> values);
  Element& element(int number) { return program->circuit.elements[number]; }

  // The first assembly of a point: stepIndex, h and h′ as given, no iteration or restart yet.
  void startPoint(int stepIndex, double stepSize, double previousStepSize);
  // The assembly after one more solve of the same point.
  void nextIteration();
  // The first assembly after a randomised restart of the point.
  void restart();

  // The node values: solution[1..], previousSolution[1..], olderSolution[1..].
  void setSolution(std::initializer_list<double> values);
  void setPrevious(std::initializer_list<double> values);
  void setOlder(std::initializer_list<double> values);

  // Clears the matrix and lets one element stamp itself.
  void stamp(StampFunction stampFunction, int element);
  // Clears the matrix and stamps a diode element's junction, returning its tangent.
  DiodeResults stampJunction(int element);

  double entry(int row, int column) const { return program->system.systemMatrix[row][column]; }
  double rightHandSide(int row) const;
  // The current that the stamps draw out of node r at the present solution: the row's
  // coefficients applied to the solution, less its right-hand side.
  double currentOut(int row) const;

 private:
  // The context of a stamp into a cleared matrix.
  StampContext cleared();

  std::unique_ptr<Program> program;
};

// A result table read back by column name ("t", "1", "jL1", ...): one vector of values per column.
struct ResultColumns {
  std::map<std::string, std::vector<double>> columns;
  size_t rows = 0;
  const std::vector<double>& operator[](const std::string& name) const;
};
ResultColumns readResultTable(const std::string& text);
