// The variables the class report compares, as --variaveis names them: a comma-separated list of
// the reference's names, each optionally followed by "=" and the name the same variable has in a
// student's netlist (an entry may repeat a name to accept several: saida=out,saida=vo). Without
// the option, every node of the reference, under its own name.
#pragma once

#include <string>
#include <vector>

struct ChosenVariable {
  std::string name;                   // as the reference (or, without one, the student) names it
  std::vector<std::string> accepted;  // the names a student's table may give it, name first
};

// Reads the option's text. False, with why in Portuguese, for an empty name or entry.
bool readVariableChoice(const std::string& text, std::vector<ChosenVariable>& variables,
                        std::string& why);

// Where each variable is in a table of those column names: its column (counting from 0) and the
// name found, the first of its accepted names that the table has; -1 and "" when none.
struct VariableColumn {
  int column = -1;
  std::string name;
};
std::vector<VariableColumn> findVariables(const std::vector<ChosenVariable>& variables,
                                          const std::vector<std::string>& columnNames);
