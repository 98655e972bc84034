// The layout parser: descriptor text to a flat list of Descriptors.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/layout.h"
#include "common/layout_walk.h"

namespace common {
namespace {

// Repeat counts may exceed the field limit (80A1, 132A1 ...).
constexpr int max_repeat = 9999;

class Parser {
 public:
  Parser(std::string_view text, std::vector<Descriptor>& out,
         std::string& literals)
      : text_(text), out_(out), literals_(literals) {}

  // Parses the whole text as the top-level list and returns the reversion
  // point.  Outer parentheses without a count only delimit the layout:
  // "(A,2(I5))" reverts to 2(I5), not to its start.
  std::size_t parse() {
    end_ = outer_parentheses();
    parse_list(0);
    skip_blanks();
    if (pos_ != end_) fail("unexpected ')'");
    return last_top_group_;
  }

 private:
  [[noreturn]] void fail(const std::string& reason) const {
    throw std::invalid_argument("layout \"" + std::string(text_) +
                                "\": " + reason + " at column " +
                                std::to_string(pos_ + 1));
  }

  // When the text is one parenthesised list, steps inside it and returns
  // the position of its closing parenthesis; otherwise the text's end.
  std::size_t outer_parentheses() {
    end_ = text_.size();
    if (peek() != '(') return end_;
    const std::size_t open = pos_;
    int depth = 0;
    char quote = '\0';
    for (std::size_t i = open; i < text_.size(); ++i) {
      const char c = text_[i];
      if (quote != '\0') {
        if (c == quote) quote = '\0';  // a doubled quote reopens at once
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '(') {
        ++depth;
      } else if (c == ')' && --depth == 0) {
        pos_ = i + 1;
        skip_blanks();
        const bool whole = pos_ == text_.size();
        pos_ = whole ? open + 1 : open;
        return whole ? i : text_.size();
      }
    }
    return text_.size();  // unbalanced: the list parser reports it
  }

  void skip_blanks() {
    while (pos_ < end_ && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }
  char peek() {
    skip_blanks();
    return pos_ < end_ ? text_[pos_] : '\0';
  }
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }

  // An unsigned number of at most `limit`; blanks between digits are not
  // allowed.
  int number(int limit, const char* what) {
    skip_blanks();
    if (pos_ >= end_ || !is_digit(text_[pos_]))
      fail(std::string("expected ") + what);
    int value = 0;
    while (pos_ < end_ && is_digit(text_[pos_])) {
      value = value * 10 + (text_[pos_] - '0');
      if (value > limit) fail(std::string(what) + " too large");
      ++pos_;
    }
    return value;
  }
  int positive(int limit, const char* what) {
    const int value = number(limit, what);
    if (value == 0) fail(std::string(what) + " must be positive");
    return value;
  }

  // The list up to the closing parenthesis of the enclosing group (not
  // consumed) or the end of the text.  Commas separate items; after kP and
  // around slashes they may be left out.
  void parse_list(int depth) {
    enum { first, after_comma, optional, required } state = first;
    for (;;) {
      const char c = peek();
      if (c == '\0' || c == ')') {
        if (state == after_comma) fail("missing descriptor after ','");
        return;
      }
      if (c == ',') {
        if (state == first || state == after_comma) fail("misplaced ','");
        ++pos_;
        state = after_comma;
      } else if (c == '/') {
        ++pos_;
        out_.push_back({Descriptor::Kind::slash});
        state = optional;
      } else {
        if (state == required) fail("missing ','");
        state = parse_item(depth) ? optional : required;
      }
    }
  }

  // One item; returns true when the next item may follow without a comma
  // (after kP).
  bool parse_item(int depth) {
    const char c = peek();
    if (c == '"' || c == '\'') {
      parse_literal(c);
      return false;
    }
    if (c == '-' || c == '+') {
      ++pos_;
      const int k = number(max_layout_number, "scale factor");
      if (peek() != 'P') fail("expected P after a signed number");
      ++pos_;
      add_number(Descriptor::Kind::scale, c == '-' ? -k : k);
      return true;
    }
    int count = 1;
    bool counted = false;
    if (is_digit(c)) {
      count = number(max_repeat, "count");
      counted = true;
    }
    const char letter = peek();
    if (letter == '\0') fail("expected a descriptor");
    ++pos_;
    switch (letter) {
      case 'P':
        if (!counted) fail("P needs a scale factor");
        if (count > max_layout_number) fail("scale factor too large");
        add_number(Descriptor::Kind::scale, count);
        return true;
      case 'X':
        if (!counted) fail("X needs a count");
        if (count == 0 || count > max_layout_number) fail("bad X count");
        add_number(Descriptor::Kind::skip, count);
        return false;
      case '(':
        if (count == 0) fail("group count must be positive");
        parse_group(count, depth);
        return false;
      case 'I':
      case 'F':
      case 'E':
      case 'D':
      case 'A':
        if (count == 0) fail("repeat count must be positive");
        parse_data(letter, count);
        return false;
      default:
        --pos_;
        fail(std::string("unknown descriptor '") + letter + "'");
    }
  }

  // nX and kP keep their number in `width`.
  void add_number(Descriptor::Kind kind, int n) {
    Descriptor d{kind};
    d.width = n;
    out_.push_back(d);
  }

  void parse_data(char letter, int count) {
    Descriptor d{Descriptor::Kind::text, letter, count};
    d.width = positive(max_layout_number, "field width");
    switch (letter) {
      case 'I':
        d.kind = Descriptor::Kind::integer;
        break;
      case 'A':
        break;
      case 'F':
      case 'E':
      case 'D':
        d.kind = letter == 'F' ? Descriptor::Kind::fixed
                               : Descriptor::Kind::exponent;
        if (pos_ >= end_ || text_[pos_] != '.') fail("expected '.'");
        ++pos_;
        d.decimals = number(max_layout_number, "decimals");
        if (letter == 'E' && pos_ < end_ && text_[pos_] == 'E') {
          ++pos_;
          d.exponent_digits = positive(9, "exponent digits");
        }
        break;
    }
    out_.push_back(d);
  }

  // A group n(...) at nesting `depth` (0 at the top level).
  void parse_group(int count, int depth) {
    if (depth >= max_group_depth) fail("groups nested too deeply");
    if (depth == 0) last_top_group_ = out_.size();
    Descriptor begin{Descriptor::Kind::group_begin};
    begin.repeat = count;
    out_.push_back(begin);
    parse_list(depth + 1);
    if (peek() != ')') fail("missing ')'");
    ++pos_;
    out_.push_back({Descriptor::Kind::group_end});
  }

  // A quoted literal; a doubled quote stands for one quote character.
  void parse_literal(char quote) {
    ++pos_;
    Descriptor d{Descriptor::Kind::literal};
    d.literal_begin = static_cast<std::uint32_t>(literals_.size());
    for (;;) {
      if (pos_ >= end_) fail("unterminated literal");
      const char c = text_[pos_++];
      if (c == quote) {
        if (pos_ < end_ && text_[pos_] == quote) {
          ++pos_;
        } else {
          break;
        }
      }
      literals_.push_back(c);
    }
    d.literal_length =
        static_cast<std::uint32_t>(literals_.size() - d.literal_begin);
    out_.push_back(d);
  }

  std::string_view text_;
  std::vector<Descriptor>& out_;
  std::string& literals_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  std::size_t last_top_group_ = 0;
};

}  // namespace

Layout::Layout(std::string_view text) {
  Parser parser(text, descriptors_, literals_);
  reversion_ = parser.parse();
}

}  // namespace common
