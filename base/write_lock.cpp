// The write lock on fcntl's open file description locks.
#include "base/write_lock.h"

#include <fcntl.h>

#include <cerrno>

namespace {

struct flock wholeFile(short type) {
  struct flock lock = {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end, however far the file grows
  return lock;
}

}  // namespace

WriteLock takeWriteLock(int descriptor) {
  struct flock lock = wholeFile(F_WRLCK);
  while (fcntl(descriptor, F_OFD_SETLK, &lock) != 0) {
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EACCES ? WriteLock::heldByAnother : WriteLock::unsupported;
  }
  return WriteLock::taken;
}

bool writeLockHeld(int descriptor) {
  struct flock lock = wholeFile(F_RDLCK);
  if (fcntl(descriptor, F_OFD_GETLK, &lock) != 0) return false;
  return lock.l_type != F_UNLCK;
}
