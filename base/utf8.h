// UTF-8 text: cutting it by characters rather than bytes, so that a character is never split, and
// telling a text saved in UTF-16 from it.
#pragma once

#include <cstddef>
#include <string_view>

// The bytes of text's first `characters` characters (a malformed byte counts as one).
size_t utf8Prefix(std::string_view text, size_t characters);

// Whether text looks saved in UTF-16 (or a wider encoding) rather than in UTF-8: it begins with a
// UTF-16 byte order mark, or its first line holds NUL bytes, the line counted to its first LF
// and the byte after it (a line end of UTF-16 is two bytes, and a title may be empty). UTF-8 text
// never holds a NUL byte.
bool looksLikeUtf16(std::string_view text);
