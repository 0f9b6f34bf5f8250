// Reading regular files without waiting on anything else.
#include "base/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Opens without blocking, then checks the type on the descriptor itself, so the file checked is
// the one read; readRegularFile copies that stream in blocks until the end, the limit or an error.
FILE* openRegularFile(const char* path) {
  const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  struct stat status;
  FILE* file = nullptr;
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) file = fdopen(descriptor, "r");
  // fdopen owns the descriptor only when it succeeds.
  if (!file) close(descriptor);
  return file;
}

FileRead readRegularFile(const char* path, std::string& contents, size_t limit) {
  contents.clear();
  FILE* file = openRegularFile(path);
  if (!file) return FileRead::notOpened;
  char block[65536];
  size_t n;
  FileRead result = FileRead::read;
  while ((n = fread(block, 1, sizeof block, file)) > 0) {
    // contents never exceeds limit, so the subtraction cannot wrap: with limit 10 and 8 bytes
    // held, 3 more are refused.
    if (n > limit - contents.size()) {
      result = FileRead::tooLarge;
      break;
    }
    contents.append(block, n);
  }
  if (result == FileRead::read && ferror(file)) result = FileRead::failed;
  fclose(file);
  if (result != FileRead::read) std::string().swap(contents);
  return result;
}
