// Runs one of the suite's programs as a child process in the current
// directory, with the given standard input and extra environment, and
// collects its exit status, standard output and standard error.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/scratch_dir.h"

extern char** environ;

namespace test_support {

struct ProgramRun {
  int status = -1;  // exit status, or -1 when the child did not exit
  std::string out;
  std::string err;
};

inline std::string program_path(const std::string& name) {
  return std::string(PROGRAM_DIR) + "/" + name;
}

// The program's standard input is the file `in`; `env` holds NAME=value
// entries added to (or overriding) the environment.
inline ProgramRun run_program_reading(const std::string& name,
                                      const std::filesystem::path& in,
                                      const std::vector<std::string>& env = {}) {
  const std::filesystem::path tmp = std::filesystem::temp_directory_path() /
                                    ("run-" + std::to_string(::getpid()));
  std::filesystem::create_directories(tmp);
  const auto out = tmp / "stdout", err = tmp / "stderr";

  std::vector<std::string> entries;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    const std::string key = entry.substr(0, entry.find('='));
    bool overridden = false;
    for (const std::string& x : env)
      if (x.substr(0, x.find('=')) == key) overridden = true;
    if (!overridden) entries.push_back(entry);
  }
  entries.insert(entries.end(), env.begin(), env.end());
  std::vector<char*> envp;
  for (std::string& e : entries) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string path = program_path(name);
  char* argv[] = {path.data(), nullptr};
  pid_t pid = 0;
  ProgramRun run;
  if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data()) == 0) {
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = read_file(out);
  run.err = read_file(err);
  std::filesystem::remove_all(tmp);
  return run;
}

// As above, with `input` as the standard input.
inline ProgramRun run_program(const std::string& name, const std::string& input,
                              const std::vector<std::string>& env = {}) {
  const std::filesystem::path in = std::filesystem::temp_directory_path() /
                                   ("stdin-" + std::to_string(::getpid()));
  write_file(in, input);
  ProgramRun run = run_program_reading(name, in, env);
  std::filesystem::remove(in);
  return run;
}

}  // namespace test_support
