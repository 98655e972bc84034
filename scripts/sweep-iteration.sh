#!/usr/bin/env bash
# A sweep of the model iteration over the range of stars: grey-start decks
# like examples/sun-iteration.deck (CALCULATE 72 -6.875 0.125, 15
# iterations) over effective temperature, gravity, microturbulence,
# convection and frequency set, some in NLTE and some with molecules.
#
#   scripts/sweep-iteration.sh run BIN_DIR OUT_DIR [JOBS]
#       writes OUT_DIR/<deck>/{deck,listing,punch,stderr,status} and
#       OUT_DIR/summary.txt: one line per deck with its exit status, the
#       last iteration listed, the largest |flux error| (per cent) of that
#       iteration's table and the stop message; "good" marks a model that
#       came through 15 iterations with every flux error below 5 %; for a run
#       that ended with status 0, "nan=L/P" counts the lines of its listing
#       and of its punch that hold a value that is not a number or infinite.
#   scripts/sweep-iteration.sh summary OUT_DIR
#       writes the summary of a sweep again and prints it.
#   scripts/sweep-iteration.sh compare BEFORE_DIR AFTER_DIR
#       lists the decks whose outcome changed, and fails when a deck that
#       ended with status 0 before (good or not) does not keep its listing
#       and punch byte for byte.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

deck_text() {  # name teff logg vturb conv freqs mode
  local name=$1 teff=$2 logg=$3 vturb=$4 conv=$5 freqs=$6 mode=$7
  local lte=LTE
  [[ $mode == nlte ]] && lte=NLTE
  echo "TEFF $teff. GRAVITY $logg $lte"
  echo "TITLE SWEEP $name"
  echo "ITERATIONS 15"
  echo "PRINT 1 1 1 1 1 1 1 1 1 1 1 1 1 1 2"
  echo "PUNCH 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1"
  if [[ $conv == on ]]; then echo "CONVECTION ON 1.25"; else echo "CONVECTION OFF"; fi
  if [[ $vturb == 0 ]]; then echo "TURBULENCE OFF"; else echo "TURBULENCE ON 0. 0. 0. $vturb."; fi
  if [[ $mode == mol ]]; then echo "MOLECULES ON"; echo "READ MOLECULES"; fi
  if [[ $freqs == wave ]]; then
    echo "WAVELENGTH 50. 20. 20000."
    echo "CALCULATE 72 -6.875 0.125"
  else
    echo "CALCULATE 72 -6.875 0.125"
    sed -n '/^READ FREQUENCIES/,/^BEGIN/p' "$root/examples/sun-iteration.deck" | sed '$d'
  fi
  echo "BEGIN"
  echo "END"
}

run_one() {  # bin out name
  local bin=$1 dir=$2/$3
  cd "$dir"
  local status=0
  FORT7=punch FORT2="$root/examples/molecules.lst" \
    timeout 300 "$bin/varnel7v" < deck > listing 2> stderr || status=$?
  echo "$status" > status
}

summarize() {  # out
  local out=$1
  for dir in "$out"/*/; do
    local name status
    name=$(basename "$dir")
    status=$(cat "$dir/status")
    local nan=""
    if [[ $status == 0 ]]; then
      nan="nan=$(grep -ciwE 'nan|inf|infinity' "$dir/listing" || true)/$(grep -ciwE 'nan|inf|infinity' "$dir/punch" 2>/dev/null || true)"
      [[ $nan == nan=0/0 || $nan == nan=0/ ]] && nan=""
    fi
    awk -v name="$name" -v status="$status" -v nan="$nan" -v msg="$(head -1 "$dir/stderr" | tr -s ' ' | cut -c1-90)" '
      /^ TEFF.*ITERATION/ { it = $NF; worst = 0; table = 1; next }
      table && length($0) == 132 && $1 + 0 >= 1 {
        e = substr($0, 111, 14); if (e ~ /\*/) worst = 1e9
        e = e + 0; if (e < 0) e = -e; if (e > worst) worst = e; next }
      table && NF == 0 { table = 0 }
      END {
        good = (status == 0 && it == 15 && worst < 5) ? "good" : "-"
        printf "%-34s %3s %3s %10.3f %-4s %s%s\n", name, status, it + 0, worst, good, nan, msg }
    ' "$dir/listing"
  done
}

case "${1:-}" in
  run)
    bin="$(cd "$2" && pwd)"; mkdir -p "$3"; out="$(cd "$3" && pwd)"
    jobs=${4:-$(nproc 2>/dev/null || echo 2)}
    names=()
    for teff in 3500 4000 4500 5000 5777 6500 7000 8000 9000 10000 12000 15000 20000 25000 30000 35000; do
      for logg in 1.5 2.5 3.0 4.0 4.44; do
        for vturb in 0 2; do
          for conv in on off; do
            for freqs in sun310 wave; do
              names+=("t${teff}_g${logg}_v${vturb}_c${conv}_${freqs}_lte")
            done
          done
        done
        if [[ $logg == 2.5 || $logg == 4.44 ]]; then
          names+=("t${teff}_g${logg}_v0_coff_wave_nlte" "t${teff}_g${logg}_v2_con_sun310_nlte")
        fi
        if (( teff <= 6500 )); then
          names+=("t${teff}_g${logg}_v0_con_sun310_mol" "t${teff}_g${logg}_v2_coff_wave_mol")
        fi
      done
    done
    for name in "${names[@]}"; do
      IFS=_ read -r t g v c f m <<< "$name"
      mkdir -p "$out/$name"
      deck_text "$name" "${t#t}" "${g#g}" "${v#v}" "${c#c}" "$f" "$m" > "$out/$name/deck"
    done
    export -f run_one; export root
    printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$0" "$1" {}' "$bin" "$out"
    summarize "$out" > "$out/summary.txt"
    echo "$(wc -l < "$out/summary.txt") decks, $(grep -c ' good ' "$out/summary.txt") good; summary in $out/summary.txt"
    ;;
  summary)
    summarize "$(cd "$2" && pwd)" > "$2/summary.txt"; cat "$2/summary.txt" ;;
  compare)
    before="$(cd "$2" && pwd)"; after="$(cd "$3" && pwd)"
    bad=0; compared=0
    while read -r name status it worst good msg; do
      line_after=$(grep "^$name " "$after/summary.txt" || true)
      read -r _ status2 it2 worst2 good2 msg2 <<< "$line_after"
      if [[ $status == 0 ]]; then
        compared=$((compared + 1))
        for f in listing punch; do
          # A file that neither run wrote is the same.
          if [[ -e $before/$name/$f || -e $after/$name/$f ]] &&
             ! cmp -s "$before/$name/$f" "$after/$name/$f"; then
            echo "CHANGED  $name/$f (a deck that ended with status 0 must keep its bytes)"; bad=1
          fi
        done
      elif [[ "$status $it $good" != "$status2 $it2 $good2" || "$msg" != "$msg2" ]]; then
        printf 'outcome  %-34s %s %s %s -> %s %s %s %s\n' "$name" "$status" "$it" "$good" "$status2" "$it2" "$good2" "$msg2"
      fi
    done < "$before/summary.txt"
    status0() { awk '$2 == 0' "$1/summary.txt" | wc -l; }
    echo "before: $(grep -c ' good ' "$before/summary.txt") good, $(status0 "$before") with status 0;" \
      "after: $(grep -c ' good ' "$after/summary.txt") good, $(status0 "$after") with status 0;" \
      "$compared compared byte for byte"
    exit $bad
    ;;
  *)
    sed -n '2,20p' "$0"; exit 2 ;;
esac
