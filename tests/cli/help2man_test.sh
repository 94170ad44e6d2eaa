#!/usr/bin/env bash
# help2man makes a clean manual page of --help and --version: the four usage lines in SYNOPSIS and
# nowhere else, one entry for each option, the key tables as tagged paragraphs, and the sections for
# bug reports and the copyright. Without help2man the test is skipped (status 77), except in CI
# (CI=true), where it fails.
#
# Usage: help2man_test.sh GAME
set -euo pipefail
source "$(dirname "$0")/../support/missing_tools.sh"

game=$1
command -v help2man >/dev/null || without help2man "this test"

page=$(help2man --no-info --no-discard-stderr "$game")
failures=0
fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}
# The lines of one section, without its heading.
section() { awk -v name="$1" '/^\.SH / { inside = ($0 == ".SH " name || $0 == ".SH \"" name "\"") ; next } inside' <<<"$page"; }

synopsis=$(section SYNOPSIS)
[[ $(grep -c '^\.B quellix$' <<<"$synopsis") == 4 ]] || fail "SYNOPSIS has not the four usage lines: $synopsis"
for usage in 'record FILE' 'replay FILE' 'speed X | ' 'help | '; do
    grep -q -- "$usage" <<<"$synopsis" || fail "SYNOPSIS lacks '$usage'"
done
! grep -q 'or:' <<<"$page" || fail "an 'or:' of the usage is left in the page"
description=$(section DESCRIPTION)
! grep -q 'quellix.*--re' <<<"$description" || fail "a usage line went into DESCRIPTION: $description"
grep -q '^A single\\-player space game' <<<"$description" || fail "DESCRIPTION does not start with the game's line"

options=$(section OPTIONS)
entries=$(awk '/^\.(PP|SS)/ { exit } { print }' <<<"$options")
[[ $(grep -c '^\.TP$' <<<"$entries") == 8 ]] || fail "OPTIONS has not eight entries: $entries"
for option in '\fB\-h\fR, \fB\-\-help\fR' '\fB\-\-version\fR' '\fB\-\-record\fR FILE' \
    '\fB\-\-replay\fR FILE' '\fB\-\-speed\fR X' '\fB\-\-check\fR'; do
    grep -qxF -- "$option" <<<"$entries" || fail "OPTIONS has no entry '$option'"
done
# The status page's commands stay one paragraph; the editing keys are one tagged entry each.
grep -q '^The status page: 0 the map, .*7 the shop,$' <<<"$options" || fail "the status page's line is broken up"
grep -q '^8 North, 9 South, 10 West, 11 East, 12 the encounter mode, 13 quit\.$' <<<"$options" ||
    fail "the status page's commands are broken up"
editing=$(awk '/^\.SS "Editing an answer:"$/ { inside = 1; next } /^\.(SS|SH|PP)/ { inside = 0 } inside' <<<"$options")
[[ $(grep -c '^\.TP$' <<<"$editing") == 8 ]] || fail "the editing keys are not eight entries: $editing"
grep -qx 'Esc' <<<"$editing" || fail "Esc is not a tag of its own"

grep -q '^Report bugs to: <.*>$' <<<"$(section '"REPORTING BUGS"')$(section 'REPORTING BUGS')" || fail "no REPORTING BUGS section"
copyright=$(section COPYRIGHT)
grep -q '^Copyright \\(co 20.* The Quellix authors$' <<<"$copyright" || fail "COPYRIGHT lacks the copyright line: $copyright"
grep -q '^License MIT' <<<"$copyright" || fail "COPYRIGHT lacks the licence"
grep -q '^\.TH QUELLIX "1" ".*" "quellix [0-9.]*"' <<<"$page" || fail "the title does not carry the version"

((failures == 0)) || { echo "$page"; exit 1; }
echo "PASS: help2man makes a clean page"
