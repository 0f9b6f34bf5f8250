// The pool of workers, each running one netlist at a time and making its row and its section, and
// the files written at the end.
#include "report/class_report.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "app/analysis.h"
#include "app/program.h"
#include "base/file_replace.h"
#include "base/regular_file.h"
#include "report/log_reading.h"
#include "report/reference_run.h"
#include "report/report_csv.h"
#include "report/report_page.h"
#include "report/report_section.h"
#include "report/student_outcome.h"

namespace {

// Largest part that joinClassReports reads; a larger one is refused like one that cannot be read.
constexpr size_t maxCsvBytes = 64u << 20;

// One netlist of the share and what became of it.
struct Work {
  // The table's name is derived from the netlist's and the log's from the table's, so the join
  // finds both again from the netlist alone.
  std::string netlist, table, log;
  std::string refusal;  // why it is not run; "" when it is
  bool done = false;    // its row and section are made
  // The run was started but cut short by a stop: it gets no row, and the page's notes name it. A
  // netlist with neither flag set was never finished for another reason, such as a stop before its
  // run.
  bool interrupted = false;
  ReportRow row;
  std::string section;
};

// The reference, run beside the first netlists: a worker waits for it before it compares.
class SharedReference {
 public:
  // Must be called once on every path, failure included, or the workers in wait() would never
  // wake. All are notified because several may be waiting.
  void set(bool succeeded) {
    std::lock_guard<std::mutex> lock(mutex);
    state = succeeded ? State::ready : State::failed;
    changed.notify_all();
  }
  // Whether the reference is there to compare against (false: it failed).
  bool wait() {
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate makes a late caller return at once when the state was set before it came, so
    // waiting again later costs nothing.
    changed.wait(lock, [&] { return state != State::pending; });
    return state == State::ready;
  }

 private:
  enum class State { pending, ready, failed };
  std::mutex mutex;
  std::condition_variable changed;
  State state = State::pending;
};

// Refuses the netlists whose table or log another netlist of the class (earlier by name) writes
// too, or that would fall on a netlist: their runs would overwrite each other.
std::vector<std::string> refusals(const std::vector<std::string>& netlists) {
  // Maps a file name to the netlist that writes it; an empty owner marks a file that is itself a
  // netlist. All netlists are entered before any output is looked up, so an output that falls on a
  // later netlist is found too.
  std::map<std::string, std::string> owners;
  for (const std::string& netlist : netlists) owners[runFileNames(netlist.c_str()).netlist] = "";
  std::vector<std::string> refused;
  for (const std::string& netlist : netlists) {
    const std::string table = runFileNames(netlist.c_str()).table;
    std::string why;
    for (const std::string& output : {table, logNameOf(table)}) {
      const auto owner = owners.find(output);
      if (owner == owners.end()) continue;
      why = owner->second.empty() ? output + " é um netlist da turma"
                                  : output + " também é gravado pelo netlist " + owner->second;
      break;
    }
    // Only an accepted netlist claims its outputs: a refused one is not run, so it must not cause
    // the refusal of others.
    if (why.empty()) {
      owners[table] = netlist;
      owners[logNameOf(table)] = netlist;
    }
    // One entry per netlist, at the netlist's own index; an empty one means it may run.
    refused.push_back(why.empty() ? "" : "não analisado: " + why);
  }
  return refused;
}

class Progress {
 public:
  Progress(size_t total, bool terminal) : total(total), terminal(terminal) {}
  void done(const std::string& netlist) {
    std::lock_guard<std::mutex> lock(mutex);
    ++count;
    // On a terminal each message returns to the start of the line and erases it, so the count is
    // rewritten in place; elsewhere, as in a file, each gets a line of its own.
    if (terminal)
      fprintf(stderr, "\r\033[KRelatório: %zu de %zu netlists (%s)", count, total, netlist.c_str());
    else
      fprintf(stderr, "Relatório: %zu de %zu netlists (%s)\n", count, total, netlist.c_str());
    fflush(stderr);
  }
  // Leaves the terminal's rewritten line. It reads count without the lock, so it is to be called
  // after the workers have been joined.
  void end() {
    if (terminal && count > 0) fputc('\n', stderr);
  }

