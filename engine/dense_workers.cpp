// The dense elimination's worker threads and their barrier.
#include "engine/dense_workers.h"

#include <algorithm>

namespace {

// Spins of a worker between jobs before it sleeps: about 50 µs, longer than the assembly and the
// sparse steps between two dense eliminations of a run, far shorter than any pause of the
// program.
constexpr int spinsBeforeSleep = 20000;

inline void spinPause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

int defaultDenseThreads() {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores / 2, 1, 4);
}

DenseWorkers::~DenseWorkers() {
  stop();
}

void DenseWorkers::setCount(int count) {
  count = std::max(1, count);
  shared = 0;
  if (count == wanted) return;
  stop();
  wanted = count;
}

void DenseWorkers::start() {
  stopping.store(false);
  done.store(0);
  // The round the workers wait to see move: read here, before the first job advances it.
  const unsigned first = round.load();
  for (int k = 1; k < wanted; ++k) threads.emplace_back(&DenseWorkers::work, this, k, first);
}

void DenseWorkers::stop() {
  if (threads.empty()) return;
  stopping.store(true);
  round.fetch_add(1);
  round.notify_all();
  for (std::thread& t : threads) t.join();
  threads.clear();
}

void DenseWorkers::work(int index, unsigned seen) {
  for (;;) {
    int spins = 0;
    unsigned now;
    while ((now = round.load(std::memory_order_acquire)) == seen) {
      if (++spins < spinsBeforeSleep) {
        spinPause();
        continue;
      }
      sleeping.fetch_add(1);
      round.wait(seen);
      sleeping.fetch_sub(1);
      spins = 0;
    }
    seen = now;
    if (stopping.load(std::memory_order_acquire)) return;
    if (index < jobParts) jobPart(jobData, index, jobParts);
    done.fetch_add(1, std::memory_order_release);
  }
}

void DenseWorkers::run(Part part, void* job, int parts) {
  if (parts <= 1) {
    part(job, 0, 1);
    return;
  }
  if (threads.empty()) start();
  ++shared;
  jobPart = part;
  jobData = job;
  jobParts = parts;
  done.store(0, std::memory_order_relaxed);
  round.fetch_add(1);  // publishes the job (and orders it before the look at the sleepers)
  if (sleeping.load() > 0) round.notify_all();
  part(job, 0, parts);
  // Every worker answers each round, those without a part at once.
  const int workers = static_cast<int>(threads.size());
  while (done.load(std::memory_order_acquire) < workers) spinPause();
}
