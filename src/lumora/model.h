// The model atmosphere as the spectrum program takes it from the deck
// reader, and the few changes the program makes to it.
#pragma once

#include <cstdint>

namespace lumora {

// Reads the model deck from unit 5 in spectrum mode; refuses a deck
// without a surface mode (SURFACE FLUX or SURFACE INTENSITY), a model of
// fewer than 2 or more than 99 depth points (a deck ending with END has
// none) and a direction count outside 1 to 20.
void read_model();

// After the continuum tables: no pressure recomputation, a fixed
// temperature structure; closes unit 5.
void finish_model_input();

// Marks the title's last cell "A" (air) or "V" (vacuum, ifvac = 1).
void mark_title(std::int32_t ifvac);

// Adds the run's turbulent velocity (km/s) to the model's (cm/s).
void add_turbulence(float turbv);

}  // namespace lumora
