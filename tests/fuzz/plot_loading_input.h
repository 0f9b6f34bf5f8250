// Fuzz case of Plotar: any bytes as the table list and as a table file, then a paint of what was
// loaded. The input is laid out as
//   flags (1 byte: 1 "Usar estas escalas", 2 "Escalar cada curva separadamente", 4 scale edits
//          follow), list length (2 bytes, little-endian), with flag 4 the four edit texts (each a
//          length byte and up to 15 bytes), the list, and the table (all the rest),
// and the table is written as t.tab in the current directory, so that list lines name it so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/program.h"
#include "plot/curve_store.h"
#include "plot/graph_painter.h"
#include "tests/fuzz/fuzz_bytes.h"
#include "tests/fuzz/fuzz_session.h"
#include "tests/fuzz/null_canvas.h"

// Runs the input on program, into whatever log sink the caller has installed.
inline void runPlotLoadingInput(Program& program, const uint8_t* data, size_t size) {
  FuzzBytes input(data, size);
  const uint8_t flags = input.byte();
  size_t listLength = input.word();
  ScaleTexts edits;
  if (flags & 4) {
    edits.xMin = input.text(15);
    edits.xMax = input.text(15);
    edits.yMin = input.text(15);
    edits.yMax = input.text(15);
  }
  std::string list;
  while (listLength-- > 0 && !input.empty()) list += static_cast<char>(input.byte());
  const std::string table = input.rest();
  if (!writeFuzzFile("t.tab", table.data(), table.size())) return;

  plotTables(program.plot, program.log, listLinesOf(list), flags & 1, edits);
  NullCanvas canvas(688, 427);
  PaintBox1Paint(program.plot, program.graph, canvas, flags & 2);
}

inline void runPlotLoadingInput(const uint8_t* data, size_t size) {
  onStartProgram([&](Program& program) { runPlotLoadingInput(program, data, size); });
}
