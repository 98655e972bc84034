#include "lumora/line_centre_pass.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "lumora/line_printout.h"
#include "lumora/listing.h"
#include "lumora/spectrum_file.h"
#include "lumora/synthesis_file.h"
#include "lumora/trash.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/mus.h"
#include "varnel7v/records/rhox.h"

namespace lumora {

namespace {

struct LineBatch {
  std::vector<LindatRecord> lines;
  std::vector<PointSolution> solution;
};

}  // namespace

void run_line_centre_pass(const Spectrum& spectrum, Workers& workers, int block) {
  using varnel7v::if_;
  using varnel7v::mus;
  // Lines are evaluated in one direction: the first, or the flux when many
  // directions were used.
  if (mus.nmu > 10) if_.ifsurf = 1;
  mus.nmu = 1;
  const varnel7v::SurfaceModel model = varnel7v::make_surface_model(
      if_.ifsurf, varnel7v::rhox.rhox, varnel7v::rhox.nrhox, mus.angle, mus.nmu);

  const std::int32_t nlines = read_line_count();
  const std::int32_t n910 = trash.n10 + nlines;
  write_line_count(n910);
  print_line_count(nlines, trash.n10, n910);

  const std::int64_t batch_lines = std::int64_t{block} * 16 * workers.threads();
  const std::int64_t batches = (nlines + batch_lines - 1) / batch_lines;
  std::array<LineBatch, 2> buffers;
  auto size_of = [&](std::int64_t b) {
    return static_cast<int>(std::min<std::int64_t>(batch_lines, nlines - b * batch_lines));
  };
  auto read = [&](std::int64_t b) {
    LineBatch& batch = buffers[b % 2];
    batch.lines.resize(size_of(b));
    batch.solution.resize(size_of(b));
    for (LindatRecord& line : batch.lines) read_line_entry(line);
  };
  auto tasks = [&](std::int64_t b) { return (size_of(b) + block - 1) / block; };
  auto compute = [&](std::int64_t b, int t) {
    LineBatch& batch = buffers[b % 2];
    const int first = t * block;
    solve_line_centres(spectrum, model, std::min(block, size_of(b) - first),
                       &batch.lines[first], &batch.solution[first]);
  };
  auto write = [&](std::int64_t b) {
    LineBatch& batch = buffers[b % 2];
    for (int i = 0; i < size_of(b); ++i) {
      common::LineRecord& line = batch.lines[i].line;
      // Flux, or the intensity in the first direction.
      line.concen = batch.solution[i].continuum[0];
      line.center = batch.solution[i].lines[0];
      print_line(line);
      write_line_record(line);
    }
  };
  run_batches(workers, batches, read, tasks, compute, write);
}

}  // namespace lumora
