// The matrix as the stamps write it while a system is being recorded: every addition goes to
// the system's matrix through its marking entries, as in any assembly, and is told to the
// recorder with its place and value. Each stamp is compiled once writing the matrix directly,
// once through this (and once more for the sparse mode's compressed columns), so that an ordinary
// assembly runs the plain code and pays nothing for the recording.
#pragma once

#include "engine/compressed_matrix.h"
#include "engine/stamp_context.h"
#include "engine/system.h"
#include "engine/system_recorder.h"

class RecordingMatrix {
 public:
  class Entry {
   public:
    void operator+=(double v) {
      entry += v;
      recorder.added(row, column, v);
    }
    void operator-=(double v) {
      entry -= v;
      // x − v and x + (−v) are the same number: the record adds up to the entry exactly.
      recorder.added(row, column, -v);
    }

   private:
    friend class RecordingMatrix;
    Entry(SystemMatrix::Entry entry, SystemRecorder& recorder, int row, int column)
        : entry(entry), recorder(recorder), row(row), column(column) {}
    SystemMatrix::Entry entry;
    SystemRecorder& recorder;
    int row, column;
  };

  RecordingMatrix(SystemMatrix& matrix, SystemRecorder& recorder)
      : matrix(matrix), recorder(recorder) {}

  Entry entry(int row, int column) {
    return Entry(matrix.entry(row, column), recorder, row, column);
  }
  int rightHandSideColumn() const { return matrix.rightHandSideColumn(); }

 private:
  SystemMatrix& matrix;
  SystemRecorder& recorder;
};

// What a stamp writes to: the system's matrix; while recorded, the recording writer over it (the
// context then carries the recorder); in the sparse mode's compressed copy, the compressed
// columns the context carries.
template <bool recorded, bool compressed = false>
decltype(auto) matrixFor(const StampContext& stamp) {
  static_assert(!(recorded && compressed), "a recorded system is assembled densely");
  if constexpr (recorded) {
    return RecordingMatrix(stamp.system.systemMatrix, *stamp.recorder);
  } else if constexpr (compressed) {
    return (*stamp.compressed);
  } else {
    return (stamp.system.systemMatrix);
  }
}
