// The watcher of a reading: it keeps every conversion of the element being read and every line
// the reader logs about it, and when the element's reading ends turns them into the spans and
// messages of its lines.
#include "circuit/line_spans.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "base/log.h"
#include "base/text_scanner.h"
#include "base/utf8.h"
#include "circuit/circuit_tables.h"
#include "circuit/line_reader.h"

namespace {

bool isBlankInLine(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Where a target of a message stands in the text.
struct Place {
  size_t start;
  size_t end;
};

// A line the reader logged while reading an element, with what it is about when it said so.
struct Logged {
  std::string text;
  bool targeted;
  Place target;
  bool continuing;  // goes on with the message of the line before it
};

class Watcher : public LineObserver, public LogSink {
 public:
  Watcher(std::string_view text, NetlistReading& reading) : text(text), reading(reading) {
    for (size_t start = 0;;) {
      lineStarts.push_back(start);
      const size_t end = TextScanner::endOfLine(text, start);
      if (end >= text.size()) break;
      start = TextScanner::afterLineEnd(text, end);
    }
    reading.lines.resize(lineStarts.size());
  }

  // What the reading after the last line read did not read: everything after .END.
  void markUnreadAfter(int lastLine) {
    for (size_t line = static_cast<size_t>(lastLine); line < lineStarts.size(); ++line)
      addSpan(lineStarts[line], lineEnd(line), SpanKind::unread);
  }

  void title() {
    if (lineStarts.size() > 0 && lineEnd(0) > 0) addSpan(0, lineEnd(0), SpanKind::title);
  }

  // ReadObserver.
  void converted(const Conversion& conversion) override {
    if (!inElement) {
      lastConversion = conversion;
      return;
    }
    conversions.push_back({conversion, false});
  }

  // LineObserver.
  void lineBegins(int lineNumber) override {
    inElement = true;
    firstLine = lineNumber;
    conversions.clear();
    conversions.push_back({lastConversion, false});
    logged.clear();
    echo.clear();
    pending = continuing = false;
    remarks.clear();
  }
  void nodeFields(std::initializer_list<const char*> names) override {
    for (const char* name : names) {
      for (Converted& c : conversions) {
        if (c.conversion.field != name || c.conversion.failed) continue;
        c.node = true;
        // As the reader stores it: the word it read, at most 10 characters.
        const std::string node(
            text.substr(c.conversion.start, c.conversion.end - c.conversion.start));
        if (node != "0" && std::find(reading.nodeNames.begin(), reading.nodeNames.end(), node) ==
                               reading.nodeNames.end())
          reading.nodeNames.push_back(node);
      }
    }
  }
  void aboutField(const void* field) override {
    pending = false;
    for (auto c = conversions.rbegin(); c != conversions.rend(); ++c) {
      if (c->conversion.field == field && !c->conversion.failed) {
        pending = true;
        pendingPlace = wordAround(c->conversion.start, c->conversion.end);
        return;
      }
    }
  }
  void aboutWord(std::string_view word) override {
    const size_t start = static_cast<size_t>(word.data() - text.data());
    pending = true;
    pendingPlace = wordAround(start, start + word.size());
  }
  void continues() override { continuing = true; }
  void remark(std::string_view remarkText) override {
    const size_t start = static_cast<size_t>(remarkText.data() - text.data());
    remarks.push_back({start, start + remarkText.size()});
  }
  void echoed() override {
    if (logged.empty()) return;
    echo = logged.back().text;
    logged.pop_back();
  }
  void located(int lines) override {
    for (int i = 0; i < lines && !logged.empty(); ++i) logged.pop_back();
  }
  void lineEnds(bool refused) override {
    inElement = false;
    resume = resumeAfter(refused);
    // What a refused element's reads took beyond it is read again as the lines after it.
    clip = refused ? resume : text.size();
    const char letter = upperLetter();
    // A command whose last field is missing leaves the rest of its line to be read as a new
    // element: a line holds then the beginnings of two, and tells of the first.
    LineReading& first = reading.lines[static_cast<size_t>(firstLine - 1)];
    if (first.letter == 0) {
      first.letter = letter;
      first.echo = echo;
    }
    first.refused = first.refused || refused;
    for (const Converted& c : conversions) spansOf(c, letter);
    if (letter == 'I' || letter == 'V') closingParenthesis();
    for (const Place& r : remarks) addSpan(r.start, r.end, SpanKind::comment);
    messagesOf(refused);
    clip = text.size();
  }
  size_t resumeOffset() const override { return resume; }

  // LogSink: the lines of the element being read.
  void appendLine(const char* line) override {
    std::string lineText(line);
    if (!lineText.empty() && lineText.back() == '\n') lineText.pop_back();
    logged.push_back({std::move(lineText), pending, pendingPlace, continuing});
    pending = continuing = false;  // about the next line only
  }

 private:
  struct Converted {
    Conversion conversion;
    bool node;  // a node text, as the element's reader names its node fields
  };

  size_t lineEnd(size_t line) const { return TextScanner::endOfLine(text, lineStarts[line]); }
  // The line (from 0) holding offset.
  size_t lineIndexOf(size_t offset) const {
    const auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
    return static_cast<size_t>(after - lineStarts.begin()) - 1;
  }

  char upperLetter() const {
    const Conversion& name = conversions.front().conversion;
    if (name.failed || name.start >= text.size()) return 0;
    return upper(text[name.start]);
  }

  // The whole word a field stands in: a source's type is read as its first character.
  Place wordAround(size_t start, size_t end) const {
    while (end < text.size() && !isBlankInLine(text[end]) && !TextScanner::isLineEnd(text[end]) &&
           text[end] != '(' && text[end] != ')')
      ++end;
    return {start, end};
  }

  // Adds a span of the text, cut at the line ends it crosses; offsets of the text.
  void addSpan(size_t start, size_t end, SpanKind kind) {
    end = std::min(end, clip);
    while (start < end) {
      const size_t line = lineIndexOf(start);
      const size_t stop = std::min(end, lineEnd(line));
      if (stop > start) {
        std::vector<TextSpan>& spans = reading.lines[line].spans;
        const size_t from = start - lineStarts[line], to = stop - lineStarts[line];
        // Kept in order: a span of a later conversion never goes back along the line.
        if (spans.empty() || spans.back().end <= from) spans.push_back({from, to, kind});
        if (reading.lines[line].elementLine == 0) reading.lines[line].elementLine = firstLine;
      }
      if (line + 1 >= lineStarts.size()) break;
      start = std::max(stop, lineStarts[line + 1]);
    }
  }

  // The non-blank runs of [start, end) as kind.
  void addRuns(size_t start, size_t end, SpanKind kind) {
    size_t i = start;
    while (i < end) {
      while (i < end && (isBlankInLine(text[i]) || TextScanner::isLineEnd(text[i]))) ++i;
      const size_t runStart = i;
      while (i < end && !isBlankInLine(text[i]) && !TextScanner::isLineEnd(text[i])) ++i;
      if (i > runStart) addSpan(runStart, i, kind);
    }
  }

  // The skip of a source after its type's first letter: the rest of the type word, an opening
  // parenthesis, and whatever else the reader passes over on its way to the first value.
  void sourceSkip(size_t start, size_t end) {
    size_t i = start;
    while (i < end && isLetter(text[i])) ++i;
    if (i > start) addSpan(start, i, SpanKind::waveform);
    while (i < end) {
      if (text[i] == '(') {
        addSpan(i, i + 1, SpanKind::parenthesis);
        ++i;
      } else if (isBlankInLine(text[i]) || TextScanner::isLineEnd(text[i])) {
        ++i;
      } else {
        const size_t runStart = i;
        while (i < end && text[i] != '(' && !isBlankInLine(text[i]) &&
               !TextScanner::isLineEnd(text[i]))
          ++i;
        addSpan(runStart, i, SpanKind::unread);
      }
    }
  }

  void spansOf(const Converted& c, char letter) {
    const Conversion& v = c.conversion;
    if (v.failed) return;
    if (&c == &conversions.front()) {
      if (letter == '*')
        addSpan(v.start, lineEnd(lineIndexOf(v.start)), SpanKind::comment);
      else
        addSpan(v.start, v.end, letter == '.' ? SpanKind::command : SpanKind::name);
      return;
    }
    switch (v.kind) {
      case ConversionKind::word:
        if (c.node)
          addSpan(v.start, v.end, SpanKind::node);
        else
          addSpan(v.start, v.end,
                  letter == 'I' || letter == 'V' ? SpanKind::waveform : SpanKind::word);
        break;
      case ConversionKind::run:
        addRuns(v.start, v.end, SpanKind::marker);  // the blanks of a marker are no marker
        break;
      case ConversionKind::number:
        addSpan(v.start, v.end, SpanKind::number);
        break;
      case ConversionKind::skip:
        if (letter == '*') break;  // the comment spans its line already
        if (letter == 'I' || letter == 'V')
          sourceSkip(v.start, v.end);
        else
          addRuns(v.start, v.end, SpanKind::unread);
        break;
    }
  }

  // A source's values may close with a parenthesis, which the reader passes over with the rest.
  void closingParenthesis() {
    size_t end = 0;
    for (const Converted& c : conversions)
      if (!c.conversion.failed) end = std::max(end, c.conversion.end);
    const size_t stop = lineEnd(lineIndexOf(end));
    while (end < stop && isBlankInLine(text[end])) ++end;
    if (end < stop && text[end] == ')') addSpan(end, end + 1, SpanKind::parenthesis);
  }

  // Where the last field stored (the name at least) ends.
  size_t lastStoredEnd() const {
    size_t end = conversions.front().conversion.end;
    for (const Converted& c : conversions)
      if (!c.conversion.failed && c.conversion.kind != ConversionKind::skip)
        end = std::max(end, c.conversion.end);
    return end;
  }

  // What a refusal that names no field is about: the word where the read stopped short, when it
  // stands among the element's fields; else the element's name.
  Place refusedPlace() const {
    const Conversion& name = conversions.front().conversion;
    const size_t lastLine = lineIndexOf(lastStoredEnd());
    for (auto c = conversions.rbegin(); c != conversions.rend(); ++c) {
      const Conversion& v = c->conversion;
      if (!v.failed || v.kind == ConversionKind::skip) continue;
      const Place word = wordAround(v.start, v.start);
      if (word.end > word.start && lineIndexOf(v.start) <= lastLine) return word;
      break;
    }
    return {name.start, name.end};
  }

  void messagesOf(bool refused) {
    const Conversion& name = conversions.front().conversion;
    LineMessage* lastMessage = nullptr;
    for (size_t i = 0; i < logged.size(); ++i) {
      const Logged& line = logged[i];
      const bool last = i + 1 == logged.size();
      MessageKind kind = MessageKind::note;
      if (line.text.rfind("Aviso", 0) == 0) kind = MessageKind::warning;
      if (refused && last) kind = MessageKind::refusal;
      Place place = line.targeted ? line.target : Place{name.start, name.end};
      if (!line.targeted && kind == MessageKind::refusal) place = refusedPlace();
      // "o sufixo deve vir junto do número: ..." after the leftover's warning.
      if (line.continuing && lastMessage) {
        lastMessage->text += "\n" + line.text;
        continue;
      }
      const size_t lineIndex = lineIndexOf(place.start);
      const size_t lineStart = lineStarts[lineIndex];
      const size_t end = std::min(place.end, lineEnd(lineIndex));
      LineReading& onLine = reading.lines[lineIndex];
      onLine.messages.push_back(
          {place.start - lineStart, std::max(end, place.start) - lineStart, kind, line.text});
      lastMessage = &onLine.messages.back();
      if (onLine.elementLine == 0) onLine.elementLine = firstLine;
    }
  }

  // What the refusal of the element is about: the word of the last line logged.
  Place refusalPlace() const {
    const size_t nameStart = conversions.front().conversion.start;
    if (logged.empty()) return {nameStart, nameStart};
    return logged.back().targeted ? logged.back().target : refusedPlace();
  }

  // A refused element is passed over to the line after its last field stored, or after the word
  // it was refused for, when that stands on a later line.
  size_t resumeAfter(bool refused) const {
    const size_t firstIndex = static_cast<size_t>(firstLine - 1);
    size_t line = std::max(lineIndexOf(lastStoredEnd()), firstIndex);
    if (refused) line = std::max(line, lineIndexOf(refusalPlace().start));
    return line + 1 < lineStarts.size() ? lineStarts[line + 1] : text.size();
  }

  std::string_view text;
  NetlistReading& reading;
  std::vector<size_t> lineStarts;

  bool inElement = false;
  Conversion lastConversion{ConversionKind::word, 0, 0, nullptr, true};
  int firstLine = 1;
  std::vector<Converted> conversions;  // the name first
  std::vector<Logged> logged;
  std::vector<Place> remarks;
  std::string echo;
  bool pending = false;
  Place pendingPlace{0, 0};
  bool continuing = false;
  size_t resume = 0;
  size_t clip = static_cast<size_t>(-1);  // no span of the element goes beyond
};

}  // namespace

NetlistReading readNetlistLines(std::string_view text) {
  auto circuit = std::make_unique<CircuitTables>();
  return readNetlistLines(text, *circuit);
}

NetlistReading readNetlistLines(std::string_view text, CircuitTables& circuit) {
  NetlistReading reading;
  TextScanner netlist{std::string(text)};
  Watcher watcher(netlist.text(), reading);
  watcher.title();
  // As a run refuses it, before any line.
  if (looksLikeUtf16(text)) {
    const size_t titleEnd = TextScanner::endOfLine(text, 0);
    reading.lines[0].refused = true;
    reading.lines[0].messages.push_back({0, titleEnd, MessageKind::refusal,
                                         "O netlist parece estar em UTF-16: salve-o como UTF-8"});
    return reading;
  }
  Log log{&watcher};
  clearCircuit(circuit);
  circuit.commandLineMissing = 1;
  circuit.nonlinearCircuit = 0;
  netlist.skipLine();  // the title line is never read
  readWatchedLines(circuit, log, netlist, watcher);
  // After .END nothing is read.
  int lastLine = 0;
  for (size_t i = 0; i < reading.lines.size(); ++i)
    if (reading.lines[i].letter != 0) lastLine = static_cast<int>(i) + 1;
  if (lastLine > 0 && reading.lines[static_cast<size_t>(lastLine - 1)].echo == ".END")
    watcher.markUnreadAfter(lastLine);
  return reading;
}

int locatedLine(std::string_view line) {
  static constexpr std::string_view prefixes[] = {"Linha ",
                                                  "Aviso: texto ignorado no fim da linha "};
  for (std::string_view prefix : prefixes) {
    if (line.substr(0, prefix.size()) != prefix) continue;
    std::string_view rest = line.substr(prefix.size());
    size_t digits = 0;
    while (digits < rest.size() && digits < 9 && rest[digits] >= '0' && rest[digits] <= '9')
      ++digits;
    if (digits == 0) return 0;
    const std::string_view after = rest.substr(digits);
    const bool follows =
        prefix == prefixes[0] ? after.substr(0, 13) == " do netlist: " : after.substr(0, 2) == ": ";
    if (!follows) return 0;
    return atoi(std::string(rest.substr(0, digits)).c_str());
  }
  return 0;
}
