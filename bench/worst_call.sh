# Shared by the benchmarks that count one call at a time with valgrind's
# callgrind (sourced). worst_call LABEL TOGGLE DUMP PROGRAM ARGS... runs the
# program, counting instructions only inside functions matching TOGGLE, one
# profile part per call of DUMP, and prints the costliest call and what it
# takes on the handheld (an ARM926 at 200 MHz, taken as 1.5 cycles per
# instruction): "LABEL worst_instructions=N handheld_s=S".
worst_call() {
    label="$1" toggle="$2" dump="$3"
    shift 3
    parts="$(mktemp -d)"
    valgrind --tool=callgrind --callgrind-out-file="$parts/part" --collect-atstart=no \
        --toggle-collect="$toggle" --dump-after="$dump" "$@" >/dev/null 2>&1
    key=totals
    grep -q '^totals:' "$parts"/part* || key=summary
    worst="$(cat "$parts"/part* | sed -n "s/^$key: *\([0-9]*\).*/\1/p" | {
        worst=0
        while read -r n; do
            if [ "$n" -gt "$worst" ]; then worst=$n; fi
        done
        echo "$worst"
    })"
    rm -rf "$parts"
    # Seconds to a thousandth, in integers: instructions x 1.5 / 200e6.
    ms=$(( (worst * 15 / 10 + 100000) / 200000 ))
    printf '%s worst_instructions=%s handheld_s=%d.%03d\n' "$label" "$worst" $((ms / 1000)) $((ms % 1000))
}
