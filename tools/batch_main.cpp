// tranzel-batch: analyses one netlist with no windows and prints the run's log.
//
//   tranzel-batch [--tempo TEXT] [--passo TEXT] [--internos TEXT]
//                 [--metodo 1|2|3|4|BE|FE|TRAP|GEAR] [--solver exato|referencia|esparso]
//                 [--semente N] [--threads N] [--estatisticas] [--sistema PONTO[:ITERACAO]]
//                 [--analise op|dc|ac|tran] [--ac-complexo]
//                 [--comparar-metodos | --comparar-passos] [--coluna N|NOME] NETLIST
//   tranzel-batch --help | --version
//   tranzel-batch --relatorio PASTA ... | --juntar PARTE.csv ...  (report/report_command.h)
//
// The four options stand for the analysis dialog's controls and are read only when the netlist
// has no command line. --solver referencia solves every system with the plain elimination, to
// check a result against it, and --solver esparso with KLU (fast and reference are the older
// spellings of exato and referencia); --semente seeds the randomised restarts (as a run's log gives
// the seed it used) instead of the clock; --threads sets the threads of the exact mode's dense
// elimination (1 to 4; 1 none but the run's own); --estatisticas adds a line with the points
// computed and the systems solved; --sistema prints, after the log, the system of equations of one
// time point and Newton iteration with the contributions of every element (of the operating point
// when the run makes no transient, or at a frequency f=VALOR of the frequency response); --analise
// makes only the operating point (whatever the netlist's lines), only the netlist's DC sweep, its
// frequency response or its transient, where the netlist's .OP, .DC, .AC and .TRAN lines make all
// they ask for; --ac-complexo adds the real and imaginary parts to the frequency response's table.
// SIGINT and SIGTERM stop the run at its next time point, the rows so far kept in the table.
// --comparar-metodos runs the netlist under the four methods and a finer reference,
// --comparar-passos at h, h/2 and h/4, each writing its table beside the netlist, then writes the
// list that overlays one variable of the runs (--coluna: a column number or a variable's name; by
// default the first node voltage no source fixes) as <nome>_comparacao.txt. Exit status 0 after a
// successful run (or a comparison that got to its summary and its list with every table written), 1
// when the run stopped at an error or at a signal, or standard output could not take the log, 2 for
// a usage error.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "analyses/comparison.h"
#include "app/analysis.h"
#include "app/information_options.h"
#include "app/program.h"
#include "engine/complex_system.h"
#include "engine/parameter_source.h"
#include "inspection/frequency_system_report.h"
#include "inspection/system_report.h"
#include "report/report_command.h"
#include "tools/command_line.h"
#include "tools/stop_signals.h"

