// The readers of the netlist's lines, one per element letter, shared by the two halves of the
// reader (linear elements and sources; reactive and semiconductor elements).
#pragma once

#include <array>
#include <cctype>

class TextScanner;
struct CircuitTables;
struct Log;

// Reads the rest of the line of one element whose name has been stored in its record. Returns
// false when the line stops the run (after logging why).
using LineReader = bool (*)(CircuitTables& circuit, Log& log, TextScanner& netlist, int element);
using LineReaderTable = std::array<LineReader, 128>;

// The readers of C, L, X, K, B, N, D, Q, M and S, entered into the table.
void addDeviceLineReaders(LineReaderTable& table);

// The reader's working texts: words of at most 10 characters.
constexpr int wordSize = 11;

inline char upper(char c) {
  return static_cast<char>(toupper(static_cast<unsigned char>(c)));
}
