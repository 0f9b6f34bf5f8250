// The threads that share the dense elimination's later columns: started when a run's first
// elimination that can use them comes, kept from then on, and waiting between jobs on a barrier
// of two counters that they watch spinning for a while and then asleep. The caller takes a
// part of every job itself.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

// How many threads the dense elimination uses when the run does not say: half the machine's
// logical cores, at most 4, so that a machine of two runs it alone and the others keep cores for
// whatever else they run.
int defaultDenseThreads();

class DenseWorkers {
 public:
  // One part of a job: part of parts, each a range of the same work.
  using Part = void (*)(void* job, int part, int parts);

  DenseWorkers() = default;
  DenseWorkers(const DenseWorkers&) = delete;
  DenseWorkers& operator=(const DenseWorkers&) = delete;
  ~DenseWorkers();

  // The threads a job may take, the caller's included (1: the caller alone). Stops the threads
  // of another count; the new ones start with the first job.
  void setCount(int threads);
  int count() const { return wanted; }

  // Runs part(job, k, parts) for k = 0..parts-1, part 0 on the calling thread and the others on
  // the workers, and returns once every part is done. parts is at most count().
  void run(Part part, void* job, int parts);

  // The jobs run with more than one part since the threads were set.
  long long sharedJobs() const { return shared; }

 private:
  void start();
  void stop();
  void work(int index, unsigned seen);

  int wanted = 1;
  long long shared = 0;
  std::vector<std::thread> threads;
  // The barrier: the caller publishes a job by advancing round, each worker advances done once
  // its part is finished.
  std::atomic<unsigned> round{0};
  std::atomic<int> done{0};
  std::atomic<int> sleeping{0};
  std::atomic<bool> stopping{false};
  Part jobPart = nullptr;
  void* jobData = nullptr;
  int jobParts = 0;
};
