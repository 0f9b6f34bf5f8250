// What a student's run came to, as the row of the report says it: how the run ended (from its
// exit, its log and the reading of its netlist), its errors and warnings with their lines, and,
// against the reference, the verdict: passed or not under the tolerance, or why there is none (a
// missing variable, another .TRAN, a table that cannot be read). A failure is never told as a
// large difference.
#pragma once

#include <string>
#include <vector>

#include "report/batch_process.h"
#include "report/netlist_facts.h"
#include "report/report_row.h"
#include "report/student_table.h"

struct Reference;

// The run's own part of the row: the netlist, the situation, the messages and the time. Notes
// are added to the messages (a log that could not be written, say).
ReportRow runRow(const std::string& netlist, const BatchResult& run, const NetlistFacts& facts,
                 const std::vector<std::string>& notes);

// Whether the row's run wrote a whole table that the report reads.
bool tableExpected(const ReportRow& row);

// Whether the student's parameters are the reference's: both from a .TRAN line of the same four
// values, or neither from one.
bool sameParameters(const NetlistFacts& student, const NetlistFacts& reference);

// Fills the verdict, the differences and the largest of them for a row whose table was read (or
// could not be, table.read false). tolerance is in percent.
void judgeRow(ReportRow& row, const NetlistFacts& facts, const StudentTable& table,
              const Reference& reference, double tolerance);

// A relative difference as the row shows it, in percent.
std::string percentText(double relative);
