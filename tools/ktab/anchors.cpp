/*
 * Holds the reference opacities as integer tables and flattens them into one list of anchors. The
 * three rows and the column are each stored once. The static_assert checks at compile time that
 * they agree where they cross. anchors() then lists every row cell, followed by the column cells
 * that lie off the rows, so each crossing appears only once.
 */
#include "anchors.h"

namespace ktab_gen {
namespace {

using varnel7v::ktab_np;
using varnel7v::ktab_nt;

// Rows by pressure index, at log T = 3.5, 4.0 and 5.0.
constexpr int rows[3][ktab_np] = {
    {-4254, -4257, -4264, -4273, -4267, -4230, -4153, -4096, -4023, -3934,
     -3828, -3706, -3569, -3418, -3256, -3120, -2979, -2834, -2687, -2539,
     -2390, -2241, -2094, -1947, -1803, -1660, -1521, -1383, -1250, -1119},
    {-525, -531, -525, -501, -440, -316, -103, 40, 207, 390,
     583, 774, 955, 1113, 1248, 1338, 1414, 1480, 1537, 1586,
     1631, 1673, 1714, 1754, 1795, 1838, 1882, 1928, 1975, 2024},
    {-437, -436, -434, -433, -431, -429, -426, -424, -423, -421,
     -419, -417, -415, -412, -408, -405, -400, -395, -388, -378,
     -365, -348, -325, -295, -256, -206, -145, -66, 30, 145}};

// Column by temperature index, at log P = 4.0.
constexpr int column[ktab_nt] = {
    -2539, -2367, -2163, -1945, -1749, -1601, -1513, -1477, -1457,
    -1369, -1180, -938,  -677,  -400,  -125,  158,   456,   755,
    1052,  1334,  1586,  1909,  1912,  1689,  1414,  1178,  971,
    784,   613,   469,   367,   277,   -5,    -223,  -327,  -378};

// Where the column crosses a row both give the same value.
static_assert(column[anchor_rows[0]] == rows[0][anchor_column] &&
              column[anchor_rows[1]] == rows[1][anchor_column] &&
              column[anchor_rows[2]] == rows[2][anchor_column]);

}  // namespace

std::vector<Anchor> anchors() {
  std::vector<Anchor> result;
  // Row cells come first, with it set to the row's temperature index. Thirty listed entries per
  // row give 90 cells.
  for (int r = 0; r < 3; ++r)
    for (int ip = 0; ip < ktab_np; ++ip)
      result.push_back({anchor_rows[r], ip, rows[r][ip]});
  // The column's 36 listed entries minus its 3 crossings add 33 cells, for 123 in all.
  for (int it = 0; it < ktab_nt; ++it) {
    bool on_row = false;
    for (int row : anchor_rows) on_row = on_row || row == it;
    if (!on_row) result.push_back({it, anchor_column, column[it]});
  }
  return result;
}

}  // namespace ktab_gen
