// The line record `lindat`: one spectral line as every program of the suite
// holds it and as it stands on tapes 14 and 20 and in the spectrum file.
//
// 224 bytes: 14 eight-byte cells followed by 28 four-byte cells, stored in
// machine (little-endian) form with no gap.  A 10-character text field takes
// two 8-byte cells: characters 1-8 fill the first, 9 and 10 the first two
// bytes of the second, whose remaining six bytes nobody reads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace common {

// Two 8-byte text cells holding a 10-character field.
using TextField10 = std::array<char, 16>;

struct LineRecord {
  double wl = 0.0;          // wavelength as listed, nm, sign as listed
  double e = 0.0;           // energy of the first level, cm-1, as listed
  double ep = 0.0;          // energy of the second level, cm-1, as listed
  TextField10 label{};      // label of the first level
  TextField10 labelp{};     // label of the second level
  TextField10 other1{};     // further text fields of the line list
  TextField10 other2{};
  double wlvac = 0.0;       // wavelength on the run's scale, nm
  double center = 0.0;      // line-centre value with the line
  double concen = 0.0;      // the same without the line

  std::int32_t nelion = 0;  // ion index
  float gammar = 0.0f;      // radiative damping constant
  float gammas = 0.0f;      // Stark damping constant
  float gammaw = 0.0f;      // van der Waals damping constant
  std::array<char, 4> ref{};  // reference code
  std::int32_t nblo = 0;    // level indices among the levels with
  std::int32_t nbup = 0;    // departure coefficients, 0 for none
  std::int32_t iso1 = 0;    // isotope (mass number) of the first atom
  float x1 = 0.0f;          // log10 of its fractional abundance
  std::int32_t iso2 = 0;
  float x2 = 0.0f;
  float gflog = 0.0f;       // log10 gf as listed
  float xj = 0.0f;          // J of the first level
  float xjp = 0.0f;         // J of the second level
  float code = 0.0f;        // species code
  float elo = 0.0f;         // energy of the lower level, cm-1
  float gf = 0.0f;          // gf, linear
  float gs = 0.0f;          // log10 gammas
  float gr = 0.0f;          // log10 gammar
  float gw = 0.0f;          // log10 gammaw
  float dwl = 0.0f;         // corrections: wavelength (nm), log gf and the
  float dgflog = 0.0f;      // logs of the three damping constants
  float dgammar = 0.0f;
  float dgammas = 0.0f;
  float dgammaw = 0.0f;
  float extra1 = 0.0f;      // orvik: isotope wavelength shift `dwliso`, nm
  std::int32_t extra2 = 0;  // orvik: isotope shift `isoshift`, 0.001 cm-1
  float extra3 = 0.0f;
};

inline constexpr std::size_t line_record_bytes = 224;

static_assert(sizeof(LineRecord) == line_record_bytes);
static_assert(offsetof(LineRecord, label) == 24);
static_assert(offsetof(LineRecord, labelp) == 40);
static_assert(offsetof(LineRecord, other1) == 56);
static_assert(offsetof(LineRecord, other2) == 72);
static_assert(offsetof(LineRecord, wlvac) == 88);
static_assert(offsetof(LineRecord, concen) == 104);
static_assert(offsetof(LineRecord, nelion) == 112);
static_assert(offsetof(LineRecord, ref) == 128);
static_assert(offsetof(LineRecord, iso1) == 140);
static_assert(offsetof(LineRecord, x2) == 152);
static_assert(offsetof(LineRecord, code) == 168);
static_assert(offsetof(LineRecord, gw) == 188);
static_assert(offsetof(LineRecord, dwl) == 192);
static_assert(offsetof(LineRecord, extra1) == 212);
static_assert(offsetof(LineRecord, extra2) == 216);
static_assert(offsetof(LineRecord, extra3) == 220);

}  // namespace common
