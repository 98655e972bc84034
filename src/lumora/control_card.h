// The synthesis control card (unit 25) and the printer-plot scale it sets.
#pragma once

namespace lumora {

struct ControlCard {
  double rhoxj = 0.0;  // column-mass scale of the line scattering fraction
  double r1 = 0.0;     // residual plotted in column 1
  double r101 = 0.0;   // residual plotted in column 101
  double ph1 = 0.0;    // exponents of the departure-coefficient factors of
  double pc1 = 0.0;    // the line source function: H ground level, C, Si
  double psi1 = 0.0;
};

// Reads the card (8F10.5) from unit 25, connected by open_run_files; its
// last two fields go to the record `prd`.
ControlCard read_control_card();
// Writes the card back to the listing in its own layout.
void echo_control_card(const ControlCard& card);

}  // namespace lumora