 private:
  std::mutex mutex;
  size_t count = 0;
  const size_t total;
  const bool terminal;
};

// What one worker keeps from one netlist to the next: a program to read netlists with, and the
// room of the last table read.
struct Scratch {
  // Each thread has its own, so netlists are read in parallel without a lock.
  std::unique_ptr<Program> program = makeProgram();
  StudentTable table;
};

// Runs task(i, scratch) for i = 0..count-1 on jobs threads, in order of i, each thread with a
// scratch of its own.
template <typename Task>
void runPool(size_t count, int jobs, Task task) {
  // Each index is handed to exactly one thread, and a slow task holds up only its own thread. The
  // tasks start in order of i but may end in any order, so a task should store its result by
  // index.
  std::atomic<size_t> next{0};
  std::vector<std::thread> threads;
  // No more threads than tasks, and at least one when there is a task, even if jobs is 0 or
  // negative; with count 0 no thread starts.
  const size_t workers = std::min(count, static_cast<size_t>(jobs < 1 ? 1 : jobs));
  for (size_t w = 0; w < workers; ++w)
    threads.emplace_back([&] {
      Scratch scratch;
      for (size_t i; (i = next++) < count;) task(i, scratch);
    });
  // After the joins the caller can read what the tasks wrote without a lock.
  for (std::thread& thread : threads) thread.join();
}

bool writeWhole(const std::string& path, const std::string& contents) {
  std::string reason;
  if (replaceFile(path, contents, reason)) return true;
  fprintf(stderr, "tranzel-batch: não foi possível gravar %s: %s\n", path.c_str(), reason.c_str());
  return false;
}

// Writes the page and the CSV; false when either could not be written.
bool writeReport(const std::vector<ReportRow>& rows, const std::vector<std::string>& sections,
                 const ReportSettings& settings, const std::string& referenceHtml,
                 const PageNotes& notes, const std::string& page, const std::string& csv,
                 CsvDialect dialect) {
  // Both files are tried before the result is judged, so a CSV that cannot be written does not
  // cost the page.
  const bool csvWritten = writeWhole(csv, reportCsv(rows, settings, dialect));
  const bool pageWritten =
      writeWhole(page, reportPage(rows, sections, settings, referenceHtml, notes));
  if (csvWritten && pageWritten)
    printf("Relatório da turma salvo em %s e %s: %zu netlists\n", page.c_str(), csv.c_str(),
           rows.size());
  return csvWritten && pageWritten;
}

// The compared names fix how many differences each row has and their order; without a reference
// there are none.
ReportSettings settingsOf(const std::string& reference, const std::string& variables,
                          const std::string& tolerance, const Reference* prepared) {
  ReportSettings settings{reference, variables, tolerance, {}};
  if (prepared)
    for (const ChosenVariable& variable : prepared->variables)
      settings.compared.push_back(variable.name);
  return settings;
}

// The report's reference, read and its variables chosen, or without one the variables of
// --variaveis. False, with why, when they cannot be.
bool readSettings(const std::string& netlist, const std::string& variables,
                  std::unique_ptr<Reference>& reference, std::vector<ChosenVariable>& chosen,
                  std::string& why) {
  // Without a reference, reference stays null, which the callers take as "nothing to compare"; an
  // empty choice leaves chosen empty, and variablesWithout then falls back on the nodes.
  if (netlist.empty()) return variables.empty() || readVariableChoice(variables, chosen, why);
  reference = std::make_unique<Reference>();
  auto program = makeProgram();
  return prepareReference(*program, netlist, variables, *reference, why);
}

// The chosen variables of a run without a reference: those of --variaveis, or else the netlist's
// nodes.
std::vector<ChosenVariable> variablesWithout(const std::vector<ChosenVariable>& given,
                                             const NetlistFacts& facts) {
  if (!given.empty()) return given;
  std::vector<ChosenVariable> nodes;
  // Takes the first nodeCount names of facts.variables, each as a choice made of that one
  // variable.
  for (int v = 0; v < facts.nodeCount; ++v)
    nodes.push_back({facts.variables[v], {facts.variables[v]}});
  return nodes;
}

}  // namespace

