// The letter table of element stamps.
#include "engine/stamp_table.h"

#include "app/program.h"

StampFunction stampForLetter(const Program& program, unsigned char letter) {
  if (letter >= 128) return nullptr;
  return program.stampOverrides[letter];
}
