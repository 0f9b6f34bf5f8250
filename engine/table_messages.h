// What a run says about its result table when the table does not hold what the run computed: it
// could not be created, or at its end a write had failed or the file was no longer the run's.
// Every analysis that writes a table says it in the same words.
#pragma once

#include "engine/result_table.h"

struct Log;

// Logs why the table at path could not be created; true, logging nothing, when it was.
bool reportTableCreation(Log& log, TableCreation creation, const char* path);

// Logs why the closed table at path does not hold the run's rows as it should; true, logging
// nothing, when it does.
bool reportTableEnd(Log& log, TableEnd end, const ResultTable& table, const char* path);
