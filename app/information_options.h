// --help and --version, answered alike by the three programs: the usage or the version on
// standard output, exit status 0, before anything else is done.
#pragma once

#include <optional>
#include <string>

// The version line of a program: "PROGRAM (Tranzel) VERSION de DD/MM/YYYY", the version and the
// date of the sources as the log's second line gives them.
std::string versionLine(const char* program);

// When the arguments (up to a "--") hold --help or -h, prints usage; when they hold --version,
// prints the version line; returns 0 for either, the first one met deciding. Otherwise prints
// nothing and returns nothing, leaving the arguments to the program.
std::optional<int> answerInformationOptions(int argc, char** argv, const char* program,
                                            const char* usage);
