// Reading model decks in a test: every test starts from the records' start
// values in a fresh working directory; a deck is given as text, bound to
// unit 5 through FORT5, and the listing goes to a file through FORT6.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/units.h"
#include "support/scratch_dir.h"
#include "varnel7v/input/readin.h"
#include "varnel7v/records/abross.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/conv.h"
#include "varnel7v/records/elem.h"
#include "varnel7v/records/flux.h"
#include "varnel7v/records/free.h"
#include "varnel7v/records/freset.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/ifequa.h"
#include "varnel7v/records/iter.h"
#include "varnel7v/records/junk.h"
#include "varnel7v/records/mus.h"
#include "varnel7v/records/pzero.h"
#include "varnel7v/records/rad.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/state.h"
#include "varnel7v/records/teff.h"
#include "varnel7v/records/temp.h"
#include "varnel7v/records/turbpr.h"
#include "varnel7v/records/xnmol.h"

namespace deck_test {

inline void reset_records() {
  using namespace varnel7v;
  abross = AbrossRecord{};
  bhyd = BhydRecord{};
  conv = ConvRecord{};
  elem = ElemRecord{};
  flux = FluxRecord{};
  varnel7v::free = FreeRecord{};
  freset = FresetRecord{};
  if_ = IfRecord{};
  ifequa = IfequaRecord{};
  iter = IterRecord{};
  junk = JunkRecord{};
  mus = MusRecord{};
  pzero = PzeroRecord{};
  rad = RadRecord{};
  rhox = RhoxRecord{};
  state = StateRecord{};
  teff = TeffRecord{};
  temp = TempRecord{};
  turbpr = TurbprRecord{};
  xnmol = XnmolRecord{};
}

class DeckTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_records(); }
  void TearDown() override {
    for (int unit : {2, 5, 6}) common::close_unit(unit);
    for (const char* v : {"FORT2", "FORT5", "FORT6"}) ::unsetenv(v);
  }

  // Binds unit 5 to `deck` and unit 6 to the file "listing".
  void bind_deck(const std::string& deck) {
    test_support::write_file("deck", deck);
    common::close_unit(5);
    common::close_unit(6);
    ::setenv("FORT5", "deck", 1);
    ::setenv("FORT6", "listing", 1);
  }

  // Reads `deck` with readin(mode) and returns the listing.
  std::string read_deck(const std::string& deck, int mode = 20) {
    bind_deck(deck);
    varnel7v::readin(mode);
    common::close_unit(6);
    return listing();
  }

  // What the listing holds (also after a stop in a death test's child).
  static std::string listing() { return test_support::read_file("listing"); }

  test_support::ScratchDir dir_;
};

}  // namespace deck_test
