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

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q "./$deb"
shown=$(/usr/games/quellix --version </dev/null)
[[ ${shown%%$'\n'*} == "quellix $version" ]] || { echo "quellix --version says '$shown', the package is $version"; exit 1; }
[[ -f /usr/share/man/man6/quellix.6.gz && -f /usr/share/doc/quellix/copyright ]] || { echo "manual page or copyright missing"; exit 1; }
# The menu entry and the AppStream metadata as installed, by the validators desktops and software
# centres use; the icons it names in every size the package has.
desktop-file-validate /usr/share/applications/quellix.desktop
appstreamcli validate --no-net --explain /usr/share/metainfo/example.c_seed_bab813d2.quellix.metainfo.xml
for icon in 192x192/apps/quellix.png 512x512/apps/quellix.png scalable/apps/quellix.svg; do
    [[ -s /usr/share/icons/hicolor/$icon ]] || { echo "icon $icon missing"; exit 1; }
done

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