// Runs the share's netlists on the pool while the reference runs on a thread of its own, then
// writes the rows and sections in the order of the class. Returns 0 only when every netlist of the
// share has its row and both files were written.
int makeClassReport(const ClassReportRequest& request) {
  // Judged over the whole class, not the share, so that each machine refuses the same netlists;
  // refused is therefore indexed by the place in the class, as is i below.
  const std::vector<std::string> refused = refusals(request.netlists);
  std::vector<Work> works;
  for (size_t i = request.shareBegin; i < request.shareEnd; ++i) {
    Work work;
    work.netlist = request.netlists[i];
    work.table = runFileNames(work.netlist.c_str()).table;
    work.log = logNameOf(work.table);
    work.refusal = refused[i];
    works.push_back(std::move(work));
  }

  // The reference read first: a reference that cannot be compared against stops the report
  // before any run.
  std::unique_ptr<Reference> reference;
  std::vector<ChosenVariable> chosen;
  // The reference's thread writes it too, so after that thread starts it may be read only once the
  // thread is joined.
  std::string why;
  if (!readSettings(request.reference, request.variables, reference, chosen, why)) {
    fprintf(stderr, "tranzel-batch: %s\n", why.c_str());
    return 1;
  }
  const ReportSettings settings =
      settingsOf(request.reference, request.variables, request.tolerance, reference.get());

  std::atomic<bool> abandoned{false};
  // Asked from the workers and the reference's thread at the same time, so request.stop must bear
  // concurrent calls. A failed reference stops the runs in progress as a user's stop does.
  const StopRequest stop = [&] { return abandoned || request.stop(); };
  SharedReference shared;
  Progress progress(works.size(), request.terminal);
  std::thread referenceRun;
  if (reference) {
    referenceRun = std::thread([&] {
      const bool ran = runReference(request.program, *reference, stop, why);
      // Set before the waiting workers are woken, so that they find the stop already asked when
      // they take their next netlist.
      if (!ran) abandoned = true;
      shared.set(ran);
    });
  } else {
    // Nothing to wait for: the workers' wait() returns true at once.
    shared.set(true);
  }

  runPool(works.size(), request.jobs, [&](size_t i, Scratch& scratch) {
    // Each task touches only its own element and works no longer grows, so no lock is needed.
    Work& work = works[i];
    if (stop()) return;
    ReportRow& row = work.row;
    if (!work.refusal.empty()) {
      // The section is given the reference, which its own thread may still be filling until set()
      // is called.
      if (!shared.wait()) return;
      row = {work.netlist, notRun, work.refusal, "", "", "0.000", {}};
      row.differences.resize(settings.compared.size());
      // The table still holds the previous netlist's data; clearing the flag keeps it out of this
      // section.
      scratch.table.read = false;
      work.section = sectionOf(row, settings, reference.get(), scratch.table, false, "");
      work.done = true;
      progress.done(work.netlist);
      return;
    }
    const BatchResult run = runBatchProcess({request.program, {work.netlist}, ""}, stop);
    const std::vector<std::string_view> lines = logLines(run.output);
    std::vector<std::string> notes;
    std::string reason;
    // The log is written even for a run that turns out to be interrupted. A failure to write it
    // becomes a note in the row and does not lose the analysis.
    const bool logWritten = run.started && replaceFile(work.log, run.output, reason);
    if (run.started && !logWritten)
      notes.push_back("o relatório da análise não pôde ser gravado em " + work.log + ": " + reason);
    // A stop that arrives as the run is ending does not discard it: with exit status 0 it counts
    // as complete, unless its log ends as interrupted. A run that fails with no stop asked goes on
    // to get its row.
    if (run.started &&
        (endsInterrupted(lines) || (run.stopPassedOn && !(run.exited && run.status == 0)))) {
      work.interrupted = true;
      return;
    }
    const NetlistFacts facts = readNetlistFacts(*scratch.program, work.netlist);
    row = runRow(work.netlist, run, facts, notes);
    row.differences.resize(settings.compared.size());
    StudentTable& table = scratch.table;
    table.read = false;
    if (tableExpected(row)) {
      // The worker waits only here, after its own run, so the student runs go on beside the
      // reference's. If the reference failed, the work stays undone.
      if (!shared.wait()) return;
      // With other parameters the table is still read and the row still judged, but no reference
      // curves are given for the comparison.
      const bool compare = reference && sameParameters(facts, reference->facts);
      readStudentTable(work.table,
                       reference ? reference->variables : variablesWithout(chosen, facts),
                       compare ? &reference->curves : nullptr, table);
      if (reference) judgeRow(row, facts, table, *reference, request.toleranceValue);
    }
    // Covers the rows with no table expected, which have not waited yet; for the others it returns
    // at once.
    if (!shared.wait()) return;
    work.section = sectionOf(row, settings, reference.get(), table, run.started, run.output);
    work.done = true;
    progress.done(work.netlist);
  });
  // Must come before why is read below, and before the Reference is used for the page or
  // destroyed.
  if (referenceRun.joinable()) referenceRun.join();
  progress.end();
  // A reference that failed leaves nothing to compare with, so neither file is written.
  if (reference && !shared.wait()) {
    fprintf(stderr, "tranzel-batch: %s\n", why.c_str());
    return 1;
  }

  std::vector<ReportRow> rows;
  std::vector<std::string> sections;
  PageNotes notes;
  // Rows and sections are filled together, so the same index in both is the same netlist.
  for (Work& work : works) {
    if (work.done) {
      rows.push_back(work.row);
      sections.push_back(std::move(work.section));
    } else if (work.interrupted) {
      notes.interruptedRuns.push_back(work.netlist);
    }
  }
  // Interrupted runs are counted as well: of 10 netlists with 7 done and 1 cut short, 3 are not
  // run and 1 is named.
  notes.netlistsNotRun = works.size() - rows.size();
  notes.interrupted = notes.netlistsNotRun > 0;
  const std::string referenceHtml = reference ? referenceSectionOf(*reference) : "";
  // An interrupted report is still written, with the rows it has; only the exit status and the
  // notes tell that it is partial.
  const bool written = writeReport(rows, sections, settings, referenceHtml, notes, request.page,
                                   request.csv, request.dialect);
  if (notes.interrupted)
    fprintf(stderr, "tranzel-batch: relatório interrompido: %zu de %zu netlists analisados\n",
            rows.size(), works.size());
  return written && !notes.interrupted ? 0 : 1;
}

