// The section's picture and the names of its variables.
#include "report/report_section.h"

#include "report/reference_run.h"
#include "report/report_graph.h"
#include "report/report_page.h"
#include "report/student_outcome.h"

// The strict size test keeps the subtraction inside compare from wrapping below zero, and a name
// that is nothing but the extension keeps it: "a.tab" gives "a.log", "a.txt" gives "a.txt.log" and
// ".tab" gives ".tab.log".
std::string logNameOf(const std::string& table) {
  const std::string extension = ".tab";
  const bool tab = table.size() > extension.size() &&
                   table.compare(table.size() - extension.size(), extension.size(), extension) == 0;
  return (tab ? table.substr(0, table.size() - extension.size()) : table) + ".log";
}

std::string sectionOf(const ReportRow& row, const ReportSettings& settings,
                      const Reference* reference, const StudentTable& table, bool logRead,
                      const std::string& log) {
  SectionView view;
  view.row = &row;
  view.logRead = logRead;
  view.log = log;
  // Both conditions matter: a run that did not complete, or a table that could not be read, leaves
  // the names, the picture and its note empty.
  const bool tableShown = tableExpected(row) && table.read;
  if (tableShown && reference)
    for (const VariableColumn& found : table.found) view.studentNames.push_back(found.name);
  if (tableShown && !table.drawn.empty()) {
    // The reference's curves go in before the student's, and the note below counts on that order:
    // with two variables drawn, curves 1 and 2 are the reference's and 3 and 4 the student's.
    std::vector<GraphCurve> curves;
    const std::string studentTable = table.path;
    if (reference)
      for (size_t v : table.drawn)
        curves.push_back({reference->table, reference->variables[v].name, &reference->curves.time,
                          &reference->curves.values[v], &reference->prepared[v]});
    // Two indexes are at work: drawn[k] is the variable's place in found and in the reference's
    // lists, while table.values holds only the drawn variables and so goes by k.
    for (size_t k = 0; k < table.drawn.size(); ++k)
      curves.push_back(
          {studentTable, table.found[table.drawn[k]].name, &table.time, &table.values[k]});
    view.graph = reportGraphSvg(curves, "Curvas de " + row.netlist);
    const size_t count = table.drawn.size();
    std::string note;
    if (reference)
      note = count == 1 ? "Curva 1: gabarito; curva 2: este netlist."
                        : "Curvas 1 a " + std::to_string(count) + ": gabarito; " +
                              std::to_string(count + 1) + " a " + std::to_string(2 * count) +
                              ": este netlist.";
    // A negative column marks a variable the student's table does not have, so it is not counted.
    // With 8 found and 6 drawn the note says that the picture shows 6 of 8.
    size_t found = 0;
    for (const VariableColumn& column : table.found) found += column.column >= 0;
    if (found > count)
      note += (note.empty() ? "" : " ") + std::string("O gráfico mostra ") + std::to_string(count) +
              " das " + std::to_string(found) + " variáveis.";
    view.graphNote = note;
  }
  return netlistSection(view, settings);
}

std::string referenceSectionOf(const Reference& reference) {
  std::vector<GraphCurve> curves;
  // Takes the first variables in the reference's order, up to maxDrawnVariables; v indexes the
  // names, the values and the prepared data alike.
  for (size_t v = 0; v < reference.variables.size() && v < maxDrawnVariables; ++v)
    curves.push_back({reference.table, reference.variables[v].name, &reference.curves.time,
                      &reference.curves.values[v], &reference.prepared[v]});
  return referenceSection(reference, reportGraphSvg(curves, "Curvas do gabarito"));
}
