// One netlist's section of the page from what its files hold: its row, its run's log, its table
// (read again, for the page of joined parts) and the reference. The report that runs the class
// and the one that joins its parts both make every section here, so that the two pages agree.
#pragma once

#include <string>
#include <vector>

#include "report/report_row.h"
#include "report/student_table.h"

struct Reference;

// The log's name: the table's, with ".log" in place of ".tab".
std::string logNameOf(const std::string& table);

// The section of the row, but for its heading. table is the student's table as read (unread when
// its row says no table was written); reference is null without one.
std::string sectionOf(const ReportRow& row, const ReportSettings& settings,
                      const Reference* reference, const StudentTable& table, bool logRead,
                      const std::string& log);

// The reference's section, with the picture of its curves.
std::string referenceSectionOf(const Reference& reference);
