// One pass over the table: the compared columns converted, the drawn ones kept.
#include "report/student_table.h"

#include <optional>

#include "report/result_reader.h"

void readStudentTable(const std::string& path, const std::vector<ChosenVariable>& variables,
                      const ReferenceCurves* reference, StudentTable& table) {
  // Emptied, its vectors keeping their room: the next table of the same size needs no memory.
  table.path = path;
  table.read = false;
  table.why.clear();
  table.names.clear();
  table.found.clear();
  table.drawn.clear();
  table.time.clear();
  for (std::vector<double>& values : table.values) values.clear();
  table.differences.clear();
  table.compared = 0;
  ResultReader reader(&table.room);
  if (!reader.open(path)) {
    table.why = reader.why();
    return;
  }
  table.names = reader.names();
  table.found = findVariables(variables, table.names);
  // Slot 0 the time, then the variables found, in the order chosen.
  std::vector<int> columns = {0};
  std::vector<int> measured;
  for (size_t v = 0; v < variables.size(); ++v) {
    if (table.found[v].column < 0) continue;
    columns.push_back(table.found[v].column);
    measured.push_back(static_cast<int>(v));
    if (table.drawn.size() < maxDrawnVariables) table.drawn.push_back(v);
  }
  reader.choose(columns);
  if (table.values.size() < table.drawn.size()) table.values.resize(table.drawn.size());
  std::vector<double> row(columns.size());
  std::optional<DifferenceMeter> meter;
  if (reference) meter.emplace(*reference, measured);
  while (reader.nextRow(row.data())) {
    table.time.push_back(row[0]);
    for (size_t k = 0; k < table.drawn.size(); ++k) table.values[k].push_back(row[k + 1]);
    if (meter) meter->addRow(row[0], row.data() + 1);
  }
  if (reader.failed()) {
    table.why = reader.why();
    return;
  }
  table.read = true;
  if (meter) {
    table.differences.assign(variables.size(), 0);
    for (size_t k = 0; k < measured.size(); ++k)
      table.differences[static_cast<size_t>(measured[k])] = meter->relativeDifference(k);
    table.compared = meter->comparedPoints();
  }
}
