// What the fuzz targets share: a dialog that answers at once, the writing of an input as a file of
// the current directory (run_fuzzer.sh runs each target in a scratch folder of its own) and a
// program object in its start state for each input. Their programs have no log sink: the lines
// are dropped.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <new>

#include "app/program.h"
#include "engine/parameter_source.h"

class ImmediateParameters : public ParameterSource {
 public:
  void showAnalysisDialog() override {}
  DialogOutcome processPendingEvents() override { return DialogOutcome::applied; }
  AnalysisDialogTexts readAnalysisDialog() override { return {}; }
};

// Writes bytes into a file of the current directory, over what it held. The file is cut to its
// new length after the write rather than emptied at the open: a file system that sees a file
// emptied and written again puts it on the disk when it is closed (so that a crash does not leave
// it empty), which would cost an input more than everything else it does.
inline bool writeFuzzFile(const char* name, const void* bytes, size_t size) {
  const int file = open(name, O_WRONLY | O_CREAT, 0644);
  if (file < 0) return false;
  const bool written = pwrite(file, bytes, size, 0) == static_cast<ssize_t>(size) &&
                       ftruncate(file, static_cast<off_t>(size)) == 0;
  return close(file) == 0 && written;
}

// Runs input(program) on a program object in its start state, as makeProgram() makes it, and
// destroys it after. The object's memory is the process's own, made once: a fresh allocation of
// its 780 kB per input cost more in page faults and in giving the pages back than the run itself.
// Whatever the run allocates is freed before this returns, so that libFuzzer sees no leak.
template <class Input>
void onStartProgram(Input input) {
  alignas(Program) static unsigned char storage[sizeof(Program)];
  Program* program = new (storage) Program();
  input(*program);
  program->~Program();
}
