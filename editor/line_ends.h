// A netlist's line ends as its file has them, kept through an edit: the editor holds the text with
// LF alone and writes it back with the line end the file had, and with its UTF-8 byte order mark
// when it had one.
#pragma once

#include <string>
#include <string_view>

enum class LineEnd { lf, crlf, cr };

// The first line end of text; LF when it has none. A file of mixed line ends is written back
// with its first one.
LineEnd lineEndOf(std::string_view text);

// text with every CR LF and lone CR made LF.
std::string withLfEnds(std::string_view text);

// text (whose lines end with LF) with every LF made end.
std::string withLineEnds(std::string_view text, LineEnd end);

// The UTF-8 byte order mark.
constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";
