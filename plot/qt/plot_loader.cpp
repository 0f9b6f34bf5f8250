// The loading thread and the hand-over of its result.
#include "plot/qt/plot_loader.h"

#include <QMetaObject>
#include <utility>

#include "base/log.h"

PlotLoader::PlotLoader(QObject* parent) : QObject(parent) {}

PlotLoader::~PlotLoader() {
  next.reset();
  if (current) {
    current->progress.cancelled = true;
    current->thread.join();
  }
}

void PlotLoader::start(Request request, Done done) {
  auto job = std::make_unique<Job>();
  job->id = ++lastId;
  job->request = std::move(request);
  job->done = std::move(done);
  if (current) {
    // The loading in progress is no longer wanted: it stops at its next line, and this one
    // starts when it has.
    current->progress.cancelled = true;
    next = std::move(job);
    return;
  }
  launch(std::move(job));
}

void PlotLoader::launch(std::unique_ptr<Job> job) {
  current = std::move(job);
  Job& started = *current;
  started.thread = std::thread([this, &started] {
    run(started);
    const unsigned id = started.id;
    QMetaObject::invokeMethod(
        this, [this, id] { delivered(id); }, Qt::QueuedConnection);
  });
}

void PlotLoader::run(Job& job) {
  Log log{&job.result.lines};
  job.result.scales = job.request.scales;
  job.result.shown =
      plotTables(*job.result.plot, log, job.request.lines, job.request.givenScales,
                 job.result.scales, job.request.folder, &job.progress, job.request.axes);
}

void PlotLoader::delivered(unsigned id) {
  if (!current || current->id != id) return;  // handed over already, by finish()
  current->thread.join();
  std::unique_ptr<Job> ended = std::move(current);
  if (next) launch(std::move(next));
  if (!ended->progress.cancelled) ended->done(ended->result);
}

double PlotLoader::share() const {
  if (!current) return 1;
  const long long total = current->progress.bytesTotal;
  return total > 0 ? static_cast<double>(current->progress.bytesRead) / total : 0;
}

void PlotLoader::finish() {
  while (current) delivered(current->id);
}
