// The formatted-input conventions of the program's text formats.
#include "base/text_scanner.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>

#include "base/numbers.h"

namespace {

// Reads fields from a text in memory through chained calls that share the scanner's position. A
// conversion that succeeds moves the position past its field, raises stored if it keeps a value,
// and is told to the watcher. One that fails is told too and sets ended, after which the rest of
// the chain neither reads nor reports, and its outputs keep what they held. A new Fields on the
// same scanner starts with clear flags from wherever the last one stopped.
bool isBlank(char c) {
  return isspace(static_cast<unsigned char>(c)) != 0;
}

constexpr CharacterSet notLineEnd("^\r\n");

// NaN fails the comparison with its floor and an infinity fails the range test, so wholeNumber can
// cast what passes.
bool isWholeInt(double value) {
  return value == std::floor(value) && value >= INT_MIN && value <= INT_MAX;
}

}  // namespace

size_t TextScanner::endOfLine(std::string_view text, size_t from) {
  while (from < text.size() && !isLineEnd(text[from])) ++from;
  return from;
}

size_t TextScanner::afterLineEnd(std::string_view text, size_t end) {
  if (end >= text.size()) return end;
  // A CR that is the last byte of the text counts as a lone CR.
  if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') return end + 2;
  return end + 1;
}

void TextScanner::skipLine() {
  position = afterLineEnd(contents, endOfLine(contents, position));
}

bool Fields::skipBlanksBeforeField() {
  const std::string& text = scanner.contents;
  size_t& position = scanner.position;
  while (position < text.size() && isBlank(text[position])) ++position;
  if (position < text.size()) return true;
  // Both flags are needed: count() gives -1 only if nothing was stored, so two integer() calls on
  // "5" still give 1.
  ended = inputFailure = true;
  return false;
}

// A word longer than width is split, not cut: into a char[4], "abcdef" gives "abc" and the next
// word() starts at "def".
Fields& Fields::readWord(char* out, size_t width) {
  if (ended) return *this;
  const std::string& text = scanner.contents;
  if (!skipBlanksBeforeField()) {
    tell(ConversionKind::word, text.size(), text.size(), out, true);
    return *this;
  }
  size_t& position = scanner.position;
  const size_t start = position;
  while (position < text.size() && !isBlank(text[position]) && position - start < width) ++position;
  memcpy(out, text.data() + start, position - start);
  out[position - start] = '\0';
  ++stored;
  tell(ConversionKind::word, start, position, out, false);
  return *this;
}

Fields& Fields::readRun(char* out, size_t width, const CharacterSet& set) {
  if (ended) return *this;
  const ConversionKind kind = out ? ConversionKind::run : ConversionKind::skip;
  const std::string& text = scanner.contents;
  size_t& position = scanner.position;
  if (position >= text.size()) {
    ended = inputFailure = true;
    tell(kind, text.size(), text.size(), out, true);
    return *this;
  }
  const size_t start = position;
  while (position < text.size() && set.contains(text[position])) ++position;
  // An empty run ends the chain but is no input failure, so as the first conversion it makes
  // count() 0, not -1.
  if (position == start) {
    ended = true;
    tell(kind, start, start, out, true);
    return *this;
  }
  if (out) {
    // The position is already past the whole run and only the copy is shortened; width leaves room
    // for the terminator.
    const size_t kept = position - start < width ? position - start : width;
    memcpy(out, text.data() + start, kept);
    out[kept] = '\0';
    ++stored;
  }
  tell(kind, start, position, out, false);
  return *this;
}

Fields& Fields::skipRestOfLine() {
  return skip(notLineEnd);
}

template <typename T>
Fields& Fields::readNumber(size_t (*read)(const char*, size_t, T*), T& value) {
  if (ended) return *this;
  const size_t before = scanner.position;
  const std::string& text = scanner.contents;
  if (!skipBlanksBeforeField()) {
    tell(ConversionKind::number, text.size(), text.size(), &value, true);
    return *this;
  }
  const size_t start = scanner.position;
  const size_t taken = read(text.data() + start, text.size() - start, &value);
  if (taken == 0) {
    scanner.position = before;  // a failed conversion consumes nothing
    ended = true;
    tell(ConversionKind::number, start, start, &value, true);
    return *this;
  }
  scanner.position += taken;
  ++stored;
  tell(ConversionKind::number, start, scanner.position, &value, false);
  return *this;
}

// The value is written only on success. A word that is refused puts the position back before its
// blanks, while running out of text leaves it at the end.
bool Fields::readQuantity(double& value, bool whole, const void* field) {
  if (ended) return false;
  const size_t before = scanner.position;
  const std::string& text = scanner.contents;
  if (!skipBlanksBeforeField()) {
    tell(ConversionKind::number, text.size(), text.size(), field, true);
    return false;
  }
  const size_t start = scanner.position;
  const char* word = text.data() + scanner.position;
  const TypedNumber read = readTypedNumber(word, text.size() - scanner.position);
  const bool number = read.status == TypedNumberStatus::number;
  const bool notWhole = whole && number && !isWholeInt(read.value);
  const bool noted = !number || read.warning != TypedNumberWarning::none ||
                     read.range != TypedNumberRange::within || notWhole;
  // A word that does not begin like a number is never noted, and notes beyond maxNotes are
  // dropped.
  if (read.status != TypedNumberStatus::notANumber && noted && notesTaken < maxNotes)
    notes[notesTaken++] = {std::string_view(word, read.length), read, notWhole};
  if (!number || notWhole) {
    scanner.position = before;  // as a failed conversion: the word stays
    ended = true;
    tell(ConversionKind::number, start, start, field, true);
    return false;
  }
  scanner.position += read.length;
  value = read.value;
  // This is a view into the scanner's contents, so it must not outlive the scanner.
  lastNumberWord = std::string_view(word, read.length);
  ++stored;
  tell(ConversionKind::number, start, scanner.position, field, false);
  return true;
}

Fields& Fields::quantity(double& value) {
  readQuantity(value, false, &value);
  return *this;
}

Fields& Fields::wholeNumber(int& value) {
  double read = 0;
  if (readQuantity(read, true, &value)) value = static_cast<int>(read);
  return *this;
}

Fields& Fields::integer(long& value) {
  return readNumber(readInteger, value);
}

Fields& Fields::integer(int& value) {
  long read = 0;
  const int before = stored;
  integer(read);
  // stored grows only when a number was read, so a failure leaves the caller's value alone;
  // 3000000000 is stored as 2147483647.
  if (stored > before) value = saturatedInt(static_cast<double>(read));
  return *this;
}
