#!/usr/bin/env bash
# Builds everything and runs the whole test suite.
#   scripts/test.sh            normal build in build/
#   scripts/test.sh sanitize   AddressSanitizer + UBSan build in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "${1:-}" == sanitize ]]; then
  dir=build-sanitize; extra=(-DSANITIZE=ON)
else
  dir=build; extra=()
fi
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$dir" "${extra[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
ctest --test-dir "$dir" --output-on-failure -j "$jobs"
