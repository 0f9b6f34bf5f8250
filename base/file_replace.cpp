// The temporary file, its checks and the rename.
#include "base/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "base/system_error.h"

namespace {

// Writes every byte, through interruptions and short writes; false with errno set otherwise.
bool writeAll(int descriptor, std::string_view contents) {
  size_t done = 0;
  while (done < contents.size()) {
    const ssize_t n = write(descriptor, contents.data() + done, contents.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool fail(std::string& reason) {
  reason = systemErrorText(errno);
  return false;
}

// The file a link names, or path itself when it is no link or names nothing yet.
std::string followedPath(const std::string& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// Opens a new file beside target, named after it, that no one else has opened; -1 with errno.
int createTemporary(const std::string& target, std::string& name) {
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  unsigned state = static_cast<unsigned>(getpid()) * 2654435761u ^
                   static_cast<unsigned>(time(nullptr)) ^
                   static_cast<unsigned>(reinterpret_cast<uintptr_t>(&name));
  for (int attempt = 0; attempt < 100; ++attempt) {
    state = state * 1103515245u + 12345u;
    char suffix[16];
    snprintf(suffix, sizeof suffix, ".%08x", state);
    name = folder + "." + base + suffix;
    // The mode the user's umask gives a new file, as the target would have had.
    const int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;
}

}  // namespace

bool replaceFile(const std::string& path, std::string_view contents, std::string& reason) {
  const std::string target = followedPath(path);
  struct stat status;
  const bool exists = stat(target.c_str(), &status) == 0;
  if (exists && !S_ISREG(status.st_mode)) {
    // A device or a pipe has no folder of its own to hold a temporary copy, and renaming over it
    // would replace it: it takes the contents directly. No waiting on a pipe without a reader.
    const int descriptor = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return fail(reason);
    const bool written = writeAll(descriptor, contents);
    const int saved = errno;
    if (close(descriptor) != 0 && written) return fail(reason);
    errno = saved;
    return written || fail(reason);
  }
  std::string temporary;
  const int descriptor = createTemporary(target, temporary);
  if (descriptor < 0) return fail(reason);
  // A file replaced keeps who may read it.
  bool done = (!exists || fchmod(descriptor, status.st_mode & 07777) == 0) &&
              writeAll(descriptor, contents);
  int saved = errno;
  if (close(descriptor) != 0 && done) {
    done = false;
    saved = errno;
  }
  if (done && rename(temporary.c_str(), target.c_str()) != 0) {
    done = false;
    saved = errno;
  }
  if (!done) {
    unlink(temporary.c_str());
    errno = saved;
    return fail(reason);
  }
  return true;
}