namespace {

const char usage[] =
    "Uso: tranzel-batch [--tempo TEXTO] [--passo TEXTO] [--internos TEXTO]\n"
    "                   [--metodo 1|2|3|4|BE|FE|TRAP|GEAR]\n"
    "                   [--solver exato|referencia|esparso] [--semente N] [--threads N]\n"
    "                   [--estatisticas] [--sistema PONTO[:ITERACAO]|f=VALOR]\n"
    "                   [--analise op|dc|ac|tran] [--ac-complexo]\n"
    "                   [--comparar-metodos | --comparar-passos] [--coluna N|NOME] NETLIST\n"
    "     tranzel-batch --help | --version\n"
    "Analisa NETLIST no tempo e escreve o relatório da análise na saída padrão.\n"
    "As opções fazem o papel do diálogo de análise (valores iniciais: --tempo 100e-6,\n"
    "--passo 1e-7, --internos 1, --metodo BE) e só valem para netlists sem a linha .TRAN.\n"
    "--solver referencia resolve cada sistema pela eliminação simples, para conferir um\n"
    "resultado (o padrão é exato, com resultados idênticos bit a bit); --solver esparso\n"
    "usa a fatoração LU esparsa (KLU), com resultados iguais aos exatos a menos de\n"
    "arredondamentos (fast e reference são os nomes antigos de exato e referencia).\n"
    "--threads N (1 a 4) divide a eliminação densa do solver exato entre N threads, com\n"
    "os mesmos resultados (1, o padrão: sem outras threads).\n"
    "--estatisticas acrescenta ao fim uma linha com os pontos calculados e as iterações\n"
    "de Newton (e outra com o trabalho do solver exato ou do esparso).\n"
    "--semente N (0 a 4294967295) repete os reinícios aleatórios de uma análise cujo\n"
    "relatório deu \"Semente dos reinícios: N\"; sem ela a semente vem do relógio.\n"
    "--comparar-metodos analisa NETLIST com BE, FE, TRAP e GEAR e uma referência (TRAP com\n"
    "8 vezes os passos internos); --comparar-passos, com o método dado, com 1, 2 e 4 vezes\n"
    "os passos internos. As tabelas <nome>_BE.tab ... ou <nome>_h1.tab ... ficam ao lado do\n"
    "netlist, e <nome>_comparacao.txt é a lista para plotar uma variável de cada uma contra o\n"
    "tempo: --coluna N (a coluna N da tabela) ou --coluna NOME (a variável de nome NOME); por\n"
    "padrão, a primeira tensão de nó que nenhuma fonte fixa.\n"
    "--sistema PONTO[:ITERACAO] escreve depois do relatório o sistema de equações do ponto\n"
    "de tempo PONTO (k, contando de 0, ou t=VALOR: o primeiro ponto em t ou depois) na\n"
    "iteração de Newton ITERACAO (contando de 1; sem ela, a última, a aceita): a matriz, o\n"
    "lado direito, a solução, as contribuições de cada elemento e os modelos equivalentes\n"
    "(do ponto de operação, quando a análise não tem análise no tempo). --sistema f=VALOR\n"
    "escreve o sistema complexo da resposta em frequência na frequência VALOR (1k, 10meg).\n"
    "Um netlist com .OP, .DC, .AC e .TRAN faz as quatro análises, nessa ordem; --analise op\n"
    "faz só o ponto de operação (com ou sem .OP), --analise dc só a varredura da linha .DC,\n"
    "--analise ac só a resposta em frequência da linha .AC e --analise tran só a análise no\n"
    "tempo. --ac-complexo acrescenta à tabela da resposta em frequência as partes real e\n"
    "imaginária de cada variável.\n";

// The dialog, answered at once with the option texts: as if Aplicar were pressed as it shows.
class OptionParameters : public ParameterSource {
 public:
  explicit OptionParameters(AnalysisDialogTexts texts) : texts(std::move(texts)) {}
  void showAnalysisDialog() override {}
  DialogOutcome processPendingEvents() override { return DialogOutcome::applied; }
  AnalysisDialogTexts readAnalysisDialog() override { return texts; }

