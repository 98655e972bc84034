// The line record `lindat` as it stands in the spectrum file: 224 bytes,
// 14 eight-byte cells followed by 28 four-byte cells, machine form, no gap.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quillet {

// Two 8-byte text cells holding a 10-character field.
using TextField10 = std::array<char, 16>;

struct LineRecord {
  double wl = 0.0;
  double e = 0.0;
  double ep = 0.0;
  TextField10 label{};
  TextField10 labelp{};
  TextField10 other1{};
  TextField10 other2{};
  double wlvac = 0.0;
  double center = 0.0;
  double concen = 0.0;

  std::int32_t nelion = 0;
  float gammar = 0.0f;
  float gammas = 0.0f;
  float gammaw = 0.0f;
  std::array<char, 4> ref{};
  std::int32_t nblo = 0;
  std::int32_t nbup = 0;
  std::int32_t iso1 = 0;
  float x1 = 0.0f;
  std::int32_t iso2 = 0;
  float x2 = 0.0f;
  float gflog = 0.0f;
  float xj = 0.0f;
  float xjp = 0.0f;
  float code = 0.0f;
  float elo = 0.0f;
  float gf = 0.0f;
  float gs = 0.0f;
  float gr = 0.0f;
  float gw = 0.0f;
  float dwl = 0.0f;
  float dgflog = 0.0f;
  float dgammar = 0.0f;
  float dgammas = 0.0f;
  float dgammaw = 0.0f;
  float extra1 = 0.0f;
  std::int32_t extra2 = 0;
  float extra3 = 0.0f;
};

static_assert(sizeof(LineRecord) == 224);
static_assert(offsetof(LineRecord, center) == 96);
static_assert(offsetof(LineRecord, ref) == 128);
static_assert(offsetof(LineRecord, dwl) == 192);

}  // namespace quillet
