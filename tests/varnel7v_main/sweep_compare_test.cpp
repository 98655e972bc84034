// The comparison of two sweeps of the model iteration
// (scripts/sweep-iteration.sh compare) on two small made-up sweeps: every
// deck that ended with status 0 before, converged or not, must keep its
// listing and punch byte for byte.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/scratch_dir.h"

namespace {

using test_support::read_file;
using test_support::write_file;

// One deck of a sweep: its line of the summary and its outputs.
struct SweepDeck {
  const char* name;
  const char* summary;  // status, last iteration, worst error, good, message
  const char* listing;
  const char* punch;  // nullptr: the run punched nothing
};

const SweepDeck decks[] = {
    {"good", "  0  15      0.120 good ", "table\n", "BEGIN\n"},
    {"status0", "  0  15   1133.537 -    ", "table\n", nullptr},
    {"stopped", "  1   3      0.000 -    varnel7v: stop", "partial\n", nullptr},
};

void write_sweep(const std::string& dir) {
  std::string summary;
  for (const SweepDeck& d : decks) {
    std::filesystem::create_directories(dir + "/" + d.name);
    write_file(dir + "/" + d.name + "/listing", d.listing);
    if (d.punch != nullptr) write_file(dir + "/" + d.name + "/punch", d.punch);
    std::string name = d.name;
    name.resize(34, ' ');
    summary += name + " " + d.summary + "\n";
  }
  write_file(dir + "/summary.txt", summary);
}

struct Compared {
  int status = -1;
  std::string out;
};

Compared compare() {
  const std::string command = "bash " + std::string(SOURCE_DIR) +
                              "/scripts/sweep-iteration.sh compare before "
                              "after > compare.out 2>&1";
  const int w = std::system(command.c_str());
  return {WIFEXITED(w) ? WEXITSTATUS(w) : -1, read_file("compare.out")};
}

TEST(SweepCompare, EveryDeckThatEndedWithStatusZeroKeepsItsBytes) {
  struct Case {
    const char* what;
    const char* file;  // changed in the second sweep; nullptr: none
    int status;
    const char* reported;
  };
  const Case cases[] = {
      {"the same sweep", nullptr, 0, ""},
      {"a converged model changed", "good/punch", 1,
       "CHANGED  good/punch"},
      {"a model that ended with status 0 unconverged changed",
       "status0/listing", 1, "CHANGED  status0/listing"},
      {"a stopped run's listing changed", "stopped/listing", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::ScratchDir dir;
    write_sweep("before");
    write_sweep("after");
    if (c.file != nullptr) {
      write_file(std::string("after/") + c.file, "changed\n");
    }
    const Compared run = compare();
    EXPECT_EQ(run.status, c.status) << run.out;
    EXPECT_NE(run.out.find(c.reported), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("before: 1 good, 2 with status 0; after: 1 good, 2 "
                           "with status 0; 2 compared byte for byte"),
              std::string::npos)
        << run.out;
  }
}

}  // namespace
