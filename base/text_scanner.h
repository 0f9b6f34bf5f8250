// Formatted input over a text held in memory, with the conventions of scanf formats. A read of
// several fields is one Fields chain, each call a conversion of the format it replaces; the read
// "%10s%10s%lg%*[^\n]" into char na[11], nb[11] and a double, with a typed number for %lg, is
//
//   Fields(netlist).word(na).word(nb).quantity(e.p1).skipRestOfLine().count()
//
// word() skips white space (line ends included) and reads a word of at most the buffer's size
// less one; run() and skip() read a run of a set without skipping white space; quantity() and
// integer() skip white space and read a number. The first conversion that fails ends the chain,
// and count() is the number of fields stored, or -1 when the text ended before the first one.
//
// Deliberate differences from the C library make every read bounded and every failure clean: a
// run longer than its buffer stores what fits and passes over the rest of the run; a number
// conversion reads decimal numbers only (base/numbers.h), quantity() with its suffix and unit, and
// consumes nothing when it fails, so the text that follows a line with missing values is still
// there for the next read. And a line ends at LF, at CR LF or at a lone CR, as editors old and new
// save their files, where the C library knows only LF.
//
// A scanner may be watched: every conversion is then told, with where it stood in the text, to a
// ReadObserver (the netlist editor colours each field as it was read). Watching changes nothing
// of what is read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/typed_number.h"

// A set of characters as "%[...]" writes it: the characters listed and ranges a-z, or every
// other character after a leading '^'; a ']' right at the start is listed.
class CharacterSet {
 public:
  constexpr explicit CharacterSet(const char* listed) {
    bool negate = false;
    if (*listed == '^') negate = true, ++listed;
    bool inList[256] = {};
    if (*listed == ']') inList[static_cast<unsigned char>(']')] = true, ++listed;
    for (const char* f = listed; *f;) {
      const auto first = static_cast<unsigned char>(f[0]);
      if (f[1] == '-' && f[2] && f[2] != ']' && first <= static_cast<unsigned char>(f[2])) {
        for (int c = first; c <= static_cast<unsigned char>(f[2]); ++c) inList[c] = true;
        f += 3;
      } else {
        inList[first] = true;
        ++f;
      }
    }
    for (int c = 0; c < 256; ++c) member[c] = negate ? !inList[c] : inList[c];
  }
  constexpr bool contains(char c) const { return member[static_cast<unsigned char>(c)]; }

 private:
  bool member[256] = {};
};

// One conversion of a read, as a watcher of the scanner is told it.
enum class ConversionKind { word, run, skip, number };
struct Conversion {
  ConversionKind kind;
  size_t start;       // where the field began in the text, the blanks before it passed over
  size_t end;         // where it ended; start when the conversion failed there
  const void* field;  // what it was stored into; nullptr for a skip
  bool failed;        // nothing was taken: no field there, or the text ended (start is its size)
};

class ReadObserver {
 public:
  virtual ~ReadObserver() = default;
  virtual void converted(const Conversion& conversion) = 0;
};

class TextScanner {
 public:
  explicit TextScanner(std::string text) : contents(std::move(text)) {}

  // Passes over the rest of the current line and its line end.
  void skipLine();

  // Where lines end, in any text: at LF, CR LF or a lone CR.
  static bool isLineEnd(char c) { return c == '\n' || c == '\r'; }
  // The offset where the line holding offset `from` ends: at its CR or LF, or at the text's end.
  static size_t endOfLine(std::string_view text, size_t from);
  // The offset after the line end at offset `end` (a CR LF is one line end); `end` itself at the
  // text's end.
  static size_t afterLineEnd(std::string_view text, size_t end);

  // The whole text, and how far it has been read.
  std::string_view text() const { return contents; }
  size_t offset() const { return position; }
  // Goes on reading at offset (at most the text's end): a reading that passes over a line.
  void seek(size_t offset) { position = offset < contents.size() ? offset : contents.size(); }

