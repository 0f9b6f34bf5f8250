// Which stamp each element letter has in an analysis: the transient's are the devices' own
// companion models.
#pragma once

#include "engine/stamp_table.h"

// The stamp of an element letter in the transient, or nullptr for a letter that stamps nothing.
StampFunction stampForLetter(unsigned char letter);
// The recorded copy of the same stamp.
StampFunction recordedStampForLetter(unsigned char letter);

// The transient's letter tables.
const LetterStamps& transientStamps();
