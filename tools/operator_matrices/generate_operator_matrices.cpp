// Generates the operators of the transfer solver's fixed optical-depth grid:
// the mean-intensity matrix coefj, the flux matrix coefh and the surface
// weights ck (K) and ch (H), written as C++ source to standard output.
//
// Physics.  A semi-infinite plane-parallel atmosphere with the source
// function S(t) given at the 51 optical depths tau(1..51) of the grid
// (0 to 20).  The moments of the radiation field are the exact integrals
//   J(tau)  = 1/2 int_0^inf S(t) E1(|t - tau|) dt,
//   H(tau)  = 1/2 int_tau^inf S(t) E2(t - tau) dt - 1/2 int_0^tau S(t) E2(tau - t) dt,
//   K(0)    = 1/2 int_0^inf S(t) E3(t) dt,
// with E_n the exponential integrals.  They are linear in the 51 grid values
// of S; the weight of value m in the moment at point k is element (k, m) of
// the operator.
//
// Interpolation of S.  On the interval from point i to i+1 (length h; the
// interval above has length hp, the one below hn) S is a blend of two
// parabolas, S = (1 - lambda) P_back + lambda P_fwd, P_back through points
// i-1, i, i+1 and P_fwd through i, i+1, i+2, with
//   lambda = hn (h + hn) / (hn (h + hn) + hp (hp + h)),
// which gives the larger share to the parabola whose outer point is nearer.
// In the first and the last interval the missing parabola is the interval's
// chord and the missing neighbour length is taken as h.  Below the last
// point (optical depth 20) S continues along the chord through points 50
// and 51.
//
// Integration.  On each piece S is a polynomial p of degree 2 at most in
// x = |t - tau|, and integration by parts (dE_{n+1}/dx = -E_n) gives
//   int p E_n dx = -(p E_{n+1} + p' E_{n+2} + p'' E_{n+3}),
// exact for every piece.  Near the surface the intervals are a few 1e-6
// wide and these closed forms cancel by up to 18 decimal digits, so all of
// it is done in 113-bit quad precision; the results are accurate to about
// 1e-16 relative and are rounded once to binary32.
//
// Published values.  The operators the solver carries are the published
// tables.  The integrals above reproduce every published value to the last
// bit except in the surface corner (source points 1 to 8), where the
// tables carry errors of about 1e-12 from their own cancelling closed
// forms, and at one value that lies near a rounding tie.  So every value
// that is published is carried as published: ck and ch in full (ch is also
// row 1 of coefh), and the published elements of coefj and coefh.
//
// Usage: generate_operator_matrices > src/varnel7v/numerics/operator_matrices.cpp
#include <quadmath.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "varnel7v/numerics/fixed_grid.h"

