#!/bin/sh
# Installs, from Debian's packages (scripts/packages.sh), whatever the build,
# the tests and the end-to-end run need and this machine lacks; with "arm",
# also what the cross build for the handheld needs. Needs root (or sudo).
# Usage: install-deps.sh [arm]
set -e
. "$(dirname "$0")/packages.sh"
packages="$tools $libraries"
[ "${1:-}" = arm ] && packages="$packages $cross_tools"
missing=""
for package in $packages; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing="$missing $package"
done
[ -z "$missing" ] && exit 0
as_root=""
[ "$(id -u)" -eq 0 ] || as_root="sudo"
echo "Installing:$missing"
$as_root apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y -qq $missing
