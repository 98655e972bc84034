// Record `elem`: the element table, Z = 1 to 99 stored at [Z - 1].
//
// `abund` holds the abundances in the deck's form: hydrogen and helium as
// number fractions of all nuclei, every other element as the log10 of its
// number fraction, -20.0 for an element taken as absent.  The completion of
// a deck turns them into the number fractions `xabund` and the mean mass
// per nucleus `wtmole`.  The masses are the table's own (lithium 6.939 and
// the like), not current values.
#pragma once

#include <array>
#include <string_view>

#include "varnel7v/records/limits.h"
#include "varnel7v/records/text_cell.h"

namespace varnel7v {

namespace element_table {

// Ten elements per row: Z = 1-10, 11-20, ..., 91-99.
constexpr std::array<std::string_view, max_elements> symbols = {
    "H", "HE", "LI", "BE", "B", "C", "N", "O", "F", "NE",
    "NA", "MG", "AL", "SI", "P", "S", "CL", "AR", "K", "CA",
    "SC", "TI", "V", "CR", "MN", "FE", "CO", "NI", "CU", "ZN",
    "GA", "GE", "AS", "SE", "BR", "KR", "RB", "SR", "Y", "ZR",
    "NB", "MO", "TC", "RU", "RH", "PD", "AG", "CD", "IN", "SN",
    "SB", "TE", "I", "XE", "CS", "BA", "LA", "CE", "PR", "ND",
    "PM", "SM", "EU", "GD", "TB", "DY", "HO", "ER", "TM", "YB",
    "LU", "HF", "TA", "W", "RE", "OS", "IR", "PT", "AU", "HG",
    "TL", "PB", "BI", "PO", "AT", "RN", "FR", "RA", "AC", "TH",
    "PA", "U", "NP", "PU", "AM", "CM", "BK", "CF", "ES",
};

inline constexpr std::array<text_cell, max_elements> symbol_cells() {
  std::array<text_cell, max_elements> cells{};
  for (int z = 0; z < max_elements; ++z) cells[z] = make_cell(symbols[z]);
  return cells;
}

}  // namespace element_table

// Ten elements per row: Z = 1-10, 11-20, ..., 91-99.
struct ElemRecord {
  std::array<double, max_elements> abund = {
    0.911, 0.089, -10.88, -10.89, -9.44, -3.48, -3.99, -3.11, -7.48, -3.95,
    -5.71, -4.46, -5.57, -4.49, -6.59, -4.83, -6.54, -5.48, -6.92, -5.68,
    -8.94, -7.05, -8.04, -6.37, -6.65, -4.37, -7.12, -5.79, -7.83, -7.44,
    -9.16, -8.63, -9.67, -8.69, -9.41, -8.81, -9.44, -9.14, -9.8, -9.44,
    -10.62, -10.12, -20.0, -10.2, -10.92, -10.35, -11.1, -10.18, -10.38, -10.04,
    -11.04, -9.8, -10.53, -9.81, -10.92, -9.91, -10.82, -10.49, -11.33, -10.54,
    -20.0, -11.04, -11.53, -10.92, -12.14, -10.94, -11.78, -11.11, -12.04, -10.96,
    -11.28, -11.16, -11.91, -10.93, -11.77, -10.59, -10.69, -10.24, -11.03, -10.95,
    -11.14, -10.19, -11.33, -20.0, -20.0, -20.0, -20.0, -20.0, -20.0, -11.92,
    -20.0, -12.51, -20.0, -20.0, -20.0, -20.0, -20.0, -20.0, -20.0,
  };
  std::array<double, max_elements> atmass = {
    1.008, 4.003, 6.939, 9.013, 10.81, 12.01, 14.01, 16.0, 19.0, 20.18,
    22.99, 24.31, 26.98, 28.09, 30.98, 32.07, 35.45, 39.95, 39.1, 40.08,
    44.96, 47.9, 50.94, 52.0, 54.94, 55.85, 58.94, 58.71, 63.55, 65.37,
    69.72, 72.6, 74.92, 78.96, 79.91, 83.8, 85.48, 87.63, 88.91, 91.22,
    92.91, 95.95, 99.0, 101.1, 102.9, 106.4, 107.9, 112.4, 114.8, 118.7,
    121.8, 127.6, 126.9, 131.3, 132.9, 137.4, 138.9, 140.1, 140.9, 144.3,
    147.0, 150.4, 152.0, 157.3, 158.9, 162.5, 164.9, 167.3, 168.9, 173.0,
    175.0, 178.5, 181.0, 183.9, 186.3, 190.2, 192.2, 195.1, 197.0, 200.6,
    204.4, 207.2, 209.0, 210.0, 211.0, 222.0, 223.0, 226.1, 227.1, 232.0,
    231.0, 238.0, 237.0, 244.0, 243.0, 247.0, 247.0, 251.0, 254.0,
  };
  std::array<text_cell, max_elements> elem = element_table::symbol_cells();
  std::array<double, max_elements> xabund{};
  double wtmole = 0.0;
};

inline ElemRecord elem;

}  // namespace varnel7v
