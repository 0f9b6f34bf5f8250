// Reading regular files without waiting on anything else.
#include "base/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FILE* openRegularFile(const char* path) {
  const int descriptor = open(path, O_RDONLY | O_NONBLOCK);
  if (descriptor < 0) return nullptr;
  struct stat status;
  FILE* file = nullptr;
  // Checks the descriptor already open, so the file tested is the file read. After fdopen succeeds
  // the stream owns the descriptor, and fclose closes both.
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) file = fdopen(descriptor, "r");
  if (!file) close(descriptor);
  return file;
}

bool readRegularFile(const char* path, std::string& contents) {
  FILE* file = openRegularFile(path);
  if (!file) return false;
  char block[65536];
  size_t n;
  while ((n = fread(block, 1, sizeof block, file)) > 0) contents.append(block, n);
  // fread returns 0 at the end and on an error alike; blocks read before an error remain in
  // contents.
  const bool good = !ferror(file);
  fclose(file);
  return good;
}
