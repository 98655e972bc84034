#include "orvik/orvik.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "common/layout.h"
#include "common/line_files.h"
#include "common/line_list_record.h"
#include "common/text_io.h"
#include "common/units.h"
#include "common/wavelength_grid.h"
#include "orvik/damping.h"
#include "orvik/field_check.h"
#include "orvik/line_class.h"
#include "orvik/potion.h"

namespace orvik {
namespace {

constexpr std::array<int, 4> line_units{common::tape12, common::tape14,
                                        common::tape19, common::tape20};

enum class Outcome { next_line, end_of_reading };

std::int32_t grid_position(const Reader& r, double wlvac) {
  const auto nbuff = common::grid_position(wlvac, r.run.ratiolg, r.ixwlbeg);
  if (!nbuff) {
    common::error_stop("line " + std::to_string(r.iline) +
                       " of the atomic line list: its grid position does "
                       "not fit 32 bits");
  }
  return *nbuff;
}

[[noreturn]] void bad_code(const Reader& r, float code) {
  static const common::Layout layout{R"(" BAD CODE",F10.2)"};
  common::write_text(6, layout, code);
  common::error_stop("line " + std::to_string(r.iline) +
                     " of the atomic line list has level indices, but its "
                     "species is not one with departure coefficients");
}

// The steps for a line that lies at or above the widest window's start:
// every column is read, the window of its class decides, and a line
// inside it goes to the line files.
Outcome take_line(Reader& r, const common::ListRecord& record,
                  bool continuum) {
  AtomicLine& line = r.line;
  read_atomic_line(record, line);
  common::LineRecord& l = line.lindat;
  const bool from_energies = r.run.ifvac == 1 || continuum;
  const float dwliso = isotope_shift(l.extra2, l.wl);
  l.extra1 = dwliso;
  l.wlvac = run_wavelength(l.wl, l.e, l.ep, l.dwl, dwliso, from_energies);

  // The list is ordered by wavelength: the first line beyond the widest
  // wing of any line, or beyond its own window, ends the reading.
  if (l.wlvac > r.run.wlend + 100.0) return Outcome::end_of_reading;
  const std::int32_t lim = window_class(line.linesize, l.code);
  const float margin = dellim[static_cast<std::size_t>(lim - 1)] * r.delfactor;
  if (l.wlvac < r.run.wlbeg - margin) return Outcome::next_line;
  if (l.wlvac > r.run.wlend + margin) return Outcome::end_of_reading;
  const std::string_view auto_(line.auto_.data(), line.auto_.size());
  if (auto_ == "COR") return Outcome::next_line;

  l.gr = l.gammar;
  l.gs = l.gammas;
  l.gw = l.gammaw;
  l.gf = std::exp(2.3025851f * (l.gflog + l.dgflog + l.x1 + l.x2));
  l.elo = static_cast<float>(std::min(std::fabs(l.e), std::fabs(l.ep)));
  const std::int32_t nbuff = grid_position(r, l.wlvac);

  // Listed logs to linear constants; a log of 0 gives 1.0, "not given".
  l.gammar = std::exp(2.3025851f * (l.gammar + l.dgammar));
  l.gammas = std::exp(2.3025851f * (l.gammas + l.dgammas));
  l.gammaw = std::exp(2.3025851f * (l.gammaw + l.dgammaw));
  if (l.gammar == 1.0f) {
    const Damping d = radiative_estimate(l.wlvac);
    l.gammar = d.gamma;
    l.gr = d.log;
  }

  const Ion ion = ion_of(l.code);
  l.nelion = ion.nelion;
  if (l.gammas == 1.0f || l.gammaw == 1.0f) {
    const float pot = ionization_potential(ion.nelem, ion.icharge);
    const float eup =
        static_cast<float>(std::max(std::fabs(l.e), std::fabs(l.ep)));
    if (l.gammas == 1.0f) {
      const Damping d = stark_estimate(l.code, ion, pot, eup);
      l.gammas = d.gamma;
      l.gs = d.log;
    }
    if (l.gammaw == 1.0f) {
      const Damping d =
          van_der_waals_estimate(l.code, ion, pot, eup, l.elo, continuum);
      l.gammaw = d.gamma;
      l.gw = d.log;
    }
  }

  const std::int32_t type =
      line_type(l.code, l.iso1, line.auto_, continuum, l.xjp);
  if (continuum) l.gf = l.gf * (2.0f * l.xj + 1.0f);
  const std::int32_t ncon = l.iso1 == 0 && l.iso2 > 0 ? l.iso2 : 0;

  // Types other than 1 and up to 3 carry gf and the damping constants per
  // unit frequency, as the line-opacity step wants them.
  if (type != 1 && type <= 3) {
    const float frelin = static_cast<float>(2.99792458e17 / l.wlvac);
    l.gf = 0.014972496f * l.gf / frelin;
    if (type == 2) {
      l.gammar = l.gr;
    } else {
      l.gammar = l.gammar / 12.5664f / frelin;
      l.gammas = l.gammas / 12.5664f / frelin;
      l.gammaw = l.gammaw / 12.5664f / frelin;
    }
  }

  if (type != 2) {
    l.nblo = std::abs(l.nblo);
    l.nbup = std::abs(l.nbup);
    if (l.nblo == 0 && l.nbup == 0) {
      common::count_record(r.run.nlines, common::tape12);
      common::append_tape12({nbuff, l.gf, l.nelion, l.elo, l.gammar,
                             l.gammas, l.gammaw, line.alpha});
      if (r.run.linout >= 0) common::append_tape14(l);
      ++r.n14;
      return Outcome::next_line;
    }
  }
  // A line with level indices: its species must be one with departure
  // coefficients.  A continuum line of type 2 comes here whatever its
  // indices and carries its species' position, or 0 when it has none.
  r.nelionx = codex_position(l.code);
  if (r.nelionx == 0 && type != 2) bad_code(r, l.code);
  common::count_record(r.run.n19, common::tape19);
  common::append_tape19({l.wlvac, l.elo, l.gf, l.nblo, l.nbup, l.nelion, type,
                         ncon, r.nelionx, l.gammar, l.gammas, l.gammaw,
                         line.alpha, nbuff, lim});
  if (r.run.linout >= 0) common::append_tape20(l);
  return Outcome::next_line;
}

}  // namespace

Reader start() {
  Reader r;
  common::open_unit(common::tape93, common::Form::binary,
                    {common::Status::existing});
  r.run = common::read_run_parameters();
  const auto first = common::first_grid_point(r.run.wlbeg, r.run.ratiolg);
  if (!first) {
    common::error_stop("tape 93: the run's start wavelength gives no grid "
                       "index within 32 bits");
  }
  r.ixwlbeg = first->index;
  if (r.run.wlbeg > 500.0) r.delfactor = static_cast<float>(r.run.wlbeg / 500.0);
  r.widest_start = r.run.wlbeg - dellim[0] * r.delfactor;

  common::open_unit(line_list, common::Form::text,
                    {.status = common::Status::existing, .read_only = true});
  for (int unit : line_units) {
    common::open_unit(unit, common::Form::binary,
                      {.status = common::Status::existing, .append = true});
  }
  common::begin_line_appends(r.run, line_units);
  return r;
}

void read_line_list(Reader& r) {
  while (const auto text = common::try_read_text_record(line_list)) {
    ++r.iline;
    const common::ListRecord record(line_list, r.iline, *text);
    // Most lines of a list lie before the window: only the columns that
    // give the wavelength are read until a line reaches the widest window,
    // but every number of every line must be one.
    check_numeric_fields(record);
    const bool continuum = is_continuum(record);
    const double wlvac =
        scan_wavelength(record, r.run.ifvac == 1 || continuum);
    if (!(std::isfinite(wlvac) && wlvac > 0.0)) {
      // Equal (or blank) level energies give no wavelength at all.
      ++r.no_wavelength;
      continue;
    }
    if (wlvac < r.widest_start) continue;
    if (take_line(r, record, continuum) == Outcome::end_of_reading) break;
  }
}

void finish(Reader& r) {
  common::print_line_count(r.n14, " LINES ADDED TO TAPE 12");
  common::print_line_count(r.run.nlines, " LINES TOTAL ON TAPE 12");
  common::print_line_count(r.run.n19, " LINES TOTAL ON TAPE 19");
  if (r.no_wavelength > 0) {
    common::print_line_count(r.no_wavelength, " LINES SKIPPED WITHOUT A WAVELENGTH");
  }
  common::commit_line_appends(r.run);
}

}  // namespace orvik
