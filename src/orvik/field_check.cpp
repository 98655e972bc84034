#include "orvik/field_check.h"

#include <algorithm>
#include <array>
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

// Each field's lowest column whose bit is set in `x` (x within the fields):
// with a bit set at the field's last column, subtracting the field's first
// bit borrows up to the lowest set bit and stops there.
[[gnu::always_inline]] inline std::uint64_t lowest_in_each_field(
    std::uint64_t x, std::size_t w) {
  const std::uint64_t y = x | field_lasts[w];
  return y & ~(y - field_firsts[w]) & x;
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
// sign after another character.  Signs in integer fields are collected in
// `signed_integers`.
[[gnu::always_inline]] inline std::uint64_t odd_columns(
    std::size_t w, const Classes& c, std::uint64_t& signed_integers) {
  const std::uint64_t filled = numeric[w] & ~c.blank;
  const std::uint64_t sign = numeric[w] & c.sign;
  const std::uint64_t point = numeric[w] & c.point;
  signed_integers |= sign & integer_columns[w];
  return (numeric[w] & c.other) | (point & integer_columns[w]) |
         (sign & ~lowest_in_each_field(filled, w)) |
         (point & ~lowest_in_each_field(point, w));
}

// True when an integer field holds a sign and no digit.
bool sign_without_digit(const char* line) {
  for (const Field& f : numeric_fields) {
    if (f.decimals >= 0) continue;
    bool sign = false;
    bool digit = false;
    for (int col = f.first; col < f.first + f.width; ++col) {
      const char ch = line[col - 1];
      sign = sign || ch == '-' || ch == '+';
      digit = digit || (ch >= '0' && ch <= '9');
    }
    if (sign && !digit) return true;
  }
  return false;
}

// What breaks the plain form in the line: the odd columns of its three
// words, and the columns of signs in integer fields.
struct Verdict {
  std::uint64_t odd = 0;
  std::uint64_t signed_integers = 0;
};

[[gnu::always_inline]] inline Verdict verdict_of(const Classes& w0,
                                                 const Classes& w1,
                                                 const Classes& w2) {
  Verdict v;
  v.odd = odd_columns(0, w0, v.signed_integers) |
          odd_columns(1, w1, v.signed_integers) |
          odd_columns(2, w2, v.signed_integers);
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
  v = classifier == Classifier::vector && avx2 ? check_avx2(columns)
                                               : check_one_by_one(columns);
#else
  (void)classifier;
  v = check_one_by_one(columns);
#endif
  return v.odd == 0 &&
         (v.signed_integers == 0 || !sign_without_digit(columns));
}

void check_numeric_fields(const common::ListRecord& record) {
  if (!plain_numeric_fields(record.columns(1, line_columns)))
    convert_each_field(record);
}

}  // namespace orvik
