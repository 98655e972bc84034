#include "lumora/line_centre_pass.h"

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

// The lines of one batch as read, then their solutions.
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

  std::array<LineBatch, 2> buffers;
  auto read = [&](std::int64_t b, std::int64_t, int count) {
    LineBatch& batch = buffers[b % 2];
    batch.lines.resize(count);
    batch.solution.resize(count);
    for (LindatRecord& line : batch.lines) read_line_entry(line);
  };
  auto compute = [&](std::int64_t b, std::int64_t offset, int count) {
    LineBatch& batch = buffers[b % 2];
    solve_line_centres(spectrum, model, count, &batch.lines[offset],
                       &batch.solution[offset]);
  };
  auto write = [&](std::int64_t b, std::int64_t, int count) {
    LineBatch& batch = buffers[b % 2];
    for (int i = 0; i < count; ++i) {
      common::LineRecord& line = batch.lines[i].line;
      // Flux, or the intensity in the first direction.
      line.concen = batch.solution[i].continuum[0];
      line.center = batch.solution[i].lines[0];
      print_line(line);
      write_line_record(line);
    }
  };
  run_batches(workers, nlines, block, read, compute, write);
}

}  // namespace lumora
