// The class report's page: one self-contained HTML file that reads as XML too, with no network
// and no script needed to read it. A summary table of every netlist (its columns sortable by a
// click when the small inline script runs), the reference's section, and one section per netlist
// with its messages, its differences per variable, its curves over the reference's and an
// excerpt of its run's log. Every text from a netlist, a table or a log is escaped.
#pragma once

#include <string>
#include <vector>

#include "report/report_row.h"

struct Reference;

// One netlist's section, but for its heading: the page numbers the sections as their rows.
struct SectionView {
  const ReportRow* row = nullptr;
  // Per compared variable, the name the student's table gives it ("" when it has none); empty
  // when no table was read.
  std::vector<std::string> studentNames;
  bool logRead = false;  // log holds the run's log
  std::string log;
  std::string graph;      // the SVG picture, or ""
  std::string graphNote;  // what the picture leaves out, or ""
};
std::string netlistSection(const SectionView& view, const ReportSettings& settings);

// The reference's section, with its picture.
std::string referenceSection(const Reference& reference, const std::string& graph);

// What the page says beyond the rows: an interrupted report, the netlists left out.
struct PageNotes {
  bool interrupted = false;
  size_t netlistsNotRun = 0;                 // of the report's list
  std::vector<std::string> interruptedRuns;  // stopped in the middle: their rows are not given
};

// The whole page: rows and sections in the same order, each section numbered and headed as its row.
std::string reportPage(const std::vector<ReportRow>& rows, const std::vector<std::string>& sections,
                       const ReportSettings& settings, const std::string& referenceHtml,
                       const PageNotes& notes);
