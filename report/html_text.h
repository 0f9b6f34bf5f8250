// Text from netlists, tables and logs made safe for the class report's page, which must read both
// as HTML and as XML: the five special characters escaped, and every byte that is no UTF-8, and
// every character XML does not allow (control characters but the tab and the line ends), shown as
// U+FFFD.
#pragma once

#include <string>
#include <string_view>

// The text escaped for an element's content or a quoted attribute value.
std::string htmlText(std::string_view text);

// The characters of text as htmlText shows it, a replaced byte counting as one.
size_t shownCharacters(std::string_view text);
