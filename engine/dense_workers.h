// The threads that share the dense elimination's later columns: started when a run's first
// elimination that can use them comes, kept from then on, and waiting between jobs spinning
// for a while and then asleep. A job is a range of numbered chunks, each of which belongs to
// thread (number mod threads), the caller being thread 0: a thread keeps the same chunks from
// job to job (the same columns of the matrix, in its own cache), and takes them one after
// another from a counter of its own. Once done with its own, it takes what is left of the
// others': a thread that comes late (busy elsewhere, or not scheduled on a loaded machine) finds
// its chunks taken, and the caller waits only for chunks already started.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

// How many threads the dense elimination uses when the run does not say: the count that won on
// the machine the bench was measured on (docs/performance.md). There, on a virtual machine of
// 15 cores shared with other work, two to four threads never beat one: each block's job of 4 to
// 11 µs pays some µs for its multipliers and its next panel to cross between cores.
int defaultDenseThreads();

class DenseWorkers {
 public:
  // One chunk of a job.
  using Chunk = void (*)(void* job, int chunk);
  static constexpr int maxThreads = 4;

  DenseWorkers() = default;
  DenseWorkers(const DenseWorkers&) = delete;
  DenseWorkers& operator=(const DenseWorkers&) = delete;
  ~DenseWorkers();

  // The threads a job may take, the caller's included (1: the caller alone). Stops the threads
  // of another count; the new ones start with the first job.
  void setCount(int threads);
  int count() const { return wanted; }

  // Runs chunk(job, k) for every k = first..end-1 (end below 65536), each once, on the calling
  // thread and the workers, and returns once every one is done.
  void run(Chunk chunk, void* job, int first, int end);

  // The jobs run with the workers since the count was set.
  long long sharedJobs() const { return shared; }

 private:
  void start();
  void stop();
  void work(int thread, uint32_t seen);
  // Takes and runs the chunks of round r that belong to thread owner while there are any.
  void takeChunks(uint32_t r, int owner);
  // Thread thread's own chunks, then what is left of the others'.
  void takeAll(uint32_t r, int thread);

  int wanted = 1;
  long long shared = 0;
  std::vector<std::thread> threads;
  // Per thread, the round, the next of its chunks to take and the end of the job in one word, so
  // that a thread that comes late takes no chunk of a later job; each on a cache line of its own.
  struct alignas(64) Taken {
    std::atomic<uint64_t> word{0};
  };
  Taken taken[maxThreads];
  std::atomic<uint32_t> round{0};  // what the workers wait on
  std::atomic<int> finished{0};    // chunks of the round done
  std::atomic<int> sleeping{0};
  std::atomic<bool> stopping{false};
  Chunk jobChunk = nullptr;
  void* jobData = nullptr;
};