  // Tells observer every conversion from now on; nullptr ends the watch.
  void watch(ReadObserver* observer) { watcher = observer; }

 private:
  friend class Fields;
  std::string contents;
  size_t position = 0;
  ReadObserver* watcher = nullptr;
};

// A typed number of a read worth telling the user about: one read as written but with a warning
// or beyond the range of a double, or the badly written one that ended the read, or a number
// where a whole one was wanted.
struct NumberNote {
  std::string_view word;  // as written, a view of the scanner's text
  TypedNumber number;
  bool notWhole;  // read by wholeNumber(), which it ended: a number, but no whole one in range
};

// One formatted read of several fields, in order.
class Fields {
 public:
  explicit Fields(TextScanner& scanner) : scanner(scanner) {}

  // "%Ns" with N the buffer's size less one.
  template <size_t N>
  Fields& word(char (&out)[N]) {
    return readWord(out, N - 1);
  }
  // "%N[set]": a run of the set; of a longer run the first N characters are kept.
  template <size_t N>
  Fields& run(char (&out)[N], const CharacterSet& set) {
    return readRun(out, N - 1, set);
  }
  // "%*[set]": passes over a run of the set; stores nothing.
  Fields& skip(const CharacterSet& set) { return readRun(nullptr, 0, set); }
  // "%*[^\n]": passes over the rest of the line, its line end left.
  Fields& skipRestOfLine();
  // A typed number (base/typed_number.h), where "%lg" would read a plain one. A word that does
  // not begin like a number fails as "%lg" fails; one that begins like a number but is badly
  // written ends the read too, and is noted. One beyond the range of a double is stored as read
  // (infinite, or 0) and noted.
  Fields& quantity(double& value);
  // A typed number that must be a whole number within the range of int, where "%d" would read
  // the digits that begin it: 1e1 is 10 and 4k is 4000. A number that is no such one (2.5, 1u,
  // 1e10) ends the read as a badly written one does, and is noted.
  Fields& wholeNumber(int& value);
  // "%ld", and "%d", saturated to the range of int.
  Fields& integer(long& value);
  Fields& integer(int& value);

  int count() const { return inputFailure && stored == 0 ? -1 : stored; }

  // The typed numbers of this read that warn, and the badly written one that ended it, in the
  // order they were read.
  int noteCount() const { return notesTaken; }
  const NumberNote& note(int i) const { return notes[i]; }

  // The word of the last typed number this read stored, as written; empty when it stored none.
  std::string_view lastNumber() const { return lastNumberWord; }

 private:
  Fields& readWord(char* out, size_t width);
  Fields& readRun(char* out, size_t width, const CharacterSet& set);
  // quantity() and wholeNumber(): the typed number at the read's place, noted when worth it;
  // false, consuming nothing and ending the read, when it is no number or badly written, or,
  // with whole, no whole number in range. field is what the caller stores it into.
  bool readQuantity(double& value, bool whole, const void* field);
  // A number by the reader given (base/numbers.h), which writes value only when it reads one.
  template <typename T>
  Fields& readNumber(size_t (*read)(const char*, size_t, T*), T& value);
  // Skips white space; false, ending the read, when the text ends there.
  bool skipBlanksBeforeField();
  // Tells the scanner's watcher, if any, of a conversion.
  void tell(ConversionKind kind, size_t start, size_t end, const void* field, bool failed) const {
    if (scanner.watcher) scanner.watcher->converted({kind, start, end, field, failed});
  }

  static constexpr int maxNotes = 16;  // more than the fields of any read

  TextScanner& scanner;
  NumberNote notes[maxNotes];
  int notesTaken = 0;
  std::string_view lastNumberWord;
  int stored = 0;
  bool ended = false;         // a conversion failed: the rest of the read does nothing
  bool inputFailure = false;  // it failed because the text ended
};
