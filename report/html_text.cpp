// Escaping, and the UTF-8 decoding that tells well-formed characters from stray bytes.
#include "report/html_text.h"

#include <cstdint>

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the well-formed UTF-8 character at text[i] and its code point, or 0 for a byte
// that starts none (overlong forms and surrogates included).
size_t characterAt(std::string_view text, size_t i, uint32_t& code) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char first = byte(i);
  if (first < 0x80) {
    code = first;
    return 1;
  }
  size_t length;
  uint32_t minimum;
  if ((first & 0xE0) == 0xC0) {
    length = 2, code = first & 0x1F, minimum = 0x80;
  } else if ((first & 0xF0) == 0xE0) {
    length = 3, code = first & 0x0F, minimum = 0x800;
  } else if ((first & 0xF8) == 0xF0) {
    length = 4, code = first & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// Whether XML 1.0 allows the character in a document.
bool allowedInXml(uint32_t code) {
  if (code < 0x20) return code == 0x09 || code == 0x0A || code == 0x0D;
  return code != 0xFFFE && code != 0xFFFF;
}

// Calls shown(piece) for each piece of the text as the page shows it: a character, its escape,
// or the replacement of a byte.
template <typename Shown>
void eachShown(std::string_view text, Shown shown) {
  size_t i = 0;
  while (i < text.size()) {
    uint32_t code = 0;
    const size_t length = characterAt(text, i, code);
    if (length == 0 || !allowedInXml(code)) {
      shown(replacement);
      i += length == 0 ? 1 : length;
      continue;
    }
    switch (code) {
      case '&':
        shown("&amp;");
        break;
      case '<':
        shown("&lt;");
        break;
      case '>':
        shown("&gt;");
        break;
      case '"':
        shown("&quot;");
        break;
      case '\'':
        shown("&#39;");
        break;
      default:
        shown(text.substr(i, length));
    }
    i += length;
  }
}

}  // namespace

std::string htmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  eachShown(text, [&](std::string_view piece) { out += piece; });
  return out;
}

size_t shownCharacters(std::string_view text) {
  size_t count = 0;
  eachShown(text, [&](std::string_view) { ++count; });
  return count;
}
