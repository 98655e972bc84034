// Fixed sizes of the shared records.
//
// Every shared record is one plain struct with exactly one instance for the
// whole process, declared `inline` in its own header under records/ and named
// after the record (`rhox`, `temp`, `optot`, ...), so that code reads as
// rhox.nrhox, temp.t[j], optot.acont[j].  Start values are the members'
// initializers.  Arrays are stored from index 0: depth point 1 (the top
// layer) is element [0].
#pragma once

namespace varnel7v {

inline constexpr int max_depth = 99;      // depth points of a model
inline constexpr int max_mu = 20;         // directions of the emergent intensity
inline constexpr int max_elements = 99;   // elements H to Es
inline constexpr int max_opacity_switches = 20;
inline constexpr int max_frequencies = 500;
inline constexpr int max_iterations = 15;
inline constexpr int fixed_grid = 51;     // points of the transfer solver's grid

}  // namespace varnel7v
