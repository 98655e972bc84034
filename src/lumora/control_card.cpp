/*
 * Reads the control card and echoes it with one shared layout. The echo therefore lists the
 * fields, including the two held in prd, in the order they were read.
 */
#include "lumora/control_card.h"

#include "common/text_io.h"
#include "common/units.h"
#include "lumora/prd.h"
#include "lumora/unit_numbers.h"

namespace lumora {

namespace {

const common::Layout card_layout{"8F10.5"};

}  // namespace

ControlCard read_control_card() {
  ControlCard c;
  common::read_text(card_unit, card_layout, c.rhoxj, c.r1, c.r101, c.ph1,
                    c.pc1, c.psi1, prd.prddop, prd.prdpow);
  return c;
}

void echo_control_card(const ControlCard& c) {
  common::write_text(listing_unit, card_layout, c.rhoxj, c.r1, c.r101, c.ph1,
                     c.pc1, c.psi1, prd.prddop, prd.prdpow);
}

}  // namespace lumora
