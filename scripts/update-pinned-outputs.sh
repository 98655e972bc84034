#!/usr/bin/env bash
# Rewrites the pinned outputs under tests/outputs/expected from the programs
# as they are built now, and prints what changed.  Run it only when a change
# of results is meant; commit the new files with a message that says why.
#
#   scripts/update-pinned-outputs.sh [BUILD_DIR]     (default build/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" \
  --target dravon orvik pelmar synthfix lumora quillet varnel7v_program >/dev/null

fresh="$(mktemp -d)"
trap 'rm -rf "$fresh"' EXIT
"$root/tests/outputs/run-examples.sh" "$build/bin" "$fresh"

expected="$root/tests/outputs/expected"
changed=0
for example in demo sun-iteration; do
  mkdir -p "$expected/$example"
  for file in "$expected/$example"/*; do
    [[ -e "$file" ]] || continue
    name=$(basename "$file")
    if [[ ! -e "$fresh/$example/$name" ]]; then
      echo "removed  $example/$name"; changed=1
    fi
  done
  for file in "$fresh/$example"/*; do
    name=$(basename "$file")
    old="$expected/$example/$name"
    if [[ ! -e "$old" ]]; then
      echo "new      $example/$name"; changed=1
    elif ! cmp -s "$old" "$file"; then
      changed=1
      if grep -qI . "$old" 2>/dev/null || [[ ! -s "$old" ]]; then
        echo "changed  $example/$name: $(diff "$old" "$file" | grep -c '^>' || true) lines differ"
        { diff "$old" "$file" || true; } | head -6 | sed 's/^/           /'
      else
        echo "changed  $example/$name (binary): $(cmp "$old" "$file" | head -1 || true)"
      fi
    fi
  done
  rm -rf "$expected/$example"
  cp -R "$fresh/$example" "$expected/$example"
done
if [[ $changed == 0 ]]; then
  echo "The pinned outputs are unchanged."
fi
