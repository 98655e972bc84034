#!/usr/bin/env bash
# Demo of the spectrum program on the example solar deck.
#
#   tools/synthfix/demo-steps.sh BIN_DIR EXAMPLES_DIR
#
# Run it in the demo's working directory.  synthfix stands in for the
# line-opacity and continuum steps that lie outside the system: it writes
# the control card (fort.25), a continuum table file (fort.10) with a smooth
# power-law continuum on the deck's 72 depths, and a synthesis file (fort.9)
# with the two Na I D lines and two weaker lines on the run's grid around
# them.  lumora then computes the spectrum (fort.7), the line printout
# (fort.16) and its listing, and deletes fort.9.  The printer plot of the
# listing is shown at the end.
set -euo pipefail
bin=$1
examples=$2

"$bin/synthfix" <<RECIPE
card 0.0 0.0 1.05                # no line scattering; plot residuals 0 to 1.05
run 588.9 589.95 300000          # about 530 points, vacuum wavelengths
ifvac 1
linout 600                       # plot every point
edges 364.6 820.6 1458.0         # Balmer and Paschen edges
depths deck $examples/sun.deck
absorption 0.057 500 1.5 1 3     # continuum optical depth 1 near rhox 2.9
scattering 0.001 500 -4 1 3      # Rayleigh-like scattering
line 589.1583 10000 voigt 0.0047 0.03
line 589.7558 5000 voigt 0.0047 0.03
line 589.33 30 gauss 0.0047
line 589.55 8 gauss 0.0047
RECIPE

"$bin/lumora" < "$examples/sun.deck" > lumora.listing
echo "lumora: spectrum file fort.7, line printout fort.16, listing lumora.listing"
echo
echo "Printer plot of the residual flux (column 1: 0.0, column 101: 1.05):"
# The plot rows follow the last page mark "1" of the listing.
awk '{ line[NR] = $0 } $0 == "1" { mark = NR }
     END { for (i = mark + 1; i <= NR; ++i) print line[i] }' lumora.listing
