#!/usr/bin/env bash
# Runs the two examples whose outputs are pinned byte for byte, each in its
# own directory under OUT_DIR:
#   OUT_DIR/demo            the demo batch run (examples/batch-run.sh)
#   OUT_DIR/sun-iteration   the model iteration of examples/sun-iteration.deck
# and keeps there only the files that the programs write.
#
#   tests/outputs/run-examples.sh BIN_DIR OUT_DIR
set -euo pipefail
bin=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
examples=$(cd "$(dirname "$0")/../../examples" && pwd)

rm -rf "$out/demo" "$out/sun-iteration"
mkdir -p "$out/demo" "$out/sun-iteration"

(cd "$out/demo" && ln -s "$examples" examples &&
  PATH="$bin:$PATH" examples/batch-run.sh)
# The link to the examples and the fixture generator's files (they stand in
# for the steps outside the suite) are inputs, not outputs of the programs.
rm -f "$out/demo/examples" "$out/demo/continuum.tab" \
      "$out/demo/synthesis.card" "$out/demo/synthfix.lst"

(cd "$out/sun-iteration" &&
  FORT7=sun.punch "$bin/varnel7v" < "$examples/sun-iteration.deck" \
    > iteration.lst)
