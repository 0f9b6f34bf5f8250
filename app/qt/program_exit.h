// Ending the program from inside any command, also from a run that waits for the analysis
// dialog: QApplication::quit() would only end the event loop, which that wait is not.
#pragma once

// Flushes the standard streams and ends the process with status.
[[noreturn]] void exitProgram(int status);
