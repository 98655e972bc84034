// Partition functions with the lowering of the ionization potentials by the
// plasma, and the Saha ionization balance of one element at one depth.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "varnel7v/eos/level_sums.h"
#include "varnel7v/eos/nnn_table.h"
#include "varnel7v/eos/pftab_table.h"
#include "varnel7v/records/arrays.h"
#include "varnel7v/records/element_stages.h"
#include "varnel7v/records/potion.h"

namespace varnel7v {

// pfsaha(j, iz, nion, mode, answer): for element Z = `iz` at depth `j`
// (1-based) writes row j of the caller's columns (answer[k - 1][j - 1] for
// column k):
//   mode 1: the fraction of the element's nuclei in stage `nion` over that
//           stage's partition function;  2: the fraction;  3: the partition
//           function;  4: the free electrons per nucleus of the element;
//           each in column 1;
//   mode 11, 12, 13: as 1, 2, 3 for every stage k = 1..nion, in column k;
//   mode 14: as 4.
// Stage 1 is the neutral atom.  The balance covers stages 1 to nion + 2 (or
// the element's last stage); higher stages count as empty, so the fractions
// depend on `nion` when the element is highly ionized.
//
// Reads temp (t, tk, tkev, tlog, hckt), state (p, xne) at depth j, potion,
// if (nlteon) and the departure coefficients of the population records;
// writes nothing shared.  Details in ionization_balance below.
//
// Refused with a message on the listing and a stop (the caller's columns
// untouched): a depth outside 1..99, an element outside 1..99, a stage
// outside 1..the element's stage count, a mode other than those above, too
// few columns for the answer, and an electron density that is not positive
// and finite (mode 3, which forms no fractions, takes 0 as well).
void pfsaha(std::int32_t j, std::int32_t iz, std::int32_t nion,
            std::int32_t mode, std::span<depth_array> answer);

struct DepartureView;

// The same with the departure coefficients given by the caller instead of
// chosen by nlteon: recorded_departures(j) for those of the population
// records, DepartureView{} for every coefficient 1.  A caller that needs
// both kinds of partition function (the molecular equilibrium) asks for
// each without touching the shared switch.
void pfsaha(std::int32_t j, std::int32_t iz, std::int32_t nion,
            std::int32_t mode, const DepartureView& b,
            std::span<depth_array> answer);

// The departure coefficients of the population records at depth j, whatever
// nlteon holds.
DepartureView recorded_departures(std::int32_t j);

// The same in two steps, for a caller that asks the balance of one element
// at one depth for many electron densities (the electron-density
// iteration): prepare_pfsaha does the checks of depth, element, stage and
// mode and forms what depends on the temperature and the departure
// coefficients alone (reads temp at depth j, if (nlteon) and the
// departure coefficients); pfsaha(j, prepared, potlow, answer) forms the
// balance at the electron density of depth j (reads state (xne) at depth
// j) and refuses as pfsaha does, `potlow` being
// plasma_lowering(state.xne, state.p, temp.tk) at depth j, which the
// caller may share between elements.  The result is the same to the last
// bit as pfsaha's with the records as they are at the second call,
// provided temp and the departure coefficients at depth j are unchanged
// since the first.
struct PreparedBalance;
PreparedBalance prepare_pfsaha(std::int32_t j, std::int32_t iz,
                               std::int32_t nion, std::int32_t mode);
void pfsaha(std::int32_t j, const PreparedBalance& prepared, double potlow,
            std::span<depth_array> answer);

// ---- the balance on values ------------------------------------------------

inline constexpr int max_stages = 31;

using NnnTable = std::array<std::array<std::int32_t, nnn_words>, nnn_columns>;

// The tables the balance reads: the packed partition functions, the
// iron-group partition functions and the ionization potentials.
struct PartitionTables {
  const NnnTable* packed = &nnn;
  const PftabTable* iron = &pftab;
  const PotionRecord* potentials = &potion;
};

// The values of one depth the balance reads.
struct DepthConditions {
  double t;     // K
  double tk;    // kT, erg
  double tkev;  // kT, eV
  double tlog;  // ln T
  double hckt;  // hc/kT, cm
  double p;     // gas pressure, dyn/cm2
  double xne;   // electron number density, cm-3
};

// The departure coefficients of the explicitly summed species at one depth:
// levels[s] the species' level columns, depth the 0-based depth.  A null
// `levels` takes every coefficient as 1.
struct DepartureView {
  const std::array<std::span<const depth_array>, explicit_species_count>*
      levels = nullptr;
  std::int32_t depth = 0;
};

enum class BalanceFault { none, element, stage, mode, electron_density };

struct Balance {
  BalanceFault fault = BalanceFault::none;
  std::int32_t count = 0;                   // values delivered: 1, or nion
  std::array<double, max_stages> values{};  // value k at [k - 1]
};

// The partition functions and the balance of pfsaha, on values.
//
// Lowering.  The Debye length of the plasma,
//   D = sqrt(kT / (4 pi e^2 n)),  n = 2 xne (+ 2 (2 xne - p/kT) when that
//   excess of ions over neutrals is positive; 1 when n = 0),
// lowers the ionization potential of stage s by s x min(1 eV, e^2 / D)
// (plasma_lowering).
//
// Partition functions, stage by stage:
//  - Ca to Ni: the iron-group table at log10 T and the stage's lowering.
//  - H I, He I, He II, B I, C I, C II, O I, Na I, Mg I, Mg II, Al I, Si I,
//    Si II, K I: the explicit level sums with the departure coefficients,
//    most of them completed hydrogenically from their cut to the lowered
//    limit (asymptotic_correction).
//  - Every other stage: the packed table, ten points per stage at
//    T = (m + 0.5) t2000, t2000 = 2000 IP / 11 (IP in eV), interpolated
//    linearly in T (packed_partition); below 2 t2000 at least the sum over
//    the lowest levels (pfground); from 4 t2000, for a stage whose column
//    carries a weight and lowered by 0.1 eV or more, less the hydrogenic
//    levels between 0.1 eV below the limit and the lowered limit (with kT
//    held at its value at 11 t2000 above that).
//  A partition function that the completion drives to zero or below is
//  floored at its column's floor (1, or the packed table's own floor).
//
// Saha balance (not in mode 3):
//   f(s) = 4.8296e15 T^1.5 / xne U(s)/U(s-1) exp(-min((IP(s-1) - lowering
//   of s-1)/kT, 75)), the fractions normalised from the top stage down.
//   The exponent's cap keeps very cool layers finite.  When the sum of the
//   products of the ratios overflows (many stages at a very low electron
//   density) the fractions are formed from logarithms instead.
//
// Valid for partially ionized stellar atmospheres where the Debye
// approximation holds; a NaN temperature gives NaN values.
Balance ionization_balance(std::int32_t iz, std::int32_t nion,
                           std::int32_t mode, const DepthConditions& d,
                           const DepartureView& b,
                           const PartitionTables& tables);

// ionization_balance in two steps: prepare_balance checks the element,
// stage and mode and forms, stage by stage, the ionization potential and
// the parts of the partition function that do not depend on the electron
// density (the level sums, the packed-table value, the ground-level floor,
// the completion's weight g exp(-ip / tv) and Q at its cut); it reads d's
// t, tkev, tlog and hckt only.  finish_balance checks the electron density
// and forms the completions, the iron-group partition functions and the
// Saha balance at xne and the lowering potlow = plasma_lowering(xne, p,
// tk).  Every value is formed by the same operations in the same order as
// in ionization_balance, which is finish_balance(prepare_balance(...),
// d.xne, plasma_lowering(d.xne, d.p, d.tk)).
enum class Completion : std::int32_t {
  none,        // the partition function as prepared
  always,      // completed from the cut to the lowered limit
  from_cut,    // completed when the lowering reaches the packed cut
  iron_group,  // interpolated in the iron-group table at the lowering
};

struct PreparedStage {  // set for stages 1..nion2 only
  double ip;      // eV, the ionization potential
  double part;    // the partition function before the completion
  double weight;  // g exp(-ip / tv) of the completion
  double q_cut;   // Q at the cut
  double tv;      // kT of the completion, eV
  double floor;   // the floor of a completed partition function
  Completion completion;
};

struct PreparedBalance {
  BalanceFault fault = BalanceFault::none;
  std::int32_t iz = 0, nion = 0, mode = 0, mode1 = 0, nion2 = 0;
  const PftabTable* iron = nullptr;  // the table, for an iron-group element
  double tv = 0.0;                   // kT, eV
  float tlog10 = 0.0f;               // log10 T in binary32
  double saha_t = 0.0;               // 4.8296e15 T^1.5
  std::array<PreparedStage, max_stages + 1> stages;  // stage s at [s]
};

PreparedBalance prepare_balance(std::int32_t iz, std::int32_t nion,
                                std::int32_t mode, const DepthConditions& d,
                                const DepartureView& b,
                                const PartitionTables& tables);
Balance finish_balance(const PreparedBalance& prepared, double xne,
                       double potlow);

// min(1, 1.44e-7 / D) eV, the lowering of stage 1.
double plasma_lowering(double xne, double p, double tk);

// The packed column interpolated at x = T / t2000 - 0.5 (point m at x = m),
// and the floor applied to it: 1, or below point 1, where the first two
// points share their integer part on the finest scale, that integer part.
struct PackedValue {
  double part;
  double pmin;
};
PackedValue packed_partition(const std::array<std::int32_t, nnn_words>& column,
                             double x);

// The hydrogenic levels of a stage of charge z (1 neutral) between d2 =
// lowering / tv and d1, both in units of tv = kT (eV), with weight g:
//   g exp(-ip / tv) (Q(d2) - Q(d1)),
//   Q(d) = s^3 (1/3 + d (1 - d (1/2 + d (1/18 + d / 120)))),
//   s = sqrt(13.595 z^2 / tv / d),
// the sum over principal quantum numbers n of 2 n^2 z^2 exp((ip - E_n)/kT)
// taken as an integral, expanded in powers of d.  Negative when the lowered
// limit lies below the cut.
double asymptotic_correction(double g, double ip, double lowering, double z,
                             double tv, double d1);

}  // namespace varnel7v
