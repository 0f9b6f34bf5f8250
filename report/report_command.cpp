// The report's options, their checks and the defaults.
#include "report/report_command.h"

#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "report/class_list.h"
#include "report/class_report.h"

// Turns the command line of the class report into one filled request. isReportCommand tells
// whether the arguments ask for this work. runReportCommand then reads the options in one pass
// into local variables, checks them together once the pass is over, and hands over either a
// JoinRequest or a ClassReportRequest, whose result becomes the exit status. The helpers before it
// parse numbers and tolerances, find the running program and derive the CSV's name from the
// page's. Usage errors give 2 before anything is run or joined.
const char reportUsage[] =
    "Relatório da turma:\n"
    "     tranzel-batch --relatorio PASTA | --lista ARQUIVO [--referencia GABARITO.net]\n"
    "                   [--variaveis NOME[=NOME_DO_ALUNO],...] [--tolerancia N%]\n"
    "                   [--saida RELATORIO.html] [--tarefas N] [--parte K/N]\n"
    "                   [--ponto-e-virgula]\n"
    "     tranzel-batch --juntar PARTE.csv... [--saida RELATORIO.html] [--tarefas N]\n"
    "                   [--ponto-e-virgula]\n"
    "--relatorio analisa cada netlist .net de PASTA (ou de cada linha de --lista) como\n"
    "tranzel-batch NETLIST, N de cada vez (--tarefas; o padrão é o número de processadores),\n"
    "com o relatório da análise em <nome>.log ao lado do netlist; com --referencia, compara\n"
    "cada tabela com a do gabarito nas variáveis de --variaveis (o padrão: todos os nós do\n"
    "gabarito) e aprova a maior diferença até --tolerancia (1% da faixa do gabarito, por\n"
    "padrão). Grava a página RELATORIO.html (relatorio.html por padrão) e a tabela\n"
    "RELATORIO.csv (--ponto-e-virgula: ponto e vírgula e vírgula decimal). --parte K/N analisa\n"
    "só a K-ésima de N partes da lista em ordem de nome (relatorio_K.html por padrão);\n"
    "--juntar junta as tabelas das partes numa página e numa tabela da turma inteira.\n";

namespace {

// Returns the exit status 2, so that a caller can print the message and leave in one return
// statement.
int usageError(const std::string& message) {
  fprintf(stderr, "tranzel-batch: %s\n%s", message.c_str(), reportUsage);
  return 2;
}

// A whole number of low..high, or -1.
long wholeNumber(const std::string& text, long low, long high) {
  // strtol itself would skip leading spaces and take a sign; asking for a digit first refuses " 5"
  // and "+5".
  if (text.empty() || text[0] < '0' || text[0] > '9') return -1;
  // strtol sets errno on overflow but does not clear it on success, so an older error would
  // otherwise refuse a good number.
  errno = 0;
  char* end;
  const long value = strtol(text.c_str(), &end, 10);
  // The end pointer catches trailing text: "12x" stops at the x and gives -1. The callers pass a
  // low of 1, so -1 cannot be mistaken for a value.
  if (errno != 0 || *end != '\0' || value < low || value > high) return -1;
  return value;
}

// The processors this process may run on.
int processors() {
  cpu_set_t set;
  // The affinity mask comes first because it can be smaller than the machine: a process held to 4
  // of 16 processors gets 4 jobs by default. The online count is the fallback when the mask cannot
  // be read.
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

// The tranzel-batch that runs now: each netlist is run by the very same program.
std::string thisProgram(const char* argv0) {
  char path[PATH_MAX];
  // readlink does not end the text with a null, so one byte is kept back for it.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return argv0;
  path[n] = '\0';
  return path;
}

// The CSV beside the page: the page's name with ".csv" in place of its extension.
std::string csvNameOf(const std::string& page) {
  const size_t slash = page.rfind('/');
  const size_t dot = page.rfind('.');
  // A dot counts as an extension only after the last slash and not as the first character of the
  // name there: "a.b/page" becomes "a.b/page.csv", and "out/page.html" becomes "out/page.csv".
  const bool extension =
      dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (extension ? page.substr(0, dot) : page) + ".csv";
}

// A tolerance in percent, the '%' optional; false for anything but a number of 0 or more.
bool readTolerance(const std::string& given, double& value, std::string& text) {
  std::string number = given;
  if (!number.empty() && number.back() == '%') number.pop_back();
  char* end;
  value = strtod(number.c_str(), &end);
  // The comparison is written as !(value >= 0) so that a NaN, which strtod can read, is refused
  // too; the upper limit refuses infinity.
  if (number.empty() || *end != '\0' || !(value >= 0) || value > 1e6) return false;
  char canonical[32];
  // Equal tolerances get one spelling: "1%", "1.0" and "1" all become "1". readReportCsv compares
  // the tolerance of a table's rows as text, so the spelling matters there.
  snprintf(canonical, sizeof canonical, "%g", value);
  text = canonical;
  return true;
}

}  // namespace

// Looks at every argument after the program's name, so the deciding option may stand anywhere on
// the line.
bool isReportCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (strcmp(argv[i], "--relatorio") == 0 || strcmp(argv[i], "--lista") == 0 ||
        strcmp(argv[i], "--juntar") == 0)
      return true;
  return false;
}

