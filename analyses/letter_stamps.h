// Which stamp each element letter has in each analysis. The transient's are the devices' own
// companion models; the operating point's keep every letter but the reactive ones and the
// independent sources (analyses/operating_point_stamps.h).
#pragma once

#include "engine/stamp_table.h"

// The stamp of an element letter in the transient, or nullptr for a letter that stamps nothing.
StampFunction stampForLetter(unsigned char letter);
// The recorded copy of the same stamp.
StampFunction recordedStampForLetter(unsigned char letter);

// The transient's letter tables, and the operating point's.
const LetterStamps& transientStamps();
const LetterStamps& operatingPointStamps();
