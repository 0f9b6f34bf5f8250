// Dispatch of element stamps by letter: one entry per element letter, nothing for the others.
#pragma once

#include <array>

#include "engine/stamp_context.h"

using StampTable = std::array<StampFunction, 128>;

// The stamp of an element letter, or nullptr for a letter that stamps nothing.
StampFunction stampForLetter(unsigned char letter);
// The recorded copy of the same stamp.
StampFunction recordedStampForLetter(unsigned char letter);
