// Emergent intensities of the transfer solver.
#pragma once

#include <span>

namespace varnel7v::detail {

// Both set surfi(1..nmu) of the record mus for the directions angle(1..nmu)
// to the formal solution I(0, mu) = int_0^inf S(t) exp(-t/mu) dt/mu, S
// being the parcoe fit of the source function, each piece integrated in
// closed form: exp(-t/mu) (S + mu S' + mu^2 S'') between the ends of its
// interval.  The last piece (a chord) is continued to infinite depth.

// S given on the fixed optical-depth grid (xs8, 51 values).
void fixed_grid_intensities(std::span<const double> xs8);

// S given on the model's depths (taushj.snu over taushj.taunu).  Thin
// intervals (optical-depth step below 0.03 mu) use the series of the same
// integral instead of the closed form, which would cancel.
void model_grid_intensities();

}  // namespace varnel7v::detail
