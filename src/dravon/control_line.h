// The set-up control line of a batch run and its echo on the listing.
#pragma once

#include <array>
#include <cstdint>

namespace dravon {

struct ControlLine {
  std::array<char, 4> airvac{' ', ' ', ' ', ' '};  // "AIR" or "VAC"
  double wlbeg = 0.0;   // nm
  double wlend = 0.0;   // nm
  double resolu = 0.0;  // wavelength over grid step
  float turbv = 0.0f;   // km/s
  std::int32_t ifnlte = 0;
  std::int32_t linout = 0;
  float cutoff = 0.0f;
  std::int32_t ifpred = 0;
  std::int32_t nread = 0;  // depth-table lines that follow
};

// Reads the control line from standard input (unit 5).
ControlLine read_control_line();
// Prints the two echo lines.
void print_control_line(const ControlLine& control);
// Refuses, before anything is created, values that give no grid: a
// resolving power that is not positive, a range that is not 0 < wlbeg <
// wlend.
void check_control_line(const ControlLine& control);

// 0 for exactly "AIR" in columns 1-3, 1 for anything else ("VAC" included).
std::int32_t vacuum_switch(const ControlLine& control);

}  // namespace dravon