namespace {

using quad = __float128;
constexpr int n = varnel7v::nxtau;
constexpr quad euler_gamma = 0.57721566490153286060651209008240243104Q;
constexpr quad quad_eps = 1.0e-36Q;

// E_k(x) for x >= 0 (x > 0 when k = 1), k = 1..8: the power series for
// x <= 1, the continued fraction otherwise, both to quad precision.
quad expint(int k, quad x) {
  const int km1 = k - 1;
  if (x == 0) return 1.0Q / km1;
  if (x > 1) {
    // Continued fraction, evaluated by the modified Lentz method.
    quad b = x + k;
    quad c = 1.0Q / 1.0e-4000Q;
    quad d = 1.0Q / b;
    quad h = d;
    for (int i = 1; i < 100000; ++i) {
      const quad an = -static_cast<quad>(i) * (km1 + i);
      b += 2;
      d = 1.0Q / (an * d + b);
      c = b + an / c;
      const quad del = c * d;
      h *= del;
      if (fabsq(del - 1) < quad_eps) break;
    }
    return h * expq(-x);
  }
  // Series: E_k(x) = (-x)^(k-1)/(k-1)! (psi(k) - ln x)
  //                  - sum over i != k-1 of (-x)^i / ((i - k + 1) i!).
  quad sum = km1 != 0 ? 1.0Q / km1 : -logq(x) - euler_gamma;
  quad fact = 1;
  for (int i = 1; i < 1000; ++i) {
    fact *= -x / i;
    quad del;
    if (i != km1) {
      del = -fact / (i - km1);
    } else {
      quad psi = -euler_gamma;
      for (int ii = 1; ii <= km1; ++ii) psi += 1.0Q / ii;
      del = fact * (-logq(x) + psi);
    }
    sum += del;
    if (fabsq(del) < fabsq(sum) * quad_eps) break;
  }
  return sum;
}

std::array<quad, n> tau;

// The published values, each the shortest decimal of its binary32 value;
// element (k, m) is the weight of S(m) in the moment at point k.
struct Published {
  int k, m;
  float value;
};
constexpr Published published_coefj[] = {
    {1, 1, 9.797448e-06f}, {6, 6, 0.00010895204f}, {11, 11, 0.0014643357f},
    {16, 16, 0.016494775f}, {21, 21, 0.07923114f}, {26, 26, 0.19941893f},
    {31, 31, 0.2885938f}, {36, 36, 0.37099016f}, {41, 41, 0.64187324f},
    {46, 46, 0.74180937f}, {51, 51, 0.9928924f},
    {1, 2, 1.844956e-05f}, {1, 3, 1.7378785e-05f}, {1, 4, 3.2555196e-05f},
    {1, 5, 5.5143988e-05f}, {1, 49, 4.5681245e-09f}, {1, 50, 9.320449e-10f},
    {1, 51, 3.9857357e-11f},
    {26, 23, 0.029302025f}, {26, 24, 0.048128717f}, {26, 25, 0.103646666f},
    {26, 27, 0.11657578f}, {26, 28, 0.0756826f}, {26, 29, 0.058137897f},
    {26, 30, 0.04147364f}, {51, 50, 0.014281936f},
    {45, 47, -0.003762889f}, {46, 44, -0.0034818721f}, {47, 45, -0.00046618862f},
    {47, 51, -1.8528135e-05f}, {48, 51, -0.0003708712f}, {49, 51, -0.009851461f},
    {50, 48, -0.009298859f}, {51, 48, -0.00012319315f}, {51, 49, -0.0071470304f},
};
constexpr Published published_coefh[] = {
    {26, 23, -0.0152741475f}, {26, 24, -0.023868138f}, {26, 25, -0.04471876f},
    {26, 26, -0.0007971118f}, {26, 27, 0.0516632f}, {26, 28, 0.038809076f},
    {26, 29, 0.033227764f}, {26, 30, 0.025573857f},
    {51, 49, 0.0026061628f}, {51, 50, -0.17171687f}, {51, 51, 0.16914073f},
};
constexpr std::array<float, n> published_ck = {
    3.577719e-07f, 7.457304e-07f, 7.605752e-07f, 1.4909111e-06f, 2.6701618e-06f,
    4.567939e-06f, 8.089561e-06f, 1.4863294e-05f, 2.669283e-05f, 4.5652985e-05f,
    8.081349e-05f, 0.00014836332f, 0.00026605235f, 0.0004397713f, 0.0008250882f,
    0.0012944073f, 0.0016768086f, 0.0029897369f, 0.004683147f, 0.0058485526f,
    0.007648547f, 0.009631558f, 0.011641958f, 0.013855174f, 0.015484098f,
    0.014287799f, 0.01259303f, 0.011798314f, 0.010971719f, 0.008983207f,
    0.007599509f, 0.0063880803f, 0.004868542f, 0.003915686f, 0.0025139884f,
    0.0020014239f, 0.0017006921f, 0.0011405832f, 0.0006802921f, 0.00038009707f,
    0.00015770538f, 4.3170654e-05f, 1.5179535e-05f, 4.985764e-06f, 1.9297922e-06f,
    6.639572e-07f, 7.652367e-08f, 1.8493367e-08f, 4.1259622e-09f, 8.4733437e-10f,
    3.8179196e-11f};
constexpr std::array<float, n> published_ch = {
    7.1552813e-07f, 1.4914269e-06f, 1.5210658e-06f, 2.9815083e-06f, 5.3394106e-06f,
    9.133297e-06f, 1.6171594e-05f, 2.9703599e-05f, 5.331666e-05f, 9.111542e-05f,
    0.00016108464f, 0.00029511805f, 0.0005274503f, 0.00086793955f, 0.0016149841f,
    0.002507209f, 0.0032099427f, 0.005619125f, 0.008608727f, 0.010470649f,
    0.013311035f, 0.016263567f, 0.019028883f, 0.021887721f, 0.023601543f,
    0.021081954f, 0.018034508f, 0.016478607f, 0.014938271f, 0.0119676525f,
    0.009902136f, 0.008177661f, 0.0061125252f, 0.004840357f, 0.003060782f,
    0.0024051256f, 0.002017127f, 0.0013328808f, 0.00078353024f, 0.00043142834f,
    0.00017650459f, 4.75738e-05f, 1.659637e-05f, 5.4111797e-06f, 2.0804357e-06f,
    7.1161264e-07f, 8.08789e-08f, 1.951305e-08f, 4.336383e-09f, 8.877656e-10f,
    3.9023642e-11f};

// The source function on one piece as a combination of grid values: the
// weight of grid value `first + q` is the polynomial
// coef[q][0] + coef[q][1] u + coef[q][2] u^2 in u = t - origin.
struct Piece {
  int first = 0;
  quad origin = 0;
  std::array<std::array<quad, 3>, 4> coef{};
};

// Adds `share` times the Lagrange parabola through points p0, p1, p2 (or
// the chord through p0, p1 when p2 < 0) to the piece.
void add_shape(Piece& piece, quad share, int p0, int p1, int p2) {
  const int pts[3] = {p0, p1, p2};
  const int count = p2 < 0 ? 2 : 3;
  for (int a = 0; a < count; ++a) {
    quad denom = 1;
    quad roots_sum = 0;
    quad roots_product = 1;
    for (int b = 0; b < count; ++b) {
      if (b == a) continue;
      const quad ub = tau[pts[b]] - piece.origin;
      denom *= tau[pts[a]] - tau[pts[b]];
      roots_sum += ub;
      roots_product *= ub;
    }
    std::array<quad, 3>& c = piece.coef[pts[a] - piece.first];
    if (count == 3) {
      c[0] += share * roots_product / denom;
      c[1] -= share * roots_sum / denom;
      c[2] += share / denom;
    } else {
      c[0] -= share * roots_sum / denom;
      c[1] += share / denom;
    }
  }
}

// The interpolated source function on interval i (points i, i+1, 0-based).
Piece interval_piece(int i) {
  Piece piece;
  piece.first = i - 1;
  piece.origin = tau[i];
  const quad h = tau[i + 1] - tau[i];
  const quad hp = i >= 1 ? tau[i] - tau[i - 1] : h;
  const quad hn = i + 2 < n ? tau[i + 2] - tau[i + 1] : h;
  const quad fwd_weight = hn * (h + hn);
  const quad lambda = fwd_weight / (fwd_weight + hp * (hp + h));
  if (i >= 1) {
    add_shape(piece, 1 - lambda, i - 1, i, i + 1);
  } else {
    add_shape(piece, 1 - lambda, i, i + 1, -1);
  }
  if (i + 2 < n) {
    add_shape(piece, lambda, i, i + 1, i + 2);
  } else {
    add_shape(piece, lambda, i, i + 1, -1);
  }
  return piece;
}

// The continuation below the last point along the chord through points
// n-1 and n (0-based n-2 and n-1).
Piece tail_piece() {
  Piece piece;
  piece.first = n - 3;
  piece.origin = tau[n - 1];
  add_shape(piece, 1, n - 2, n - 1, -1);
  return piece;
}

// F(x) = p E_{k+1}(x) + p' E_{k+2}(x) + p'' E_{k+3}(x) at the point t of the
// piece, for the weight polynomial q of the piece; x = |t - at|, and the
// derivatives are taken in x, so the slope in t changes sign on the side
// above `at` (below = false).
quad antiderivative(const Piece& piece, int q, int k, quad t, quad at,
                    bool below) {
  const std::array<quad, 3>& c = piece.coef[q];
  const quad u = t - piece.origin;
  const quad value = c[0] + (c[1] + c[2] * u) * u;
  const quad slope = (c[1] + 2 * c[2] * u) * (below ? 1 : -1);
  const quad curvature = 2 * c[2];
  const quad x = fabsq(t - at);
  return value * expint(k + 1, x) + slope * expint(k + 2, x) +
         curvature * expint(k + 3, x);
}

// int over the piece from t0 to t1 (t0 < t1, both on one side of `at`) of
// the weight polynomial q times E_k(|t - at|).
quad moment(const Piece& piece, int q, int k, quad t0, quad t1, quad at) {
  if (t0 >= at) {
    return antiderivative(piece, q, k, t0, at, true) -
           antiderivative(piece, q, k, t1, at, true);
  }
  return antiderivative(piece, q, k, t1, at, false) -
         antiderivative(piece, q, k, t0, at, false);
}

// Same from t0 to infinity (t0 >= at).
quad moment_to_infinity(const Piece& piece, int q, int k, quad t0, quad at) {
  return antiderivative(piece, q, k, t0, at, true);
}

// Operator row of the moment of order k (1: J, 2: H, 3: K) at optical depth
// tau[row]: the flux weights take the sign of the direction (+ from below,
// - from above).
std::array<quad, n> operator_row(int k, int row) {
  std::array<quad, n> weights{};
  const quad at = tau[row];
  for (int i = 0; i + 1 < n; ++i) {
    const Piece piece = interval_piece(i);
    const quad sign = (k == 2 && tau[i] < at) ? -1 : 1;
    for (int q = 0; q < 4; ++q) {
      const int m = piece.first + q;
      if (m < 0 || m >= n) continue;
      weights[m] += sign * moment(piece, q, k, tau[i], tau[i + 1], at) / 2;
    }
  }
  const Piece tail = tail_piece();
  for (int q = 1; q <= 2; ++q) {
    const int m = tail.first + q;
    weights[m] += moment_to_infinity(tail, q, k, tau[n - 1], at) / 2;
  }
  return weights;
}

using Floats = std::array<float, n>;

// The computed values of one operator row, rounded to binary32.
Floats rounded_row(int k, int row) {
  const std::array<quad, n> weights = operator_row(k, row);
  Floats values;
  for (int m = 0; m < n; ++m) values[m] = static_cast<float>(weights[m]);
  return values;
}

std::string literal(float value) {
  char buf[32];
  const auto result =
      std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  return std::string(buf, result.ptr) + "f";
}

void print_values(const Floats& values) {
  for (int m = 0; m < n; ++m) {
    std::printf("%s%s", m % 5 == 0 ? "\n      " : " ", literal(values[m]).c_str());
    if (m + 1 < n) std::printf(",");
  }
}

// rows[k-1][m-1] is element (k, m).
void print_matrix(const char* type, const char* name,
                  const std::array<Floats, n>& rows) {
  // Stored with the row index (the point where the moment is wanted)
  // varying fastest: one inner array per source-function point m.
  std::printf("%s %s = {{{", type, name);
  for (int m = 0; m < n; ++m) {
    Floats column;
    for (int row = 0; row < n; ++row) column[row] = rows[row][m];
    std::printf("\n    // m = %d\n    {{", m + 1);
    print_values(column);
    std::printf("}}%s", m + 1 < n ? "," : "");
  }
  std::printf("}}};\n\n");
}

// A published value must agree with the computed one to within a unit in
// its last place, or 1e-11 where the published tables' own errors are
// larger; anything else is a mistyped value, and the program fails.
bool agrees(float published, float computed, const char* what, int k, int m) {
  const double ulp = std::nextafter(published, 1.0f) - published;
  if (std::fabs(static_cast<double>(computed) - published) <= std::max(ulp, 1e-11)) {
    return true;
  }
  std::fprintf(stderr, "published %s(%d,%d) = %.9g disagrees with %.9g\n",
               what, k, m, published, computed);
  return false;
}

// The operator of moment k (1: J, 2: H) with its published elements.
template <std::size_t count>
std::array<Floats, n> operator_matrix(int k, const Published (&published)[count],
                                      const char* what, bool& ok) {
  std::array<Floats, n> rows;
  for (int row = 0; row < n; ++row) rows[row] = rounded_row(k, row);
  for (const Published& p : published) {
    ok = agrees(p.value, rows[p.k - 1][p.m - 1], what, p.k, p.m) && ok;
    rows[p.k - 1][p.m - 1] = p.value;
  }
  return rows;
}

// A surface weight vector: the moment k row at the surface, published.
Floats surface_weights(int k, const Floats& published, const char* what, bool& ok) {
  const Floats computed = rounded_row(k, 0);
  for (int m = 0; m < n; ++m) {
    ok = agrees(published[m], computed[m], what, 1, m + 1) && ok;
  }
  return published;
}

}  // namespace

