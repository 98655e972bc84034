#include "lumora/workers.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

#include "lumora/refusal.h"
#include "varnel7v/numerics/trasol_block.h"

namespace lumora {

namespace {

constexpr int max_threads = 1024;

// A wake_at_ that no count of blocks reaches.
constexpr std::int64_t no_wake = std::numeric_limits<std::int64_t>::max();

// The stack every helper gets at least.  A helper's stack holds the arrays
// of the block it solves (a few hundred kilobytes).  The threads' default
// size follows the main thread's stack limit (ulimit -s), which may leave
// too little room for them.
constexpr std::size_t helper_stack_bytes = std::size_t{8} << 20;

// Raises the default stack size of the threads started from now on to
// helper_stack_bytes; a larger default stays.
void ensure_helper_stack() {
  pthread_attr_t attr;
  if (::pthread_getattr_default_np(&attr) != 0) return;
  std::size_t size = 0;
  if (::pthread_attr_getstacksize(&attr, &size) == 0 && size < helper_stack_bytes &&
      ::pthread_attr_setstacksize(&attr, helper_stack_bytes) == 0)
    ::pthread_setattr_default_np(&attr);
  ::pthread_attr_destroy(&attr);
}

// The processors this process may run on.
int available_processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? static_cast<int>(n) : 1;
}

// The value of `name`, a whole number from 1 to `largest`; `fallback` when
// the variable is unset or empty.
int whole_number(const char* name, int largest, int fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return fallback;
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(value, &end, 10);
  if (errno != 0 || *end != '\0' || n < 1 || n > largest)
    refuse(std::string(name) + " must be a whole number from 1 to " +
           std::to_string(largest) + ", not \"" + value + "\"");
  return static_cast<int>(n);
}

// The items of block b of a run of `items` in blocks of `block`.
int block_count(std::int64_t b, int block, std::int64_t items) {
  return static_cast<int>(std::min<std::int64_t>(block, items - b * block));
}

}  // namespace

Parallelism read_parallelism() {
  Parallelism p;
  p.threads = whole_number("LUMORA_THREADS", max_threads,
                           std::min(available_processors(), max_threads));
  p.block = whole_number("LUMORA_BLOCK", varnel7v::trasol_block_points,
                         varnel7v::trasol_block_points);
  return p;
}

Workers::Workers(int threads) {
  if (threads < 2) return;
  ensure_helper_stack();
  // Enough blocks in hand that the threads find one ready while the block
  // before it in order, on which the writing waits, is still being solved.
  slots_ = 4 * threads;
  done_.assign(static_cast<std::size_t>(slots_), -1);
  try {
    for (int i = 1; i < threads; ++i) helpers_.emplace_back([this] { help(); });
  } catch (const std::system_error& e) {
    refuse("cannot start " + std::to_string(threads) +
           " threads (LUMORA_THREADS): " + e.what());
  }
}

Workers::~Workers() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (std::thread& t : helpers_) t.join();
}

void Workers::solve_next(std::unique_lock<std::mutex>& lock) {
  const std::int64_t b = claimed_++;
  const BlockStep& compute = *compute_;
  const int count = block_count(b, block_, items_);
  const int slot = static_cast<int>(b % slots_);
  lock.unlock();
  compute(slot, b * block_, count);
  lock.lock();
  done_[static_cast<std::size_t>(slot)] = b;
  while (solved_ < read_ && done_[static_cast<std::size_t>(solved_ % slots_)] == solved_)
    ++solved_;
}

void Workers::help() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ready_.wait(lock, [&] { return stopping_ || claimed_ < read_; });
    if (stopping_) return;
    solve_next(lock);
    if (solved_ >= wake_at_) {
      wake_at_ = no_wake;
      computed_.notify_one();
    }
  }
}

void Workers::run(std::int64_t items, int block, const BlockStep& read,
                  const BlockStep& compute, const BlockStep& write) {
  const std::int64_t blocks = (items + block - 1) / block;
  auto first_of = [&](std::int64_t b) { return b * block; };
  auto count_of = [&](std::int64_t b) { return block_count(b, block, items); };
  auto slot_of = [&](std::int64_t b) { return static_cast<int>(b % slots_); };

  if (helpers_.empty()) {
    for (std::int64_t b = 0; b < blocks; ++b) {
      read(0, first_of(b), count_of(b));
      compute(0, first_of(b), count_of(b));
      write(0, first_of(b), count_of(b));
    }
    return;
  }

  {
    std::lock_guard lock(mutex_);
    compute_ = &compute;
    items_ = items;
    block_ = block;
    read_ = claimed_ = solved_ = 0;
    wake_at_ = no_wake;
    std::fill(done_.begin(), done_.end(), -1);
  }
  std::int64_t next_read = 0, next_write = 0;
  while (next_write < blocks) {
    // Read ahead into the slots the writes have freed.
    while (next_read < blocks && next_read - next_write < slots_) {
      read(slot_of(next_read), first_of(next_read), count_of(next_read));
      ++next_read;
      {
        std::lock_guard lock(mutex_);
        read_ = next_read;
      }
      ready_.notify_one();
    }
    // Write behind, in order, the blocks solved so far.  Until the oldest
    // is solved, the calling thread solves a block that no helper has
    // taken, or else sleeps: it never waits for a processor while the
    // helpers wait for blocks.
    std::unique_lock lock(mutex_);
    if (solved_ == next_write) {
      if (claimed_ < read_) {
        solve_next(lock);
        continue;
      }
      wake_at_ = next_write + 1;
      computed_.wait(lock, [&] { return solved_ > next_write; });
    }
    const std::int64_t solved = solved_;
    lock.unlock();
    for (; next_write < solved; ++next_write)
      write(slot_of(next_write), first_of(next_write), count_of(next_write));
  }
  std::lock_guard lock(mutex_);
  compute_ = nullptr;
}

}  // namespace lumora
