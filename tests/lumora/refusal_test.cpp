// Inputs that would give a wrong spectrum, or none, end the run before the
// wavelength loop with a non-zero status and one line on standard error
// naming the program and the reason; every input, the synthesis file
// above all, stays as it was, and no spectrum is left behind.  Outputs
// bound to an input, and a synthesis file that cannot be read twice, are
// refused before any output.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "lumora_run.h"
#include "support/file_limit.h"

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
    "line 500.05 2 gauss 0.01\n"
    "line 500.15 1 gauss 0.01\n";

struct Inputs {
  std::string deck;
  std::vector<std::string> env;
};

// Record surgery on a binary record file.
void patch(const char* file, const std::function<void(std::vector<std::string>&)>& change) {
  std::vector<std::string> records = read_records(file);
  change(records);
  write_records(file, records);
}

void replace(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

struct RefusalCase {
  const char* name;
  std::function<void(Inputs&)> change;
  const char* reason;  // a part of the standard-error line
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// Record indexes in fort.9: header, edges, 8 grid points, line count, lines.
constexpr std::size_t count_record = 2 + 8;

const RefusalCase cases[] = {
    {"deck_without_surface_mode",
     [](Inputs& in) { replace(in.deck, "SURFACE FLUX\n", ""); }, "surface mode 0"},
    {"deck_ending_with_end", [](Inputs& in) { in.deck = "END\n"; }, "0 depth points"},
    {"model_of_one_depth",
     [](Inputs& in) {
       const std::size_t at = in.deck.find("READ DECK 20\n");
       ASSERT_NE(at, std::string::npos);
       std::size_t end = at + 13;
       end = in.deck.find('\n', end) + 1;  // keep one depth card
       const std::size_t begin = in.deck.find("BEGIN");
       in.deck = in.deck.substr(0, at) + "READ DECK 1\n" +
                 in.deck.substr(at + 13, end - at - 13) + in.deck.substr(begin);
     },
     "1 depth points"},
    {"no_directions",
     [](Inputs& in) { replace(in.deck, "SURFACE FLUX", "SURFACE INTENSITY 0"); },
     "lumora: "},  // the deck reader itself may refuse the count
    {"continuum_edge_count_1",
     [](Inputs&) { patch("fort.10", [](auto& r) { put<std::int32_t>(r[1], 0, 1); }); },
     "edge count 1"},
    {"continuum_edge_count_378",
     [](Inputs&) { patch("fort.10", [](auto& r) { put<std::int32_t>(r[1], 0, 378); }); },
     "edge count 378"},
    {"continuum_frequency_count_378",
     [](Inputs&) { patch("fort.10", [](auto& r) { put<std::int32_t>(r[2], 0, 378); }); },
     "frequency count 378"},
    {"continuum_edges_not_increasing",
     [](Inputs&) {
       patch("fort.10", [](auto& r) { put<double>(r[1], 4 + 24 * 2 + 8, 350.0); });
     },
     "not positive and increasing"},
    {"synthesis_edge_count_differs",
     [](Inputs&) {
       patch("fort.9", [](auto& r) {
         put<std::int32_t>(r[1], 0, 3);
         r[1].resize(4 + 24 * 3);
       });
     },
     "3 edges"},
    {"synthesis_edge_differs",
     [](Inputs&) {
       patch("fort.9", [](auto& r) { put<double>(r[1], 4 + 24 * 2 + 8, 500.1 * (1 + 1e-8)); });
     },
     "edge 3"},
    {"grid_of_no_points",
     [](Inputs&) { patch("fort.9", [](auto& r) { put<std::int32_t>(r[0], 24, 0); }); },
     "0 grid points"},
    {"resolving_power_zero",
     [](Inputs&) { patch("fort.9", [](auto& r) { put<double>(r[0], 8, 0.0); }); },
     "resolving power"},
    {"resolving_power_negative",
     [](Inputs&) { patch("fort.9", [](auto& r) { put<double>(r[0], 8, -20000.0); }); },
     "resolving power"},
    {"start_wavelength_zero",
     [](Inputs&) { patch("fort.9", [](auto& r) { put<double>(r[0], 0, 0.0); }); },
     "start wavelength"},
    {"grid_beyond_last_edge",
     [](Inputs&) { patch("fort.9", [](auto& r) { put<double>(r[0], 0, 599.99); }); },
     "last edge"},
    {"line_at_last_edge",
     [](Inputs&) { patch("fort.9", [](auto& r) { put<double>(r[count_record + 2], 88, 600.0); }); },
     "line 2"},
    {"negative_line_count",
     [](Inputs&) { patch("fort.9", [](auto& r) { put<std::int32_t>(r[count_record], 0, -1); }); },
     "line count -1"},
    {"line_count_one_short",
     [](Inputs&) { patch("fort.9", [](auto& r) { put<std::int32_t>(r[count_record], 0, 1); }); },
     "the line count 1 leaves 1 record unread after the last line entry, unit 9, file fort.9"},
    {"line_entry_written_twice",
     [](Inputs&) { patch("fort.9", [](auto& r) { r.push_back(r.back()); }); },
     "the line count 2 leaves 1 record unread after the last line entry"},
    {"line_count_zero_before_two_entries",
     [](Inputs&) { patch("fort.9", [](auto& r) { put<std::int32_t>(r[count_record], 0, 0); }); },
     "the line count 0 leaves 2 records unread"},
    {"start_wavelength_whose_frequency_overflows",
     [](Inputs&) { patch("fort.9", [](auto& r) { put<double>(r[0], 0, 1e-300); }); },
     "grid point 1: the frequency at 1"},
    {"start_wavelength_whose_frequency_cubed_overflows",
     [](Inputs&) { patch("fort.9", [](auto& r) { put<double>(r[0], 0, 1e-200); }); },
     "Hz, is too high for the Planck function, unit 9, file fort.9"},
    {"line_whose_frequency_overflows",
     [](Inputs&) { patch("fort.9", [](auto& r) { put<double>(r[count_record + 2], 88, 1e-300); }); },
     "line 2: the frequency at 1e-300 nm, inf Hz, is too high for the Planck function"},
    {"synthesis_truncated_in_grid",
     [](Inputs&) {
       const std::string bytes = read_file("fort.9");
       write_file("fort.9", bytes.substr(0, 8 + 44 + 8 + 100 + 3 * 404 + 200));
     },
     "unit 9"},
    {"synthesis_truncated_in_lines",
     [](Inputs&) { patch("fort.9", [](auto& r) { r.pop_back(); }); }, "unit 9"},
    {"line_entry_short",
     [](Inputs&) { patch("fort.9", [](auto& r) { r.back().resize(600); }); }, "unit 9"},
    {"continuum_file_missing", [](Inputs&) { fs::remove("fort.10"); }, "unit 10"},
    {"spectrum_bound_to_synthesis_file",
     [](Inputs& in) { in.env.push_back("FORT7=fort.9"); }, "unit 7"},
    {"printout_bound_to_continuum_file",
     [](Inputs& in) { in.env.push_back("FORT16=fort.10"); }, "unit 16"},
    {"spectrum_bound_to_control_card",
     [](Inputs& in) { in.env.push_back("FORT7=fort.25"); }, "unit 7"},
    {"spectrum_and_printout_bound_to_one_new_file",
     [](Inputs& in) {
       in.env.push_back("FORT7=out.bin");
       in.env.push_back("FORT16=./out.bin");
     },
     "already connected to unit 7, unit 16, file ./out.bin"},
    {"threads_zero", [](Inputs& in) { in.env.push_back("LUMORA_THREADS=0"); },
     "LUMORA_THREADS must be a whole number from 1 to 1024, not \"0\""},
    {"threads_not_a_number", [](Inputs& in) { in.env.push_back("LUMORA_THREADS=four"); },
     "LUMORA_THREADS"},
    {"threads_beyond_the_limit", [](Inputs& in) { in.env.push_back("LUMORA_THREADS=100000"); },
     "LUMORA_THREADS"},
    {"block_beyond_the_limit", [](Inputs& in) { in.env.push_back("LUMORA_BLOCK=17"); },
     "LUMORA_BLOCK must be a whole number from 1 to 16"},
    {"block_with_trailing_text", [](Inputs& in) { in.env.push_back("LUMORA_BLOCK=8x"); },
     "LUMORA_BLOCK"},
    {"negative_scattering_scale",
     [](Inputs&) {
       std::string card = read_file("fort.25");
       card.replace(0, 10, "  -0.10000");
       write_file("fort.25", card);
     },
     "negative"},
};

class Refusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, StopsWithAReasonAndKeepsTheSynthesisFile) {
  const RefusalCase& c = GetParam();
  test_support::ScratchDir dir;
  make_fixtures(recipe);
  Inputs in{deck(), {}};
  c.change(in);
  if (HasFatalFailure()) return;
  const char* inputs[] = {"fort.25", "fort.10", "fort.9"};
  std::vector<std::string> before;
  for (const char* f : inputs) before.push_back(fs::exists(f) ? read_file(f) : "");
  const auto directory = test_support::directory_snapshot();

  const ProgramRun run = run_lumora(in.deck, in.env);
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(run.err.rfind("lumora: ", 0), 0u) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
  ASSERT_TRUE(fs::exists("fort.9"));
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(fs::exists(inputs[i]) ? read_file(inputs[i]) : "", before[i]) << inputs[i];
  EXPECT_TRUE(!fs::exists("fort.7") || fs::file_size("fort.7") == 0);
  EXPECT_EQ(test_support::directory_snapshot(), directory);  // nothing left
}

// An output that cannot be written ends the run with a non-zero status
// before the synthesis file is deleted, and before any new output takes
// the place of an earlier one: the last of them fail only as they are
// written out at the end.
TEST(OutputFailure, KeepsTheSynthesisFileAndTheEarlierOutputs) {
  for (const char* unit : {"7", "16", "6"}) {
    test_support::ScratchDir dir;
    make_fixtures(recipe);
    write_file("fort.7", "an earlier spectrum");
    write_file("fort.16", "an earlier printout\n");
    const auto before = test_support::directory_snapshot();
    const ProgramRun run =
        run_lumora(deck(), {std::string("FORT") + unit + "=/dev/full"});
    EXPECT_NE(run.status, 0) << unit;
    EXPECT_NE(run.err.find(std::string("unit ") + unit), std::string::npos) << run.err;
    EXPECT_EQ(test_support::directory_snapshot(), before) << unit;
  }
}

// A spectrum file that reaches the file-size limit in the middle of the
// grid, while the helpers are still solving, with a listing beyond the
// limit too: the run ends with the file layer's status and one line for
// the one failure, and leaves the working directory as it was, the
// earlier spectrum file whole and the synthesis file kept, however many
// threads solved it.
TEST(OutputFailure, AtTheFileSizeLimitLeavesTheEarlierSpectrum) {
  test_support::ScratchDir dir;
  // 9901 grid points: intensity records of 24 bytes, 240 KB in all; a
  // listing of about 118 KB with its 900 plot rows, which goes out after
  // the spectrum has failed.
  make_fixtures(
      "card 0.05 0.0 1.2\n"
      "run 500.0 510.0 500000\n"
      "edges 300 400 505 600\n"
      "depths log 1e-5 100 20\n"
      "absorption 0.5 500 3 1 0.6\n"
      "scattering 0.3 500 -4 1 0.2\n"
      "deck flux\ndeck-scattering on\n"
      "linout 900\n"
      "line 501.0 10 gauss 0.003\n"
      "line 506.0 5 voigt 0.004 0.05\n");
  const std::string synthesis = read_file("fort.9");
  const ProgramRun whole = run_lumora(deck(), {"LUMORA_THREADS=1"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  constexpr rlim_t limit = 100000;
  ASSERT_GT(fs::file_size("fort.7"), 2 * limit);
  ASSERT_GT(whole.out.size(), limit);

  for (const char* threads : {"1", "4"}) {
    write_file("fort.9", synthesis);
    const auto before = test_support::directory_snapshot();
    const ProgramRun run = test_support::run_with_file_limit(
        "lumora", limit, deck(), {std::string("LUMORA_THREADS=") + threads});
    EXPECT_EQ(run.status, 9) << threads << " threads: " << run.err;
    EXPECT_EQ(run.err,
              "lumora: fatal: write failed: File too large, unit 7, file fort.7\n")
        << threads << " threads";
    EXPECT_EQ(test_support::directory_snapshot(), before) << threads << " threads";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Refusal, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<RefusalCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(Refusal, MissingSynthesisFileStopsTheRun) {
  test_support::ScratchDir dir;
  make_fixtures(recipe);
  fs::remove("fort.9");
  const ProgramRun run = run_lumora(deck());
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("unit 9"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists("fort.9"));
}

// Edge tables that agree to within 1e-9 of the wavelength are the same.
TEST(Refusal, EdgesAgreeingToRoundingAreAccepted) {
  test_support::ScratchDir dir;
  make_fixtures(recipe);
  patch("fort.9", [](auto& r) { put<double>(r[1], 4 + 24 * 2 + 8, 500.1 * (1 + 1e-10)); });
  const ProgramRun run = run_lumora(deck());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(fs::exists("fort.9"));
}

// Every input is connected before a byte of any output is written, so that
// an output bound to an input's file is refused by the file layer with the
// input untouched.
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
