// One netlist of the class report as its row of the summary and of the CSV holds it: every cell a
// text, as shown, so that a row read back from a part's CSV makes the same page as the row the
// run made. Numbers have a decimal point here; the CSV's decimal-comma dialect changes it only in
// the file.
#pragma once

#include <string>
#include <vector>

// How a run ended.
inline constexpr const char* runCompleted = "concluída";
inline constexpr const char* readFailed = "erro de leitura";
inline constexpr const char* runFailed = "falha na análise";
inline constexpr const char* emptyNetlist = "netlist vazio";
inline constexpr const char* notRun = "não analisado";
// The verdicts of a comparison with the reference.
inline constexpr const char* passed = "aprovado";
inline constexpr const char* notPassed = "reprovado";

struct ReportRow {
  std::string netlist;    // as given to tranzel-batch
  std::string situation;  // how the run ended: one of the texts above
  std::string messages;   // the errors and warnings, with their netlist lines
  std::string largest;    // the largest difference over the variables, in percent; "" for none
  std::string verdict;    // passed, notPassed, or why there is no verdict ("" with no reference)
  std::string seconds;    // the run's time
  std::vector<std::string> differences;  // per compared variable, in percent; "" for none
};

// What every row of one report shares, repeated in each row of the CSV so that the parts of a
// class can be joined without anything else.
struct ReportSettings {
  std::string reference;              // the reference netlist as given; "" for none
  std::string variables;              // --variaveis as given; "" for the default
  std::string tolerance;              // in percent
  std::vector<std::string> compared;  // the reference's names of the compared variables
};

bool operator==(const ReportSettings& a, const ReportSettings& b);
