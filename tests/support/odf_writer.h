// Writes synthetic opacity-distribution (ODF) files for tests: framed binary
// records of one wavelength interval each (wlbeg, wlend in nm, then the
// 9 x 29 x 10 log10 opacities per gram, electron-density node fastest,
// sub-step slowest), written with plain streams so that a test reads them
// back through the library's own unit layer.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace test_support {

inline constexpr int odf_writer_nne = 9;
inline constexpr int odf_writer_nt = 29;
inline constexpr int odf_writer_nsteps = 10;
inline constexpr std::size_t odf_payload_bytes =
    16 + 8 * odf_writer_nne * odf_writer_nt * odf_writer_nsteps;

// log10 opacity of interval `record` (0-based), electron-density node ine,
// temperature node it and sub-step n (all 1-based, as the file numbers them).
using OdfValue = std::function<double(int record, int ine, int it, int n)>;

// The payload of one record.
inline std::vector<unsigned char> odf_payload(double wlbeg, double wlend,
                                              int record, const OdfValue& value) {
  std::vector<unsigned char> payload(odf_payload_bytes);
  std::memcpy(payload.data(), &wlbeg, 8);
  std::memcpy(payload.data() + 8, &wlend, 8);
  for (int n = 1; n <= odf_writer_nsteps; ++n)
    for (int it = 1; it <= odf_writer_nt; ++it)
      for (int ine = 1; ine <= odf_writer_nne; ++ine) {
        const double v = value(record, ine, it, n);
        const std::size_t at =
            16 + 8 * ((ine - 1) + 9 * (it - 1) + 261 * (n - 1));
        std::memcpy(payload.data() + at, &v, 8);
      }
  return payload;
}

// One framed record: 4-byte little-endian length, payload, length again.
inline void write_framed(std::ofstream& out,
                         const std::vector<unsigned char>& payload) {
  const std::int32_t count = static_cast<std::int32_t>(payload.size());
  out.write(reinterpret_cast<const char*>(&count), 4);
  out.write(reinterpret_cast<const char*>(payload.data()),
            static_cast<std::streamsize>(payload.size()));
  out.write(reinterpret_cast<const char*>(&count), 4);
}

// An ODF file of consecutive intervals edges[0]..edges[1], edges[1]..edges[2],
// ... (nm, increasing), with the values `value` gives.
inline void write_odf(const std::filesystem::path& path,
                      const std::vector<double>& edges, const OdfValue& value) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (std::size_t r = 0; r + 1 < edges.size(); ++r)
    write_framed(out, odf_payload(edges[r], edges[r + 1], static_cast<int>(r), value));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace test_support
