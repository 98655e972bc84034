// Runs a program as run_program does, but with the size of every file it
// writes limited (RLIMIT_FSIZE), as `ulimit -f` in a shell does: a write
// beyond the limit must fail as on a full disk, and the program itself must
// keep the limit's signal from killing it.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace test_support {

inline ProgramRun run_with_file_limit(const std::string& name, rlim_t bytes,
                                      const std::string& input = "",
                                      const std::vector<std::string>& env = {}) {
  const std::filesystem::path tmp = std::filesystem::temp_directory_path() /
                                    ("limit-" + std::to_string(::getpid()));
  std::filesystem::create_directories(tmp);
  const auto in = tmp / "stdin", out = tmp / "stdout", err = tmp / "stderr";
  write_file(in, input);
  const std::string path = program_path(name);
  ProgramRun run;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in_fd = ::open(in.c_str(), O_RDONLY);
    const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in_fd < 0 || out_fd < 0 || err_fd < 0) ::_exit(126);
    ::dup2(in_fd, 0);
    ::dup2(out_fd, 1);
    ::dup2(err_fd, 2);
    for (const std::string& e : env) {
      const std::size_t eq = e.find('=');
      ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int wstatus = 0;
  if (pid > 0 && ::waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus))
    run.status = WEXITSTATUS(wstatus);
  run.out = read_file(out);
  run.err = read_file(err);
  std::filesystem::remove_all(tmp);
  return run;
}

}  // namespace test_support
