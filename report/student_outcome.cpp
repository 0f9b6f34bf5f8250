// The classification of a run and the verdict of a comparison.
#include "report/student_outcome.h"

#include <cstdio>
#include <cstring>

#include "report/log_reading.h"
#include "report/reference_run.h"

namespace {

constexpr size_t maxMessages = 10;

// Twelve messages give the first ten and then "… e mais 2", so what is appended last is the first
// to be dropped from the row.
std::string joinedMessages(const std::vector<std::string>& messages) {
  std::string text;
  for (size_t i = 0; i < messages.size() && i < maxMessages; ++i)
    text += (i ? " | " : "") + messages[i];
  if (messages.size() > maxMessages)
    text += " | … e mais " + std::to_string(messages.size() - maxMessages);
  return text;
}

std::string secondsText(double seconds) {
  char text[32];
  snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

}  // namespace

// Takes a fraction and keeps three significant digits: 0.01234 becomes "1.23". The text is for
// showing only; judgeRow compares the unrounded number, so 1.004 % shows as "1" and still exceeds
// a tolerance of 1.
std::string percentText(double relative) {
  char text[32];
  snprintf(text, sizeof text, "%.3g", relative * 100);
  return text;
}

ReportRow runRow(const std::string& netlist, const BatchResult& run, const NetlistFacts& facts,
                 const std::vector<std::string>& notes) {
  ReportRow row;
  row.netlist = netlist;
  row.seconds = secondsText(run.seconds);
  const std::vector<std::string_view> lines = logLines(run.output);
  std::vector<std::string> messages = lineMessages(lines);
  // The first case that holds names the situation, so the order counts: the exit status is looked
  // at only once the run has started, its netlist was read and has elements.
  if (!run.started) {
    row.situation = notRun;
    messages = {"tranzel-batch não pôde ser iniciado: " + run.why};
  } else if (!facts.read) {
    row.situation = readFailed;
    // A failure tied to no line (a missing file, a name too long) is the log's last line.
    if (!lines.empty() && lines.back().substr(0, 6) != "Linha ")
      messages.emplace_back(lines.back());
  } else if (facts.elementCount == 0) {
    row.situation = emptyNetlist;
  } else if (!run.exited) {
    row.situation = runFailed;
    // When the run did not exit, status holds the signal's number. sigabbrev_np gives the name
    // without "SIG", or null for an unknown signal, which then shows its number alone: signal 11
    // reads "11 (SIGSEGV)".
    const char* name = sigabbrev_np(run.status);
    messages.push_back("tranzel-batch terminou pelo sinal " + std::to_string(run.status) +
                       (name ? std::string(" (SIG") + name + ")" : std::string()));
  } else if (run.status != 0) {
    row.situation = runFailed;
    for (const std::string& line : failureLines(lines)) messages.push_back(line);
  } else {
    row.situation = runCompleted;
  }
  if (run.outputCut)
    messages.push_back("o relatório da análise passou de " + std::to_string(maxBatchOutput >> 20) +
                       " MB e foi cortado");
  if (!run.errors.empty())
    messages.push_back("erro padrão: " + run.errors.substr(0, run.errors.find('\n')));
  // The notes come after the run's own messages, and must be in before the joining below applies
  // its limit.
  messages.insert(messages.end(), notes.begin(), notes.end());
  row.messages = joinedMessages(messages);
  return row;
}

bool tableExpected(const ReportRow& row) {
  return row.situation == runCompleted;
}

bool sameParameters(const NetlistFacts& student, const NetlistFacts& reference) {
  // Without a .TRAN line on either side the parameters are not compared at all; with one on both,
  // the four values must be exactly equal, with no margin.
  if (student.hasCommandLine != reference.hasCommandLine) return false;
  if (!student.hasCommandLine) return true;
  const AnalysisParameters &a = student.parameters, &b = reference.parameters;
  return a.finalTime == b.finalTime && a.tableStep == b.tableStep &&
         a.internalSteps == b.internalSteps && a.method == b.method;
}

void judgeRow(ReportRow& row, const NetlistFacts& facts, const StudentTable& table,
              const Reference& reference, double tolerance) {
  const size_t count = reference.variables.size();
  // Sized before any early return, so that the row has one cell per compared variable whatever the
  // verdict.
  row.differences.assign(count, "");
  // Tested before the table, so a run with other parameters gets this verdict even when its table
  // could not be read.
  if (!sameParameters(facts, reference.facts)) {
    const auto text = [](const NetlistFacts& f) {
      return f.hasCommandLine ? transientText(f.parameters) : std::string("sem .TRAN");
    };
    row.verdict = "outro .TRAN: " + text(facts) + " (gabarito: " + text(reference.facts) + ")";
    return;
  }
  if (!table.read) {
    row.verdict = "tabela ilegível: " + table.why;
    return;
  }
  std::string missing;
  double largest = 0;
  bool within = true;
  for (size_t v = 0; v < count; ++v) {
    // A missing variable leaves its cell empty and the loop goes on, so that the verdict names
    // every one that is missing.
    if (table.found[v].column < 0) {
      missing += std::string(missing.empty() ? "" : "; ") +
                 (reference.isNode[v] ? "nó " : "corrente ") + reference.variables[v].name +
                 " ausente";
      continue;
    }
    const double difference = table.differences[v];
    row.differences[v] = percentText(difference);
    if (!(difference <= largest)) largest = difference;
    // Written as a negation so that a NaN difference fails the tolerance; a difference equal to
    // the tolerance passes.
    if (!(difference * 100 <= tolerance)) within = false;
  }
  if (!missing.empty()) {
    // The verdict is the missing variable; the variables found keep their own differences.
    row.verdict = missing;
    return;
  }
  // With no time point compared the differences mean nothing, so the cells filled above are
  // emptied again and largest stays "".
  if (table.compared == 0) {
    row.verdict = "nenhum ponto de tempo em comum com o gabarito";
    row.differences.assign(count, "");
    return;
  }
  row.verdict = within ? passed : notPassed;
  row.largest = percentText(largest);
}
