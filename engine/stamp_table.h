// Dispatch of element stamps by letter: one entry per element letter, nothing for the others.
#pragma once

#include <array>

struct Program;

using StampFunction = void (*)(Program& program, int element);
using StampTable = std::array<StampFunction, 128>;

// The stamp of an element letter, or nullptr for a letter that stamps nothing. A program's
// stampOverrides entry, when set, takes the place of the built-in stamp (for tests).
StampFunction stampForLetter(const Program& program, unsigned char letter);
