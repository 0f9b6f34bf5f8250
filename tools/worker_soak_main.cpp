// tranzel-worker-soak: the soak of the desktop program's run path (tools/worker_soak.h), 500 runs
// of the netlists given by default, about half of them interrupted, and the resident memory every
// 50 runs.
//
//   tranzel-worker-soak [--execucoes N] [--semente N] NETLIST...
//
// The tables are compared with those of the tranzel-batch beside this program. Prints the memory
// samples and any problem; exit status 0 when every run behaved and the memory after the last run
// is within 2 MB of the memory after the first 100 (the first runs warm the allocator's pools up),
// 1 otherwise, 2 for a usage error.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/command_line.h"
#include "tools/worker_soak.h"

namespace {

const char usage[] =
    "Uso: tranzel-worker-soak [--execucoes N] [--semente N] NETLIST...\n"
    "Analisa as netlists uma após a outra, N vezes ao todo (500 por padrão), como o programa\n"
    "com janelas as analisa, metade delas interrompida num ponto sorteado, e compara as\n"
    "tabelas com as de tranzel-batch.\n";

constexpr long allowedGrowthKilobytes = 2048;
constexpr int warmUpRuns = 100;

bool positiveNumber(const char* text, long maximum, long* value) {
  char* end;
  const long read = strtol(text, &end, 10);
  if (end == text || *end != '\0' || read < 1 || read > maximum) return false;
  *value = read;
  return true;
}

// tranzel-batch of the folder this program is in.
std::string batchBesideThisProgram() {
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "tranzel-batch";
  self[n] = '\0';
  std::string path(self);
  return path.substr(0, path.rfind('/') + 1) + "tranzel-batch";
}

}  // namespace

int main(int argc, char** argv) {
  WorkerSoakOptions options;
  for (int i = 1; i < argc; ++i) {
    const char* option = argv[i];
    long value = 0;
    if (strcmp(option, "--execucoes") == 0 || strcmp(option, "--semente") == 0) {
      if (i + 1 >= argc)
        return usageError("tranzel-worker-soak", usage, "falta o valor de ", option);
      const char* text = argv[++i];
      if (!positiveNumber(text, option[2] == 'e' ? 1000000 : UINT_MAX, &value))
        return usageError("tranzel-worker-soak", usage, "valor inválido: ", text);
      if (option[2] == 'e')
        options.runs = static_cast<int>(value);
      else
        options.seed = static_cast<unsigned>(value);
    } else if (option[0] == '-') {
      return usageError("tranzel-worker-soak", usage, "opção desconhecida: ", option);
    } else {
      options.netlists.push_back(option);
    }
  }
  if (options.netlists.empty())
    return usageError("tranzel-worker-soak", usage, "faltam as ", "netlists");
  options.batch = batchBesideThisProgram();

  const WorkerSoakReport report = soakWorker(options);
  long warm = 0;
  for (const MemorySample& sample : report.memory) {
    printf("Memória residente após %d análises: %ld kB\n", sample.runs, sample.residentKilobytes);
    if (sample.runs <= warmUpRuns || warm == 0) warm = sample.residentKilobytes;
  }
  const long last = report.memory.empty() ? 0 : report.memory.back().residentKilobytes;
  printf("Análises: %d terminadas, %d interrompidas; crescimento da memória após %d: %ld kB\n",
         report.finished, report.interrupted, warmUpRuns, last - warm);
  for (const std::string& problem : report.problems) printf("Problema: %s\n", problem.c_str());
  return report.problems.empty() && last - warm <= allowedGrowthKilobytes ? 0 : 1;
}
