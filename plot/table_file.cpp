// Line and field reading of the plotter's table files.
#include "plot/table_file.h"

#include <cctype>
#include <cstring>

#include "base/numbers.h"

int readTableLine(FILE* file, char line[tableLineSize], int* fieldsPassedOver, bool* lineEnded) {
  int kept = 0;
  bool any = false;
  bool cut = false;      // the line did not fit: the rest is being passed over
  bool inField = false;  // in the rest, the last character passed over belongs to a field
  *fieldsPassedOver = 0;
  *lineEnded = false;
  int c;
  while ((c = getc(file)) != EOF) {
    any = true;
    if (c == '\n') {
      *lineEnded = true;
      break;
    }
    // A table written with DOS line ends reads as it would where it was written, and one with
    // the old Mac's lone carriage returns too.
    if (c == '\r') {
      int next = getc(file);
      if (next != '\n' && next != EOF) ungetc(next, file);
      *lineEnded = true;
      break;
    }
    if (!cut && kept < tableLineSize - 1) {
      line[kept++] = static_cast<char>(c);
      continue;
    }
    if (!cut) {
      cut = true;
      // The field that straddles the limit would read as another value: none of it is kept.
      if (c != ' ' && kept > 0 && line[kept - 1] != ' ') {
        while (kept > 0 && line[kept - 1] != ' ') --kept;
        ++*fieldsPassedOver;
        inField = true;
        continue;
      }
    }
    if (c == ' ') {
      inField = false;
    } else if (!inField) {
      inField = true;
      ++*fieldsPassedOver;
    }
  }
  line[kept] = '\0';
  return any ? kept : -1;
}

bool FieldCursor::next(const char** start, int* size) {
  while (position < length && line[position] == ' ') ++position;
  if (position >= length) return false;
  int begin = position;
  while (position < length && line[position] != ' ') ++position;
  *start = line + begin;
  *size = position - begin;
  return true;
}

bool readField(const char* start, int size, double* value) {
  int i = 0;
  while (i < size && isspace(static_cast<unsigned char>(start[i]))) ++i;
  return readDecimal(start + i, static_cast<size_t>(size - i), value) > 0;
}

void copyCut(char* out, int size, const char* text, int length) {
  int n = length < size - 1 ? length : size - 1;
  // Back off over continuation bytes so that a UTF-8 character is kept whole or not at all.
  if (n < length)
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  memcpy(out, text, static_cast<size_t>(n));
  out[n] = '\0';
}
