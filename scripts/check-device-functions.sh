#!/bin/sh
# Checks that the handheld program takes from shared libraries only functions
# written down in docs/device-functions.txt, the list of what the device's
# libraries must offer, with the oldest version of each that offers it.
#
#   sh scripts/check-device-functions.sh PROGRAM
#
# Reads the strong undefined dynamic symbols of PROGRAM (nm type U, @VERSION
# stripped) and fails (exit 1), naming each one, if a symbol is not in the
# list's [required] section. Weak symbols (type w/v) are optional and not
# checked; the [optional] section is ignored. Also fails if PROGRAM is missing,
# nm cannot read it, or it has no dynamic symbols. On success prints one line
# with the number of symbols and the oldest version needed of each library (the
# highest version column of the listed symbols the program takes), then, for
# information, the highest GLIBC_ version tag the program's imports carry.
#
# Environment:
#   NM                nm for the program's architecture (default arm-linux-gnueabi-nm)
#   DEVICE_FUNCTIONS  the list to check against (default docs/device-functions.txt
#                     next to this script's folder)
set -u

nm_tool="${NM:-arm-linux-gnueabi-nm}"
list="${DEVICE_FUNCTIONS:-$(dirname "$0")/../docs/device-functions.txt}"

fail() {
    echo "check-device-functions: $*" >&2
    exit 1
}

[ $# -eq 1 ] || fail "usage: $0 PROGRAM"
program="$1"
[ -f "$program" ] || fail "no program at $program"
[ -r "$list" ] || fail "no list of device functions at $list"

# All dynamic symbols first: a static program or a file nm cannot read has none.
all=$("$nm_tool" -D "$program") || fail "$nm_tool cannot read the dynamic symbols of $program"
[ -n "$all" ] || fail "$program has no dynamic symbols: not a dynamically linked program"
undefined=$("$nm_tool" -D --undefined-only "$program") ||
    fail "$nm_tool cannot read the undefined symbols of $program"

# Lines "TYPE NAME[@VERSION]" (nm may print an empty address column first).
printf '%s\n' "$undefined" | awk -v list="$list" '
function newer(a, b,    x, y, n, m, i) {   # is version a above version b?
    if (b == "") return 1
    n = split(a, x, "."); m = split(b, y, ".")
    for (i = 1; i <= n || i <= m; i++) {
        if ((x[i] + 0) != (y[i] + 0)) return (x[i] + 0) > (y[i] + 0)
    }
    return 0
}
BEGIN {
    section = "required"
    while ((getline line < list) > 0) {
        number++
        if (line ~ /^[ \t]*#/ || line ~ /^[ \t]*$/) continue
        if (line ~ /^[ \t]*\[required\][ \t]*$/) { section = "required"; continue }
        if (line ~ /^[ \t]*\[optional\][ \t]*$/) { section = "optional"; continue }
        fields = split(line, f, " ")
        if (fields < 3) {
            printf "check-device-functions: %s:%d: want SYMBOL LIBRARY VERSION NOTE: %s\n", list, number, line > "/dev/stderr"
            broken = 1
            continue
        }
        if (section == "optional") { optional[f[1]] = 1; continue }
        if (f[1] in library) {
            printf "check-device-functions: %s:%d: %s is listed twice\n", list, number, f[1] > "/dev/stderr"
            broken = 1
        }
        library[f[1]] = f[2]; version[f[1]] = f[3]
        if (!(f[2] in seen)) { seen[f[2]] = 1; libraries[++library_count] = f[2] }
        listed++
    }
    close(list)
    if (broken) exit 1
    if (listed == 0) {
        printf "check-device-functions: %s lists no required symbol\n", list > "/dev/stderr"
        broken = 1
        exit 1
    }
}
NF >= 2 {
    type = $(NF - 1); name = $NF; tag = ""
    if (index(name, "@")) { tag = substr(name, index(name, "@")); sub(/^@+/, "", tag); name = substr(name, 1, index(name, "@") - 1) }
    if (tag ~ /^GLIBC_[0-9.]+$/) {
        v = substr(tag, 7)
        if (newer(v, top_tag)) { top_tag = v; top_names = name }
        else if (v == top_tag) top_names = top_names " " name
    }
    if (type == "U") {
        if (name in taken) next
        taken[name] = 1; count++
        if (name in library) {
            l = library[name]
            if (version[name] != "-" && newer(version[name], needed[l])) needed[l] = version[name]
            used[l] = 1
        } else {
            missing[++missing_count] = name
        }
    } else if (type == "w" || type == "v") {
        if (!(name in optional)) weak_unlisted = weak_unlisted " " name
    }
}
END {
    if (broken) exit 1
    if (count == 0) {
        print "check-device-functions: the program takes no symbol from shared libraries" > "/dev/stderr"
        exit 1
    }
    if (missing_count) {
        for (i = 1; i <= missing_count; i++)
            printf "not on the list of device functions: %s\n", missing[i]
        printf "%d of the %d symbols the program takes from shared libraries missing from %s.\n", missing_count, count, list
        print "A new dependency must be added to the list with the oldest version of its library that"
        print "offers it, after checking that the handheld'"'"'s libraries have it (or the call removed)."
        exit 1
    }
    summary = ""
    for (i = 1; i <= library_count; i++) {
        l = libraries[i]
        if (!(l in used)) continue
        summary = summary (summary == "" ? "" : ", ") l " " (needed[l] == "" ? "-" : needed[l])
    }
    printf "device functions: %d taken from shared libraries, all on the list (%s)\n", count, summary
    if (top_tag != "")
        printf "highest C library version tag of the imports: GLIBC_%s (%s)\n", top_tag, substr(top_names, 1)
    else
        print "no import carries a GLIBC_ version tag"
    if (weak_unlisted != "")
        printf "weak (optional) imports not in the optional section:%s\n", weak_unlisted
}'
