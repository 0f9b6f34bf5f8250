// Opening the files a user names for reading: a netlist, a table to plot, a list of curves. Only a
// regular file will do, and the open never waits: on a named pipe it would hold the command until
// another program wrote into the pipe, and a folder would read as a file of nothing.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// The file open for reading, or nullptr when it cannot be opened or is not a regular file.
FILE* openRegularFile(const char* path);

enum class FileRead {
  read,
  notOpened,  // missing, unreadable or not a regular file
  tooLarge,   // more than the limit: nothing is kept
  failed,     // a read failed
};

// Reads the whole file into contents (replacing what it held), at most limit bytes: a larger file
// is refused without being read further, whatever its size claims (it may be growing).
FileRead readRegularFile(const char* path, std::string& contents, size_t limit);
