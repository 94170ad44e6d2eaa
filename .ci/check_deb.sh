#!/usr/bin/env bash
# The Debian package as a user gets it: installed with apt, run, purged. Nothing of it may be left:
# no file of the package, and no directory of it that no other package owns.
# Usage (as root): .ci/check_deb.sh [DEBDIR]
set -euo pipefail

debdir=${1:-build-deb}
debs=("$debdir"/quellix_*.deb)
((${#debs[@]} == 1)) && [[ -f ${debs[0]} ]] || { echo "expected one package in $debdir: ${debs[*]}"; exit 1; }
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
mapfile -t paths < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^\.\?$')

# What is compiled in from another source package's headers (fast_float) is named.
built_using=$(dpkg-deb -f "$deb" Built-Using)
[[ $built_using == *"fast-float (= "*")"* && $built_using != *fmtlib* ]] ||
    { echo "Built-Using is '$built_using', not fast-float"; exit 1; }

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q "./$deb"
shown=$(/usr/games/quellix --version </dev/null)
[[ ${shown%%$'\n'*} == "quellix $version" ]] || { echo "quellix --version says '$shown', the package is $version"; exit 1; }
[[ -f /usr/share/man/man6/quellix.6.gz && -f /usr/share/doc/quellix/copyright ]] || { echo "manual page or copyright missing"; exit 1; }
# The menu entry and the AppStream metadata as installed, by the validators desktops and software
# centres use; the icons it names in every size the package has.
desktop-file-validate /usr/share/applications/quellix.desktop
metainfo=$(printf '%s\n' "${paths[@]}" | grep '^/usr/share/metainfo/.*\.metainfo\.xml$')
appstreamcli validate --no-net --explain "$metainfo"
for size in 16 24 32 48 64 128 256 192 512; do
    [[ -s /usr/share/icons/hicolor/${size}x$size/apps/quellix.png ]] || { echo "icon ${size}x$size missing"; exit 1; }
done
[[ -s /usr/share/icons/hicolor/scalable/apps/quellix.svg ]] || { echo "icon scalable missing"; exit 1; }
# The C++ runtime is the system's shared one, which a security update reaches.
readelf -d /usr/games/quellix | grep -q 'NEEDED.*\[libstdc++\.so\.6\]' || { echo "quellix does not link the shared libstdc++"; exit 1; }

apt-get purge -y -q quellix
status=$(dpkg-query -W -f='${Status}' quellix 2>/dev/null || true)
[[ -z $status || $status == *not-installed ]] || { echo "still known to dpkg: $status"; exit 1; }
left=()
for path in "${paths[@]}"; do
    if [[ -d $path && ! -L $path ]]; then
        dpkg-query -S "$path" >/dev/null 2>&1 || left+=("$path/")
    elif [[ -e $path || -L $path ]]; then
        left+=("$path")
    fi
done
((${#left[@]} == 0)) || { echo "left behind after the purge: ${left[*]}"; exit 1; }
echo "PASS: quellix $version installed, run and purged without a trace"