// Merges the CSVs of the shares without running the students' netlists again: the rows come from
// the parts, the reference is run anew, and the sections are rebuilt from the tables and logs
// found on disk.
int joinClassReports(const JoinRequest& request) {
  std::vector<ReportRow> rows;
  ReportSettings settings;
  for (size_t p = 0; p < request.parts.size(); ++p) {
    const std::string& part = request.parts[p];
    std::string text, why;
    std::vector<ReportRow> partRows;
    ReportSettings own;
    if (readRegularFile(part.c_str(), text, maxCsvBytes) != FileRead::read) {
      fprintf(stderr, "tranzel-batch: a parte %s não pôde ser lida\n", part.c_str());
      return 1;
    }
    if (!readReportCsv(text, partRows, own, why)) {
      fprintf(stderr, "tranzel-batch: %s: %s\n", part.c_str(), why.c_str());
      return 1;
    }
    // A part of no rows says nothing of the settings.
    if (!partRows.empty()) {
      // The first part with rows sets the settings, and each later one must equal them, since
      // differences against another reference or tolerance cannot stand in one report.
      if (!rows.empty() && !(own == settings)) {
        fprintf(stderr,
                "tranzel-batch: %s: outro gabarito, outras variáveis ou outra tolerância que as "
                "das partes anteriores\n",
                part.c_str());
        return 1;
      }
      settings = own;
    }
    rows.insert(rows.end(), partRows.begin(), partRows.end());
  }
  // Restores the order by name whatever the order of the parts, and brings equal names together
  // for the check below.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const ReportRow& a, const ReportRow& b) { return a.netlist < b.netlist; });
  for (size_t i = 1; i < rows.size(); ++i)
    if (rows[i].netlist == rows[i - 1].netlist) {
      fprintf(stderr, "tranzel-batch: o netlist %s está em mais de uma parte\n",
              rows[i].netlist.c_str());
      return 1;
    }

  std::unique_ptr<Reference> reference;
  std::vector<ChosenVariable> chosen;
  std::string why;
  // The reference is run only when there is one, and to its end before the pool starts, so the
  // tasks below need no wait.
  if (!readSettings(settings.reference, settings.variables, reference, chosen, why) ||
      (reference && !runReference(request.program, *reference, request.stop, why))) {
    fprintf(stderr, "tranzel-batch: %s\n", why.c_str());
    return 1;
  }
  if (reference) {
    std::vector<std::string> compared;
    for (const ChosenVariable& variable : reference->variables) compared.push_back(variable.name);
    // Names and order must both match, because the differences read from the parts are told apart
    // only by their place. The reference's netlist may have changed since the parts were made.
    if (compared != settings.compared) {
      fprintf(stderr, "tranzel-batch: as variáveis do gabarito %s não são mais as das partes\n",
              settings.reference.c_str());
      return 1;
    }
  }

  std::vector<std::string> sections(rows.size());
  runPool(rows.size(), request.jobs, [&](size_t i, Scratch& scratch) {
    const ReportRow& row = rows[i];
    const std::string table = runFileNames(row.netlist.c_str()).table;
    std::string log;
    // A netlist that was not run has no log of its own: the file of that name may belong to the
    // netlist that caused its refusal. The limit is the one a run's output is kept to, so a log
    // written by makeClassReport fits.
    const bool logRead =
        row.situation != notRun &&
        readRegularFile(logNameOf(table).c_str(), log, maxBatchOutput) == FileRead::read;
    StudentTable& student = scratch.table;
    student.read = false;
    // No reference curves are given: the differences are already in the rows, and the table is
    // read again only for the section.
    if (tableExpected(row))
      readStudentTable(
          table,
          reference ? reference->variables
                    : variablesWithout(chosen, readNetlistFacts(*scratch.program, row.netlist)),
          nullptr, student);
    // Each task writes its own element of a vector sized beforehand, so the sections match the
    // sorted rows without a lock.
    sections[i] = sectionOf(row, settings, reference.get(), student, logRead, log);
  });
  const std::string referenceHtml = reference ? referenceSectionOf(*reference) : "";
  return writeReport(rows, sections, settings, referenceHtml, {}, request.page, request.csv,
                     request.dialect)
             ? 0
             : 1;
}
