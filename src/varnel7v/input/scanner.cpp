#include "varnel7v/input/scanner.h"

#include "common/layout.h"
#include "common/powers.h"
#include "common/text_io.h"
#include "common/units.h"
#include "varnel7v/records/free.h"

namespace varnel7v {

namespace {

// A cell is compared whole: it is a character of a class only when it
// holds that character followed by seven blanks.  Anything else (a
// lower-case letter, a tab, a cell filled otherwise) belongs to no class
// and is returned as 0.
char glyph(const text_cell& c) {
  for (std::size_t i = 1; i < c.size(); ++i) {
    if (c[i] != ' ') return '\0';
  }
  return c[0];
}

bool is_letter(char ch) { return ch >= 'A' && ch <= 'Z'; }
bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// Value of a letter or digit in a keyword code.
std::int32_t word_value(char ch) {
  return is_letter(ch) ? ch - 'A' + 1 : ch - '0' + 27;
}

// Column col (1-based) of the card; a column behind the card reads blank.
char column(std::span<const text_cell> card, std::int32_t col) {
  if (col < 1 || static_cast<std::size_t>(col) > card.size()) return ' ';
  return glyph(card[col - 1]);
}

// An E between a digit (or a point) and a digit (or a blank) belongs to a
// number, as in 1.0E5, and starts no word.
bool is_exponent_mark(std::span<const text_cell> card, std::int32_t col) {
  if (col <= 1) return false;
  const char before = column(card, col - 1);
  const char after = column(card, col + 1);
  return (is_digit(before) || before == '.') &&
         (is_digit(after) || after == ' ');
}

[[noreturn]] void read_off_the_end(const common::Layout& message,
                                   std::span<const text_cell> card,
                                   std::string_view reason) {
  common::write_text(6, message, card.first(free.last));
  common::error_stop(std::string(reason) + ": " + card_text(card));
}

}  // namespace

std::int32_t iwordf(std::span<const text_cell> card) {
  free.word = filled<text_cell, 6>(blank_cell);
  free.iffail = 0;
  if (free.letcol <= free.last) {
    std::int32_t code = 0;
    int n = 0;  // characters of the current word; 0 between words
    for (std::int32_t col = free.letcol; col <= free.last; ++col) {
      const char ch = column(card, col);
      if (n == 0) {
        if (is_letter(ch) && !(ch == 'E' && is_exponent_mark(card, col))) {
          n = 1;
          code = word_value(ch);
          free.word[0] = card[col - 1];
        }
      } else if (ch == ' ' || ch == '=' || ch == ',') {
        free.letcol = col + 1;
        return code;
      } else if (is_letter(ch) || is_digit(ch)) {
        ++n;
        if (n <= 6) {
          code = code * 37 + word_value(ch);
          free.word[n - 1] = card[col - 1];
        }
      } else {
        // Any other character abandons the word; the cells of `word`
        // filled so far stay until a later word overwrites them.
        code = 0;
        n = 0;
      }
    }
    free.letcol = free.last + 1;
  }
  free.iffail = 1;
  if (free.more > 0) return 0;
  static const common::Layout message{
      R"("1IWORDF HAS READ OFF THE END",/,(1X,80A1))"};
  read_off_the_end(message, card, "iwordf has read off the end of a card");
}

ScannedNumber scan_number(std::span<const text_cell> card, std::int32_t first,
                          std::int32_t last, std::int32_t maxpow) {
  enum class part { integer, fraction, exponent_start, exponent_digits };
  part state = part::integer;
  double v = 0.0;  // the digits, accumulated exactly
  int s = 1;       // sign of the number
  int es = 1;      // sign of the exponent
  int e = 0;       // the exponent
  int npt = 0;     // digits behind the decimal point
  int f = 0;       // an exponent digit has been read
  int n = 0;       // digits read
  for (std::int32_t col = first; col <= last; ++col) {
    const char ch = column(card, col);
    const bool digit = is_digit(ch);
    const int d = digit ? ch - '0' : 0;
    const bool end = ch == ' ' || ch == ',';
    bool discard = false;
    switch (state) {
      case part::integer:
        if (digit) {
          ++n;
          v = 10.0 * v + d;
        } else if (ch == '.') {
          state = part::fraction;
        } else if (end && n > 0) {
          return {true, s * v, col + 1};
        } else if (ch == '-' && n == 0) {
          s = -1;
        } else {
          discard = true;
        }
        break;
      case part::fraction:
        if (digit) {
          ++n;
          ++npt;
          v = 10.0 * v + d;
        } else if (ch == 'E') {
          state = part::exponent_start;
        } else if (ch == '-') {
          es = -1;
          e = 0;
          state = part::exponent_digits;
        } else if (ch == '+') {
          e = 0;
          state = part::exponent_digits;
        } else if (end && n > 0) {
          return {true, s * v / common::ipow(10.0, npt), col + 1};
        } else {
          discard = true;
        }
        break;
      case part::exponent_start:
        if (digit) {
          e = d;
          f = 1;
          state = part::exponent_digits;
        } else if (ch == ' ' || ch == '+') {
          e = 0;
          state = part::exponent_digits;
        } else if (ch == '-') {
          es = -1;
          e = 0;
          state = part::exponent_digits;
        } else {
          discard = true;
        }
        break;
      case part::exponent_digits:
        if (digit) {
          e = 10 * e + d;
          f = 1;
          discard = e >= maxpow;
        } else if (end && f != 0) {
          return {true, s * v * common::ipow(10.0, es * e - npt), col + 1};
        } else {
          discard = true;
        }
        break;
    }
    if (discard) {
      // The character is consumed and the scan starts a new number.
      v = 0.0;
      s = 1;
      es = 1;
      npt = 0;
      f = 0;
      n = 0;
      state = part::integer;
    }
  }
  return {};
}

double freeff(std::span<const text_cell> card) {
  free.iffail = 0;
  if (free.numcol <= free.last) {
    const ScannedNumber x =
        scan_number(card, free.numcol, free.last, free.maxpow);
    if (x.found) {
      free.numcol = x.next;
      return x.value;
    }
    free.numcol = free.last + 1;
  }
  free.iffail = 1;
  if (free.more > 0) return 0.0;
  static const common::Layout message{
      R"("1FREEFF HAS READ OFF THE END",/,(1X,80A1))"};
  read_off_the_end(message, card, "freeff has read off the end of a card");
}

double freefr(std::span<text_cell> card) {
  free.more = 1;
  const double x = freeff(card);
  if (free.iffail == 0) return x;
  read_card_cells(card.first(free.last - 1));
  free.numcol = 1;
  return freeff(card);
}

void dummyr() {}

void read_card_cells(std::span<text_cell> cells) {
  static const common::Layout card_layout{"80A1"};
  common::read_text(5, card_layout, cells);
}

std::string card_text(std::span<const text_cell> card) {
  std::string text;
  for (const text_cell& c : card) text += c[0];
  text.erase(text.find_last_not_of(' ') + 1);
  return '"' + text + '"';
}

}  // namespace varnel7v
