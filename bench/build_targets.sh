# Shared by the benchmark scripts (sourced): build_targets BUILD TARGET...
# makes BUILD an absolute folder in `build` (configured for Release when it
# is new) and builds the targets there.
build_targets() {
    build="$1"
    shift
    case "$build" in /*) ;; *) build="$PWD/$build" ;; esac
    [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" -j2 --target "$@" >/dev/null
}
