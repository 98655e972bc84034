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

}  // namespace
