// The pipeline of a run: every item is read, computed and written exactly
// once; reads and writes come on the calling thread in the order of the
// items, the computing on at most the given number of threads (the
// calling thread alone when there is one); a block keeps its slot from its
// read to its write, however the blocks overtake each other; and one set
// of workers runs one pass after another, as the grid and the line
// centres.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "lumora/workers.h"

namespace {

struct PipelineCase {
  const char* name;
  int threads;
  int block;
  std::int64_t items;
  int rounds;  // when not 0: items that go this many times round the slots,
               // and a last block of half a block more
};

void PrintTo(const PipelineCase& c, std::ostream* os) { *os << c.name; }

// The result of item i, as a compute step makes it from what was read.
std::int64_t result_of(std::int64_t i) { return 3 * i + 1; }

class Pipeline : public testing::TestWithParam<PipelineCase> {};

TEST_P(Pipeline, EveryItemOnceInOrderThroughItsOwnSlot) {
  const PipelineCase c = GetParam();
  lumora::Workers workers(c.threads);
  const int slots = workers.slots();
  const int block = c.block;
  const std::int64_t items =
      c.rounds == 0 ? c.items : std::int64_t{c.rounds} * slots * block + block / 2 + 1;
  const std::int64_t blocks = (items + block - 1) / block;
  const std::thread::id caller = std::this_thread::get_id();

  for (int pass = 0; pass < 2; ++pass) {
    // Per slot, item by item: what was read, then its result.
    std::vector<std::int64_t> input(static_cast<std::size_t>(slots) * block, -1);
    std::vector<std::int64_t> output(input.size(), -1);
    auto at = [&](int slot, int i) { return static_cast<std::size_t>(slot) * block + i; };
    std::int64_t next_read = 0, next_write = 0, blocks_read = 0;
    std::int64_t read_before_first_write = -1;
    std::mutex mutex;
    std::vector<int> computed(static_cast<std::size_t>(items), 0);
    std::set<std::thread::id> computing;

    auto read = [&](int slot, std::int64_t first, int count) {
      EXPECT_EQ(std::this_thread::get_id(), caller);
      ASSERT_EQ(first, next_read);
      EXPECT_EQ(count, std::min<std::int64_t>(block, items - first));
      EXPECT_EQ(slot, c.threads == 1 ? 0 : (first / block) % slots);
      for (int i = 0; i < count; ++i) {
        input[at(slot, i)] = first + i;
        output[at(slot, i)] = -1;
      }
      next_read += count;
      ++blocks_read;
    };
    auto compute = [&](int slot, std::int64_t first, int count) {
      // Every third block takes longer, so that later ones finish first.
      if ((first / block) % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
      for (int i = 0; i < count; ++i) {
        EXPECT_EQ(input[at(slot, i)], first + i);
        output[at(slot, i)] = result_of(input[at(slot, i)]);
      }
      std::lock_guard lock(mutex);
      for (int i = 0; i < count; ++i) ++computed[static_cast<std::size_t>(first + i)];
      computing.insert(std::this_thread::get_id());
    };
    auto write = [&](int slot, std::int64_t first, int count) {
      EXPECT_EQ(std::this_thread::get_id(), caller);
      ASSERT_EQ(first, next_write);
      if (read_before_first_write < 0) read_before_first_write = blocks_read;
      for (int i = 0; i < count; ++i)
        EXPECT_EQ(output[at(slot, i)], result_of(first + i)) << "item " << first + i;
      next_write += count;
    };
    workers.run(items, block, read, compute, write);

    EXPECT_EQ(next_read, items) << "pass " << pass;
    EXPECT_EQ(next_write, items) << "pass " << pass;
    EXPECT_EQ(std::count(computed.begin(), computed.end(), 1), items) << "pass " << pass;
    EXPECT_LE(computing.size(), static_cast<std::size_t>(c.threads)) << "pass " << pass;
    if (c.threads == 1 && items > 0) {
      EXPECT_EQ(computing, std::set<std::thread::id>{caller}) << "pass " << pass;
    }
    // With helpers the reads run ahead into every slot before the first
    // write waits for its block; alone, the thread reads one block at a
    // time.
    if (blocks > 0) {
      EXPECT_EQ(read_before_first_write,
                c.threads == 1 ? 1 : std::min<std::int64_t>(blocks, slots))
          << "pass " << pass;
    }
  }
}

const PipelineCase cases[] = {
    {"one_thread", 1, 16, 40, 0},
    {"one_thread_one_point_blocks", 1, 1, 5, 0},
    {"no_items", 2, 16, 0, 0},
    {"one_item", 4, 16, 1, 0},
    {"fewer_blocks_than_threads", 16, 16, 17, 0},
    {"whole_blocks_within_the_slots", 4, 7, 28, 0},
    {"one_point_blocks_round_the_slots", 2, 1, 0, 3},
    {"ragged_blocks_round_the_slots", 3, 5, 0, 2},
    {"eight_threads_round_the_slots", 8, 16, 0, 5},
    {"small_blocks_many_times_round", 3, 2, 0, 40},
};

INSTANTIATE_TEST_SUITE_P(Cases, Pipeline, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<PipelineCase>& info) {
                           return std::string(info.param.name);
                         });

// Which threads compute, pass after pass, with one set of workers.  In
// every pass the calling thread's blocks wait until every helper has taken
// one, and the helpers' blocks wait until the calling thread has started a
// second block, its first finished.  So every pass shows that each helper
// was woken and computed (on the calling thread alone the first block would
// wait in vain), and that a block the calling thread finishes while the
// helpers still hold theirs lets no block be written before it is computed,
// whatever the passes before left behind.  A wait not met within a generous
// bound fails the test instead of hanging it.
struct SharingCase {
  const char* name;
  int threads;
  // More than the threads, so that the calling thread finds a second
  // block while each helper holds one; at most the slots, so that all are
  // read before the first is solved.
  std::int64_t blocks;
};

void PrintTo(const SharingCase& c, std::ostream* os) { *os << c.name; }

class ComputingThreads : public testing::TestWithParam<SharingCase> {};

// What the threads of one pass have done, guarded by its mutex.
struct PassRecord {
  static constexpr std::chrono::seconds bound{60};

