// The program's exit. Nothing of ours holds a file open between commands (a run opens and closes
// its netlist and table itself), so the standard streams are all there is to flush.
#include "app/qt/program_exit.h"

#include <cstdio>
#include <cstdlib>

void exitProgram(int status) {
  fflush(nullptr);
  std::exit(status);
}
