#!/usr/bin/env bash
# What the package installs for desktops and software centres: the menu entry and the AppStream
# metadata the build made pass their validators, the metadata's newest release is the build's
# version, and the icons they name are the page's own, with the build's drawings of them in every
# size from 16x16 to 256x256. Without the validators or rsvg-convert the test is skipped (status 77),
# except in CI (CI=true), where it fails.
#
# Usage: metadata_test.sh SOURCE_DIR BUILD_DIR VERSION APPSTREAM_ID
set -euo pipefail
source "$(dirname "$0")/../support/missing_tools.sh"

source_dir=$1 build_dir=$2 version=$3 appstream_id=$4
missing=()
command -v desktop-file-validate >/dev/null || missing+=(desktop-file-validate)
command -v appstreamcli >/dev/null || missing+=(appstreamcli)
command -v rsvg-convert >/dev/null || missing+=(rsvg-convert)
((${#missing[@]} == 0)) || without "${missing[*]}" "this test"

failures=0
fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}
desktop=$source_dir/data/quellix.desktop
metainfo=$build_dir/data/$appstream_id.metainfo.xml

desktop-file-validate "$desktop" || fail "desktop-file-validate refuses $desktop"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli refuses $metainfo"
grep -qx 'Terminal=true' "$desktop" || fail "the menu entry does not start the game in a terminal"
grep -qx 'Exec=quellix' "$desktop" || fail "the menu entry does not run quellix"
grep -qx 'Icon=quellix' "$desktop" || fail "the menu entry names another icon"
grep -q '<component type="console-application">' "$metainfo" || fail "the metadata is not a console application"
grep -q '<binary>quellix</binary>' "$metainfo" || fail "the metadata does not provide the binary"
newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[[ $newest == "$version" ]] || fail "the metadata's newest release is '$newest', the build is $version"
for icon in icon-192.png icon-512.png icon.svg; do
    [[ -s $source_dir/web/site/$icon ]] || fail "the icon web/site/$icon is missing"
done
# A PNG's width and height are the two big-endian words after its signature and IHDR's header.
for size in 16 24 32 48 64 128 256; do
    png=$build_dir/icons/${size}x$size/quellix.png
    drawn=$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
    [[ $drawn == "${size}x$size" ]] || fail "the build drew $png as '$drawn', not ${size}x$size"
done

((failures == 0)) || exit 1
echo "PASS: the menu entry and the metadata"
