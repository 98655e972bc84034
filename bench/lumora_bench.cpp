// The spectrum program end to end on a 72-depth model, as a batch run
// starts it: a process with the deck on standard input.  Reported in grid
// points per second of the whole run (start-up, inputs, the checking pass,
// the grid and 40 line centres).  The fixtures come from synthfix, once per
// run of the benchmark; the synthesis file (which a good run deletes) is
// put back between runs, outside the timing.
//
// Two runs with continuous scattering of albedo 0.3 solved with the
// scattering term, line scattering near the top, 40 lines and an
// absorption edge inside the range:
//   run_23088:   23,088 grid points, 500 to 523.6 nm at R = 500000
//   run_100000:  10^5 grid points, 500 to 610.7 nm at R = 500000
// each on 1, 2, 4 and all the processors the process may use (threads:0,
// the default), in blocks of 16 points; and for comparison the larger run
// one point at a time on one thread (LUMORA_BLOCK=1) and without
// scattering (pure_absorption_100000).
//
// Each case runs 5 times; the median's points_per_second is the figure to
// quote, and ratios are best taken between cases of one run of the
// benchmark, as the machine's load changes.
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
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The programs sit in build/bin beside this build/bench.
fs::path program(const char* name) {
  return fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin" / name;
}

// Runs `name` in `dir` with `in` as standard input, the standard output
// into `out` and `env` (NAME=value) added to the environment; returns its
// exit status.
int run(const fs::path& dir, const char* name, const char* in, const char* out,
        const std::vector<std::string>& env = {}) {
  std::vector<std::string> entries(env);
  for (char** e = environ; *e != nullptr; ++e) entries.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : entries) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string in_path = (dir / in).string(), out_path = (dir / out).string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, in_path.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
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

struct Run {
  const char* name;
  int points;
  double wlend;        // nm: the end of the range that gives `points`
  bool scattering;
};

// From 500 nm at R = 500000 across absorption edges at 520, 560 and 600
// nm, with 40 lines spread over the range; 72 depths from 1e-4 to 100
// g/cm2, grey temperatures.
std::string recipe(const Run& r) {
  char range[64];
  std::snprintf(range, sizeof range, "run 500.0 %.4f 500000\n", r.wlend);
  std::string s = range;
  s +=
      "edges 300 400 520 560 600 700 900\n"
      "depths log 1e-4 100 72\n"
      "absorption 0.4 500 2.5 1 0.7\n"
      "deck flux\n"
      "temperature grey\n";
  s += r.scattering ? "card 0.01 0.0 1.2\nscattering 0.171 500 0 1 0.7\ndeck-scattering on\n"
                    : "card 0.0 0.0 1.2\ndeck-scattering off\n";
  const double span = r.wlend - 501.5;
  for (int k = 0; k < 40; ++k) {
    char line[96];
    std::snprintf(line, sizeof line, "line %.4f %g gauss 0.004\n", 501.0 + span * k / 40.0,
                  1.0 + 30.0 * (k % 7));
    s += line;
  }
  return s;
}

// The grid points synthfix reports having written in `dir`.
int grid_points(const fs::path& dir) {
  std::ifstream in(dir / "synthfix.out");
  std::string word;
  int n = -1;
  in >> word >> n;
  return n;
}

// The fixtures of every run, made on first use in a directory of their own
// and removed when the benchmark ends.
class Fixtures {
 public:
  ~Fixtures() {
    for (const auto& [name, dir] : dirs_) fs::remove_all(dir);
  }
  // The directory of `r`, or an empty path when synthfix failed or wrote
  // another number of grid points.
  fs::path of(const Run& r) {
    if (auto it = dirs_.find(r.name); it != dirs_.end()) return it->second;
    const fs::path dir = fs::temp_directory_path() /
                         ("lumora-bench-" + std::to_string(::getpid()) + "-" + r.name);
    fs::create_directories(dir);
    std::ofstream(dir / "recipe") << recipe(r);
    fs::path made;
    if (run(dir, "synthfix", "recipe", "synthfix.out") == 0 && grid_points(dir) == r.points) {
      fs::copy_file(dir / "fort.9", dir / "fort.9.kept", fs::copy_options::overwrite_existing);
      made = dir;
    }
    dirs_[r.name] = dir;
    return made;
  }

 private:
  std::map<std::string, fs::path> dirs_;
};

Fixtures fixtures;

void spectrum(benchmark::State& state, const Run& r, std::vector<std::string> env) {
  const fs::path dir = fixtures.of(r);
  if (dir.empty()) {
    state.SkipWithError("synthfix failed or wrote another number of points");
    return;
  }
  if (state.range(0) > 0) env.push_back("LUMORA_THREADS=" + std::to_string(state.range(0)));
  double seconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::copy_file(dir / "fort.9.kept", dir / "fort.9", fs::copy_options::overwrite_existing);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    if (run(dir, "lumora", "model.deck", "listing", env) != 0) {
      state.SkipWithError("lumora failed");
      break;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double points = static_cast<double>(r.points) * static_cast<double>(state.iterations());
  state.counters["points_per_second"] = points / seconds;
  state.counters["us_per_point"] = seconds * 1e6 / points;
}

const Run run_23088{"run_23088", 23088, 523.63, true};
const Run run_100000{"run_100000", 100000, 610.702, true};
const Run pure_absorption_100000{"pure_absorption_100000", 100000, 610.702, false};

const std::vector<std::string> blocks = {};
const std::vector<std::string> one_point = {"LUMORA_BLOCK=1"};

void threads(benchmark::internal::Benchmark* b) {
  b->ArgName("threads")->Arg(1)->Arg(2)->Arg(4)->Arg(0);
  b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();
  b->ReportAggregatesOnly(true);
}

void one_thread(benchmark::internal::Benchmark* b) {
  b->ArgName("threads")->Arg(1);
  b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();
  b->ReportAggregatesOnly(true);
}

}  // namespace

BENCHMARK_CAPTURE(spectrum, run_23088, run_23088, blocks)->Apply(threads);
BENCHMARK_CAPTURE(spectrum, run_100000, run_100000, blocks)->Apply(threads);
BENCHMARK_CAPTURE(spectrum, run_100000_one_point, run_100000, one_point)->Apply(one_thread);
BENCHMARK_CAPTURE(spectrum, pure_absorption_100000, pure_absorption_100000, blocks)
    ->Apply(threads);
