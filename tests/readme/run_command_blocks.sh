#!/usr/bin/env bash
# Runs every ```sh block of a markdown file as written, each in a fresh
# directory that holds a copy of the examples as examples/, with the
# programs of the build on PATH and no FORTn variable set; a command that
# fails fails its block (bash -e -o pipefail).  A block whose fence follows
# the line
#   <!-- not run by the README test: REASON -->
# is left out.  Command blocks are fenced as sh and nothing else: a fence of
# bash, shell or console is refused, so that no command escapes the test.
#
#   tests/readme/run_command_blocks.sh MARKDOWN BIN_DIR EXAMPLES_DIR
set -euo pipefail
markdown=$1
bin=$(cd "$2" && pwd)
examples=$(cd "$3" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# block-N.sh holds block N; blocks.txt one line per block: N, the line of
# its fence, run or skip.
awk -v work="$work" '
  function refuse(why) { print FILENAME ":" FNR ": " why > "/dev/stderr"; bad = 1 }
  inside && /^```/ { inside = 0; next }
  inside == "sh" { print > (work "/block-" n ".sh"); next }
  inside { next }
  /^```(bash|shell|console|zsh)([ \t]|$)/ { refuse("a command block not fenced as sh") }
  /^```sh[ \t]*$/ {
    inside = "sh"; ++n
    printf "" > (work "/block-" n ".sh")
    print n, FNR, (skip_next ? "skip" : "run") > (work "/blocks.txt")
    skip_next = 0; next
  }
  /^```/ {
    inside = "other"
    if (skip_next) refuse("the skip mark is not followed by an sh block")
    skip_next = 0; next
  }
  skip_next { refuse("the skip mark is not followed by an sh block"); skip_next = 0 }
  /^<!-- not run by the README test: .* -->$/ { skip_next = 1 }
  END { if (inside) refuse("a block is not closed"); exit bad }
' "$markdown"
[[ -s "$work/blocks.txt" ]] || { echo "$markdown: no sh block" >&2; exit 1; }

failed=0 ran=0 skipped=0
while read -r n line mark; do
  if [[ $mark == skip ]]; then
    skipped=$((skipped + 1))
    continue
  fi
  dir="$work/run-$n"
  mkdir "$dir"
  cp -R "$examples" "$dir/examples"
  status=0
  (
    cd "$dir"
    for variable in $(compgen -e | grep -E '^FORT[0-9]+$' || true); do
      unset "$variable"
    done
    PATH="$bin:$PATH" bash -e -o pipefail "$work/block-$n.sh" > out 2> err
  ) || status=$?
  ran=$((ran + 1))
  if [[ $status != 0 ]]; then
    failed=1
    echo "FAILED (status $status): $markdown, the block at line $line:"
    sed 's/^/    /' "$work/block-$n.sh"
    echo "  its standard error:"
    tail -n 20 "$dir/err" | sed 's/^/    /'
  fi
done < "$work/blocks.txt"
echo "$markdown: $ran blocks run, $skipped left out"
exit $failed
