// Line and field reading of the plotter's table files: lines of bounded length, fields separated
// by spaces only (a tab belongs to its field).
#pragma once

#include <cstdio>

// Longest line kept: longer lines keep their first characters and the rest is passed over.
constexpr int tableLineSize = 2000;

// Reads the next line of file into line (at most tableLineSize - 1 characters, terminated). A line
// ends at a line feed, a carriage return and line feed, or a lone carriage return; the line end is
// not kept. Of a longer line only whole fields
// are kept: the field that the limit would cut goes with the rest, whose fields are counted into
// *fieldsPassedOver (0 for a line that fits). *lineEnded tells whether the line ended with its
// line end, or with the end of the file. Returns the number of characters kept, or -1 at the end
// of the file when no character was left.
int readTableLine(FILE* file, char line[tableLineSize], int* fieldsPassedOver, bool* lineEnded);

// Walks the space-separated fields of a line, first to last.
class FieldCursor {
 public:
  FieldCursor(const char* line, int length) : line(line), length(length) {}
  // Finds the next field: its start and length. False when the line has no more fields.
  bool next(const char** start, int* size);

 private:
  const char* line;
  int length;
  int position = 0;
};

// Reads a field as "%lg" would: white space other than the separating spaces is skipped, then the
// field must begin with a decimal number; what follows the number is ignored. False when the
// field does not begin with a number.
bool readField(const char* start, int size, double* value);

// Copies at most size - 1 bytes of text into out, never cutting a multi-byte character in two.
void copyCut(char* out, int size, const char* text, int length);
