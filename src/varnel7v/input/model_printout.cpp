/*
 * Writes the model's printout on unit 6 from the shared records, and reads those records without
 * changing them. Each print function lists its values in the order its layout's descriptors take
 * them, then hands the list to common formatting. write_list gathers integers, reals, text cells
 * and whole arrays into one item list. That lets a layout with repeated groups take alternating
 * items, such as symbol and abundance pairs or the columns of a depth row. print_iteration_plan
 * uses freset.ifwave to choose between the equal-step description and the tabulated set; only the
 * tabulated set gets the table.
 */
#include "varnel7v/input/model_printout.h"

#include <span>
#include <string>
#include <vector>

#include "common/layout.h"
#include "common/text_io.h"
#include "common/units.h"
#include "varnel7v/records/abross.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/conv.h"
#include "varnel7v/records/elem.h"
#include "varnel7v/records/freset.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/iter.h"
#include "varnel7v/records/junk.h"
#include "varnel7v/records/rad.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/teff.h"
#include "varnel7v/records/temp.h"
#include "varnel7v/records/turbpr.h"

namespace varnel7v::deck {

namespace {

using common::OutItem;

// Write lists whose items alternate between arrays (pairs of symbol and
// abundance, the columns of a depth row) are built item by item.
class write_list {
 public:
  write_list& operator<<(std::int32_t i) {
    items_.push_back({OutItem::Kind::integer, i});
    return *this;
  }
  write_list& operator<<(double d) {
    OutItem item{OutItem::Kind::real64};
    item.d = d;
    items_.push_back(item);
    return *this;
  }
  write_list& operator<<(const text_cell& c) {
    OutItem item{OutItem::Kind::text};
    item.t = common::TextCell{c.data(), c.size()};
    items_.push_back(item);
    return *this;
  }
  // An array adds its elements one by one through the scalar overloads, so it counts as that many
  // items, not as one.
  template <class T, std::size_t N>
  write_list& operator<<(const std::array<T, N>& values) {
    for (const T& v : values) *this << v;
    return *this;
  }
  // format_records lays the items out through the layout; the lambda writes each record it is
  // given to unit 6.
  void write(const common::Layout& layout) {
    std::string record;
    common::format_records(
        layout, items_, record,
        [](std::string_view r, void*) { common::write_text_record(6, r); },
        nullptr);
  }

