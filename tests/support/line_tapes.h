// Test-side encoders and decoders of the files the line-list readers use:
// tape 93 built byte by byte at its documented offsets, the framed records
// of the line files split and decoded by offset, and list lines laid out in
// their columns with printf.  Written apart from the product's structs, so
// a layout error there cannot hide here.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace test_support {

// ---------------------------------------------------------------- bytes

template <class T>
void put_at(std::string& bytes, std::size_t offset, T value) {
  // Bytes land in host byte order, and the caller must have sized the string so that offset +
  // sizeof value fits inside it.
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

template <class T>
T get_at(const std::string& bytes, std::size_t offset) {
  // A read that would run past the end throws out_of_range, so a short record or payload surfaces
  // as an exception rather than as stray bytes.
  if (offset + sizeof(T) > bytes.size()) throw std::out_of_range("get_at");
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// One framed binary record: count, payload, count.
inline std::string frame(const std::string& payload) {
  // Head and tail each hold the payload length as a 32-bit integer; a 10-byte payload becomes 4 +
  // 10 + 4 = 18 bytes.
  std::string bytes(4, '\0');
  put_at(bytes, 0, static_cast<std::int32_t>(payload.size()));
  bytes += payload;
  std::string tail(4, '\0');
  put_at(tail, 0, static_cast<std::int32_t>(payload.size()));
  return bytes + tail;
}

// The payloads of a file of framed records; throws on damaged framing.
inline std::vector<std::string> records_of(const std::string& bytes) {
  // Empty input gives an empty vector; fewer than four bytes left at a record start makes get_at
  // throw out_of_range.
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < bytes.size()) {
    // Each step reads the leading count n, checks that 8 + n bytes remain, and checks that the
    // trailing count equals n. For 18 bytes with a leading 10, the payload is bytes 4..13 and the
    // next record starts at 18.
    const auto n = static_cast<std::size_t>(get_at<std::int32_t>(bytes, at));
    if (at + 8 + n > bytes.size()) throw std::runtime_error("short record");
    if (get_at<std::int32_t>(bytes, at + 4 + n) != static_cast<std::int32_t>(n))
      throw std::runtime_error("damaged record framing");
    out.push_back(bytes.substr(at + 4, n));
    at += 8 + n;
  }
  return out;
}

inline std::vector<std::string> records_in(const std::filesystem::path& p) {
  // The whole file is read into memory and then split, so any framing error throws from here.
  return records_of(read_file(p));
}

// ------------------------------------------------------------- tape 93

struct Tape93 {
  // Mirrors the fields tape93_bytes writes, at the same offsets; ifpred starts at 1 and everything
  // else at zero.
  std::int32_t nlines = 0;
  std::int32_t length = 0;
  std::int32_t ifvac = 0;
  std::int32_t ifnlte = 0;
  std::int32_t n19 = 0;
  float turbv = 0.0f;
  std::int32_t ifpred = 1;
  double wlbeg = 0.0;
  double wlend = 0.0;
  double resolu = 0.0;
  double ratio = 0.0;
  double ratiolg = 0.0;
  float cutoff = 0.0f;
  std::int32_t linout = 0;
};

// A run over [wlbeg, wlend) nm at resolving power `resolu`.
inline Tape93 run_over(double wlbeg, double wlend, double resolu, int ifvac) {
  // Only ifvac, the range, resolu, ratio, ratiolg and length are set; the other fields keep their
  // defaults.
  Tape93 t;
  t.ifvac = ifvac;
  t.wlbeg = wlbeg;
  t.wlend = wlend;
  t.resolu = resolu;
  // ratio is the factor between successive wavelength points, and length is the whole number of
  // such steps from wlbeg to wlend. For 500 to 501 nm at resolu 500000: ratio 1.000002, ratiolg ≈
  // 1.999998e-6, ln(501/500) ≈ 0.001998003, so length = 999.
  t.ratio = 1.0 / resolu + 1.0;
  t.ratiolg = std::log(t.ratio);
  t.length = static_cast<std::int32_t>(std::log(wlend / wlbeg) / t.ratiolg);
  return t;
}

inline std::string tape93_bytes(const Tape93& t) {
  // The payload is zero-filled, so offsets no field writes read as zero. The 693 floats from
  // offset 24 up to 2796 cycle through 0, 0.25, … 1.5, and tape93_from does not read them back.
  std::string p(2848, '\0');
  put_at(p, 0, t.nlines);
  put_at(p, 4, t.length);
  put_at(p, 8, t.ifvac);
  put_at(p, 12, t.ifnlte);
  put_at(p, 16, t.n19);
  put_at(p, 20, t.turbv);
  for (int k = 0; k < 693; ++k) put_at(p, 24 + 4 * k, 0.25f * (k % 7));
  put_at(p, 2796, t.ifpred);
  put_at(p, 2800, t.wlbeg);
  put_at(p, 2808, t.wlend);
  put_at(p, 2816, t.resolu);
  put_at(p, 2824, t.ratio);
  put_at(p, 2832, t.ratiolg);
  put_at(p, 2840, t.cutoff);
  put_at(p, 2844, t.linout);
  return frame(p);
}

inline Tape93 tape93_from(const std::string& bytes) {
  const std::vector<std::string> r = records_of(bytes);
  // Exactly one 2848-byte record is accepted; any framing fault from records_of throws before this
  // check.
  if (r.size() != 1 || r[0].size() != 2848)
    throw std::runtime_error("tape 93 is not one 2848-byte record");
  const std::string& p = r[0];
  Tape93 t;
  t.nlines = get_at<std::int32_t>(p, 0);
  t.length = get_at<std::int32_t>(p, 4);
  t.ifvac = get_at<std::int32_t>(p, 8);
  t.ifnlte = get_at<std::int32_t>(p, 12);
  t.n19 = get_at<std::int32_t>(p, 16);
  t.turbv = get_at<float>(p, 20);
  t.ifpred = get_at<std::int32_t>(p, 2796);
  t.wlbeg = get_at<double>(p, 2800);
  t.wlend = get_at<double>(p, 2808);
  t.resolu = get_at<double>(p, 2816);
  t.ratio = get_at<double>(p, 2824);
  t.ratiolg = get_at<double>(p, 2832);
  t.cutoff = get_at<float>(p, 2840);
  t.linout = get_at<std::int32_t>(p, 2844);
  return t;
}

// Tape 93 and four empty line files in the working directory, as the
// set-up program leaves them.
inline void set_up_run(const Tape93& t) {
  // Names are relative, so everything lands in the current working directory. The four line files
  // start empty, so tape12() and its siblings return empty vectors until a run writes records.
  write_file("fort.93", tape93_bytes(t));
  for (const char* name : {"fort.12", "fort.14", "fort.19", "fort.20"})
    write_file(name, "");
}

// ------------------------------------------------------- line records

// The 224-byte line record, decoded at its documented offsets.
struct DecodedLine {
  double wl, e, ep, wlvac, center, concen;
  std::string label, labelp, other1, other2;  // 10 characters each
  std::string labelp_cell2;                   // second 8-byte cell whole
  std::string ref;
  std::int32_t nelion, nblo, nbup, iso1, iso2, extra2;
  float gammar, gammas, gammaw, x1, x2, gflog, xj, xjp, code, elo, gf, gs,
      gr, gw, dwl, dgflog, dgammar, dgammas, dgammaw, extra1, extra3;
};

inline DecodedLine decode_line(const std::string& p) {
  // label, labelp, other1 and other2 each take the first 10 bytes of a 16-byte span at 24, 40, 56
  // and 72. labelp_cell2 is bytes 48..55, overlapping labelp's last two characters. The numeric
  // fields run contiguously from 88 to 223 in 8- or 4-byte steps.
  if (p.size() != 224) throw std::runtime_error("line record is not 224 bytes");
  DecodedLine d;
  d.wl = get_at<double>(p, 0);
  d.e = get_at<double>(p, 8);
  d.ep = get_at<double>(p, 16);
  d.label = p.substr(24, 10);
  d.labelp = p.substr(40, 10);
  d.labelp_cell2 = p.substr(48, 8);
  d.other1 = p.substr(56, 10);
  d.other2 = p.substr(72, 10);
  d.wlvac = get_at<double>(p, 88);
  d.center = get_at<double>(p, 96);
  d.concen = get_at<double>(p, 104);
  d.nelion = get_at<std::int32_t>(p, 112);
  d.gammar = get_at<float>(p, 116);
  d.gammas = get_at<float>(p, 120);
  d.gammaw = get_at<float>(p, 124);
  d.ref = p.substr(128, 4);
  d.nblo = get_at<std::int32_t>(p, 132);
  d.nbup = get_at<std::int32_t>(p, 136);
  d.iso1 = get_at<std::int32_t>(p, 140);
  d.x1 = get_at<float>(p, 144);
  d.iso2 = get_at<std::int32_t>(p, 148);
  d.x2 = get_at<float>(p, 152);
  d.gflog = get_at<float>(p, 156);
  d.xj = get_at<float>(p, 160);
  d.xjp = get_at<float>(p, 164);
  d.code = get_at<float>(p, 168);
  d.elo = get_at<float>(p, 172);
  d.gf = get_at<float>(p, 176);
  d.gs = get_at<float>(p, 180);
  d.gr = get_at<float>(p, 184);
  d.gw = get_at<float>(p, 188);
  d.dwl = get_at<float>(p, 192);
  d.dgflog = get_at<float>(p, 196);
  d.dgammar = get_at<float>(p, 200);
  d.dgammas = get_at<float>(p, 204);
  d.dgammaw = get_at<float>(p, 208);
  d.extra1 = get_at<float>(p, 212);
  d.extra2 = get_at<std::int32_t>(p, 216);
  d.extra3 = get_at<float>(p, 220);
  return d;
}

// Tape 12 record, 32 bytes.
struct Decoded12 {
  std::int32_t nbuff, nelion;
  float cgf, elo, gammar, gammas, gammaw, alpha;
};
inline Decoded12 decode12(const std::string& p) {
  if (p.size() != 32) throw std::runtime_error("tape 12 record is not 32 bytes");
  // Braced initialization follows member order, not offset order: nbuff comes from 0, nelion from
  // 8 and cgf from 4.
  return {get_at<std::int32_t>(p, 0), get_at<std::int32_t>(p, 8),
          get_at<float>(p, 4),        get_at<float>(p, 12),
          get_at<float>(p, 16),       get_at<float>(p, 20),
          get_at<float>(p, 24),       get_at<float>(p, 28)};
}

// Tape 19 record, 64 bytes.
struct Decoded19 {
  double wlvac;
  float elo, cgf;
  std::int32_t nblo, nbup, nelion, type, ncon, nelionx;
  float gammar, gammas, gammaw, alpha;
  std::int32_t nbuff, lim;
};
inline Decoded19 decode19(const std::string& p) {
  if (p.size() != 64) throw std::runtime_error("tape 19 record is not 64 bytes");
  Decoded19 d;
  // One double at 0 is followed by fourteen 4-byte fields, one after another, up to offset 63.
  d.wlvac = get_at<double>(p, 0);
  d.elo = get_at<float>(p, 8);
  d.cgf = get_at<float>(p, 12);
  d.nblo = get_at<std::int32_t>(p, 16);
  d.nbup = get_at<std::int32_t>(p, 20);
  d.nelion = get_at<std::int32_t>(p, 24);
  d.type = get_at<std::int32_t>(p, 28);
  d.ncon = get_at<std::int32_t>(p, 32);
  d.nelionx = get_at<std::int32_t>(p, 36);
  d.gammar = get_at<float>(p, 40);
  d.gammas = get_at<float>(p, 44);
  d.gammaw = get_at<float>(p, 48);
  d.alpha = get_at<float>(p, 52);
  d.nbuff = get_at<std::int32_t>(p, 56);
  d.lim = get_at<std::int32_t>(p, 60);
  return d;
}

// Every record of a line file, decoded.
template <class Decoded, class Decode>
std::vector<Decoded> decode_tape(const char* file, Decode decode) {
  std::vector<Decoded> out;
  // Any record of the wrong size throws, so one bad record fails the whole decode.
  for (const std::string& p : records_in(file)) out.push_back(decode(p));
  return out;
}
inline std::vector<Decoded12> tape12() {
  return decode_tape<Decoded12>("fort.12", decode12);
}
inline std::vector<DecodedLine> tape14() {
  return decode_tape<DecodedLine>("fort.14", decode_line);
}
inline std::vector<Decoded19> tape19() {
  return decode_tape<Decoded19>("fort.19", decode19);
}
inline std::vector<DecodedLine> tape20() {
  return decode_tape<DecodedLine>("fort.20", decode_line);
}

// The bytes of the four line files and tape 93, to compare before and after
// a run that must change nothing.
inline std::string line_files_snapshot() {
  std::string s;
  // Each entry is the file name, a colon, the raw bytes and a bar, so two snapshots compare equal
  // only if every file's bytes match.
  for (const char* f : {"fort.12", "fort.14", "fort.19", "fort.20", "fort.93"})
    s += std::string(f) + ":" + read_file(f) + "|";
  return s;
}

// ---------------------------------------------------------- list lines

// One line of the atomic list.  Blank damping logs are written as blanks.
struct AtomicListLine {
  double wl = 0.0;
  double gflog = 0.0;
  double code = 26.0;
  double e = 0.0;
  double xj = 0.0;
  std::string label = "LOWER";
  double ep = 0.0;
  double xjp = 1.0;
  std::string labelp = "UPPER";
  // A zero value is written as six blanks instead of a number.
  double gammar = 0.0, gammas = 0.0, gammaw = 0.0;  // 0: blank
  std::string ref = "TEST";
  int nblo = 0, nbup = 0;
  int iso1 = 0;
  double x1 = 0.0;
  int iso2 = 0;
  double x2 = 0.0;
  std::string other1 = "OTHER1";
  int linesize = 0;          // column 141; 0: blank
  std::string auto_ = "   ";  // columns 142-144
  int isoshift = 0;
  double alpha = 0.0;

  std::string text() const {
    // %6.2f fills exactly six columns only up to 999.99 or down to -99.99; a wider value lengthens
    // the line and the size check below throws.
    auto damping = [](double v) {
      char b[16];
      if (v == 0.0) return std::string(6, ' ');
      std::snprintf(b, sizeof b, "%6.2f", v);
      return std::string(b);
    };
    char other2[11];
    // Ten characters: six spaces, the linesize digit or a blank at column 141, then auto_ cut or
    // padded to three characters for columns 142-144.
    std::snprintf(other2, sizeof other2, "      %c%-3.3s",
                  linesize == 0 ? ' ' : static_cast<char>('0' + linesize),
                  auto_.c_str());
    char b[400];
    // Field widths sum to 166: through labelp 80, three damping fields to 98, ref to 102,
    // nblo/nbup/iso1 to 109, x1 to 115, iso2 to 118, x2 to 124, other1 to 134, other2 to 144, two
    // always-zero fields and isoshift to 160, and alpha to 166.
    std::snprintf(b, sizeof b,
                  "%11.4f%7.3f%6.2f%12.3f%5.1f %-10.10s%12.3f%5.1f %-10.10s"
                  "%s%s%s%-4.4s%2d%2d%3d%6.3f%3d%6.3f%-10.10s%-10.10s"
                  "%5d%5d%6d%6.3f",
                  wl, gflog, code, e, xj, label.c_str(), ep, xjp,
                  labelp.c_str(), damping(gammar).c_str(),
                  damping(gammas).c_str(), damping(gammaw).c_str(),
                  ref.c_str(), nblo, nbup, iso1, x1, iso2, x2, other1.c_str(),
                  other2, 0, 0, isoshift, alpha);
    std::string s(b);
    // Any number too wide for its format lengthens the line, so the exception carries the
    // offending text.
    if (s.size() != 166) throw std::runtime_error("atomic line is not 166 columns: " + s);
    return s;
  }
};

// One line of the molecular list.
struct MolecularListLine {
  double wl = 0.0;
  double gflog = 0.0;
  double xj = 1.0;
  double e = 100.0;
  double xjp = 2.0;
  double ep = 0.0;
  int icode = 607;
  std::string label = "X2SIG";
  std::string labelp = "A2PI";
  int iso = 12;
  double loggr = 800.0;

  std::string text() const {
    char b[200];
    // Widths 10, 7, 5, 10, 5, 11, 4, 8, 8, 2 and 8 sum to the 78 columns the check below demands.
    std::snprintf(b, sizeof b, "%10.4f%7.3f%5.1f%10.3f%5.1f%11.3f%4d%-8.8s%-8.8s%2d%8.3f",
                  wl, gflog, xj, e, xjp, ep, icode, label.c_str(),
                  labelp.c_str(), iso, loggr);
    std::string s(b);
    if (s.size() != 78) throw std::runtime_error("molecular line is not 78 columns: " + s);
    return s;
  }
};

// A list line at `wl` nm whose level energies lie 1e7/wl cm-1 apart.
template <class Line>
Line line_at(double wl) {
  // Line must have wl, e and ep members; every other field keeps its default. For wl = 500 the
  // energies are 1000 and 21000 cm-1.
  Line l;
  l.wl = wl;
  l.e = 1000.0;
  l.ep = 1000.0 + 1e7 / wl;
  return l;
}

template <class Line>
std::string list_of(const std::vector<Line>& lines) {
  // Each line is followed by a newline, an empty vector gives an empty string, and a width error
  // from text() propagates.
  std::string s;
  for (const Line& l : lines) s += l.text() + "\n";
  return s;
}

}  // namespace test_support
