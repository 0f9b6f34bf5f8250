// Line and field reading of the plotter's table files: lines of bounded length, fields separated
// by spaces only (a tab belongs to its field).
#pragma once

#include <cstdio>
#include <memory>

// Longest line kept: longer lines keep their first characters and the rest is passed over.
constexpr int tableLineSize = 2000;

// One line of a table as the reader gives it: at most tableLineSize - 1 characters kept, the line
// end not among them. A line ends at a line feed, a carriage return and line feed, or a lone
// carriage return. Of a longer line only whole fields are kept: the field that the limit would cut
// goes with the rest, whose fields are counted in fieldsPassedOver (0 for a line that fits).
struct TableLine {
  const char* text;  // valid until the next line is read; not terminated
  int length;
  int fieldsPassedOver;
  bool ended;  // the line ended with its line end, not with the end of the file
};

// Reads the lines of a table file in large blocks and gives each in place, without a copy (a line
// longer than the characters kept has its kept part copied once).
class TableLines {
 public:
  // Reads from the open file's descriptor, from where its position stands; size, the file's size
  // when it was opened, sets the room of the block (a small table needs little).
  TableLines(FILE* file, long long size);
  TableLines(const TableLines&) = delete;
  TableLines& operator=(const TableLines&) = delete;
  // The next line; false at the end of the file when no character was left.
  bool next(TableLine& line);
  // The bytes read from the file so far.
  long long bytesRead() const { return consumed; }

 private:
  // Reads more of the file after what is still unread, moved to the front. False at its end.
  bool fill();
  bool longLine(TableLine& line);
  int get();  // the next byte, or -1 at the end of the file

  int descriptor;
  size_t capacity;
  // A small table is read into the room inside the reader, a large one into a block of its own.
  std::unique_ptr<char[]> block;
  char* buffer;
  size_t position = 0, end = 0;
  bool atEnd = false;
  long long consumed = 0;
  char kept[tableLineSize];
  char inside[2 * tableLineSize];
};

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
