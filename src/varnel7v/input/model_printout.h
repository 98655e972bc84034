// The model's printout on unit 6 at the end of a deck.
#pragma once

namespace varnel7v::deck {

// Effective temperature, gravity, title, scale and abundances.
void print_header();
// The opacity switches and the run switches.
void print_switches();
// The iteration plan and the frequency set (model iteration only).
void print_iteration_plan();
// The model table, one line per depth point.
void print_model();

}  // namespace varnel7v::deck
