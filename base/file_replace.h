// Writing a file the program makes (a picture, a CSV export, a list of curves) as a whole or not
// at all: the contents go to a temporary file beside the target, are checked to have reached it
// (every write and the close), and only then take the target's name. A failure at any point
// leaves the target as it was and removes the temporary file.
#pragma once

#include <string>
#include <string_view>

// Writes contents to the file named path. A symbolic link is followed: the file it names is
// replaced, in its own folder. A target that exists and is not a regular file (a device, a named
// pipe with a reader) is written directly, with the same checks. Returns false, with the reason
// in Portuguese in reason, when the file could not be written.
bool replaceFile(const std::string& path, std::string_view contents, std::string& reason);
