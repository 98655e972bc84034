// The spectrum program end to end on 10^5 grid points of a 72-depth model,
// as a batch run starts it: a process with the deck on standard input.
// Reported per grid point; the fixtures come from synthfix, and the
// synthesis file (which a good run deletes) is put back between runs,
// outside the timing.
//
//   pure_absorption:  no continuous or line scattering
//   scattering:       continuous scattering of albedo 0.3, solved with the
//                     scattering term, and line scattering near the top
//
// each run three ways:
//   one_point:   one thread, one point at a time (LUMORA_THREADS=1
//                LUMORA_BLOCK=1)
//   blocks:      one thread, blocks of points (LUMORA_THREADS=1)
//   all_threads: blocks on every processor the process may use (the
//                default)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int points = 100000;

// The programs sit in build/bin beside this build/bench.
fs::path program(const char* name) {
  return fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin" / name;
}

// Runs `name` in the current directory with `in` as standard input, the
// standard output into `out` and `env` (NAME=value) added to the
// environment; returns its exit status.
int run(const char* name, const char* in, const char* out,
        const std::vector<std::string>& env = {}) {
  std::vector<std::string> entries(env);
  for (char** e = environ; *e != nullptr; ++e) entries.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : entries) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in, O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string path = program(name).string();
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data()) == 0) {
    int w = 0;
    ::waitpid(pid, &w, 0);
    if (WIFEXITED(w)) status = WEXITSTATUS(w);
  }
  posix_spawn_file_actions_destroy(&actions);
  return status;
}

// 10^5 points at R = 500000 from 500 nm, across three absorption edges,
// with 40 lines; 72 depths from 1e-4 to 100 g/cm2.
std::string recipe(bool scattering) {
  std::string r =
      "run 500.0 610.7 500000\n"
      "edges 300 400 520 560 600 700 900\n"
      "depths log 1e-4 100 72\n"
      "absorption 0.4 500 2.5 1 0.7\n"
      "deck flux\n"
      "temperature grey\n";
  r += scattering ? "card 0.01 0.0 1.2\nscattering 0.171 500 0 1 0.7\ndeck-scattering on\n"
                  : "card 0.0 0.0 1.2\ndeck-scattering off\n";
  for (int k = 0; k < 40; ++k) {
    char line[96];
    std::snprintf(line, sizeof line, "line %.4f %g gauss 0.004\n", 501.0 + 2.7 * k,
                  1.0 + 30.0 * (k % 7));
    r += line;
  }
  return r;
}

void spectrum(benchmark::State& state, bool scattering, std::vector<std::string> env) {
  const fs::path home = fs::current_path();
  const fs::path dir = fs::temp_directory_path() / ("lumora-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::current_path(dir);
  std::ofstream("recipe") << recipe(scattering);
  if (run("synthfix", "recipe", "synthfix.out") != 0) {
    state.SkipWithError("synthfix failed");
  } else {
    fs::copy_file("fort.9", "fort.9.kept", fs::copy_options::overwrite_existing);
    double seconds = 0.0;
    for (auto _ : state) {
      state.PauseTiming();
      fs::copy_file("fort.9.kept", "fort.9", fs::copy_options::overwrite_existing);
      state.ResumeTiming();
      const auto start = std::chrono::steady_clock::now();
      if (run("lumora", "model.deck", "listing", env) != 0) {
        state.SkipWithError("lumora failed");
        break;
      }
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["us_per_point"] =
        seconds * 1e6 / (static_cast<double>(points) * static_cast<double>(state.iterations()));
  }
  fs::current_path(home);
  fs::remove_all(dir);
}

}  // namespace

const std::vector<std::string> one_point = {"LUMORA_THREADS=1", "LUMORA_BLOCK=1"};
const std::vector<std::string> blocks = {"LUMORA_THREADS=1"};
const std::vector<std::string> all_threads = {};

BENCHMARK_CAPTURE(spectrum, pure_absorption_one_point, false, one_point)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(spectrum, pure_absorption_blocks, false, blocks)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(spectrum, pure_absorption_all_threads, false, all_threads)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(spectrum, scattering_one_point, true, one_point)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(spectrum, scattering_blocks, true, blocks)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(spectrum, scattering_all_threads, true, all_threads)
    ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