int runReportCommand(int argc, char** argv, const StopRequest& stop) {
  std::string folder, list, reference, variables, page, tolerance = "1";
  double toleranceValue = 1;
  // toleranceGiven is kept apart because tolerance starts at "1": its value alone cannot tell a
  // default from an option given.
  bool join = false, semicolons = false, toleranceGiven = false;
  // Zero in part means that --parte was not given, since an accepted K is at least 1.
  long jobs = processors(), part = 0, parts = 0;
  std::vector<std::string> csvs;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const bool takesValue = option == "--relatorio" || option == "--lista" ||
                            option == "--referencia" || option == "--variaveis" ||
                            option == "--tolerancia" || option == "--saida" ||
                            option == "--tarefas" || option == "--parte";
    if (option == "--juntar") {
      join = true;
    } else if (option == "--ponto-e-virgula") {
      semicolons = true;
    } else if (takesValue) {
      if (i + 1 >= argc) return usageError("falta o valor de " + option);
      const std::string value = argv[++i];
      if (option == "--relatorio" || option == "--lista") {
        // The test comes before the assignment, so a second folder or list is refused, whichever
        // of the two options brings it.
        if (!folder.empty() || !list.empty())
          return usageError("dê uma só pasta (--relatorio) ou lista (--lista)");
        (option == "--relatorio" ? folder : list) = value;
        // An empty string stands for "not given" in folder and list, so an empty name must be
        // refused here with its own message.
        if (value.empty()) return usageError("nome vazio em " + option);
      } else if (option == "--referencia") {
        reference = value;
      } else if (option == "--variaveis") {
        variables = value;
      } else if (option == "--tolerancia") {
        if (!readTolerance(value, toleranceValue, tolerance))
          return usageError("tolerância inválida (use, por exemplo, 1% ou 0.5%): " + value);
        toleranceGiven = true;
      } else if (option == "--saida") {
        page = value;
      } else if (option == "--tarefas") {
        jobs = wholeNumber(value, 1, 1024);
        if (jobs < 0) return usageError("número de tarefas inválido (1 a 1024): " + value);
      } else {
        const size_t slash = value.find('/');
        // Without a slash, substr takes the whole value and parts becomes -1, which the next test
        // refuses. "2/3" gives part 2 of 3; "3/2" fails because K exceeds N.
        part = wholeNumber(value.substr(0, slash), 1, 100000);
        parts = slash == std::string::npos ? -1 : wholeNumber(value.substr(slash + 1), 1, 100000);
        if (part < 1 || parts < 1 || part > parts)
          return usageError("parte inválida (use K/N, 1 <= K <= N): " + value);
      }
    } else if (join && option[0] != '-') {
      // Plain arguments are taken as tables only once --juntar has been seen, so that option must
      // come before its CSVs.
      csvs.push_back(option);
    } else {
      return usageError(
          (option[0] == '-' ? "opção que não vale no relatório da turma: " : "argumento a mais: ") +
          option);
    }
  }
  // A child that ends must stay for its run's status to be read.
  signal(SIGCHLD, SIG_DFL);
  const StopRequest stopRequest = stop;
  if (join) {
    // A join takes no comparison options: the reference, variables and tolerance already stand in
    // the rows of the parts' CSVs.
    if (!folder.empty() || !list.empty() || !reference.empty() || !variables.empty() ||
        toleranceGiven || part > 0)
      return usageError("--juntar só aceita --saida, --tarefas e --ponto-e-virgula");
    if (csvs.empty()) return usageError("falta a tabela de alguma parte em --juntar");
    JoinRequest request;
    request.program = thisProgram(argv[0]);
    request.parts = csvs;
    request.page = page.empty() ? "relatorio.html" : page;
    request.csv = csvNameOf(request.page);
    request.dialect = semicolons ? CsvDialect::decimalComma : CsvDialect::decimalPoint;
    request.jobs = static_cast<int>(jobs);
    request.stop = stopRequest;
    // Stops a part from being overwritten by the result. Without --saida the joined table is
    // relatorio.csv, so a part given under that name is refused.
    for (const std::string& csv : csvs)
      if (csv == request.csv)
        return usageError("a tabela juntada " + request.csv + " seria gravada sobre uma parte");
    return joinClassReports(request);
  }
  if (folder.empty() && list.empty()) return usageError("falta a pasta (--relatorio PASTA)");
  ClassReportRequest request;
  request.program = thisProgram(argv[0]);
  std::string why;
  // The earlier checks leave exactly one of folder and list filled, so the other branch is the
  // list.
  if (!folder.empty() ? !netlistsOfFolder(folder, request.netlists, why)
                      : !netlistsOfList(list, request.netlists, why)) {
    fprintf(stderr, "tranzel-batch: %s: %s\n", (folder.empty() ? list : folder).c_str(),
            why.c_str());
    // Status 1, not 2: the command line was well formed, but its folder or list could not be read.
    return 1;
  }
  // Must come before the share is cut, because K/N is counted over the size of the list as this
  // call leaves it.
  settleClassList(request.netlists, reference);
  // Keeps the default names of the parts apart: --parte 2/3 writes relatorio_2.html and
  // relatorio_2.csv. A name given by --saida is used without this suffix.
  const std::string partName = part > 0 ? "_" + std::to_string(part) : "";
  // Without --parte the share is the whole list, from 0 up to its size.
  const ClassShare share = part > 0 ? shareOfClass(request.netlists.size(), part, parts)
                                    : ClassShare{0, request.netlists.size()};
  request.shareBegin = share.begin;
  request.shareEnd = share.end;
  request.reference = reference;
  request.variables = variables;
  request.tolerance = tolerance;
  request.toleranceValue = toleranceValue;
  request.page = page.empty() ? "relatorio" + partName + ".html" : page;
  request.csv = csvNameOf(request.page);
  // A page named x.csv would get x.csv as its table too, and one file would overwrite the other.
  if (request.csv == request.page) return usageError("a página não pode ter a extensão .csv");
  request.dialect = semicolons ? CsvDialect::decimalComma : CsvDialect::decimalPoint;
  request.jobs = static_cast<int>(jobs);
  request.stop = stopRequest;
  request.terminal = isatty(STDERR_FILENO) != 0;
  return makeClassReport(request);
}
