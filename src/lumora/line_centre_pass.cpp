#include "lumora/line_centre_pass.h"

#include <algorithm>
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

  // The slots of the run, one block of lines each, as many as the lines
  // need: a line's entry as read, its record then taking its two values.
  const std::int64_t blocks = (std::int64_t{nlines} + block - 1) / block;
  std::vector<LindatRecord> lines(
      static_cast<std::size_t>(std::min<std::int64_t>(blocks, workers.slots()) * block));
  auto at = [&](int slot, int i) { return static_cast<std::size_t>(slot) * block + i; };

  auto read = [&](int slot, std::int64_t, int count) {
    for (int i = 0; i < count; ++i) read_line_entry(lines[at(slot, i)]);
  };
  auto compute = [&](int slot, std::int64_t, int count) {
    PointSolution solution[varnel7v::trasol_block_points];
    solve_line_centres(spectrum, model, count, &lines[at(slot, 0)], solution);
    for (int i = 0; i < count; ++i) {
      common::LineRecord& line = lines[at(slot, i)].line;
      // Flux, or the intensity in the first direction.
      line.concen = solution[i].continuum[0];
      line.center = solution[i].lines[0];
    }
  };
  auto write = [&](int slot, std::int64_t, int count) {
    for (int i = 0; i < count; ++i) {
      const common::LineRecord& line = lines[at(slot, i)].line;
      print_line(line);
      write_line_record(line);
    }
  };
  workers.run(nlines, block, read, compute, write);
}

}  // namespace lumora