int main() {
  for (int j = 0; j < n; ++j) tau[j] = varnel7v::xtau8[j];
  bool ok = true;
  const std::array<Floats, n> coefj = operator_matrix(1, published_coefj, "coefj", ok);
  std::array<Floats, n> coefh = operator_matrix(2, published_coefh, "coefh", ok);
  const Floats ck = surface_weights(3, published_ck, "ck", ok);
  const Floats ch = surface_weights(2, published_ch, "ch", ok);
  coefh[0] = ch;
  if (!ok) return 1;

  std::printf(
      "// Operators of the transfer solver's fixed optical-depth grid.\n"
      "//\n"
      "// GENERATED by tools/operator_matrices/generate_operator_matrices.cpp;"
      " do not edit.\n"
      "//\n"
      "// Mean intensity J, Eddington flux H and, at the surface, K of a\n"
      "// semi-infinite plane-parallel atmosphere, as linear operators on the\n"
      "// source function at the 51 optical depths xtau8: exact integrals of\n"
      "// the source function against E1/2, +-E2/2 and E3/2, the source\n"
      "// function being interpolated between the grid points by blended\n"
      "// parabolas and continued below optical depth 20 along the last\n"
      "// chord.  Computed in quad precision, rounded to binary32; the\n"
      "// published values (ck and ch in full, ch also as row 1 of coefh,\n"
      "// and single elements of coefj and coefh) as published.\n"
      "#include \"varnel7v/numerics/fixed_grid.h\"\n"
      "#include \"varnel7v/records/matxh.h\"\n"
      "#include \"varnel7v/records/matxj.h\"\n"
      "\n"
      "namespace varnel7v {\n"
      "\n"
      "// clang-format off\n");
  print_matrix("MatxjRecord", "matxj", coefj);
  print_matrix("MatxhRecord", "matxh", coefh);
  std::printf("const std::array<float, nxtau> ck = {");
  print_values(ck);
  std::printf("};\n\nconst std::array<float, nxtau> ch = {");
  print_values(ch);
  std::printf("};\n// clang-format on\n\n}  // namespace varnel7v\n");
  return 0;
}
