#!/usr/bin/env bash
# A batch run from the set-up line to the text tables, in the current
# directory.  The units are bound to named files through their FORTn
# variables, as a user's batch script does.
#
#   examples/batch-run.sh BIN_DIR EXAMPLES_DIR [SETUP_LINE_FILE]
set -euo pipefail
bin=$1
examples=$2
setup=${3:-$examples/setup.ctl}

# The run-parameter record and the four line files, for every program below.
export FORT93=run.par FORT12=lines.12 FORT14=lines.14 FORT19=lines.19 FORT20=lines.20

"$bin/dravon" < "$setup" > dravon.lst
FORT11="$examples/atomic.lst" "$bin/orvik" > orvik.lst
FORT11="$examples/molecular.lst" "$bin/pelmar" > pelmar.lst

# The line-opacity and continuum steps lie outside the suite; the test
# fixture generator stands in for them: a power-law continuum on the model's
# depths, and every line of the run as a Voigt profile scaled by its gf.
"$bin/synthfix" > synthfix.lst <<RECIPE
card 0.0 0.0 1.05                # no line scattering; plot 0.0 to 1.05
edges 364.6 820.6 1458.0         # Balmer and Paschen edges
depths deck $examples/sun.deck
absorption 0.057 500 1.5 1 3     # continuum optical depth 1 near rhox 2.9
scattering 0.001 500 -4 1 3      # Rayleigh-like scattering
run-lines run.par lines.14 8000 2.5 0.03
output card synthesis.card
output continuum continuum.tab
output synthesis synthesis.bin
RECIPE

FORT25=synthesis.card FORT10=continuum.tab FORT9=synthesis.bin \
FORT7=spectrum.bin FORT16=lines.prt \
  "$bin/lumora" < "$examples/sun.deck" > lumora.lst

FORT1=spectrum.bin FORT2=residuals.txt FORT3=linetable.txt FORT4=header.txt \
  "$bin/quillet" > quillet.lst