 private:
  // Items stay in append order, which is the order the layout's descriptors take them.
  std::vector<OutItem> items_;
};

// The frequency table lists the set in four columns read downward: row i
// holds entries i, i + nn, i + 2 nn and, in the first nnn rows, i + 3 nn.
void print_frequency_table() {
  static const common::Layout four{"(4(3X,I3,1P,2E13.6))"};
  static const common::Layout three{"(3(3X,I3,1P,2E13.6))"};
  const int numnu = freset.numnu;
  // nn is the row count and nnn the number of rows that hold a fourth entry. For numnu = 10, nn =
  // 3 and nnn = 1: row 1 lists 1, 4, 7 and 10, and rows 2 and 3 list 2, 5, 8 and 3, 6, 9.
  int nn = (numnu + 3) / 4;
  int nnn = numnu - 3 * nn;
  // Sets of fewer than eight entries can give nnn <= 0; for example 5 gives nn = 2 and nnn = -1.
  // With nn = 1 and nnn = 1, the one row steps by 1 through every entry in order.
  if (nnn <= 0) {
    nn = 1;
    nnn = 1;
  }
  auto rows = [numnu, nn](int first, int last) {
    write_list list;
    for (int i = first; i <= last; ++i) {
      for (int nu = i; nu <= numnu; nu += nn) {
        // Each entry gives three items, its index, its value and its weight, which fill one
        // I3,2E13.6 group.
        list << nu << freset.freset[nu - 1] << freset.rcoset[nu - 1];
      }
    }
    return list;
  };
  rows(1, nnn).write(four);
  // When nn equals nnn every row has four entries, as for numnu = 8, and no three-column part is
  // written.
  if (nn != nnn) rows(nnn + 1, nn).write(three);
}

}  // namespace

void print_header() {
  static const common::Layout layout{
      R"("1",/,/,/,/,/," TEFF",F7.0,"   LOG G",F8.4,3X,A4,/,)"
      R"("0TITLE ",74A1,/,"0XSCALE",F10.6,2(3X,A2,F8.5),/,)"
      R"((10(1X,A2,F6.2)))"};
  write_list list;
  list << teff.teff << teff.glog << junk.wlte << junk.title << junk.xscale;
  // The slots follow XSCALE as symbol and abundance pairs. By the layout, the first two pairs fill
  // the XSCALE line's two groups and the rest go ten to a line.
  for (int z = 0; z < max_elements; ++z) list << elem.elem[z] << elem.abund[z];
  list.write(layout);
}

void print_switches() {
  static const common::Layout opacities{
      R"("0H1",I2," H2PLUS",I2," HMINUS",I2," HRAY",I2," HE1",I2," HE2",I2,)"
      R"(" HEMINUS",I2," HERAY",I2," COOL",I2," LUKE",I2,/," HOT",I2,)"
      R"(" ELECTRON",I2," H2RAY",I2," HLINES",I2," LINES",I2,)"
      R"(" LINESCAT",I2," XLINES",I2," XLSCAT",I2," XCONT",I2," XSCAT",I2)"};
  static const common::Layout switches{
      R"("0IFCORR",I2,"  IFPRES",I2,"  IFSURF",I2,"  IFSCAT",I2,)"
      R"("  IFCONV",I2,"  MIXLTH",F6.2,"  IFMOL",I2,/," IFTURB",I2,)"
      R"("  TRBFDG",F6.2,"  TRBPOW",F6.2,"  TRBSND",F6.2,"  TRBCON",F6.2)"};
  // The whole ifop array fills the twenty I2 fields in order, H1 first.
  common::write_text(6, opacities, if_.ifop);
  common::write_text(6, switches, if_.ifcorr, if_.ifpres, if_.ifsurf,
                     if_.ifscat, conv.ifconv, conv.mixlth, if_.ifmol,
                     turbpr.ifturb, turbpr.trbfdg, turbpr.trbpow, turbpr.trbsnd,
                     turbpr.trbcon);
}

void print_iteration_plan() {
  static const common::Layout plan{
      R"(" NUMITS",I3,"  IFPRNT",15I2,"  IFPNCH",15I2)"};
  static const common::Layout equal_steps{
      R"("0WBEGIN",F11.4,"   DELTAW",F7.4,"   NUMNU",I5)"};
  static const common::Layout named_set{
      R"("0FREQID ",6A1,"   NUMNU",I4,"   NULO",I4,"   NUHI",I4)"};
  common::write_text(6, plan, iter.numits, iter.ifprnt, iter.ifpnch);
  // READ FREQUENCIES sets ifwave to 0 and WAVELENGTH sets it to 1. That decides whether wbegin and
  // deltaw or the named table are shown.
  if (freset.ifwave != 0) {
    common::write_text(6, equal_steps, freset.wbegin, freset.deltaw,
                       freset.numnu);
  } else {
    common::write_text(6, named_set, junk.freqid, freset.numnu, freset.nulo,
                       freset.nuhi);
    print_frequency_table();
  }
}

void print_model() {
  static const common::Layout layout{
      R"("1",/,/,/,/,/,8X,"RHOX",9X,"T",8X,"P",8X,"XNE",6X,"ABROSS",5X,)"
      R"("PRAD",6X,"VTURB",24X,"BHYD",25X,"BMIN",/,)"
      R"((I3,1P,E13.6,0P,F9.1,1P,5E10.3,1X,0P,7F8.4))"};
  write_list list;
  // Each depth row has 15 items: index, RHOX, T, P, XNE, ABROSS, PRAD and VTURB, then seven F8.4
  // columns.
  for (int j = 0; j < rhox.nrhox; ++j) {
    list << (j + 1) << rhox.rhox[j] << temp.t[j] << state.p[j] << state.xne[j]
         << abross.abross[j] << rad.prad[j] << turbpr.vturb[j];
    // bhyd is stored by column, so each row takes depth j from all six columns.
    for (int i = 0; i < 6; ++i) list << bhyd.bhyd[i][j];
    list << bhyd.bmin[j];
  }
  list.write(layout);
}

}  // namespace varnel7v::deck
