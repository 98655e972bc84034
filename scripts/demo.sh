#!/usr/bin/env bash
# Builds the programs and runs the demo batch run (examples/batch-run.sh) in
# demo-run/: a vacuum run of 2 nm around Na I D at resolving power 300000,
# the sample atomic and molecular lists, the example solar model; then the
# model iteration of examples/sun-iteration.deck, a solar model from a
# starting temperature law.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" -j "$(nproc 2>/dev/null || echo 2)" \
  --target dravon orvik pelmar synthfix lumora quillet varnel7v_program >/dev/null

rm -rf "$root/demo-run"
mkdir -p "$root/demo-run"
cd "$root/demo-run"
ln -s ../examples examples
export PATH="$root/build/bin:$PATH"
examples/batch-run.sh

echo "Printer plot of the residual flux from lumora's listing, every 12th grid point"
echo "(point, wavelength in nm, 1000 x residual, X in columns 1-101 for 0.0-1.05):"
# The plot rows follow the listing's last page mark, a line holding "1".
awk '{ line[NR] = $0 } $0 == "1" { mark = NR }
     END { for (i = mark + 1; i <= NR; ++i) print line[i] }' lumora.lst |
  awk 'NR % 12 == 1'
echo
echo "The batch run's files are in $PWD:"
echo "  residual-flux table  residuals.txt ($(wc -l < residuals.txt) rows)"
echo "  line table           linetable.txt ($(wc -l < linetable.txt) rows)"
echo "  header table         header.txt"
echo "  listings             dravon.lst orvik.lst pelmar.lst lumora.lst quillet.lst"
echo
echo "First rows of the residual-flux table:"
head -8 residuals.txt

echo
echo "Model iteration: a solar model from a starting temperature law, 15 iterations"
FORT7=sun.punch varnel7v < examples/sun-iteration.deck > iteration.lst
echo "The model table of the last iteration (from iteration.lst; the punched"
echo "model is in sun.punch):"
# The table follows the heading line that names the iteration.
awk '/^ TEFF.*ITERATION 15$/ { print; show = 1; next }
     show && NF == 0 { exit }
     show' iteration.lst
