// Cutting UTF-8 text by characters rather than bytes, so that a character is never split.
#pragma once

#include <cstddef>
#include <string_view>

// The bytes of text's first `characters` characters (a malformed byte counts as one).
size_t utf8Prefix(std::string_view text, size_t characters);
