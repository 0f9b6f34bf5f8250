// fill_count: the work of the plain elimination on the systems of a run, for make bench. Runs a
// netlist, takes every stride-th system as its assembly leaves it, and counts the updates
// x -= f·y of the plain Gauss-Jordan elimination in which both f and y are nonzero: the updates
// that a solver skipping zeros must still make, whatever it skips.
//
//   fill_count [--stride S] [--points N] NETLIST
//
// Prints one line: the variables, the systems of the run, how many were counted, their nonzero
// updates per solve (mean, least, most) and the dense count (n-1)·n·(n+1)/2, the updates of a
// system with no zero. The run writes its table beside the netlist, as a run does.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "analyses/letter_stamps.h"
#include "app/analysis.h"
#include "app/program.h"
#include "engine/elimination.h"
#include "engine/reference_solver.h"
#include "engine/run_options.h"
#include "engine/run_state.h"
#include "engine/system.h"
#include "engine/system_matrix.h"

namespace {

using Rows = double[maxVariables + 1][maxVariables + 2];

struct Count {
  long long stride = 1;
  long long systems = 0;  // assembled in the run
  long long counted = 0;
  long long total = 0, least = -1, most = 0;
  int n = 0;
};

// A stamp function gets only its context and its element: the count it adds to is the tool's.
Count count;
Rows working;
SystemMatrix scratch;

// The plain elimination of engine/reference_solver.cpp, step for step, with a count of its
// nonzero updates. Returns -1 for a singular system (the reference stops there too).
long long nonzeroUpdates(Rows& m, int n) {
  long long updates = 0;
  for (int i = 1; i <= n; ++i) {
    double p;
    int l;
    searchPivotRow(m, i, n, p, l);
    if (l != i) {
      for (int k = 1; k <= n + 1; ++k) {
        double t = m[i][k];
        m[i][k] = m[l][k];
        m[l][k] = t;
      }
    }
    if (isSingularPivot(p)) return -1;
    for (int k = n + 1; k > i; --k) {
      m[i][k] = m[i][k] / p;
      const double pivotRow = m[i][k];
      for (int r = 1; r <= n; ++r) {
        if (r == i) continue;
        if (m[r][i] != 0.0 && pivotRow != 0.0) ++updates;
        m[r][k] -= eliminationProduct(m[r][i], pivotRow);
      }
    }
  }
  return updates;
}

// Counts one assembled system, left as it is for the run's own solve. The copy must give the
// reference's bits, or the count would be of some other elimination.
void countSystem(const SystemMatrix& matrix) {
  const int n = matrix.variableCount();
  for (int r = 1; r <= n; ++r) memcpy(working[r] + 1, matrix[r] + 1, (n + 1) * sizeof(double));
  const long long updates = nonzeroUpdates(working, n);
  scratch.clear(n);
  for (int r = 0; r <= n; ++r)
    matrix.written(r).forEach([&](int c) { scratch.entry(r, c) += matrix[r][c]; });
  SingularPivot singular;
  const bool referenceSingular = solveSystemReference(scratch, singular) != 0;
  bool same = referenceSingular == (updates < 0);
  for (int r = 1; same && !referenceSingular && r <= n; ++r)
    same = memcmp(&scratch[r][n + 1], &working[r][n + 1], sizeof(double)) == 0;
  if (!same) {
    fprintf(stderr, "fill_count: the counting elimination and the reference disagree\n");
    exit(1);
  }
  if (updates < 0) return;  // a run stops at a singular system
  count.n = n;
  ++count.counted;
  count.total += updates;
  if (count.least < 0 || updates < count.least) count.least = updates;
  if (updates > count.most) count.most = updates;
}

// Every letter's own stamp, then, after the last element of the assembly, the count.
void stampAndCount(const StampContext& stamp, int element) {
  stampForLetter(static_cast<unsigned char>(stamp.elements[element].name[0]))(stamp, element);
  const RunState& run = stamp.run;
  if (element != run.stampedElements[run.stampedCount - 1]) return;
  if (++count.systems % count.stride == 0) countSystem(stamp.system.systemMatrix);
}

long long wholeNumber(const char* text) {
  char* end;
  const long long value = strtoll(text, &end, 10);
  if (*end != '\0' || value < 1) {
    fprintf(stderr, "fill_count: not a positive whole number: %s\n", text);
    exit(2);
  }
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  RunOptions options;
  options.restartSeed = 1;
  const char* netlist = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--stride") == 0 && i + 1 < argc) {
      count.stride = wholeNumber(argv[++i]);
    } else if (strcmp(argv[i], "--points") == 0 && i + 1 < argc) {
      options.timePointCap = static_cast<int>(wholeNumber(argv[++i]));
    } else if (argv[i][0] != '-' && !netlist) {
      netlist = argv[i];
    } else {
      fprintf(stderr, "usage: fill_count [--stride S] [--points N] NETLIST\n");
      return 2;
    }
  }
  if (!netlist) {
    fprintf(stderr, "usage: fill_count [--stride S] [--points N] NETLIST\n");
    return 2;
  }
  for (int letter = 0; letter < static_cast<int>(options.stampOverrides.size()); ++letter) {
    if (stampForLetter(static_cast<unsigned char>(letter)))
      options.stampOverrides[letter] = stampAndCount;
  }
  auto program = makeProgram();
  if (!runAnalysis(*program, netlist, options)) {
    fprintf(stderr, "fill_count: the run of %s failed\n", netlist);
    return 1;
  }
  if (count.counted == 0) {
    fprintf(stderr, "fill_count: %lld systems, none counted\n", count.systems);
    return 1;
  }
  const long long n = count.n;
  printf(
      "variables %lld systems %lld counted %lld stride %lld nonzero updates per solve %.1f "
      "least %lld most %lld dense count %lld\n",
      n, count.systems, count.counted, count.stride,
      static_cast<double>(count.total) / count.counted, count.least, count.most,
      (n - 1) * n * (n + 1) / 2);
  return 0;
}
