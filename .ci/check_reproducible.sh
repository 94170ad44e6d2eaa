#!/usr/bin/env bash
# The package is reproducible: built again in another folder, at another time of day and year, in
# another time zone and locale, with another umask, home and number of jobs, it is the same .deb
# byte for byte as the one make deb built. The second build skips the tests (nocheck), which must
# not change what is packaged either. faketime moves the clock; without it the check fails in CI
# (CI=true) and leaves the time alone elsewhere.
# Usage: .ci/check_reproducible.sh [DEBDIR]   (after make deb, from the top of the source tree)
set -euo pipefail

debdir=${1:-build-deb}
debs=("$debdir"/quellix_*.deb)
((${#debs[@]} == 1)) && [[ -f ${debs[0]} ]] || { echo "expected one package in $debdir: run make deb first"; exit 1; }
reference=$(realpath "${debs[0]}")

work=$(mktemp -d /tmp/quellix-reproducible.XXXXXX)
trap '[[ -n ${QUELLIX_KEEP:-} ]] || rm -rf "$work"' EXIT
again=$work/a/deeper/and/longer/folder/for/the/second/build
mkdir -p "$again" "$work/home"

clock=()
if command -v faketime >/dev/null; then
    # What killed processes under libfaketime left in /dev/shm would make faketime fail at once
    # whenever it gets one of their pids.
    # shellcheck source=../tests/support/faketime_leftovers.sh
    source "$(dirname "$0")/../tests/support/faketime_leftovers.sh"
    remove_faketime_leftovers
    clock=(faketime -f '+397d +13h')
elif [[ ${CI:-} == true ]]; then
    echo "FAIL: faketime missing, and CI varies the time"
    exit 1
else
    echo "note: faketime not installed, the time is not varied"
fi

started=$SECONDS
(
    umask 0002
    export TZ=UTC-14 LANG=C.UTF-8 LC_ALL=C.UTF-8 HOME=$work/home DEB_BUILD_OPTIONS=nocheck
    "${clock[@]}" make deb DEBDIR="$again" JOBS=2
) >"$work/build.log" 2>&1 || { tail -40 "$work/build.log"; echo "FAIL: the second build failed"; exit 1; }
rebuilt=("$again"/quellix_*.deb)

if cmp -s "$reference" "${rebuilt[0]}"; then
    echo "PASS: the package built again is the same, byte for byte ($(sha256sum <"$reference" | cut -c1-16)...; $((SECONDS - started)) s)"
    exit 0
fi
echo "FAIL: the package built again differs from $reference"
if command -v diffoscope >/dev/null; then
    diffoscope "$reference" "${rebuilt[0]}" | head -80 || true
else
    diff <(dpkg-deb -I "$reference"; dpkg-deb -c "$reference"; dpkg-deb --fsys-tarfile "$reference" | tar -x -O | sha256sum) \
         <(dpkg-deb -I "${rebuilt[0]}"; dpkg-deb -c "${rebuilt[0]}"; dpkg-deb --fsys-tarfile "${rebuilt[0]}" | tar -x -O | sha256sum) | head -40 || true
fi
exit 1
