#include "varnel7v/iteration/punch.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common/layout.h"
#include "common/text_io.h"
#include "common/units.h"
#include "varnel7v/iteration/punch_check.h"
#include "varnel7v/records/abross.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/conv.h"
#include "varnel7v/records/elem.h"
#include "varnel7v/records/freq.h"
#include "varnel7v/records/freset.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/iter.h"
#include "varnel7v/records/junk.h"
#include "varnel7v/records/mus.h"
#include "varnel7v/records/pzero.h"
#include "varnel7v/records/rad.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/run_outcome.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/teff.h"
#include "varnel7v/records/temp.h"
#include "varnel7v/records/turbpr.h"
#include "varnel7v/records/unit_numbers.h"

namespace varnel7v {

namespace {

using common::OutItem;

constexpr text_cell on_cell = make_cell("ON");
constexpr text_cell off_cell = make_cell("OFF");

// The deck reader takes a frequency-set entry as a frequency in Hz only
// between these; below it is a wavelength in nm, above a wavenumber.
constexpr double lowest_frequency = 1e7;
constexpr double highest_frequency = 1e20;

void punch_record(std::string_view record) {
  common::write_text_record(punch_unit, record);
  ++punch_cache.cards;
}

// Writes a text of records, each ended by a line feed, to the punch file.
void punch_text(std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    punch_record(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
}

// The name of a punched quantity in a report: "T(5)", "BHYD(5,2)", "TEFF".
struct quantity {
  const char* name = nullptr;
  int i = 0;
  int k = 0;
};

std::string quantity_text(const quantity& q) {
  std::string s = q.name;
  if (q.i > 0) {
    s += "(" + std::to_string(q.i);
    if (q.k > 0) s += "," + std::to_string(q.k);
    s += ")";
  }
  return s;
}

// Names a card that would not read back on standard error and counts it;
// `what` is what will not read back: the deck, or the card itself.
void report_card(std::int64_t card, const quantity& q, double value,
                 std::string_view why, std::string_view what) {
  char number[32];
  std::snprintf(number, sizeof number, "%.6g", value);
  common::write_text_record(
      0, common::program_name() + ": punch file card " + std::to_string(card) +
             ": " + quantity_text(q) + " = " + number + " " + std::string(why) +
             "; " + std::string(what) + " will not read back as punched");
  common::flush_unit(0);
  ++run_outcome.unreadable_cards;
}

// One write of the punched deck: its items with the names of its numbers,
// checked field by field as the deck reader will read them, then punched.
// A surface-spectrum card is checked as a card read by its columns.
class deck_write {
 public:
  deck_write& number(double v, quantity q, const char* fault = nullptr) {
    OutItem item{OutItem::Kind::real64};
    item.d = v;
    add(item, q, fault);
    return *this;
  }
  deck_write& integer(std::int32_t v, quantity q, const char* fault = nullptr) {
    add(OutItem{OutItem::Kind::integer, v}, q, fault);
    return *this;
  }
  deck_write& text(const text_cell& c, std::size_t length = 8) {
    OutItem item{OutItem::Kind::text};
    item.t = common::TextCell{c.data(), length};
    add(item, {}, nullptr);
    return *this;
  }

  // The last number added must read back within read_back_tolerance.
  deck_write& to_tolerance() {
    to_tolerance_.back() = true;
    return *this;
  }

  // The card is scanned for numbers alone, from column 1, with no word
  // read on it: a letter in front of a field ends what came before.
  deck_write& numbers_only() {
    numbers_only_ = true;
    return *this;
  }

  // The card is no card of the deck: nothing but its own columns read it.
  deck_write& read_by_columns() {
    by_columns_ = true;
    return *this;
  }

  void punch(const common::Layout& layout) {
    records_.clear();
    std::string record;
    common::format_records(
        layout, items_, record,
        [](std::string_view r, void* context) {
          static_cast<std::vector<std::string>*>(context)->emplace_back(r);
        },
        &records_);
    const std::vector<FieldPlace> places = field_places(layout, items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i) check(i, places[i]);
    for (const std::string& r : records_) punch_record(r);
  }

 private:
  void add(const OutItem& item, const quantity& q, const char* fault) {
    items_.push_back(item);
    names_.push_back(q);
    faults_.push_back(fault);
    to_tolerance_.push_back(false);
  }

  void check(std::size_t i, const FieldPlace& place) {
    const OutItem& item = items_[i];
    if (item.kind == OutItem::Kind::text) return;
    const double value = item.kind == OutItem::Kind::integer ? item.i : item.d;
    const std::int64_t card =
        punch_cache.cards + static_cast<std::int64_t>(place.record) + 1;
    const std::string& r = records_[place.record];
    const std::string_view field = std::string_view(r).substr(
        std::min(place.column, r.size()), place.width);
    char before = place.column == 0 ? ' ' : r[place.column - 1];
    if (numbers_only_ && std::isalpha(static_cast<unsigned char>(before))) {
      before = ' ';
    }
    const CardFault fault =
        by_columns_ ? column_field_fault(value, field)
                    : field_fault(value, field, before, place.exponent,
                                  to_tolerance_[i]);
    const std::string_view what = by_columns_ ? "the card" : "the deck";
    if (fault != CardFault::none) {
      report_card(card, names_[i], value, card_fault_text(fault), what);
    } else if (faults_[i] != nullptr) {
      report_card(card, names_[i], value, faults_[i], what);
    }
  }

  std::vector<OutItem> items_;
  std::vector<quantity> names_;
  std::vector<const char*> faults_;
  std::vector<bool> to_tolerance_;
  std::vector<std::string> records_;
  bool numbers_only_ = false;
  bool by_columns_ = false;
};

// The forms of the abundance scale, all seven columns wide: three decimals
// as every deck has it, then, for a scale those do not give back within
// the tolerance (a metal-poor star's 0.0001, or 0.0031623 read as 0.003),
// three significant digits with a one-digit exponent (1.00E-4, 3.16E-3,
// 1.00E+3), and two with a two-digit one (1.0E-10).  The deck reader's
// scanner takes an exponent only behind a decimal point and only with the
// letter E (or a bare sign); these forms have both, and a signed exponent.
constexpr std::string_view scale_forms[] = {"F7.3", "1P,E7.2E1,0P",
                                            "1P,E7.1E2,0P"};

// The first form that reads back within the tolerance; the fixed form when
// none does, and the check then names the card.
std::size_t scale_form(double xscale) {
  static const common::Layout layouts[] = {common::Layout{scale_forms[0]},
                                           common::Layout{scale_forms[1]},
                                           common::Layout{scale_forms[2]}};
  for (std::size_t i = 0; i < std::size(layouts); ++i) {
    std::string field = common::format_text(layouts[i], xscale);
    field.pop_back();  // the line feed of the record
    const bool exponent = field_places(layouts[i], 1)[0].exponent;
    if (field_fault(xscale, field, ' ', exponent, true) == CardFault::none) {
      return i;
    }
  }
  return 0;
}

// The star and its title, the opacity switches, convection and turbulence,
// and the abundances: one layout whose last group takes the abundances six
// to a card, with the abundance scale in form `scale`.
common::Layout star_layout(std::string_view scale) {
  return common::Layout{
      R"("TEFF ",F7.0," GRAVITY ",F5.3,1X,A4,/,"TITLE ",74A1,/,)"
      R"(" OPACITY IFOP",20I2,/,)"
      R"(" CONVECTION ",A3,F6.2," TURBULENCE ",A3,4F6.2,/,)"
      R"("ABUNDANCE SCALE ",)" +
      std::string(scale) +
      R"(," ABUNDANCE CHANGE",2(I2,F6.3),/,)"
      R"((" ABUNDANCE CHANGE",6(I3,F7.2)))"};
}

void punch_star() {
  static const common::Layout layouts[] = {star_layout(scale_forms[0]),
                                           star_layout(scale_forms[1]),
                                           star_layout(scale_forms[2])};
  deck_write w;
  w.number(teff.teff, {"TEFF"}).number(teff.glog, {"GLOG"}).text(junk.wlte);
  for (const text_cell& c : junk.title) w.text(c);
  for (int i = 0; i < max_opacity_switches; ++i) {
    w.integer(if_.ifop[i], {"IFOP", i + 1});
  }
  w.text(conv.ifconv == 1 ? on_cell : off_cell)
      .number(conv.mixlth, {"MIXLTH"})
      .text(turbpr.ifturb == 1 ? on_cell : off_cell)
      .number(turbpr.trbfdg, {"TRBFDG"})
      .number(turbpr.trbpow, {"TRBPOW"})
      .number(turbpr.trbsnd, {"TRBSND"})
      .number(turbpr.trbcon, {"TRBCON"})
      .number(junk.xscale, {"XSCALE"})
      .to_tolerance();
  for (int z = 1; z <= max_elements; ++z) {
    w.integer(z, {"Z", z}).number(elem.abund[z - 1], {"ABUND", z});
  }
  w.punch(layouts[scale_form(junk.xscale)]);
}

// READ DECK6: the depth cards and the radiation pressure at the top.
void punch_depths() {
  static const common::Layout heading{
      R"("READ DECK6",I3," RHOX,T,P,XNE,ABROSS,ACCRAD,VTURB")"};
  static const common::Layout depth_card{"1P,E15.8,0P,F9.1,1P,5E10.3"};
  static const common::Layout top{R"("PRADK",1P,E11.4)"};
  const int nrhox = rhox.nrhox;
  deck_write count;
  count.integer(nrhox, {"NRHOX"},
                nrhox < 2 ? "is below the 2 depth points the deck reader needs"
                          : nullptr);
  count.punch(heading);
  for (int j = 0; j < nrhox; ++j) {
    const int d = j + 1;
    deck_write w;
    w.number(rhox.rhox[j], {"RHOX", d},
             j == 0 && rhox.rhox[0] < 0.0
                 ? "is negative: the deck reader takes it as a logarithm"
                 : nullptr)
        .number(temp.t[j], {"T", d})
        .number(state.p[j], {"P", d})
        .number(state.xne[j], {"XNE", d})
        .number(abross.abross[j], {"ABROSS", d})
        .number(rad.accrad[j], {"ACCRAD", d})
        .number(turbpr.vturb[j], {"VTURB", d});
    w.punch(depth_card);
  }
  deck_write w;
  w.number(pzero.pradk0, {"PRADK0"}).numbers_only();
  w.punch(top);
}

void punch_departures() {
  static const common::Layout heading{
      R"("READ DEPARTURE COEFFICIENTS",I3," RHOX  BHYD 1-6  BMIN")"};
  static const common::Layout depth_card{"1P,E11.4,0P,7F9.4"};
  deck_write count;
  count.integer(rhox.nrhox, {"NRHOX"});
  count.punch(heading);
  for (int j = 0; j < rhox.nrhox; ++j) {
    const int d = j + 1;
    deck_write w;
    w.number(rhox.rhox[j], {"RHOX", d});
    for (int i = 0; i < 6; ++i) w.number(bhyd.bhyd[i][j], {"BHYD", d, i + 1});
    w.number(bhyd.bmin[j], {"BMIN", d});
    w.punch(depth_card);
  }
}

void punch_frequencies() {
  static const common::Layout heading{R"("READ FREQUENCIES",3I4,3X,6A1)"};
  static const common::Layout points{"I5,1P,2E17.8,I5,2E17.8"};
  deck_write h;
  h.integer(freset.numnu, {"NUMNU"})
      .integer(freset.nulo, {"NULO"})
      .integer(freset.nuhi, {"NUHI"});
  for (const text_cell& c : junk.freqid) h.text(c);
  h.punch(heading);
  deck_write w;
  const int numnu = std::min(freset.numnu, max_frequencies);
  for (int nu = 1; nu <= numnu; ++nu) {
    const double f = freset.freset[nu - 1];
    const bool hz = f >= lowest_frequency && f <= highest_frequency;
    w.integer(nu, {"NU", nu})
        .number(f, {"FRESET", nu},
                hz || !std::isfinite(f)
                    ? nullptr
                    : "is no frequency in Hz to the deck reader (a hole in "
                      "the set, or a value it reads as a wavelength or a "
                      "wavenumber)")
        .number(freset.rcoset[nu - 1], {"RCOSET", nu});
  }
  if (numnu > 0) w.punch(points);
}

}  // namespace

void punch_model_deck() {
  static const common::Layout begin{
      R"("BEGIN",20X,"ITERATION ",I3," COMPLETED")"};
  punch_star();
  punch_depths();
  if (if_.nlteon != 0) punch_departures();
  if (freset.ifwave != 1) punch_frequencies();
  punch_text(common::format_text(begin, iter.iter));
}

void punch_spectrum_heading() {
  static const common::Layout layout{
      R"("TEFF ",F7.0,"  GRAVITY",F8.5,1X,A4,/,"TITLE ",74A1)"};
  punch_text(common::format_text(layout, teff.teff, teff.glog,
                                 std::string_view(junk.wlte.data(), 8),
                                 std::span<const text_cell>(junk.title)));
}

void punch_spectrum_point(std::int32_t nu, double wave, double hsurf,
                          double contin, double resid,
                          std::span<const double> surfin) {
  static const common::Layout flux_card{
      R"("FLUX",I5,F9.2,1P,E20.6,E13.4,E13.4,0P,F10.5)"};
  static const common::Layout intensity_cards{
      R"("INTENSITY",1P,D15.6,3(0P,F5.2,1P,E11.4),/,5(0P,F5.2,1P,E11.4))"};
  if (if_.ifsurf > 2) return;
  if (if_.ifsurf == 2) {
    std::vector<double> pairs;
    for (int mu = 0; mu < mus.nmu; ++mu) {
      pairs.push_back(mus.angle[mu]);
      pairs.push_back(surfin[mu]);
    }
    punch_text(common::format_text(intensity_cards, freq.freq, pairs));
    return;
  }
  deck_write w;
  w.integer(nu, {"NU"})
      .number(wave, {"WAVE", nu})
      .number(freq.freq, {"FREQ", nu})
      .number(hsurf, {"HSURF", nu})
      .number(contin, {"CONTIN", nu})
      .number(resid, {"RESID", nu})
      .read_by_columns();
  w.punch(flux_card);
  if (nu == freset.nuhi) punch_text(common::format_text(flux_card));
}

}  // namespace varnel7v
