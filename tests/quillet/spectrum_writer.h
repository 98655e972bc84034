// Hand-made spectrum files for the export tests, laid out byte by byte here
// (framing, header offsets, line-record offsets) and not through the
// program's own structs, so that a layout slip in either shows up.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet_test {

// A record's payload, built item by item in little-endian machine form.
class Payload {
 public:
  template <class T>
  Payload& put(T value) {
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes_.append(raw, sizeof(T));
    return *this;
  }
  Payload& f64(double v) { return put(v); }
  Payload& i32(std::int32_t v) { return put(v); }
  Payload& text(std::string_view chars, std::size_t cell) {
    std::string c(chars.substr(0, cell));
    c.resize(cell, ' ');
    bytes_ += c;
    return *this;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// One framed binary record: byte count, payload, byte count.
inline std::string framed(const std::string& payload) {
  Payload count;
  count.i32(static_cast<std::int32_t>(payload.size()));
  return count.bytes() + payload + count.bytes();
}

// One line record, 224 bytes, filled at the offsets of the record layout.
struct Line {
  double wl = 0, e = 0, ep = 0, center = 0, concen = 0;
  float gflog = 0, xj = 0, xjp = 0, code = 0;
  std::string ref = "    ";

  std::string bytes() const {
    std::string b(224, '\x5a');  // cells the export ignores hold junk
    auto at = [&b](std::size_t offset, auto value) {
      std::memcpy(b.data() + offset, &value, sizeof value);
    };
    at(0, wl);
    at(8, e);
    at(16, ep);
    at(96, center);
    at(104, concen);
    std::memcpy(b.data() + 128, ref.data(), 4);
    at(156, gflog);
    at(160, xj);
    at(164, xjp);
    at(168, code);
    return b;
  }
};

// A whole spectrum file: the 3816-byte header, the intensity records, the
// line count record and the line records.
struct Spectrum {
  double teff = 0, glog = 0;
  std::string title;   // cells 1..73, one character each
  char mark = 'A';     // cell 74: air or vacuum
  double wbegin = 0, deltaw = 0;
  std::int32_t numnu = 0, ifsurf = 1, nmu = 1;
  std::array<double, 20> angle{};
  std::int32_t nedge = 0;
  std::vector<double> wledge;  // up to 377 values, the rest written as 0
  std::vector<std::vector<double>> points;  // one intensity record each
  std::vector<Line> lines;
  std::optional<std::int32_t> nlines;  // the line count; lines.size() if unset

  std::string header_payload() const {
    Payload p;
    p.f64(teff).f64(glog);
    for (int i = 0; i < 73; ++i)
      p.text(i < static_cast<int>(title.size()) ? title.substr(i, 1) : "", 8);
    p.text(std::string(1, mark), 8);
    p.f64(wbegin).f64(deltaw).i32(numnu).i32(ifsurf).i32(nmu);
    for (double a : angle) p.f64(a);
    p.i32(nedge);
    for (std::size_t i = 0; i < 377; ++i)
      p.f64(i < wledge.size() ? wledge[i] : 0.0);
    return p.bytes();
  }

  std::string bytes() const {
    std::string file = framed(header_payload());
    for (const auto& values : points) {
      Payload p;
      for (double v : values) p.f64(v);
      file += framed(p.bytes());
    }
    Payload count;
    count.i32(nlines.value_or(static_cast<std::int32_t>(lines.size())));
    file += framed(count.bytes());
    for (const Line& l : lines) file += framed(l.bytes());
    return file;
  }
};

}  // namespace quillet_test
