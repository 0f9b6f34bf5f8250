// Microbenchmarks of the two solvers of the system, the plain elimination (reference) and the
// fast one, on systems taken from the benchmark circuits in the middle of a run and on dense
// random systems of 10, 50 and 100 variables.
//
// Each iteration first puts the system back the way a run does before solving: the clear of what
// the last elimination and assembly wrote, and the stamps' entries written through the marking
// writer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/analysis.h"
#include "app/program.h"
#include "engine/fast_solver.h"
#include "engine/reference_solver.h"
#include "engine/run_driver.h"
#include "engine/solve_system.h"
#include "engine/system.h"

namespace {

// A system as it stood just before a solve: every entry of rows 0..n, columns 0..n+1, and the
// entries the assembly wrote.
struct CapturedSystem {
  std::string name;
  int n = 0;
  std::vector<double> entries;  // row-major, n + 1 rows of n + 2 columns
  std::vector<std::pair<int, int>> written;
};

struct Workbench {
  std::unique_ptr<Program> program = makeProgram();
  CapturedSystem system;
};

void capture(const SystemMatrix& m, CapturedSystem& captured) {
  const int n = m.variableCount();
  captured.n = n;
  captured.entries.clear();
  captured.written.clear();
  for (int r = 0; r <= n; ++r) {
    for (int c = 0; c <= n + 1; ++c) captured.entries.push_back(m[r][c]);
    m.written(r).forEach([&](int c) { captured.written.emplace_back(r, c); });
  }
}

// Runs the circuit for a number of time points and takes the system of the next assembly.
CapturedSystem fromCircuit(const std::string& name, const std::string& netlist, int points) {
  const auto folder = std::filesystem::temp_directory_path() / ("tranzel-solver-bench-" + name);
  std::filesystem::create_directories(folder);
  const auto path = folder / "circuit.net";
  {
    std::ofstream out(path);
    out << netlist;
  }
  auto program = makeProgram();
  RunOptions options;
  options.timePointCap = points;
  options.restartSeed = 1;
  if (!runAnalysis(*program, path.c_str(), options)) {
    fprintf(stderr, "solver_bench: the run of %s failed\n", name.c_str());
    exit(1);
  }
  assembleSystem(program->system, program->run, program->circuit);
  CapturedSystem captured;
  captured.name = name;
  capture(program->system.systemMatrix, captured);
  std::filesystem::remove_all(folder);
  return captured;
}

std::string readCircuit(const std::string& file) {
  std::ifstream in(std::string(TRANZEL_SOURCE_DIR) + "/bench/circuits/" + file);
  if (!in) {
    fprintf(stderr, "solver_bench: bench/circuits/%s not found\n", file.c_str());
    exit(1);
  }
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

CapturedSystem denseRandom(int n, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<double> value(-1, 1);
  CapturedSystem captured;
  captured.name = "dense_" + std::to_string(n);
  captured.n = n;
  captured.entries.assign((n + 1) * (n + 2), 0.0);
  for (int r = 1; r <= n; ++r) {
    for (int c = 1; c <= n + 1; ++c) {
      captured.entries[r * (n + 2) + c] = value(generator);
      captured.written.emplace_back(r, c);
    }
  }
  return captured;
}

// Puts the system back as an assembly does: a clear of what was written, then the stamps' entries.
void assemble(SystemMatrix& matrix, const CapturedSystem& system) {
  matrix.clear(system.n);
  for (const auto& [r, c] : system.written)
    matrix.entry(r, c) += system.entries[r * (system.n + 2) + c];
}

void reference(benchmark::State& state, Workbench* bench) {
  SystemMatrix& matrix = bench->program->system.systemMatrix;
  SingularPivot pivot;
  for (auto _ : state) {
    assemble(matrix, bench->system);
    benchmark::DoNotOptimize(solveSystemReference(matrix, pivot));
    benchmark::ClobberMemory();
  }
}

void fast(benchmark::State& state, Workbench* bench) {
  SystemMatrix& matrix = bench->program->system.systemMatrix;
  FastSolver& solver = bench->program->fastSolver;
  SingularPivot pivot;
  for (auto _ : state) {
    assemble(matrix, bench->system);
    benchmark::DoNotOptimize(solver.solve(matrix, pivot));
    benchmark::ClobberMemory();
  }
}

// The two solvers must agree on every system measured here, bit for bit.
void checkAgreement(Workbench& bench) {
  const CapturedSystem& system = bench.system;
  const int n = system.n;
  SystemMatrix& matrix = bench.program->system.systemMatrix;
  std::vector<double> results[2];
  for (int which = 0; which < 2; ++which) {
    assemble(matrix, system);
    SingularPivot pivot;
    const int status = which == 0 ? solveSystemReference(matrix, pivot)
                                  : bench.program->fastSolver.solve(matrix, pivot);
    results[which].push_back(status);
    for (int r = 1; r <= n; ++r) results[which].push_back(matrix[r][n + 1]);
  }
  if (std::memcmp(results[0].data(), results[1].data(), results[0].size() * sizeof(double)) != 0) {
    fprintf(stderr, "solver_bench: the solvers disagree on %s\n", system.name.c_str());
    exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  struct Source {
    const char* name;
    std::string netlist;
    int points;
  };
  const Source sources[] = {
      {"rc_ladder", readCircuit("rc_ladder_trap.net"), 2000},
      {"rlc_tanks", readCircuit("rlc_tanks_trap.net"), 2000},
      {"diode_bridge", readCircuit("diode_bridge_trap.net"), 3000},
      {"bjt_amp", readCircuit("bjt_amp_trap.net"), 2000},
      // As people write it, the supply first: its row is the first pivot and fills the matrix.
      {"cmos_chain", readCircuit("cmos_chain_trap.net"), 1500},
      // Every NMOS line, then every PMOS line, the sources last: the supply's node comes last.
      {"cmos_chain_present", readCircuit("cmos_chain_present_trap.net"), 1500},
      {"ring_osc", readCircuit("ring_osc_trap.net"), 3000},
  };
  std::vector<std::unique_ptr<Workbench>> benches;
  for (const Source& source : sources) {
    benches.push_back(std::make_unique<Workbench>());
    benches.back()->system = fromCircuit(source.name, source.netlist, source.points);
  }
  for (int n : {10, 50, 100}) {
    benches.push_back(std::make_unique<Workbench>());
    benches.back()->system = denseRandom(n, 1000u + n);
  }
  for (auto& bench : benches) {
    checkAgreement(*bench);
    const std::string suffix = bench->system.name + " (n=" + std::to_string(bench->system.n) + ")";
    benchmark::RegisterBenchmark(("reference/" + suffix).c_str(), reference, bench.get())
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("fast/" + suffix).c_str(), fast, bench.get())
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
