// Line and field reading of the plotter's table files.
#include "plot/table_file.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "base/numbers.h"

namespace {

constexpr size_t blockSize = 1 << 20;

// The room of the block: the whole of a small file, a block of a large one, and always two lines'
// worth, so that a line that fits is found within the room.
size_t roomFor(long long size) {
  const long long wanted = size + 1;
  if (wanted < 2 * tableLineSize) return 2 * tableLineSize;
  return wanted < static_cast<long long>(blockSize) ? static_cast<size_t>(wanted) : blockSize;
}

}  // namespace

TableLines::TableLines(FILE* file, long long size)
    : descriptor(fileno(file)),
      capacity(roomFor(size)),
      block(capacity > sizeof inside ? new char[capacity] : nullptr),
      buffer(block ? block.get() : inside) {}

bool TableLines::fill() {
  if (atEnd) return false;
  memmove(buffer, buffer + position, end - position);
  end -= position;
  position = 0;
  while (end < capacity) {
    const ssize_t n = read(descriptor, buffer + end, capacity - end);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A read error ends the table as its end would: the rows before it are what it holds.
      atEnd = true;
      break;
    }
    end += static_cast<size_t>(n);
    consumed += n;
    // One read's worth at a time: a table still being written gives what it has.
    break;
  }
  return true;
}

int TableLines::get() {
  if (position == end && !fill()) return -1;
  if (position == end) return -1;
  return static_cast<unsigned char>(buffer[position++]);
}

bool TableLines::next(TableLine& line) {
  for (;;) {
    const char* start = buffer + position;
    const size_t available = end - position;
    // A line that fits ends within its kept characters and one more, its line end.
    const size_t window = available < tableLineSize ? available : tableLineSize;
    const char* feed = static_cast<const char*>(memchr(start, '\n', window));
    const size_t searched = feed ? static_cast<size_t>(feed - start) : window;
    const char* lineEnd = static_cast<const char*>(memchr(start, '\r', searched));
    if (!lineEnd) lineEnd = feed;
    if (lineEnd) {
      const size_t length = static_cast<size_t>(lineEnd - start);
      size_t after = length + 1;
      if (*lineEnd == '\r') {
        // Its line feed may be the first byte of the next block.
        if (after == available && !atEnd) {
          fill();
          continue;
        }
        if (after < end - position && start[after] == '\n') ++after;
      }
      line = {start, static_cast<int>(length), 0, true};
      position += after;
      return true;
    }
    if (window == tableLineSize) return longLine(line);
    if (!atEnd) {
      // The line goes on in the next block, or the file ends here.
      fill();
      continue;
    }
    if (available == 0) return false;
    line = {start, static_cast<int>(available), 0, false};
    position = end;
    return true;
  }
}

// A line of more characters than are kept, byte by byte: kept up to the limit but for the field
// the limit would cut, which is passed over with the rest, whose fields are counted.
bool TableLines::longLine(TableLine& line) {
  int count = 0;
  bool cut = false;      // the line did not fit: the rest is being passed over
  bool inField = false;  // in the rest, the last character passed over belongs to a field
  line.fieldsPassedOver = 0;
  line.ended = false;
  int c;
  while ((c = get()) >= 0) {
    if (c == '\n') {
      line.ended = true;
      break;
    }
    if (c == '\r') {
      if (position == end) fill();
      if (position < end && buffer[position] == '\n') ++position;
      line.ended = true;
      break;
    }
    if (!cut && count < tableLineSize - 1) {
      kept[count++] = static_cast<char>(c);
      continue;
    }
    if (!cut) {
      cut = true;
      // The field that straddles the limit would read as another value: none of it is kept.
      if (c != ' ' && count > 0 && kept[count - 1] != ' ') {
        while (count > 0 && kept[count - 1] != ' ') --count;
        ++line.fieldsPassedOver;
        inField = true;
        continue;
      }
    }
    if (c == ' ') {
      inField = false;
    } else if (!inField) {
      inField = true;
      ++line.fieldsPassedOver;
    }
  }
  line.text = kept;
  line.length = count;
  return true;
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
