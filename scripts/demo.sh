#!/usr/bin/env bash
# Builds the programs and runs the demo batch run in demo-run/, binding the
# units with FORTn variables as a user's batch script would.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" -j "$(nproc 2>/dev/null || echo 2)" --target dravon orvik pelmar >/dev/null
bin="$root/build/bin"
examples="$root/examples"

rm -rf "$root/demo-run"
mkdir -p "$root/demo-run"
cd "$root/demo-run"

echo "== dravon: set up a run around Na I D =="
"$bin/dravon" < "$examples/setup.ctl"

echo
echo "== orvik: atomic lines =="
FORT11="$examples/atomic.lst" "$bin/orvik"

echo
echo "== pelmar: molecular lines =="
FORT11="$examples/molecular.lst" "$bin/pelmar"

echo
echo "Files of the run:"
ls -l
