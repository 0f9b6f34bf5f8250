// The letter tables of element stamps: one entry per element letter, nothing for the others. The
// analyses (analyses/letter_stamps.h) fill them, each with the stamps it builds its systems from,
// and hand them to the run; the engine only looks the letters up.
#pragma once

#include <array>

#include "engine/stamp_context.h"

using StampTable = std::array<StampFunction, 128>;

// The stamps of an analysis by letter: the plain copies, the recorded copies that stand in for
// them while a system is recorded, and the compressed copies of the sparse mode. An analysis
// whose table lacks a compressed copy of a letter in the circuit assembles densely in that mode.
// samePerPoint marks the letters whose stamps read nothing that changes between the assemblies of
// one time point (not the iterate): the sparse mode adds what they write once per point.
struct LetterStamps {
  StampTable plain;
  StampTable recorded;
  StampTable compressed{};
  std::array<bool, 128> samePerPoint{};
};

// The entry of a letter, or nullptr for one that stamps nothing.
inline StampFunction stampOf(const StampTable& table, unsigned char letter) {
  return letter < table.size() ? table[letter] : nullptr;
}
