// What was built: the program's version and the date of its sources, shown at the top of the
// log. Defined in a source that the build generates when it is configured.
#pragma once

extern const char programVersion[];
extern const char buildDate[];  // dd/mm/yyyy
