// The netlist's analysis commands besides the transient's .TRAN: .OP, the operating point, and
// .DC, the sweep of one or two independent sources; and the word PO at the end of .TRAN, which
// starts the transient at the operating point.
#pragma once

struct NetlistLine;

// Whether the command line (its word in the element's name) is .OP or .DC, in any case.
bool isAnalysisCommand(const NetlistLine& line);

// Reads the rest of an .OP or .DC line into the circuit's requests, echoing it. The command takes
// no element number. Returns false when the line stops the run (after logging why).
bool readAnalysisCommand(NetlistLine& line);

// After the fields of .TRAN: whether the next word of the same line is PO (in any case), which is
// then read.
bool readOperatingPointStart(NetlistLine& line);

// The usage the messages about a command line end with: that of .DC for a .DC line, else that of
// .TRAN.
const char* commandUsage(const NetlistLine& line);
