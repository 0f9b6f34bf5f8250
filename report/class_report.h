// The class report: every netlist of a class run by tranzel-batch, several at a time, each with
// its own log and table beside it; each compared with the reference; the page and the CSV written
// whole. The same page is made again from the CSVs of the parts of a class run on several
// machines.
#pragma once

#include <string>
#include <vector>

#include "plot/export.h"
#include "report/batch_process.h"

struct ClassReportRequest {
  std::string program;  // the tranzel-batch that runs each netlist
  // The whole class, settled (class_list.h), and the share of it this report runs: the runs'
  // tables are told apart over the whole class, whatever share runs where.
  std::vector<std::string> netlists;
  size_t shareBegin = 0, shareEnd = 0;
  std::string reference;      // "" for none
  std::string variables;      // --variaveis as given
  std::string tolerance;      // in percent, as the CSV gives it
  double toleranceValue = 1;  // the same
  std::string page, csv;
  CsvDialect dialect = CsvDialect::decimalPoint;
  int jobs = 1;
  StopRequest stop;       // a signal
  bool terminal = false;  // standard error is a terminal: the progress line is rewritten in place
};

// Makes the report. Returns the exit status: 0 when every netlist of the share has its row in the
// page and the CSV, both written; 1 when the report was stopped (the page and the CSV then hold
// the rows done), when the reference could not be run, or when a file could not be written. The
// progress goes to standard error, the files written to standard output.
int makeClassReport(const ClassReportRequest& request);

struct JoinRequest {
  std::string program;
  std::vector<std::string> parts;  // the parts' CSVs
  std::string page, csv;
  CsvDialect dialect = CsvDialect::decimalPoint;
  int jobs = 1;
  StopRequest stop;
};

// Joins the parts into one page and one CSV, as the report of the whole class would have made
// them: the rows sorted by netlist, the sections made from the logs and the tables beside the
// netlists, the reference run again. Returns 0, or 1 with the reason on standard error.
int joinClassReports(const JoinRequest& request);
