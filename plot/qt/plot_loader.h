// Plotar off the window's thread: the list is loaded by plotTables on a thread of its own into a
// curve store of its own, and the result is handed over on the window's thread when the loading
// ends, so that the windows stay free while a large table is read. One loading runs at a time; a
// new one supersedes one in progress, which is cancelled and whose result is never handed over.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "plot/curve_store.h"
#include "plot/plot_state.h"
#include "plot/table_loading.h"

class PlotLoader : public QObject {
  Q_OBJECT
 public:
  // What Plotar reads: the list's lines, the scale edits with "Usar estas escalas", the folder of
  // relative table names, the axes linear or logarithmic.
  struct Request {
    std::vector<std::string> lines;
    bool givenScales = false;
    ScaleTexts scales;
    std::string folder;
    AxisChoices axes;
  };
  // What it gave: the loaded store, whether the graph is to be shown, the edits' texts after it,
  // and its log lines, still to be told.
  struct Result {
    std::unique_ptr<PlotState> plot = std::make_unique<PlotState>();
    bool shown = false;
    ScaleTexts scales;
    KeptLines lines;
  };
  using Done = std::function<void(Result&)>;

  explicit PlotLoader(QObject* parent = nullptr);
  ~PlotLoader() override;

  // Starts loading; done gets the result on this object's thread once the loading has ended.
  void start(Request request, Done done);
  bool loading() const { return current != nullptr; }
  // The share of the bytes read so far by the loading in progress, 0 to 1.
  double share() const;
  // Waits for the loadings in progress and hands their results over before it returns.
  void finish();

 private:
  struct Job {
    unsigned id;
    Request request;
    Done done;
    LoadingProgress progress;
    Result result;
    std::thread thread;
  };
  void run(Job& job);
  void launch(std::unique_ptr<Job> job);
  // The loading of id has ended: its result is handed over unless it was superseded.
  void delivered(unsigned id);

  std::unique_ptr<Job> current;
  std::unique_ptr<Job> next;  // asked for while current was loading
  unsigned lastId = 0;
};
