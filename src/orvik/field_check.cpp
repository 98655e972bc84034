#include "orvik/field_check.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define ORVIK_VECTOR_CLASSES 1
#endif

namespace orvik {
namespace {

// The numeric fields of the list's layout (atomic_line.h), in column order.
struct Field {
  int first;     // first column, from 1
  int width;
  int decimals;  // of a real field; -1 for an integer field
};
constexpr std::array<Field, 21> numeric_fields{{
    {1, 11, 4},   {12, 7, 3},   {19, 6, 2},   {25, 12, 3},  {37, 5, 1},
    {53, 12, 3},  {65, 5, 1},   {81, 6, 2},   {87, 6, 2},   {93, 6, 2},
    {103, 2, -1}, {105, 2, -1}, {107, 3, -1}, {110, 6, 3},  {116, 3, -1},
    {119, 6, 3},  {141, 1, -1}, {145, 5, -1}, {150, 5, -1}, {155, 6, -1},
    {161, 6, 3},
}};
constexpr int line_columns = 166;

// One bit per column: column c is bit (c - 1) % 64 of word (c - 1) / 64.
using Columns = std::array<std::uint64_t, 3>;

constexpr std::size_t word_of(int column) {
  return static_cast<std::size_t>((column - 1) / 64);
}
constexpr std::uint64_t bit_of(int column) {
  return std::uint64_t{1} << ((column - 1) % 64);
}

// No field crosses from one word to the next, so that a field's bits can be
// worked on with the word's own arithmetic.
constexpr bool fields_keep_to_their_words() {
  for (const Field& f : numeric_fields)
    if (word_of(f.first) != word_of(f.first + f.width - 1)) return false;
  return true;
}
static_assert(fields_keep_to_their_words());
static_assert(numeric_fields.back().first + numeric_fields.back().width - 1 ==
              line_columns);

enum class Part { all, first, last };
enum class Kind { any, integer };

constexpr Columns columns_of(Part part, Kind kind) {
  Columns c{};
  for (const Field& f : numeric_fields) {
    if (kind == Kind::integer && f.decimals >= 0) continue;
    const int last = f.first + f.width - 1;
    for (int col = f.first; col <= last; ++col) {
      if ((part == Part::first && col != f.first) ||
          (part == Part::last && col != last))
        continue;
      c[word_of(col)] |= bit_of(col);
    }
  }
  return c;
}

constexpr Columns numeric = columns_of(Part::all, Kind::any);
constexpr Columns field_firsts = columns_of(Part::first, Kind::any);
constexpr Columns field_lasts = columns_of(Part::last, Kind::any);
constexpr Columns integer_columns = columns_of(Part::all, Kind::integer);
constexpr Columns integer_lasts = columns_of(Part::last, Kind::integer);

// Each field's lowest column whose bit is set in `x` (x within the fields):
// with a bit set at the field's last column, subtracting the field's first
// bit borrows up to the lowest set bit and stops there.
[[gnu::always_inline]] inline std::uint64_t lowest_in_each_field(
    std::uint64_t x, std::size_t w) {
  const std::uint64_t y = x | field_lasts[w];
  return y & ~(y - field_firsts[w]) & x;
}

// In each of the fields whose last columns are `lasts`, the columns from
// the one bit `x` holds there (if any) to the field's end: the last bit
// less x's bit borrows down to it and stops.
[[gnu::always_inline]] inline std::uint64_t to_field_end(std::uint64_t x,
                                                         std::uint64_t lasts) {
  return (lasts - x) ^ lasts;
}

// The characters of 64 columns by class, one bit per column.
struct Classes {
  std::uint64_t blank = 0;
  std::uint64_t point = 0;
  std::uint64_t sign = 0;
  // Neither a digit, a blank, a point nor a sign.  The vector check finds
  // these in its registers and leaves this 0.
  std::uint64_t other = 0;
};

// The columns of word w that break the plain form: a character of another
// class, a point in an integer field or a second point in a real field, a
// sign after another character, and the last column of an integer field
// whose sign no digit follows.
[[gnu::always_inline]] inline std::uint64_t odd_columns(std::size_t w,
                                                        const Classes& c) {
  const std::uint64_t filled = numeric[w] & ~c.blank;
  const std::uint64_t sign = numeric[w] & c.sign;
  const std::uint64_t point = numeric[w] & c.point;
  // In a line with none of the other faults, a sign is its integer field's
  // first filled column and what is filled after it are digits.
  const std::uint64_t integer_sign = sign & integer_columns[w];
  const std::uint64_t signed_fields = to_field_end(integer_sign, integer_lasts[w]);
  const std::uint64_t digits = signed_fields & filled & ~integer_sign;
  const std::uint64_t with_digit =
      to_field_end(lowest_in_each_field(digits, w), integer_lasts[w]);
  return (numeric[w] & c.other) | (point & integer_columns[w]) |
         (sign & ~lowest_in_each_field(filled, w)) |
         (point & ~lowest_in_each_field(point, w)) |
         (signed_fields & ~with_digit & integer_lasts[w]);
}

// What breaks the plain form in the line: the odd columns of its three
// words.
struct Verdict {
  std::uint64_t odd = 0;
};

[[gnu::always_inline]] inline Verdict verdict_of(const Classes& w0,
                                                 const Classes& w1,
                                                 const Classes& w2) {
  Verdict v;
  v.odd = odd_columns(0, w0) | odd_columns(1, w1) | odd_columns(2, w2);
  return v;
}

// The line one character at a time.
Classes classify_one_by_one(const char* line, int w) {
  Classes c;
  const int first = 64 * w + 1;
  const int last = std::min(64 * w + 64, line_columns);
  for (int col = first; col <= last; ++col) {
    const char ch = line[col - 1];
    const std::uint64_t bit = bit_of(col);
    if (ch == ' ') {
      c.blank |= bit;
    } else if (ch == '.') {
      c.point |= bit;
    } else if (ch == '-' || ch == '+') {
      c.sign |= bit;
    } else if (ch < '0' || ch > '9') {
      c.other |= bit;
    }
  }
  return c;
}

Verdict check_one_by_one(const char* line) {
  return verdict_of(classify_one_by_one(line, 0), classify_one_by_one(line, 1),
                    classify_one_by_one(line, 2));
}

// Eight columns at a time in a 64-bit integer, on any processor.  A class
// test leaves 0x80 in each byte that passes it; no byte carries into the
// next.
constexpr std::uint64_t byte_ones = 0x0101010101010101;
constexpr std::uint64_t byte_highs = 0x8080808080808080;
constexpr std::uint64_t byte_lows = 0x7F7F7F7F7F7F7F7F;

// Eight characters, the first in the lowest byte.
[[gnu::always_inline]] inline std::uint64_t load_eight(const char* p) {
  std::uint64_t x;
  std::memcpy(&x, p, sizeof x);
  if constexpr (std::endian::native == std::endian::big)
    x = __builtin_bswap64(x);
  return x;
}

// The bytes of x equal to c: their bits 7 and below are 0 after the xor.
constexpr std::uint64_t bytes_equal(std::uint64_t x, char c) {
  const std::uint64_t y = x ^ (byte_ones * static_cast<unsigned char>(c));
  return ~(((y & byte_lows) + byte_lows) | y) & byte_highs;
}

// The digits of x: '0'..'9' are the bytes that the xor with '0' takes
// below 10.
constexpr std::uint64_t digit_bytes(std::uint64_t x) {
  const std::uint64_t y = x ^ (byte_ones * '0');
  return ~(((y & byte_lows) + byte_ones * (0x80 - 10)) | y) & byte_highs;
}

// Bit 7 of byte i to bit i: each byte's high bit is moved by the product
// to its own place in the top byte, and no two products meet.
constexpr std::uint64_t high_bits(std::uint64_t m) {
  return (m * 0x0002040810204081) >> 56;
}
static_assert(high_bits(0x8000000000000080) == 0x81);
static_assert(high_bits(bytes_equal(0x2020202030312E2D, ' ')) == 0xF0);
static_assert(high_bits(digit_bytes(0x3A392F302D202E39)) == 0x51);

// Word w of the line.  The last eight columns of the line are read as the
// line's last eight bytes moved down, so nothing beyond column 166 is read;
// the bytes that come in at the top lie outside every field.
[[gnu::always_inline]] inline Classes classify_eight_at_a_time(
    const char* line, int w) {
  Classes c;
#pragma GCC unroll 8
  for (int k = 0; k < 8; ++k) {
    const int at = 64 * w + 8 * k;  // offset of the first of the eight
    if (at >= line_columns) break;
    const int beyond = std::max(at + 8 - line_columns, 0);
    const std::uint64_t x = load_eight(line + at - beyond) >> (8 * beyond);
    const std::uint64_t blank = bytes_equal(x, ' ');
    const std::uint64_t point = bytes_equal(x, '.');
    const std::uint64_t sign = bytes_equal(x, '-') | bytes_equal(x, '+');
    const std::uint64_t known = blank | point | sign | digit_bytes(x);
    c.blank |= high_bits(blank) << (8 * k);
    c.point |= high_bits(point) << (8 * k);
    c.sign |= high_bits(sign) << (8 * k);
    c.other |= high_bits(~known & byte_highs) << (8 * k);
  }
  return c;
}

Verdict check_eight_at_a_time(const char* line) {
  return verdict_of(classify_eight_at_a_time(line, 0),
                    classify_eight_at_a_time(line, 1),
                    classify_eight_at_a_time(line, 2));
}

#if ORVIK_VECTOR_CLASSES
// The vector check calls nothing: no code without vector instructions runs
// while its registers hold wide values.

// Where the blocks of 32 columns start (from 0): five cover columns 1-160,
// and the sixth is the block that ends at column 166, of which the first
// 26 columns are those of the fifth again.  Nothing beyond the line's 166
// columns is read.
constexpr std::array<int, 6> block_starts{0, 32, 64, 96, 128, line_columns - 32};

// Per block, 0xFF for each column of a numeric field (or of an integer
// field): a character of another class there, or a point in an integer
// field, makes the line not plain.
using BlockBytes = std::array<std::array<std::uint8_t, 32>, 6>;
constexpr BlockBytes block_bytes(Kind kind) {
  const Columns columns = columns_of(Part::all, kind);
  BlockBytes bytes{};
  for (std::size_t k = 0; k < block_starts.size(); ++k)
    for (int j = 0; j < 32; ++j) {
      const int col = block_starts[k] + j + 1;
      if ((columns[word_of(col)] & bit_of(col)) != 0) bytes[k][static_cast<std::size_t>(j)] = 0xFF;
    }
  return bytes;
}
alignas(32) constexpr BlockBytes numeric_bytes = block_bytes(Kind::any);
alignas(32) constexpr BlockBytes integer_bytes = block_bytes(Kind::integer);

// Block k: the blanks, points and signs in the low 32 bits; what cannot be
// in a plain field is added to `odd`.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline Classes
classify_32(const char* line, std::size_t k, __m256i& odd) {
  const __m256i v = _mm256_loadu_si256(
      reinterpret_cast<const __m256i*>(line + block_starts[k]));
  const __m256i blank = _mm256_cmpeq_epi8(v, _mm256_set1_epi8(' '));
  const __m256i point = _mm256_cmpeq_epi8(v, _mm256_set1_epi8('.'));
  const __m256i sign =
      _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('-')),
                      _mm256_cmpeq_epi8(v, _mm256_set1_epi8('+')));
  const __m256i digit =
      _mm256_and_si256(_mm256_cmpgt_epi8(v, _mm256_set1_epi8('0' - 1)),
                       _mm256_cmpgt_epi8(_mm256_set1_epi8('9' + 1), v));
  const __m256i known = _mm256_or_si256(_mm256_or_si256(blank, point),
                                        _mm256_or_si256(sign, digit));
  const __m256i numeric = _mm256_load_si256(
      reinterpret_cast<const __m256i*>(numeric_bytes[k].data()));
  const __m256i integer = _mm256_load_si256(
      reinterpret_cast<const __m256i*>(integer_bytes[k].data()));
  odd = _mm256_or_si256(odd, _mm256_andnot_si256(known, numeric));
  odd = _mm256_or_si256(odd, _mm256_and_si256(point, integer));
  auto bits = [](__m256i m) __attribute__((target("avx2"))) {
    return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(m))};
  };
  Classes c;
  c.blank = bits(blank);
  c.point = bits(point);
  c.sign = bits(sign);
  return c;
}

