#!/bin/sh
# What the records folder costs as it grows: makes folders of 20 and of
# 10,000 records, then counts with valgrind's callgrind the instructions of
# reading the Past games list from each (only the list: the program's start
# is left out), takes the peak memory of the process that reads each (its
# maximum resident size, without valgrind), and counts the opens that fail
# while one more record is written into the folder of 10,000.
#
#   sh bench/records_cost.sh [BUILD folder, default build]
set -e
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
. "$root/bench/build_targets.sh"
build_targets "$build" records_bench
bench="$build/bench/records_bench"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

# Each profile's "totals:" line holds its count (older valgrinds write only "summary:").
list_instructions() {
    (cd "$dir/$1" && valgrind --tool=callgrind --callgrind-out-file="$dir/profile.$1" \
        --collect-atstart=no --toggle-collect=records_bench_list "$bench" --list >/dev/null 2>&1)
    sed -n 's/^totals: *\([0-9]*\).*/\1/p; s/^summary: *\([0-9]*\).*/\1/p' "$dir/profile.$1" | head -n 1
}
list_peak_kb() {
    (cd "$dir/$1" && "$bench" --list) | sed -n 's/.*peak_kb=\([0-9]*\).*/\1/p'
}

for n in 20 10000; do
    mkdir "$dir/$n"
    (cd "$dir/$n" && "$bench" --make "$n")
done
i20="$(list_instructions 20)"
i10000="$(list_instructions 10000)"
k20="$(list_peak_kb 20)"
k10000="$(list_peak_kb 10000)"
failed="$(cd "$dir/10000" && "$bench" --write | sed -n 's/.*failed_opens=\([0-9]*\).*/\1/p')"
echo "records list_instructions_20=$i20 list_instructions_10000=$i10000 list_peak_kb_20=$k20 list_peak_kb_10000=$k10000 write_failed_opens_10000=$failed"
