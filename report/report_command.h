// tranzel-batch's class report: --relatorio (or --lista) runs a class and writes its page and its
// CSV, --juntar joins the CSVs of the parts of a class into one page. tranzel-batch hands its
// command line over here when it holds one of those options.
#pragma once

#include "report/batch_process.h"

// The report's part of tranzel-batch's usage.
extern const char reportUsage[];

// Whether the command line asks for a report or a join.
bool isReportCommand(int argc, char** argv);

// Runs the report or the join the command line asks for; stop tells whether a signal asked the
// report to stop. Returns the exit status: 0, 1 (a report stopped or not written whole, a join
// that failed) or 2 (a usage error).
int runReportCommand(int argc, char** argv, const StopRequest& stop);
