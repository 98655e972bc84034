// Tests of the model iteration's output: every test starts from the
// library's start state in a fresh working directory, with the listing
// (unit 6), the punch file (unit 7) and standard error (unit 0) bound to
// files, and model decks read from a file bound to unit 5.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/units.h"
#include "support/library_state.h"
#include "support/scratch_dir.h"

namespace iteration_test {

class IterationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::reset_library_state();
    for (int unit : units) common::close_unit(unit);
    ::setenv("FORT0", "errors", 1);
    ::setenv("FORT5", "deck", 1);
    ::setenv("FORT6", "listing", 1);
    ::setenv("FORT7", "punch", 1);
  }
  void TearDown() override {
    for (int unit : units) common::close_unit(unit);
    for (const char* v : {"FORT0", "FORT5", "FORT6", "FORT7"}) ::unsetenv(v);
  }

  // What a unit's file holds so far; the unit is closed and the file
  // removed, so that a later write starts a new one.
  static std::string take(int unit, const char* file) {
    common::close_unit(unit);
    std::string text = test_support::read_file(file);
    std::filesystem::remove(file);
    return text;
  }
  static std::string listing() { return take(6, "listing"); }
  static std::string punched() { return take(7, "punch"); }
  static std::string errors() { return take(0, "errors"); }

  static void deck(const std::string& text) {
    common::close_unit(5);
    test_support::write_file("deck", text);
  }

  static constexpr int units[] = {0, 5, 6, 7};
  test_support::ScratchDir dir_;
};

}  // namespace iteration_test
