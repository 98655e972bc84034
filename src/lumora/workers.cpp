#include "lumora/workers.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "lumora/refusal.h"
#include "varnel7v/numerics/trasol_block.h"

namespace lumora {

namespace {

constexpr int max_threads = 1024;

// The stack every helper gets at least.  A helper's stack holds the arrays
// of the block it solves (a few hundred kilobytes) and, below them, the
// thread's own copy of the thread-local working storage.  The threads'
// default size follows the main thread's stack limit (ulimit -s), which
// may leave room for the arrays but not for both.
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
  if (threads > 1) ensure_helper_stack();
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
  started_.notify_all();
  for (std::thread& t : helpers_) t.join();
}

void Workers::take_tasks() {
  for (;;) {
    const int i = next_.fetch_add(1, std::memory_order_relaxed);
    if (i >= count_) return;
    task_(i);
  }
}

void Workers::help() {
  std::uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      started_.wait(lock, [&] { return stopping_ || batch_ != seen; });
      if (stopping_) return;
      seen = batch_;
    }
    take_tasks();
    {
      std::lock_guard lock(mutex_);
      if (--busy_ == 0) ended_.notify_all();
    }
  }
}

void Workers::start(int count, std::function<void(int)> task) {
  {
    std::lock_guard lock(mutex_);
    task_ = std::move(task);
    count_ = count;
    next_.store(0, std::memory_order_relaxed);
    busy_ = static_cast<int>(helpers_.size());
    ++batch_;
  }
  started_.notify_all();
}

void Workers::finish() {
  take_tasks();
  std::unique_lock lock(mutex_);
  ended_.wait(lock, [&] { return busy_ == 0; });
}

void run_batches(Workers& workers, std::int64_t items, int block,
                 const BatchStep& read, const BatchStep& compute,
                 const BatchStep& write) {
  // Enough blocks per batch to keep every thread busy.
  const std::int64_t size = std::int64_t{block} * 16 * workers.threads();
  const std::int64_t batches = (items + size - 1) / size;
  auto count_of = [&](std::int64_t b) {
    return static_cast<int>(std::min(size, items - b * size));
  };
  auto in_order = [&](const BatchStep& step, std::int64_t b) {
    step(b, b * size, count_of(b));
  };
  if (batches < 1) return;
  in_order(read, 0);
  for (std::int64_t b = 0; b < batches; ++b) {
    const int count = count_of(b);
    workers.start((count + block - 1) / block, [&compute, b, block, count](int t) {
      const int offset = t * block;
      compute(b, offset, std::min(block, count - offset));
    });
    // The buffers of b - 1 are written out before b + 1 is read into them.
    if (b > 0) in_order(write, b - 1);
    if (b + 1 < batches) in_order(read, b + 1);
    workers.finish();
  }
  in_order(write, batches - 1);
}

}  // namespace lumora
