// --help and --version of the programs, printed with stdio as the rest of their output.
#include "app/information_options.h"

#include <cstdio>
#include <cstring>

#include "app/build_info.h"

// Answers the two informational options before a program does its own work, turning the first one
// found into printed text and an exit status. An empty result tells the caller to carry on.
std::string versionLine(const char* program) {
  return std::string(program) + " (Tranzel) " + programVersion + " de " + buildDate + "\n";
}

std::optional<int> answerInformationOptions(int argc, char** argv, const char* program,
                                            const char* usage) {
  for (int i = 1; i < argc && strcmp(argv[i], "--") != 0; ++i) {
    if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
      fputs(usage, stdout);
      // Flushing here exposes a failed write, such as a full disk, as status 1.
      return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
    }
    if (strcmp(argv[i], "--version") == 0) {
      fputs(versionLine(program).c_str(), stdout);
      return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
    }
  }
  return std::nullopt;
}
