#!/usr/bin/env bash
# The project's contact address and home page are set once, by the CMake cache variables
# QUELLIX_CONTACT and QUELLIX_HOMEPAGE. What the build makes from them (--help, the manual page, the
# AppStream metadata and its id) must show them; the files that cannot read them (debian/control,
# debian/copyright, debian/changelog, the README) must name the same, and no other address: a
# packager who changes the variables is told here what else to change.
#
# Usage: contact_test.sh SOURCE_DIR BUILD_DIR CONTACT HOMEPAGE APPSTREAM_ID GAME
set -euo pipefail

source_dir=$1 build_dir=$2 contact=$3 homepage=$4 appstream_id=$5 game=$6

failures=0
fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}
# has FILE LINE WHAT: FILE holds LINE, a whole line.
has() {
    grep -qxF -- "$2" "$source_dir/$1" || fail "$1 lacks the line '$2' ($3)"
}

has debian/control "Maintainer: Quellix maintainers <$contact>" "QUELLIX_CONTACT"
has debian/control "Homepage: $homepage" "QUELLIX_HOMEPAGE"
has debian/copyright "Upstream-Contact: Quellix maintainers <$contact>" "QUELLIX_CONTACT"
has debian/copyright "Source: $homepage" "QUELLIX_HOMEPAGE"
signed=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Maintainer 2>/dev/null || sed -n 's/^ -- \(.*>\)  .*/\1/p' "$source_dir/debian/changelog" | head -n 1)
[[ $signed == "Quellix maintainers <$contact>" ]] || fail "debian/changelog's newest entry is signed '$signed', not by <$contact> (QUELLIX_CONTACT)"
grep -qF -- "$contact" "$source_dir/README.md" || fail "README.md does not name $contact (QUELLIX_CONTACT)"
grep -qF -- "$homepage" "$source_dir/README.md" || fail "README.md does not name $homepage (QUELLIX_HOMEPAGE)"

# No other address anywhere a packager or a user reads one (in the changelog, the older entries keep
# the address they were signed with).
while IFS=: read -r file address; do
    [[ $address == "$contact" ]] || fail "${file#"$source_dir"/} names $address, not $contact (QUELLIX_CONTACT)"
done < <(grep -rIoE --exclude=changelog '[A-Za-z0-9._+-]+@[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)*\.[A-Za-z][A-Za-z0-9-]*' "$source_dir/debian" "$source_dir/README.md" \
             "$source_dir/data" "$source_dir/doc" "$source_dir/cli" "$source_dir/app" | sort -u)

# What the build made.
metainfo=$build_dir/data/$appstream_id.metainfo.xml
if [[ -f $metainfo ]]; then
    grep -qF "<id>$appstream_id</id>" "$metainfo" || fail "$metainfo is not under the id $appstream_id"
    grep -qF "<url type=\"homepage\">$homepage</url>" "$metainfo" || fail "$metainfo does not name the home page $homepage"
    grep -qF "<update_contact>$contact</update_contact>" "$metainfo" || fail "$metainfo does not name $contact"
else
    fail "the build made no $metainfo"
fi
grep -qxF ".MT ${contact//-/\\-}" "$build_dir/doc/quellix.6" || fail "the manual page does not name $contact"
grep -qF ".UR ${homepage//-/\\-}" "$build_dir/doc/quellix.6" || fail "the manual page does not name $homepage"
"$game" --help | grep -qxF "Report bugs to: <$contact>" || fail "quellix --help does not send bug reports to $contact"

((failures == 0)) || exit 1
echo "PASS: $contact and $homepage wherever the project names its contact (AppStream id $appstream_id)"
