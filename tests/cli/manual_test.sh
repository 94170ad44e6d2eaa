#!/usr/bin/env bash
# The manual page's options are the options the program knows: each option line of --help (made from
# the parser's rows) has its entry in the manual, with the same value name, and the manual has no
# entry for an option the program does not take; its SYNOPSIS names the same options.
#
# Usage: manual_test.sh GAME MANUAL
set -euo pipefail

game=$1
manual=$2
failures=0
fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}

# "--record FILE" for each option line of --help, "-h, --help" as "--help".
help_options=$("$game" --help | awk '/^Options:$/ { inside = 1; next } inside && /^$/ { exit }
    inside { sub(/^ *(-[a-z], )?/, ""); sub(/  .*/, ""); print }' | sort)
# The same of the manual's tagged entries: the tag line after each .TP that names an option, the
# troff taken away ("\-" a dash, quotes and font requests dropped), the value name in capitals.
manual_options=$(awk 'tag { tag = 0; if ($0 ~ /\\-\\-/) print } /^\.TP/ { tag = 1 }' "$manual" |
    sed -e 's/\\-/-/g' -e 's/"//g' -e 's/^\.B[IR]* *//' -e 's/^-h *, *//' -e 's/  */ /g' -e 's/ *$//' |
    awk '{ print $1 ($2 == "" ? "" : " " toupper($2)) }' | sort)
[[ $help_options == "$manual_options" ]] ||
    fail "the manual's option entries differ from --help's: $(diff <(echo "$help_options") <(echo "$manual_options") | grep '^[<>]' | tr '\n' ' ')"

# Every option of the usage lines is in the manual's SYNOPSIS, and no other.
usage_names=$("$game" --help | awk '/^(Usage:|  or:)/' | grep -o -- '--[a-z]*' | sort -u)
synopsis_names=$(awk '/^\.SH / { inside = ($0 == ".SH SYNOPSIS"); next } inside' "$manual" |
    sed 's/\\-/-/g' | grep -o -- '--[a-z]*' | sort -u)
[[ $usage_names == "$synopsis_names" ]] ||
    fail "the manual's SYNOPSIS names $(echo $synopsis_names), --help's usage $(echo $usage_names)"

((failures == 0)) || exit 1
echo "the manual's $(wc -l <<<"$manual_options") option entries and its synopsis agree with --help"
