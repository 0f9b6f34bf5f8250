// A student's result table as the report reads it: where the compared variables are (by name),
// the rows of those the page draws, and, against the reference, the largest difference of each.
#pragma once

#include <string>
#include <vector>

#include "report/difference_meter.h"
#include "report/variable_choice.h"

// A graph holds at most 20 curves: the reference's and the student's of ten variables.
constexpr size_t maxDrawnVariables = 10;

struct StudentTable {
  std::string path;
  bool read = false;
  std::string why;                    // why it could not be read
  std::vector<std::string> names;     // the header
  std::vector<VariableColumn> found;  // per chosen variable
  std::vector<size_t> drawn;          // the chosen variables drawn: the first ones found
  std::vector<double> time;
  std::vector<std::vector<double>> values;  // per drawn variable (more may stay, empty)
  // Against the reference: per chosen variable the largest relative difference (meaningless for
  // one not found), and how many of the reference's time points were compared.
  std::vector<double> differences;
  long compared = 0;
  std::vector<char> room;  // the reader's, kept for the next table
};

// Reads the table at path into table, whose storage is kept for the next table. With reference
// (the rows of the same chosen variables), measures the differences too.
void readStudentTable(const std::string& path, const std::vector<ChosenVariable>& variables,
                      const ReferenceCurves* reference, StudentTable& table);
