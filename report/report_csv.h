// The class report's CSV, one row per netlist for a spreadsheet (RFC 4180, CR LF line ends): the
// summary's columns, one column per compared variable, then the report's settings. The
// decimal-comma dialect separates with semicolons. Reading it back, for --juntar, takes either
// dialect.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plot/export.h"
#include "report/report_row.h"

std::string reportCsv(const std::vector<ReportRow>& rows, const ReportSettings& settings,
                      CsvDialect dialect);

// Reads a CSV that reportCsv wrote into rows and settings. False, with why in Portuguese, for a
// text that is none (its line counted from 1).
bool readReportCsv(std::string_view text, std::vector<ReportRow>& rows, ReportSettings& settings,
                   std::string& why);