// Blocks k and k + 1 as one word; the high block's first `shared` columns
// are dropped.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline Classes
word_of_blocks(const char* line, std::size_t k, __m256i& odd) {
  const int shared = block_starts[k] + 64 - block_starts[k + 1] - 32;
  const Classes low = classify_32(line, k, odd);
  const Classes high = classify_32(line, k + 1, odd);
  Classes c;
  c.blank = low.blank | ((high.blank >> shared) << 32);
  c.point = low.point | ((high.point >> shared) << 32);
  c.sign = low.sign | ((high.sign >> shared) << 32);
  return c;
}

__attribute__((target("avx2"))) Verdict check_avx2(const char* line) {
  __m256i odd = _mm256_setzero_si256();
  const Classes w0 = word_of_blocks(line, 0, odd);
  const Classes w1 = word_of_blocks(line, 2, odd);
  const Classes w2 = word_of_blocks(line, 4, odd);
  Verdict v = verdict_of(w0, w1, w2);
  if (!_mm256_testz_si256(odd, odd)) v.odd |= 1;
  return v;
}
#endif

// Converts every numeric field in column order; the first that does not
// read is the layer's conversion failure.
void convert_each_field(const common::ListRecord& record) {
  for (const Field& f : numeric_fields) {
    const auto first = static_cast<std::size_t>(f.first);
    const auto width = static_cast<std::size_t>(f.width);
    if (f.decimals < 0) {
      (void)record.integer(first, width);
    } else {
      (void)record.real(first, width, f.decimals);
    }
  }
}

}  // namespace

bool plain_numeric_fields(std::string_view line, Classifier classifier) {
  // The line as it stands, or a short line with blanks beyond its end.
  char padded[line_columns];
  const char* columns = line.data();
  if (line.size() < line_columns) {
    std::memset(padded, ' ', sizeof padded);
    if (!line.empty()) std::memcpy(padded, line.data(), line.size());
    columns = padded;
  }
  Verdict v;
#if ORVIK_VECTOR_CLASSES
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (classifier == Classifier::vector && avx2) {
    v = check_avx2(columns);
  } else
#endif
  {
    v = classifier == Classifier::one_by_one ? check_one_by_one(columns)
                                             : check_eight_at_a_time(columns);
  }
  return v.odd == 0;
}

void check_numeric_fields(const common::ListRecord& record) {
  if (!plain_numeric_fields(record.columns(1, line_columns)))
    convert_each_field(record);
}

}  // namespace orvik
