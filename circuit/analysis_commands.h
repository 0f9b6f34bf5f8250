// The netlist's analysis commands besides the transient's .TRAN: .OP, the operating point, .DC,
// the sweep of one or two independent sources, and .AC, the frequency response; and the word PO
// at the end of .TRAN, which starts the transient at the operating point.
#pragma once

#include <string_view>

struct CircuitTables;
struct Log;
struct NetlistLine;

// Whether the command line (its word in the element's name) is .OP, .DC or .AC, in any case.
bool isAnalysisCommand(const NetlistLine& line);

// Reads the rest of an .OP, .DC or .AC line into the circuit's requests, echoing it. The command
// takes no element number. Returns false when the line stops the run (after logging why).
bool readAnalysisCommand(NetlistLine& line);

// After the fields of .TRAN: whether the next word of the same line is PO (in any case), which is
// then read.
bool readOperatingPointStart(NetlistLine& line);

// The usage the messages about a command line end with: that of .DC for a .DC line, of .AC for a
// .AC line, else that of .TRAN.
const char* commandUsage(const NetlistLine& line);

// Whether some independent source of the circuit has an AC field.
bool anySmallSignalSource(const CircuitTables& circuit);
// The message of a frequency response that no source drives.
constexpr const char* noSmallSignalSourceMessage =
    "Nenhuma fonte tem o campo AC: a resposta em frequência seria nula";
// After a whole reading: a .AC line in a circuit without a source with an AC field stops the run,
// the message followed by the .AC line's place in the netlist's text. False then.
bool checkFrequencyResponse(const CircuitTables& circuit, Log& log, std::string_view netlist);
