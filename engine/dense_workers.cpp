// The dense elimination's worker threads and the counters they share.
#include "engine/dense_workers.h"

#include <algorithm>

namespace {

// Spins of a worker between jobs before it sleeps: some tens of microseconds, longer than the
// assembly and the sparse steps between two dense eliminations of a run, short enough to give
// the core back soon when the run moves on.
constexpr int spinsBeforeSleep = 2000;

inline void spinPause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

int defaultDenseThreads() {
  return 1;
}

DenseWorkers::~DenseWorkers() {
  stop();
}

void DenseWorkers::setCount(int count) {
  count = std::clamp(count, 1, maxThreads);
  shared = 0;
  if (count == wanted) return;
  stop();
  wanted = count;
}

void DenseWorkers::start() {
  stopping.store(false);
  // The round the workers wait to see move: read here, before the first job advances it.
  const uint32_t first = round.load();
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

// A word of the counters: the round in the high half, the owner's next chunk and the end of
// the job in the low halves, so that a thread reads nothing of the job before it holds a chunk of
// it.
namespace {

uint64_t counterWord(uint32_t round, int next, int end) {
  return static_cast<uint64_t>(round) << 32 | static_cast<uint64_t>(next) << 16 |
         static_cast<uint64_t>(end);
}

}  // namespace

void DenseWorkers::takeChunks(uint32_t r, int owner) {
  std::atomic<uint64_t>& counter = taken[owner].word;
  uint64_t word = counter.load(std::memory_order_acquire);
  for (;;) {
    if (static_cast<uint32_t>(word >> 32) != r) return;  // a later job: not this one's
    const int chunk = static_cast<int>((word >> 16) & 0xffff);
    const int end = static_cast<int>(word & 0xffff);
    if (chunk >= end) return;
    if (!counter.compare_exchange_weak(word, counterWord(r, chunk + wanted, end),
                                       std::memory_order_acq_rel))
      continue;
    // The chunk is this thread's, and the job stays as published until every chunk is done.
    jobChunk(jobData, chunk);
    finished.fetch_add(1, std::memory_order_release);
    word = counter.load(std::memory_order_acquire);
  }
}

void DenseWorkers::takeAll(uint32_t r, int thread) {
  takeChunks(r, thread);
  for (int k = 1; k < wanted; ++k) takeChunks(r, (thread + k) % wanted);
}

void DenseWorkers::work(int thread, uint32_t seen) {
  for (;;) {
    int spins = 0;
    uint32_t now;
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
    takeAll(now, thread);
  }
}

void DenseWorkers::run(Chunk chunk, void* job, int first, int end) {
  if (wanted <= 1 || end - first <= 1) {
    for (int k = first; k < end; ++k) chunk(job, k);
    return;
  }
  if (threads.empty()) start();
  ++shared;
  // Every chunk of the last job is done: no thread reads these until the next round is out.
  jobChunk = chunk;
  jobData = job;
  finished.store(0, std::memory_order_relaxed);
  const uint32_t r = round.load(std::memory_order_relaxed) + 1;
  // Thread k owns the chunks first, first + threads, ... that are k modulo the count.
  for (int k = 0; k < wanted; ++k) {
    const int own = first + ((k - first % wanted) + wanted) % wanted;
    taken[k].word.store(counterWord(r, own, end), std::memory_order_release);
  }
  round.store(r);  // and then a look at the sleepers, in this order
  if (sleeping.load() > 0) round.notify_all();
  takeAll(r, 0);
  while (finished.load(std::memory_order_acquire) < end - first) spinPause();
}
