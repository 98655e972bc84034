// The transfer solver's fixed optical-depth grid and its surface weights.
//
// Near the surface, down to optical depth 20, the source function is
// iterated on these 51 optical depths with the constant operators of the
// records matxj and matxh.  The grid is dense at the top, where the emergent
// radiation forms, and steps by up to 2 at the bottom.
#pragma once

#include <array>

#include "varnel7v/records/limits.h"

namespace varnel7v {

inline constexpr int nxtau = fixed_grid;

inline constexpr std::array<double, nxtau> xtau8 = {
    0.0,    3.2e-6, 5.6e-6, 1e-5,   1.8e-5, 3.2e-5, 5.6e-5, 1e-4,  1.8e-4,
    3.2e-4, 5.6e-4, 0.001,  0.0018, 0.0032, 0.0056, 0.01,   0.016, 0.025,
    0.042,  0.065,  0.096,  0.139,  0.196,  0.273,  0.375,  0.5,   0.63,
    0.78,   0.95,   1.15,   1.35,   1.6,    1.85,   2.15,   2.45,  2.75,
    3.15,   3.65,   4.25,   5.0,    6.0,    7.0,    8.0,    9.0,   10.0,
    11.5,   13.0,   14.5,   16.0,   18.0,   20.0};

// Surface weights (binary32): K(0) = sum over m of ck[m] S(m) and
// H(0) = sum over m of ch[m] S(m), S(m) the source function at grid point m.
// ch equals the first row of the flux operator.  Generated with the
// operators, in numerics/operator_matrices.cpp.
extern const std::array<float, nxtau> ck;
extern const std::array<float, nxtau> ch;

}  // namespace varnel7v
