// Opening the files a user names for reading: a netlist, a table to plot. Only a regular file
// will do, and the open never waits: on a named pipe it would hold the command until another
// program wrote into the pipe, and a folder would read as a file of nothing.
#pragma once

#include <cstdio>
#include <string>

// The file open for reading, or nullptr when it cannot be opened or is not a regular file.
FILE* openRegularFile(const char* path);

// Appends the whole file to contents; false when it is not a regular file or a read fails.
bool readRegularFile(const char* path, std::string& contents);
