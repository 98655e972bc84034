#include "varnel7v/eos/pfsaha.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "common/layout.h"
#include "common/powers.h"
#include "common/text_io.h"
#include "common/units.h"
#include "common/value_text.h"
#include "varnel7v/eos/pfground.h"
#include "varnel7v/eos/pfiron.h"
#include "varnel7v/eos/species.h"
#include "varnel7v/records/bal.h"
#include "varnel7v/records/bb.h"
#include "varnel7v/records/bc.h"
#include "varnel7v/records/bhe.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/bk.h"
#include "varnel7v/records/bmg.h"
#include "varnel7v/records/bna.h"
#include "varnel7v/records/bo.h"
#include "varnel7v/records/bsi.h"
#include "varnel7v/records/constants.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/index_conversion.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/temp.h"
#include "varnel7v/records/unit_numbers.h"

namespace varnel7v {

namespace {

namespace k = constants;

// The lowering never exceeds 1 eV per stage.
constexpr double max_lowering = 1.0;  // eV
// The exponent of the Saha ratio stops at 75 (e^-75 = 2.7e-33).
constexpr double max_exponent = 75.0;
// The cut of the packed table's level sums: 0.1 eV below the limit.
constexpr double packed_cut = 0.1;  // eV
// 1/3 and 1/18 held to binary32 precision, as the expansion uses them.
constexpr double c3 = 0.3333333432674408;
constexpr double c18 = 0.0555555559694767;

// The scale of a packed value by its scale digit d: 10^(d - 4), d = 1..4.
// The table uses 1 to 3; any other digit marks a damaged table (NaN).
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr std::array<double, 10> scale = {nan, 0.001, 0.01, 0.1, 1.0,
                                          nan, nan,   nan,  nan, nan};

// Q(d) of the hydrogenic completion.
double q(double d, double z, double tv) {
  const double s = std::sqrt(k::rydberg_ev * z * z / tv / d);
  return common::ipow(s, 3) *
         (c3 + d * (1.0 - d * (0.5 + d * (c18 + d / 120.0))));
}

// The ion index of the low-temperature level sums.
std::int32_t ground_index(std::int32_t z, std::int32_t ion) {
  if (z == 8 && ion == 1) return 431;
  if (z == 9 && ion == 1) return 491;
  if (z == 9 && ion == 2) return 501;
  return ion_index(z, ion);
}

// A non-positive value after the completion takes the floor instead.
double floored(double part, double floor) { return part <= 0.0 ? floor : part; }

// The Saha fractions f[1..n] from the ratios f[2..n] (f[s] = N(s)/N(s-1)),
// normalised from the top stage down.  When the sum overflows, from the
// logarithms of the ratios instead: log_ratio(s) gives log f[s].
template <class LogRatio>
void normalise(std::array<double, max_stages + 1>& f, std::int32_t n,
               LogRatio log_ratio) {
  double sum = 1.0;
  for (std::int32_t s = n; s >= 2; --s) sum = 1.0 + f[s] * sum;
  if (!std::isinf(sum)) {
    f[1] = 1.0 / sum;
    for (std::int32_t s = 2; s <= n; ++s) f[s] = f[s - 1] * f[s];
    return;
  }
  std::array<double, max_stages + 1> lg{};
  lg[1] = 0.0;
  double top = 0.0;
  for (std::int32_t s = 2; s <= n; ++s) {
    lg[s] = lg[s - 1] + log_ratio(s);
    top = std::max(top, lg[s]);
  }
  double total = 0.0;
  for (std::int32_t s = 1; s <= n; ++s) total += std::exp(lg[s] - top);
  for (std::int32_t s = 1; s <= n; ++s) f[s] = std::exp(lg[s] - top) / total;
}

}  // namespace

double plasma_lowering(double xne, double p, double tk) {
  double charge = 2.0 * xne;
  const double excess = 2.0 * xne - p / tk;
  if (excess > 0.0) charge = charge + 2.0 * excess;
  if (charge == 0.0) charge = 1.0;
  const double debye = std::sqrt(tk / k::debye_coefficient / charge);
  return std::min(max_lowering, k::lowering_coefficient / debye);
}

PackedValue packed_partition(const std::array<std::int32_t, nnn_words>& column,
                             double x) {
  // Points it and it + 1; below point 2 and above point 9 the end pair is
  // extrapolated.  A NaN x gives it = 1 and a NaN value.
  const std::int32_t it = clamped_trunc(x, 1, 9);
  const double dt = x - it;
  // Word w holds points 2w - 1 (A) and 2w (B) on the scale of digit d.
  auto split = [&](std::int32_t w, std::int32_t& a, std::int32_t& b) {
    const std::int32_t word = column[w - 1];
    a = word / 100000;
    const std::int32_t rest = word - 100000 * a;
    b = rest / 10;
    return rest - 10 * b;  // the scale digit
  };
  const std::int32_t w = (it + 1) / 2;
  std::int32_t k1, k3;
  const std::int32_t kscale = split(w, k1, k3);
  const double unit = scale[std::clamp(kscale, 0, 9)];
  double p1, p2;
  if (it % 2 == 1) {
    p1 = k1 * unit;
    p2 = k3 * unit;
  } else {
    std::int32_t a, b;
    const std::int32_t next = split(w + 1, a, b);
    p1 = k3 * unit;
    p2 = a * scale[std::clamp(next, 0, 9)];
  }
  // Below point 1 on the finest scale the value does not fall under the
  // integer part the first two points share.
  double pmin = 1.0;
  if (it % 2 == 1 && dt < 0.0 && kscale <= 1) {
    const double kp1 = std::trunc(p1);
    if (kp1 == std::trunc(p2 + 0.5)) pmin = kp1;
  }
  const double v = p1 + (p2 - p1) * dt;
  return {v < pmin ? pmin : v, pmin};
}

namespace {

// g exp(-ip / tv), the factor of the hydrogenic completion that does not
// depend on the lowering.
double completion_weight(double g, double ip, double tv) {
  return g * std::exp(-ip / tv);
}

}  // namespace

double asymptotic_correction(double g, double ip, double lowering, double z,
                             double tv, double d1) {
  const double d2 = lowering / tv;
  return completion_weight(g, ip, tv) * (q(d2, z, tv) - q(d1, z, tv));
}

PreparedBalance prepare_balance(std::int32_t iz, std::int32_t nion,
                                std::int32_t mode, const DepthConditions& d,
                                const DepartureView& b,
                                const PartitionTables& tables) {
  PreparedBalance r;
  r.iz = iz;
  r.nion = nion;
  r.mode = mode;
  r.mode1 = mode > 10 ? mode - 10 : mode;
  if (iz < 1 || iz > max_elements) {
    r.fault = BalanceFault::element;
    return r;
  }
  const StageLayout layout = stage_layout(iz);
  if (nion < 1 || nion > layout.stages) {
    r.fault = BalanceFault::stage;
    return r;
  }
  if (r.mode1 < 1 || r.mode1 > 4) {  // 1..4 and 11..14 only
    r.fault = BalanceFault::mode;
    return r;
  }
  r.iron = iron_group_element(iz) ? tables.iron : nullptr;
  r.tv = d.tkev;
  r.tlog10 = static_cast<float>(d.tlog / k::ln10);
  r.saha_t = k::saha_coefficient * d.t * std::sqrt(d.t);
  r.nion2 = std::min(nion + 2, layout.stages);

  for (std::int32_t ion = 1; ion <= r.nion2; ++ion) {
    PreparedStage& st = r.stages[ion];
    const double z = ion;
    const std::int32_t index = potion_slot(iz, ion);
    st.ip = tables.potentials->pot[index - 1] / k::wavenumbers_per_ev;
    if (st.ip == 0.0 && index > 1) {
      st.ip = tables.potentials->pot[index - 2] / k::wavenumbers_per_ev;
    }
    st.completion = Completion::none;

    if (r.iron) {
      st.completion = Completion::iron_group;
      continue;
    }

    const std::int32_t column = layout.first_column + ion - 1;
    const auto& words = (*tables.packed)[column - 1];
    const std::int32_t g = words[5] % 100;

    if (const auto species = explicit_species_of_column(column)) {
      const ExplicitSpeciesInfo& info = explicit_species_info(*species);
      LevelCoefficients levels{{}, b.depth};
      if (b.levels) levels.levels = (*b.levels)[static_cast<int>(*species)];
      st.part = explicit_level_sum(*species, d.hckt, levels);
      if (info.corrected) {
        const double weight = info.weight != 0 ? info.weight : g;
        st.completion = Completion::always;
        st.tv = d.tkev;
        st.weight = completion_weight(weight, st.ip, st.tv);
        st.q_cut = q(d.hckt * info.e_cut, z, st.tv);
        st.floor = 1.0;
      }
      continue;
    }

    const double t2000 = st.ip * 2000.0 / 11.0;
    const PackedValue packed = packed_partition(words, d.t / t2000 - 0.5);
    st.part = packed.part;
    if (d.t < 2.0 * t2000) {
      st.part = std::max(st.part, pfground(ground_index(iz, ion), d.t));
    } else if (g != 0 && d.t >= 4.0 * t2000) {
      // Above the table's last point the completion holds kT there.
      const double tvc =
          d.t > 11.0 * t2000 ? 11.0 * t2000 * k::k_boltzmann_ev : d.tkev;
      st.completion = Completion::from_cut;
      st.tv = tvc;
      st.weight = completion_weight(g, st.ip, tvc);
      st.q_cut = q(packed_cut / tvc, z, tvc);
      st.floor = packed.pmin;
    }
  }
  return r;
}

Balance finish_balance(const PreparedBalance& pb, double xne, double potlow) {
  Balance result;
  if (pb.fault != BalanceFault::none) {
    result.fault = pb.fault;
    return result;
  }
  // Fractions need a positive electron density; the partition functions
  // alone (mode 3) also take 0, which the lowering treats as no charge.
  const bool saha = pb.mode1 != 3;
  if (!(xne < std::numeric_limits<double>::infinity()) ||
      !(saha ? xne > 0.0 : xne >= 0.0)) {
    result.fault = BalanceFault::electron_density;
    return result;
  }

  const double tv = pb.tv;
  const std::int32_t nion2 = pb.nion2;

  // Stage s at [s]; only stages 1..nion2 are formed and read.
  std::array<double, max_stages + 1> potlo, part, f;
  for (std::int32_t ion = 1; ion <= nion2; ++ion) {
    const PreparedStage& st = pb.stages[ion];
    const double z = ion;
    potlo[ion] = potlow * ion;
    switch (st.completion) {
      case Completion::iron_group:
        part[ion] = iron_group_partition(
            *pb.iron, pb.iz, ion, pb.tlog10,
            static_cast<float>(potlo[ion] * k::wavenumbers_per_ev));
        break;
      case Completion::from_cut:
        if (!(potlo[ion] >= packed_cut)) {
          part[ion] = st.part;
          break;
        }
        [[fallthrough]];
      case Completion::always:
        part[ion] = floored(
            st.part + st.weight * (q(potlo[ion] / st.tv, z, st.tv) - st.q_cut),
            st.floor);
        break;
      case Completion::none:
        part[ion] = st.part;
        break;
    }
  }

  if (saha) {
    const double cf = pb.saha_t / xne;
    auto exponent = [&](std::int32_t s) {
      return std::min((pb.stages[s - 1].ip - potlo[s - 1]) / tv, max_exponent);
    };
    for (std::int32_t ion = 2; ion <= nion2; ++ion) {
      f[ion] = cf * part[ion] / part[ion - 1] * std::exp(-exponent(ion));
    }
    normalise(f, nion2, [&](std::int32_t s) {
      return std::log(pb.saha_t) - std::log(xne) + std::log(part[s]) -
             std::log(part[s - 1]) - exponent(s);
    });
  }

  const std::int32_t mode1 = pb.mode1;
  double electrons = 0.0;
  if (mode1 == 4) {
    for (std::int32_t s = 2; s <= nion2; ++s) electrons += (s - 1) * f[s];
  }
  auto value = [&](std::int32_t s) {
    switch (mode1) {
      case 2:
        return f[s];
      case 3:
        return part[s];
      case 4:
        return electrons;
      default:
        return f[s] / part[s];
    }
  };
  if (pb.mode < 10 || mode1 == 4) {
    result.count = 1;
    result.values[0] = value(pb.nion);
  } else {
    result.count = pb.nion;
    for (std::int32_t s = 1; s <= pb.nion; ++s) result.values[s - 1] = value(s);
  }
  return result;
}

Balance ionization_balance(std::int32_t iz, std::int32_t nion,
                           std::int32_t mode, const DepthConditions& d,
                           const DepartureView& b,
                           const PartitionTables& tables) {
  return finish_balance(prepare_balance(iz, nion, mode, d, b, tables), d.xne,
                        plasma_lowering(d.xne, d.p, d.tk));
}

// ---- the routine on the records -------------------------------------------

namespace {

// The level columns of the explicitly summed species in the population
// records, in the order of ExplicitSpecies.
const std::array<std::span<const depth_array>, explicit_species_count>&
record_levels() {
  using levels = std::span<const depth_array>;
  static const std::array<levels, explicit_species_count> columns = {
      levels(bhyd.bhyd).first(6),
      levels(bhe.bhe1),
      levels(bhe.bhe2),
      levels(bb.bb1),
      levels(bc.bc1),
      levels(bc.bc2),
      levels(bo.bo1),
      levels(bna.bna1),
      levels(bmg.bmg1),
      levels(bmg.bmg2),
      levels(bal.bal1),
      levels(bsi.bsi1),
      levels(bsi.bsi2).first(6),
      levels(bk.bk1)};
  return columns;
}

[[noreturn]] void refuse(const std::string& record, const std::string& reason) {
  common::write_text_record(listing_unit, record);
  common::error_stop(reason);
}

[[noreturn]] void refuse_balance(BalanceFault fault, std::int32_t j,
                                 std::int32_t iz, std::int32_t nion,
                                 std::int32_t mode) {
  const std::string z = std::to_string(iz);
  const std::string s = std::to_string(nion);
  switch (fault) {
    case BalanceFault::element:
      refuse(" PFSAHA: NO ELEMENT " + z,
             "ionization balance asked for element " + z);
    case BalanceFault::stage: {
      const std::string n = std::to_string(stage_layout(iz).stages);
      refuse(" PFSAHA: STAGE " + s + " OF ELEMENT " + z + ", WHICH HAS " + n,
             "ionization balance asked for stage " + s + " of element " + z +
                 ", which has " + n);
    }
    case BalanceFault::mode: {
      const std::string m = std::to_string(mode);
      refuse(" PFSAHA: NO MODE " + m, "ionization balance asked in mode " + m);
    }
    case BalanceFault::electron_density:
    case BalanceFault::none:
      break;
  }
  static const common::Layout message{
      R"(" PFSAHA: ELECTRON DENSITY",1PE11.3," AT DEPTH",I3)"};
  common::write_text(listing_unit, message, state.xne[j - 1], j);
  common::error_stop(common::value_fault("electron density", state.xne[j - 1],
                                         "cm-3", "is not positive and finite") +
                     " at depth " + std::to_string(j));
}

// The checks of prepare_pfsaha and the preparation at depth j with the
// departure coefficients b.
PreparedBalance prepare_at_depth(std::int32_t j, std::int32_t iz,
                                 std::int32_t nion, std::int32_t mode,
                                 const DepartureView& b) {
  if (j < 1 || j > max_depth) {
    refuse(" PFSAHA: NO DEPTH " + std::to_string(j),
           "ionization balance asked at depth " + std::to_string(j));
  }
  const std::int32_t at = j - 1;
  const DepthConditions d{temp.t[at],    temp.tk[at],   temp.tkev[at],
                          temp.tlog[at], temp.hckt[at], state.p[at],
                          state.xne[at]};
  PreparedBalance r =
      prepare_balance(iz, nion, mode, d, b, PartitionTables{});
  if (r.fault != BalanceFault::none) refuse_balance(r.fault, j, iz, nion, mode);
  return r;
}

// The departure coefficients that nlteon chooses: none while it is -1.
DepartureView switched_departures(std::int32_t j) {
  return if_.nlteon == -1 ? DepartureView{} : recorded_departures(j);
}

}  // namespace

DepartureView recorded_departures(std::int32_t j) {
  return DepartureView{&record_levels(), j - 1};
}

PreparedBalance prepare_pfsaha(std::int32_t j, std::int32_t iz,
                               std::int32_t nion, std::int32_t mode) {
  return prepare_at_depth(j, iz, nion, mode, switched_departures(j));
}

void pfsaha(std::int32_t j, const PreparedBalance& prepared, double potlow,
            std::span<depth_array> answer) {
  const std::int32_t at = j - 1;
  const Balance r = finish_balance(prepared, state.xne[at], potlow);
  if (r.fault != BalanceFault::none) {
    refuse_balance(r.fault, j, prepared.iz, prepared.nion, prepared.mode);
  }
  if (answer.size() < static_cast<std::size_t>(r.count)) {
    refuse(" PFSAHA: " + std::to_string(r.count) + " COLUMNS NEEDED",
           "ionization balance given " + std::to_string(answer.size()) +
               " columns for " + std::to_string(r.count) + " values");
  }
  for (std::int32_t c = 0; c < r.count; ++c) answer[c][at] = r.values[c];
}

void pfsaha(std::int32_t j, std::int32_t iz, std::int32_t nion,
            std::int32_t mode, const DepartureView& b,
            std::span<depth_array> answer) {
  const PreparedBalance prepared = prepare_at_depth(j, iz, nion, mode, b);
  const std::int32_t at = j - 1;
  pfsaha(j, prepared, plasma_lowering(state.xne[at], state.p[at], temp.tk[at]),
         answer);
}

void pfsaha(std::int32_t j, std::int32_t iz, std::int32_t nion,
            std::int32_t mode, std::span<depth_array> answer) {
  pfsaha(j, iz, nion, mode, switched_departures(j), answer);
}

}  // namespace varnel7v
