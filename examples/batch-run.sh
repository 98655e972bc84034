#!/usr/bin/env bash
# The demo batch run, from the set-up line to the text tables, as a user's
# batch script: the programs are called by name (build/bin on PATH), the
# inputs are named examples/..., and every file is written in the current
# directory.  The units are bound to named files through their FORTn
# variables.
#
#   examples/batch-run.sh [SETUP_LINE_FILE]
#
# in a directory where examples/ is this folder; SETUP_LINE_FILE is a
# control line of your own in place of examples/setup.ctl.
set -euo pipefail
setup=${1:-examples/setup.ctl}

# The run-parameter record and the four line files, for every program below.
export FORT93=run.par FORT12=lines.12 FORT14=lines.14 FORT19=lines.19 FORT20=lines.20

dravon < "$setup" > dravon.lst
FORT11=examples/atomic.lst orvik > orvik.lst
FORT11=examples/molecular.lst pelmar > pelmar.lst

synthfix < examples/demo.recipe > synthfix.lst     # stands in for the outside steps

FORT25=synthesis.card FORT10=continuum.tab FORT9=synthesis.bin \
FORT7=spectrum.bin FORT16=lines.prt lumora < examples/sun.deck > lumora.lst

FORT1=spectrum.bin FORT2=residuals.txt FORT3=linetable.txt FORT4=header.txt \
  quillet > quillet.lst