 private:
  AnalysisDialogTexts texts;
};

// The RGmetodo position (0..3) of a method option, or -1.
int methodPosition(const char* text) {
  const char* names[] = {"BE", "FE", "TRAP", "GEAR"};
  for (int i = 0; i < 4; ++i) {
    if (strcasecmp(text, names[i]) == 0) return i;
    if (text[0] == '1' + i && text[1] == '\0') return i;
  }
  return -1;
}

// The solver of a --solver option; false for an unknown name. fast and reference are the names
// the option had before it had a Portuguese one, kept for the scripts that use them.
bool solverNamed(const char* text, Solver& solver) {
  if (strcmp(text, "exato") == 0 || strcmp(text, "fast") == 0) {
    solver = Solver::fast;
  } else if (strcmp(text, "referencia") == 0 || strcmp(text, "reference") == 0) {
    solver = Solver::reference;
  } else if (strcmp(text, "esparso") == 0) {
    solver = Solver::sparse;
  } else {
    return false;
  }
  return true;
}

// The analysis of an --analise option; false for an unknown name.
bool analysisNamed(const char* text, AnalysisChoice& analysis) {
  if (strcmp(text, "op") == 0) {
    analysis = AnalysisChoice::operatingPoint;
  } else if (strcmp(text, "dc") == 0) {
    analysis = AnalysisChoice::sweep;
  } else if (strcmp(text, "ac") == 0) {
    analysis = AnalysisChoice::frequencyResponse;
  } else if (strcmp(text, "tran") == 0) {
    analysis = AnalysisChoice::transient;
  } else {
    return false;
  }
  return true;
}

// The variable of a --coluna option: a text of digits is a column number of 1..9999 (the
// comparison checks it against the table's columns), any other a variable's name (the comparison
// looks it up). False for a column number out of that range or an empty text.
bool columnNamed(const char* text, ComparisonRequest& request) {
  if (text[0] == '\0') return false;
  if (strspn(text, "0123456789") != strlen(text)) {
    request.column = 0;
    request.variable = text;
    return true;
  }
  char* end;
  const long value = strtol(text, &end, 10);
  if (*end != '\0' || value < 1 || value > 9999) return false;
  request.column = static_cast<int>(value);
  request.variable.clear();
  return true;
}

// The seed of a --semente option; false unless the text is a whole number of 0..4294967295.
bool seedNamed(const char* text, unsigned& seed) {
  if (text[0] < '0' || text[0] > '9') return false;
  errno = 0;
  char* end;
  const unsigned long long value = strtoull(text, &end, 10);
  if (errno != 0 || *end != '\0' || value > UINT_MAX) return false;
  seed = static_cast<unsigned>(value);
  return true;
}

int usageError(const char* message, const char* argument) {
  return ::usageError("tranzel-batch", usage, message, argument);
}

// The system --sistema asked for, after the run's log. A point past the run's end, or an
// iteration the point did not have, is a usage error; a run that stopped before the point is
// the run's failure.
int printRecordedSystem(const CircuitTables& circuit, const SystemRecording& recording,
                        const SystemRequest& request, int status) {
  const RecordingProblem problem = recordingProblem(recording, request);
  if (problem == RecordingProblem::none) {
    putchar('\n');
    for (const std::string& line :
         systemReport(circuit, recording, *recording.iteration(request.iteration)))
      puts(line.c_str());
    return status;
  }
  fflush(stdout);
  const std::string message = problemMessage(recording, request, problem);
  if (problem == RecordingProblem::pastEnd || problem == RecordingProblem::noSuchIteration)
    return usageError(message.c_str(), "");
  fprintf(stderr, "tranzel-batch: %s\n", message.c_str());
  return 1;
}

// The complex system --sistema f=VALOR asked for, after the run's log; a run that made no
// frequency response has none to show.
int printFrequencySystem(const CircuitTables& circuit, const FrequencyInspection& inspection,
                         int status) {
  if (!inspection.recorded) {
    fflush(stdout);
    fprintf(stderr,
            "tranzel-batch: a análise não chegou à resposta em frequência: não há sistema em "
            "f=%g Hz para mostrar\n",
            inspection.frequency);
    return 1;
  }
  putchar('\n');
  for (const std::string& line : frequencySystemReport(circuit, inspection)) puts(line.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string fullUsage = std::string(usage) + reportUsage;
  if (std::optional<int> status =
          answerInformationOptions(argc, argv, "tranzel-batch", fullUsage.c_str()))
    return *status;
  if (isReportCommand(argc, argv)) {
    SignalStop stop;
    return finishStandardOutput(
        "tranzel-batch", runReportCommand(argc, argv, [] { return SignalStop::requested(); }));
  }
  AnalysisDialogTexts texts;
  RunOptions options;
  bool statistics = false;
  std::optional<ComparisonKind> comparison;
  ComparisonRequest request;
  bool columnGiven = false;
  bool analysisGiven = false;
  std::optional<SystemRequest> system;
  std::optional<FrequencyInspection> frequencySystem;
  const char* netlist = nullptr;
  for (int i = 1; i < argc; ++i) {
    const char* option = argv[i];
    bool takesValue = strcmp(option, "--tempo") == 0 || strcmp(option, "--passo") == 0 ||
                      strcmp(option, "--internos") == 0 || strcmp(option, "--metodo") == 0 ||
                      strcmp(option, "--solver") == 0 || strcmp(option, "--semente") == 0 ||
                      strcmp(option, "--coluna") == 0 || strcmp(option, "--sistema") == 0 ||
                      strcmp(option, "--threads") == 0 || strcmp(option, "--analise") == 0;
    const bool methods = strcmp(option, "--comparar-metodos") == 0;
    if (strcmp(option, "--estatisticas") == 0) {
      statistics = true;
    } else if (strcmp(option, "--ac-complexo") == 0) {
      options.complexParts = true;
    } else if (methods || strcmp(option, "--comparar-passos") == 0) {
      const ComparisonKind kind = methods ? ComparisonKind::methods : ComparisonKind::steps;
      if (comparison && *comparison != kind)
        return usageError("escolha uma só comparação: ", option);
      comparison = kind;
    } else if (takesValue) {
      if (i + 1 >= argc) return usageError("falta o valor de ", option);
      const char* value = argv[++i];
      if (strcmp(option, "--tempo") == 0) {
        texts.tempo = value;
      } else if (strcmp(option, "--passo") == 0) {
        texts.passo = value;
      } else if (strcmp(option, "--internos") == 0) {
        texts.interno = value;
      } else if (strcmp(option, "--semente") == 0) {
        unsigned seed;
        if (!seedNamed(value, seed)) return usageError("semente inválida: ", value);
        options.restartSeed = seed;
      } else if (strcmp(option, "--threads") == 0) {
        if (value[0] < '1' || value[0] > '4' || value[1] != '\0')
          return usageError("número de threads inválido (de 1 a 4): ", value);
        options.threads = value[0] - '0';
      } else if (strcmp(option, "--coluna") == 0) {
        if (!columnNamed(value, request)) return usageError("coluna inválida: ", value);
        columnGiven = true;
      } else if (strcmp(option, "--sistema") == 0) {
        double frequency;
        if (readFrequencyRequest(value, frequency)) {
          system.reset();
          frequencySystem.emplace().frequency = frequency;
        } else if (readSystemRequest(value, system.emplace())) {
          frequencySystem.reset();
        } else {
          return usageError("ponto inválido em --sistema (use k, t=VALOR, k:ITERACAO ou f=VALOR): ",
                            value);
        }
      } else if (strcmp(option, "--analise") == 0) {
        if (!analysisNamed(value, options.analysis))
          return usageError("análise desconhecida (use op, dc, ac ou tran): ", value);
        analysisGiven = true;
      } else if (strcmp(option, "--solver") == 0) {
        if (!solverNamed(value, options.solver)) return usageError("solver desconhecido: ", value);
      } else {
        texts.metodo = methodPosition(value);
        if (texts.metodo < 0) return usageError("método desconhecido: ", value);
      }
    } else if (option[0] == '-' && option[1] != '\0') {
      return usageError("opção desconhecida: ", option);
    } else if (netlist) {
      return usageError("mais de um netlist: ", option);
    } else {
      netlist = option;
    }
  }
  if (!netlist) return usageError("falta o netlist", "");
  if (columnGiven && !comparison)
    return usageError("--coluna só vale com --comparar-metodos ou --comparar-passos", "");
  if ((system || frequencySystem) && comparison)
    return usageError("--sistema não vale com --comparar-metodos ou --comparar-passos", "");
  if (analysisGiven && comparison)
    return usageError("--analise não vale com --comparar-metodos ou --comparar-passos", "");

  static char outputBuffer[1 << 16];
  setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
  auto program = makeProgram();
  StandardOutputSink sink;
  OptionParameters parameters(texts);
  program->log.sink = &sink;
  program->parameterSource = &parameters;
  SignalStop stop;
  options.observer = &stop;
  bool success;
  std::optional<SystemRecorder> recorder;
  if (comparison) {
    request.kind = *comparison;
    const ComparisonResult result = runComparison(*program, netlist, request, options);
    // The list is written when a table failed too, without it; the comparison still fails.
    success = result.completed && writeComparisonList(result, program->log) &&
              result.failedTables.empty();
  } else {
    if (system) options.recorder = &recorder.emplace(system->point);
    if (frequencySystem) options.frequencyInspection = &*frequencySystem;
    success = runAnalysis(*program, netlist, options);
  }
  if (statistics && !SignalStop::requested()) {
    printf("Estatísticas: %d pontos calculados, %lld iterações de Newton\n",
           program->run.computedPoints, program->run.solveCount);
    if (options.solver == Solver::fast) {
      const FastSolver::Statistics& solved = program->fastSolver.statistics();
      printf("Estatísticas do solver: %lld sistemas, %lld pelo plano gravado\n", solved.solves,
             solved.replays);
      printf("Sistemas com os coeficientes do anterior: %lld, resolvidos só pelo lado direito\n",
             solved.rightHandSideOnly);
      printf("Eliminação densa: %d threads, %lld sistemas, %lld blocos divididos entre threads\n",
             program->fastSolver.threads(), solved.denseEliminations, solved.sharedDenseBlocks);
    } else if (options.solver == Solver::sparse) {
      const SparseSolver::Statistics& solved = program->sparseSolver.statistics();
      printf(
          "Estatísticas do solver esparso: %lld sistemas, %lld análises, %lld fatorações, %lld "
          "refatorações, %lld pela eliminação de referência\n",
          solved.solves, solved.analyses, solved.factorisations, solved.refactorisations,
          solved.referenceSolves);
      printf("Sistemas com os coeficientes do anterior: %lld, resolvidos só pelo lado direito\n",
             solved.rightHandSideOnly);
    }
  }
  int status = success ? 0 : 1;
  if (system && !SignalStop::requested())
    status = printRecordedSystem(program->circuit, recorder->recording(), *system, status);
  if (frequencySystem && !SignalStop::requested())
    status = printFrequencySystem(program->circuit, *frequencySystem, status);
  return finishStandardOutput("tranzel-batch", status);
}
