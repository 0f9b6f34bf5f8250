// Loading the curves of Plotar from their tables: every curve that names one table is loaded from
// one reading of it, all their columns at once, each curve keeping the log lines that a reading of
// its own would have given, for Plotar to tell them in the order of the curves.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "base/log.h"

struct Curve;

// A log that keeps its lines until they are told.
class KeptLines : public LogSink {
 public:
  void appendLine(const char* line) override { lines.emplace_back(line); }
  // Appends the kept lines to log, in order.
  void tellTo(Log& log) const;
  void clear() { lines.clear(); }

 private:
  std::vector<std::string> lines;
};

// One curve being loaded: its request in the curve store, and what its loading gave.
struct CurveLoad {
  CurveLoad() = default;
  CurveLoad(const CurveLoad&) = delete;
  CurveLoad& operator=(const CurveLoad&) = delete;

  int k = 0;               // the curve's number
  Curve* curve = nullptr;  // its request (fileName, columns) in, its names and points out
  KeptLines lines;
  Log log{&lines};
  bool stopped = false;  // the loading ends Plotar: a table not found, a column missing, ...
};

// How far the loading has come, for a view to show, and whether it is still wanted: read and
// written from other threads.
struct LoadingProgress {
  std::atomic<long long> bytesRead{0};   // of all the tables read so far
  std::atomic<long long> bytesTotal{0};  // of all the tables opened so far
  std::atomic<bool> cancelled{false};    // set by the view: the reading stops at its next line
};

// Reads the table file at path once for every curve of loads (all of which name it), filling
// each curve's names and points and keeping each one's log lines. Nothing is logged directly.
void loadTable(const std::string& path, const std::vector<CurveLoad*>& loads,
               LoadingProgress* progress);
