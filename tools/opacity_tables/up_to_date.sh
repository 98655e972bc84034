#!/bin/sh
# up_to_date.sh <generator> <source dir> <hydrogen|data>
# Reruns the generator into the working directory and compares its tables
# with the committed ones.  The data tables need the public reference data
# ($SHARED_DATA, else ../shared/data beside the source tree); without it the
# test is skipped (exit 77).
generator=$1 src=$2 which=$3
out=generated-$which
mkdir -p "$out" || exit 1
if [ "$which" = hydrogen ]; then
  "$generator" "$out" > "$out/report.txt" || exit 1
  tables="xkarsas_table.cpp hrayop_table.cpp"
else
  data=${SHARED_DATA:-$src/../shared/data}
  if [ ! -d "$data/opacity" ]; then
    echo "no public reference data at $data: skipped"
    exit 77
  fi
  "$generator" "$out" "$data" > "$out/report.txt" || exit 1
  tables="coulff_table.cpp hminop_table.cpp"
fi
status=0
for t in $tables; do
  cmp "$out/$t" "$src/src/varnel7v/opacity/$t" || status=1
done
exit $status
