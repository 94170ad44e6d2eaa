#!/usr/bin/env bash
# The package's Build-Depends name every package whose headers the package build read, beyond
# build-essential: a clean build machine (a Debian buildd, sbuild, pbuilder) installs only those, so
# a header package missing from the list breaks the build there though it passes here.
# Usage: .ci/check_build_depends.sh [DEBDIR]   (after make deb, which leaves the build tree in DEBDIR/quellix)
set -euo pipefail

tree=${1:-build-deb}/quellix
[[ -f $tree/debian/control ]] || { echo "no package build tree in $tree: run make deb first"; exit 1; }

# The headers from the compilers' dependency files, and the packages that own them.
mapfile -t read_from < <(find "$tree" -name '*.o.d' -print0 | xargs -0 cat | tr ' \\' '\n\n' | grep '^/usr/' |
    sort -u | xargs -r realpath -e | xargs -r dpkg -S 2>/dev/null | cut -d: -f1 | sort -u)
((${#read_from[@]})) || { echo "no dependency files found in $tree"; exit 1; }
# build-essential and what it depends on, which every build machine has.
essential=$(apt-cache depends --recurse --important build-essential | grep -v '^[ <]' | sed 's/:.*//' | sort -u)
# The names in Build-Depends, without versions, architecture qualifiers or build profiles.
declared=$(sed -n '/^Build-Depends:/,/^[^ ]/{s/^Build-Depends://;/^[^ ]/!p}' "$tree/debian/control" |
    tr ',' '\n' | sed -e 's/[(\[<].*//' -e 's/:.*//' -e 's/ //g' | grep -v '^$' | sort -u)

missing=()
for package in "${read_from[@]}"; do
    grep -qxF "$package" <<<"$essential" || grep -qxF "$package" <<<"$declared" || missing+=("$package")
done
((${#missing[@]} == 0)) || { echo "Build-Depends lacks what the build read headers from: ${missing[*]}"; exit 1; }
echo "PASS: Build-Depends cover every header package the build read (${read_from[*]})"
