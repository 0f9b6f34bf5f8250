// The advisory lock that marks a file as being written: a run holds it on its result table from
// creation to the end, so that a second run refuses the table and a reader can tell a table still
// growing from a finished one. It is a lock of the open file (an open file description lock),
// released by the kernel when the file is closed or its process dies; two opens of one file
// conflict in one process as in two.
#pragma once

enum class WriteLock {
  taken,
  heldByAnother,  // another open of the file, in this process or another, holds it
  unsupported,    // the file system keeps no such locks: the file is written without one
};

// Takes the lock on the whole open file, without waiting.
WriteLock takeWriteLock(int descriptor);

// Whether some other open of the file holds the lock now. Only asks: takes nothing, so that it
// never makes a run that starts at that moment refuse its table.
bool writeLockHeld(int descriptor);
