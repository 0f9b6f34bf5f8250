// The transient run driver.
#include "engine/run_driver.h"

#include "app/program.h"

bool runTransient(Program&) { return true; }
