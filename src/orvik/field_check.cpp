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
inline std::uint64_t lowest_in_each_field(std::uint64_t x, std::size_t w) {
  const std::uint64_t y = x | field_lasts[w];
  return y & ~(y - field_firsts[w]) & x;
}

// The characters of 64 columns by class, one bit per column.
struct Classes {
  std::uint64_t blank = 0;
  std::uint64_t point = 0;
  std::uint64_t sign = 0;
  std::uint64_t other = 0;  // neither a digit, a blank, a point nor a sign
};

// The columns of word w that break the plain form: a character of another
// class, a point in an integer field or a second point in a real field, a
// sign after another character.  Signs in integer fields are collected in
// `signed_integers`.
inline std::uint64_t odd_columns(std::size_t w, const Classes& c,
                                 std::uint64_t& signed_integers) {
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

// The plain form over the line's three words of columns.
inline bool plain_words(const Classes& w0, const Classes& w1,
                        const Classes& w2, const char* line) {
  std::uint64_t signed_integers = 0;
  const std::uint64_t odd = odd_columns(0, w0, signed_integers) |
                            odd_columns(1, w1, signed_integers) |
                            odd_columns(2, w2, signed_integers);
  return odd == 0 && (signed_integers == 0 || !sign_without_digit(line));
}

// Word w of the line, one character at a time.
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

bool plain_one_by_one(const char* line) {
  return plain_words(classify_one_by_one(line, 0),
                     classify_one_by_one(line, 1),
                     classify_one_by_one(line, 2), line);
}

#if ORVIK_VECTOR_CLASSES
// 32 columns from `p`: the classes of their characters in the low 32 bits.
__attribute__((target("avx2"))) inline Classes classify_32(const char* p) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i blank = _mm256_cmpeq_epi8(v, _mm256_set1_epi8(' '));
  const __m256i point = _mm256_cmpeq_epi8(v, _mm256_set1_epi8('.'));
  const __m256i sign =
      _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('-')),
                      _mm256_cmpeq_epi8(v, _mm256_set1_epi8('+')));
  const __m256i digit =
      _mm256_and_si256(_mm256_cmpgt_epi8(v, _mm256_set1_epi8('0' - 1)),
                       _mm256_cmpgt_epi8(_mm256_set1_epi8('9' + 1), v));
  auto bits = [](__m256i m) __attribute__((target("avx2"))) {
    return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(m))};
  };
  Classes c;
  c.blank = bits(blank);
  c.point = bits(point);
  c.sign = bits(sign);
  c.other = ~(c.blank | c.point | c.sign | bits(digit)) & 0xFFFFFFFFu;
  return c;
}

// Two blocks of 32 columns as one word; the high block's first `shared`
// columns are dropped.
__attribute__((target("avx2"))) inline Classes join(const Classes& low,
                                                    const Classes& high,
                                                    int shared) {
  Classes c;
  c.blank = low.blank | ((high.blank >> shared) << 32);
  c.point = low.point | ((high.point >> shared) << 32);
  c.sign = low.sign | ((high.sign >> shared) << 32);
  c.other = low.other | ((high.other >> shared) << 32);
  return c;
}

// Five blocks cover columns 1-160; columns 161-166 come from the block that
// ends at column 166, without the 26 columns it shares with the fifth.
// Nothing beyond the line's 166 columns is read.
__attribute__((target("avx2"))) bool plain_avx2(const char* line) {
  constexpr int shared = 160 - (line_columns - 32);
  return plain_words(
      join(classify_32(line), classify_32(line + 32), 0),
      join(classify_32(line + 64), classify_32(line + 96), 0),
      join(classify_32(line + 128), classify_32(line + line_columns - 32),
           shared),
      line);
}

// 64 columns from `p` in one load, of which only `columns` are read.
__attribute__((target("avx512bw"))) inline Classes classify_64(
    const char* p, std::uint64_t columns) {
  const __m512i v = _mm512_maskz_loadu_epi8(columns, p);
  Classes c;
  c.blank = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(' '));
  c.point = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('.'));
  c.sign = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('-')) |
           _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('+'));
  const std::uint64_t digit = _mm512_cmplt_epu8_mask(
      _mm512_sub_epi8(v, _mm512_set1_epi8('0')), _mm512_set1_epi8(10));
  c.other = ~(c.blank | c.point | c.sign | digit);
  return c;
}

__attribute__((target("avx512bw"))) bool plain_avx512(const char* line) {
  constexpr std::uint64_t all = ~std::uint64_t{0};
  constexpr std::uint64_t last = (std::uint64_t{1} << (line_columns - 128)) - 1;
  return plain_words(classify_64(line, all), classify_64(line + 64, all),
                     classify_64(line + 128, last), line);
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
#if ORVIK_VECTOR_CLASSES
  static const bool avx512 = __builtin_cpu_supports("avx512bw");
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (classifier == Classifier::widest && avx512) return plain_avx512(columns);
  if (classifier != Classifier::one_by_one && avx2) return plain_avx2(columns);
#endif
  (void)classifier;
  return plain_one_by_one(columns);
}

void check_numeric_fields(const common::ListRecord& record) {
  if (!plain_numeric_fields(record.columns(1, line_columns)))
    convert_each_field(record);
}

}  // namespace orvik
