// What the class report reads in a run's log: the messages tied to a netlist line (a message,
// then "Linha N do netlist: ..."), the lines that tell why a run failed, and the excerpt that the
// page shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The log's lines, split at its line ends.
std::vector<std::string_view> logLines(std::string_view log);

// Every message the log ties to a netlist line, as "linha N: message", and every other warning
// ("Aviso: ..."), as it stands, in the log's order.
std::vector<std::string> lineMessages(const std::vector<std::string_view>& lines);

// Why a run that got past the reading failed: the lines after its last "Calculando..." (the time
// loop's end) but the seed of its restarts, or its last line when it never got there.
std::vector<std::string> failureLines(const std::vector<std::string_view>& lines);

// Whether the last line tells that the run was stopped by the user.
bool endsInterrupted(const std::vector<std::string_view>& lines);

// The lines the page shows: all of them when they are few, else the first and the last with
// one line between that counts those left out.
std::vector<std::string> logExcerpt(const std::vector<std::string_view>& lines);
