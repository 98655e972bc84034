// The threads that share the transfer solutions of a run, and how the
// environment sets them up:
//
//   LUMORA_THREADS  threads that compute (default: the processors this
//                   process may run on).  1 computes on the main thread
//                   alone, which reads, solves and writes block by block;
//                   with n, n - 1 helpers solve while the main thread
//                   reads ahead, hands out the blocks and writes behind,
//                   solving a block itself only when it has nothing to
//                   read or write;
//   LUMORA_BLOCK    points solved together as one block, 1 to 16 (default
//                   16; 1 solves one point at a time, as the one-point
//                   solver does).
//
// The outputs do not depend on either: every point's result is the same
// bits whichever thread computes it and whichever points share its block,
// and the main thread writes the results in the order of the points.
#pragma once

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

// One step of a run on the items (grid points, lines) first .. first +
// count - 1 of one block, held in buffer slot `slot`.
using BlockStep = std::function<void(int slot, std::int64_t first, int count)>;

// The helper threads that solve the blocks of a run while the calling
// thread reads and writes them.
class Workers {
 public:
  // Starts threads - 1 helpers, each with a stack of at least 8 MiB
  // whatever the main thread's stack limit; a failure to start them is
  // refused.
  explicit Workers(int threads);
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  // Blocks a run holds at once: the caller's buffers have this many slots
  // of a block each, allocated once and used over and over.
  int slots() const { return slots_; }

  // Runs `items` items through three steps in blocks of up to `block`
  // items: read and write on the calling thread, block after block in the
  // order of the items, and compute on the helpers, and on the calling
  // thread when it has nothing to read or write (always when there are no
  // helpers).  Block k lives in slot k % slots() from its read to its
  // write; the reads run up to slots() blocks ahead of the writes, so
  // reading and writing overlap the solving.  A step that fails ends
  // the process (the unit layer's exit), whatever the helpers are doing.
  void run(std::int64_t items, int block, const BlockStep& read,
           const BlockStep& compute, const BlockStep& write);

 private:
  void help();
  // Takes the next block read (mutex_ held by `lock`, released while the
  // block is computed) and marks it solved.
  void solve_next(std::unique_lock<std::mutex>& lock);

  std::vector<std::thread> helpers_;
  int slots_ = 1;
  std::mutex mutex_;
  std::condition_variable ready_;     // helpers: a block was read, or the end
  std::condition_variable computed_;  // main thread: blocks to write
  // The run in progress, guarded by mutex_.
  const BlockStep* compute_ = nullptr;
  std::int64_t items_ = 0;
  int block_ = 1;
  std::int64_t read_ = 0;     // blocks read and handed out
  std::int64_t claimed_ = 0;  // blocks taken by a thread to solve
  std::vector<std::int64_t> done_;  // per slot: the last block computed in it
  std::int64_t solved_ = 0;   // blocks 0 .. solved_ - 1 are all computed
  std::int64_t wake_at_ = 0;  // the main thread sleeps until solved_ reaches it
  bool stopping_ = false;
};

}  // namespace lumora
