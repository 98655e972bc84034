// The threads that share the transfer solutions of a run, and how the
// environment sets them up:
//
//   LUMORA_THREADS  threads that compute (default: the processors this
//                   process may run on; 1 computes on the main thread
//                   alone);
//   LUMORA_BLOCK    points solved together as one block, 1 to 16 (default
//                   16; 1 solves one point at a time, as the one-point
//                   solver does).
//
// The outputs do not depend on either: every point's result is the same
// bits whichever thread computes it and whichever points share its block,
// and the main thread writes the results in the order of the points.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lumora {

struct Parallelism {
  int threads = 1;
  int block = 1;
};

// Reads LUMORA_THREADS and LUMORA_BLOCK; a value that is not a whole
// number in range is refused with a message naming the variable.
Parallelism read_parallelism();

// Helper threads that run the tasks of one batch at a time beside the
// calling thread.
class Workers {
 public:
  // Starts threads - 1 helpers, each with a stack of at least 8 MiB
  // whatever the main thread's stack limit; a failure to start them is
  // refused.
  explicit Workers(int threads);
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  int threads() const { return static_cast<int>(helpers_.size()) + 1; }

  // Hands task(0) .. task(count - 1) to the helpers and returns at once;
  // finish() takes part in them on the calling thread and returns when all
  // have ended.  One batch at a time: start, then finish.
  void start(int count, std::function<void(int)> task);
  void finish();

 private:
  void help();
  void take_tasks();

  std::vector<std::thread> helpers_;
  std::mutex mutex_;
  std::condition_variable started_, ended_;
  std::function<void(int)> task_;
  int count_ = 0;
  std::atomic<int> next_{0};
  int busy_ = 0;  // helpers still in the current batch
  std::uint64_t batch_ = 0;
  bool stopping_ = false;
};

// Runs `items` items (grid points, lines) through three steps, batch by
// batch: read(b, first, count) and write(b, first, count) on the calling
// thread for the batch's items first .. first + count - 1, in the order of
// the items, and compute(b, offset, count) on all threads for the blocks of
// up to `block` items that make up the batch (offset counted in the
// batch).  Batch b + 1 is read and batch b - 1 written while batch b is
// computed, so a batch's buffers are those of b % 2.
using BatchStep = std::function<void(std::int64_t batch, std::int64_t first, int count)>;
void run_batches(Workers& workers, std::int64_t items, int block,
                 const BatchStep& read, const BatchStep& compute,
                 const BatchStep& write);

}  // namespace lumora
