// tranzel-soak: analyses one small nonlinear netlist 1000 times in a row in one process, through
// the same program object (as the desktop program does run after run), with a log that discards
// its lines, and prints the peak resident memory after 500 and after 1000 runs: memory that the
// runs failed to free shows as growth between the two.
//
//   tranzel-soak
//
// Works in a fresh temporary folder, removed at the end. Exit status 0 when every run succeeded
// and wrote the same table as the first, 1 otherwise.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/analysis.h"
#include "app/program.h"
#include "tools/soak_circuit.h"

namespace {

bool writeFile(const std::string& path, const char* text) {
  FILE* file = fopen(path.c_str(), "w");
  if (!file) return false;
  bool written = fputs(text, file) >= 0;
  return fclose(file) == 0 && written;
}

std::string readFile(const std::string& path) {
  std::string contents;
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) return contents;
  char block[65536];
  size_t n;
  while ((n = fread(block, 1, sizeof block, file)) > 0) contents.append(block, n);
  fclose(file);
  return contents;
}

long peakResidentKilobytes() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;  // kilobytes on Linux
}

}  // namespace

int main() {
  char pattern[] = "/tmp/tranzel-soak-XXXXXX";
  if (!mkdtemp(pattern)) {
    perror("tranzel-soak: mkdtemp");
    return 1;
  }
  const std::string folder = pattern;
  const std::string netlist = folder + "/soak.net", table = folder + "/soak.tab";
  if (!writeFile(netlist, soakNetlist)) {
    perror("tranzel-soak: soak.net");
    return 1;
  }

  auto program = makeProgram();  // no log sink: the lines are dropped
  RunOptions options;
  options.restartSeed = soakRestartSeed;
  std::string first;
  long peakAfter500 = 0;
  int failed = 0, differed = 0;
  for (int run = 1; run <= 1000; ++run) {
    if (!runAnalysis(*program, netlist.c_str(), options)) ++failed;
    if (run == 1)
      first = readFile(table);
    else if (readFile(table) != first)
      ++differed;
    if (run == 500) peakAfter500 = peakResidentKilobytes();
  }
  const long peakAfter1000 = peakResidentKilobytes();
  unlink(table.c_str());
  unlink(netlist.c_str());
  rmdir(folder.c_str());

  printf(
      "Soak: pico de memória residente após 500 análises: %ld kB; após 1000: %ld kB "
      "(crescimento: %ld kB)\n",
      peakAfter500, peakAfter1000, peakAfter1000 - peakAfter500);
  if (failed > 0 || differed > 0 || first.empty()) {
    printf("Soak: %d análises falharam e %d tabelas diferiram da primeira\n", failed, differed);
    return 1;
  }
  return 0;
}