  std::mutex mutex;
  std::condition_variable changed;
  std::set<std::thread::id> helpers;   // helpers that have taken a block
  std::set<std::thread::id> computing; // every thread that computed
  int caller_blocks = 0;               // blocks the calling thread started
  std::vector<int> computed;           // per block: times computed
  int in_flight = 0;
  bool released = false;  // a wait failed or a block came out too early

  // Waits until `met` holds or the pass is released; false when the bound
  // ran out first, which releases every other wait.
  template <class Met>
  bool await(std::unique_lock<std::mutex>& lock, Met met) {
    if (changed.wait_for(lock, bound, [&] { return released || met(); })) return true;
    released = true;
    changed.notify_all();
    return false;
  }
};

TEST_P(ComputingThreads, EveryHelperComputesAndNoBlockIsWrittenBeforeIt) {
  const SharingCase c = GetParam();
  constexpr int block = 3;
  const std::int64_t items = c.blocks * block;
  const std::thread::id caller = std::this_thread::get_id();
  const std::size_t helper_count = static_cast<std::size_t>(c.threads - 1);
  PassRecord pass;

  const lumora::BlockStep read = [](int, std::int64_t, int) {};
  const lumora::BlockStep compute = [&](int, std::int64_t first, int) {
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock lock(pass.mutex);
    ++pass.in_flight;
    if (self == caller) {
      ++pass.caller_blocks;
      pass.changed.notify_all();
      if (!pass.await(lock, [&] { return pass.helpers.size() == helper_count; }))
        ADD_FAILURE() << pass.helpers.size() << " of " << helper_count
                      << " helpers took a block";
    } else {
      pass.helpers.insert(self);
      pass.changed.notify_all();
      if (!pass.await(lock, [&] { return pass.caller_blocks >= 2; }))
        ADD_FAILURE() << "the calling thread started no second block";
    }
    ++pass.computed[static_cast<std::size_t>(first / block)];
    pass.computing.insert(self);
    --pass.in_flight;
    pass.changed.notify_all();
  };
  const lumora::BlockStep write = [&](int, std::int64_t first, int) {
    std::lock_guard lock(pass.mutex);
    const std::int64_t b = first / block;
    if (pass.computed[static_cast<std::size_t>(b)] != 1) {
      ADD_FAILURE() << "block " << b << " written before it was computed";
      pass.released = true;
      pass.changed.notify_all();
    }
  };

  // After the record and the steps, so that the helpers stop first.
  lumora::Workers workers(c.threads);
  ASSERT_LE(c.blocks, workers.slots());
  for (int n = 1; n <= 3 && !HasFailure(); ++n) {
    {
      std::lock_guard lock(pass.mutex);
      pass.helpers.clear();
      pass.computing.clear();
      pass.caller_blocks = 0;
      pass.computed.assign(static_cast<std::size_t>(c.blocks), 0);
      pass.released = false;
    }
    workers.run(items, block, read, compute, write);
    std::unique_lock lock(pass.mutex);
    ASSERT_TRUE(pass.await(lock, [&] { return pass.in_flight == 0; })) << "pass " << n;
    EXPECT_EQ(std::count(pass.computed.begin(), pass.computed.end(), 1), c.blocks)
        << "pass " << n;
    EXPECT_EQ(pass.computing.size(), static_cast<std::size_t>(c.threads)) << "pass " << n;
  }
}

const SharingCase sharing_cases[] = {
    {"two_threads", 2, 4},
    {"four_threads", 4, 12},
};

INSTANTIATE_TEST_SUITE_P(Cases, ComputingThreads, testing::ValuesIn(sharing_cases),
                         [](const testing::TestParamInfo<SharingCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
