// What a run tells as it goes, and what it asks back: the desktop program shows its progress
// and stops it on request, tranzel-batch stops it on a signal. The run driver calls it after
// every accepted time point, on the run's own thread.
#pragma once

struct RunProgress {
  int point;      // the time point just accepted, 0..lastPoint
  int lastPoint;  // the run's last time point
  double time;    // the point's time
};

// What the run does after a point.
enum class RunCourse {
  goOn,
  flushTable,  // goes on, with the rows written so far passed to the file first
  stop,        // ends the run here, as interrupted by the user
};

class RunObserver {
 public:
  virtual ~RunObserver() = default;
  virtual RunCourse pointDone(const RunProgress& progress) = 0;
  // After flushTable, with the rows up to the point in the file: goOn or stop.
  virtual RunCourse tableFlushed(const RunProgress&) { return RunCourse::goOn; }
};
