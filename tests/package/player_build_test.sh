#!/usr/bin/env bash
# A player's build, on a machine without the test libraries: a plain cmake build that cannot find
# GoogleTest (with GoogleMock) or Google Benchmark makes the game alone, says so in one line, and
# the game runs; -DQUELLIX_TESTS=ON then refuses to configure. The same build is then installed
# with make install into a staging folder where /usr/local/share/man and /usr/local/games were there
# before, and make uninstall must leave exactly those.
# Usage: tests/package/player_build_test.sh [JOBS]   (from anywhere; about a minute with 4 jobs)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
jobs=${1:-4}
work=$(mktemp -d /tmp/quellix-player.XXXXXX)
trap 'rm -rf "$work"' EXIT
build=$work/build
without=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
fail() {
    echo "FAIL: $1"
    exit 1
}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release "${without[@]}" >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log"; fail "the build without GoogleTest does not configure"; }
said=$(grep -c 'GoogleTest not found' "$work/configure.log" || true)
[[ $said == 1 ]] || { cat "$work/configure.log"; fail "the configure step said $said times that GoogleTest is missing, not once"; }
cmake --build "$build" -j "$jobs" >"$work/build.log" 2>&1 || { tail -40 "$work/build.log"; fail "the build without GoogleTest failed"; }
[[ ! -e $build/tests/quellix_tests ]] || fail "the build without GoogleTest built the tests"
version=$(sed -n 's/^project(quellix VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
shown=$("$build/quellix" --version </dev/null)
[[ ${shown%%$'\n'*} == "quellix $version" ]] || fail "quellix --version says '$shown'"
echo "ok: built without GoogleTest and Google Benchmark, and quellix --version runs"

if cmake -S "$root" -B "$work/required" -DQUELLIX_TESTS=ON "${without[@]}" >"$work/required.log" 2>&1; then
    fail "-DQUELLIX_TESTS=ON configured without GoogleTest"
fi
grep -q 'GTest' "$work/required.log" || { cat "$work/required.log"; fail "-DQUELLIX_TESTS=ON failed without naming GoogleTest"; }
echo "ok: -DQUELLIX_TESTS=ON requires GoogleTest"

stage=$work/stage
mkdir -p "$stage/usr/local/share/man" "$stage/usr/local/games"
before=$(cd "$stage" && find . | sort)
make -C "$root" --no-print-directory install RELEASE="$build" DESTDIR="$stage" PREFIX=/usr/local JOBS="$jobs" \
    >"$work/install.log" 2>&1 || { tail -40 "$work/install.log"; fail "make install failed"; }
for file in bin/quellix share/man/man6/quellix.6 share/icons/hicolor/16x16/apps/quellix.png \
            share/icons/hicolor/scalable/apps/quellix.svg share/applications/quellix.desktop; do
    [[ -s $stage/usr/local/$file ]] || fail "make install did not install $file"
done
make -C "$root" --no-print-directory uninstall RELEASE="$build" DESTDIR="$stage" >"$work/uninstall.log" 2>&1 ||
    { cat "$work/uninstall.log"; fail "make uninstall failed"; }
after=$(cd "$stage" && find . | sort)
[[ $after == "$before" ]] || fail "make uninstall left $(comm -13 <(echo "$before") <(echo "$after") | tr '\n' ' ')and removed $(comm -23 <(echo "$before") <(echo "$after") | tr '\n' ' ')"
echo "PASS: a player's build without the test libraries, installed and uninstalled without a trace"
