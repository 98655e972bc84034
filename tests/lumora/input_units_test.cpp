// Every input is connected before a byte of any output is written, so that
// an output bound to an input's file is refused by the file layer with the
// input untouched; and a synthesis file that cannot be read twice (a pipe)
// is refused before any output.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "lumora_run.h"

namespace lumora_test {
namespace {

namespace fs = std::filesystem;

const std::string recipe =
    "card 0.0 0.0 1.2\n"
    "run 500.0 500.2 20000\n"
    "edges 300 400 500.1 600\n"
    "depths log 1e-5 100 20\n"
    "absorption 0.5 500 3 1 0.6\n"
    "deck flux\n"
    "line 500.05 2 gauss 0.01\n";

struct BindingCase {
  const char* name;
  std::vector<std::string> env;
  const char* reason;  // a part of the standard-error line
};

void PrintTo(const BindingCase& c, std::ostream* os) { *os << c.name; }

const BindingCase bindings[] = {
    {"listing_on_synthesis_file", {"FORT6=fort.9"}, "unit 6"},
    {"listing_on_continuum_file", {"FORT6=fort.10"}, "unit 6"},
    {"listing_on_control_card", {"FORT6=fort.25"}, "unit 6"},
    {"listing_on_model_deck", {"FORT5=model.deck", "FORT6=model.deck"}, "unit 6"},
    {"spectrum_on_model_deck", {"FORT5=model.deck", "FORT7=model.deck"}, "unit 7"},
};

class OutputBoundToAnInput : public testing::TestWithParam<BindingCase> {};

TEST_P(OutputBoundToAnInput, IsRefusedWithEveryInputUntouched) {
  const BindingCase& c = GetParam();
  test_support::ScratchDir dir;
  make_fixtures(recipe);
  const char* inputs[] = {"fort.25", "fort.10", "fort.9", "model.deck"};
  std::vector<std::string> before;
  for (const char* f : inputs) before.push_back(read_file(f));

  const ProgramRun run = run_lumora(deck(), c.env);
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(run.err.rfind("lumora: ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  for (std::size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(read_file(inputs[i]), before[i]) << inputs[i];
  EXPECT_FALSE(fs::exists("fort.7"));
  EXPECT_FALSE(fs::exists("fort.16"));
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputBoundToAnInput, testing::ValuesIn(bindings),
                         [](const testing::TestParamInfo<BindingCase>& info) {
                           return std::string(info.param.name);
                         });

// A synthesis file arriving through a pipe (here a named one, which nothing
// writes) is refused before anything is written or read from it.
TEST(SynthesisFileThroughAPipe, IsRefusedBeforeAnyOutput) {
  test_support::ScratchDir dir;
  make_fixtures(recipe);
  ASSERT_EQ(::mkfifo("synthesis.pipe", 0600), 0);
  const std::string synthesis = read_file("fort.9");

  const ProgramRun run = run_lumora(deck(), {"FORT9=synthesis.pipe"});
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(run.err.rfind("lumora: ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("must be a regular file"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("unit 9, file synthesis.pipe"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(fs::exists("fort.7"));
  EXPECT_FALSE(fs::exists("fort.16"));
  EXPECT_TRUE(fs::is_fifo("synthesis.pipe"));
  EXPECT_EQ(read_file("fort.9"), synthesis);
}

}  // namespace
}  // namespace lumora_test
