// The ways a line-list reader can fail once it has begun to append: a
// file-size limit below tape 93's size, a listing that cannot be written,
// an output bound to one of its inputs.  Every one must leave the run's
// files as the reader found them (line files, tape 93 and the list), so
// that the same step, run again, goes through once, and is reported in one
// line.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/file_limit.h"
#include "support/line_tapes.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace test_support {

// Runs `program` with its list bound as FORT11=`list` in the working
// directory, which holds a run with lines from an earlier step and a list
// with lines inside the run's window.
inline void expect_failed_runs_to_change_nothing(const std::string& program,
                                                 const std::string& list) {
  struct Case {
    const char* what;
    std::vector<std::string> env;
    rlim_t file_limit;  // bytes a file may reach; 0 for no limit
    int status;
  };
  const std::string bound = "FORT11=" + list;
  const Case cases[] = {
      {"file-size limit below tape 93's size", {bound}, 2048, 9},
      {"listing on a full disk", {bound, "FORT6=/dev/full"}, 0, 9},
      {"listing bound to the list", {bound, "FORT6=" + list}, 0, 10},
      {"listing bound to tape 93", {bound, "FORT6=fort.93"}, 0, 10},
      {"tape 12 bound to tape 93", {bound, "FORT12=fort.93"}, 0, 10},
  };
  const auto before = directory_snapshot();
  const std::int32_t nlines = tape93_from(read_file("fort.93")).nlines;
  for (const Case& c : cases) {
    SCOPED_TRACE(program + ": " + c.what);
    const ProgramRun run =
        c.file_limit > 0 ? run_with_file_limit(program, c.file_limit, "", c.env)
                         : run_program(program, "", c.env);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err.rfind(program + ": fatal:", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(directory_snapshot(), before);
  }
  const ProgramRun run = run_program(program, "", {bound});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_GT(tape93_from(read_file("fort.93")).nlines, nlines);
}

}  // namespace test_support
