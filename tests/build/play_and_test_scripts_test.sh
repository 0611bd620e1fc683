#!/usr/bin/env bash
# scripts/play builds everything the game loads (the level pictures included), and the scripts
# (play, test, package) leave the number of jobs to CMAKE_BUILD_PARALLEL_LEVEL when it is set. The scripts run in a
# copy of the tree with cmake, ctest, setup and the game replaced by recorders.
# usage: play_and_test_scripts_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work/tree/scripts" "$work/tree/build/release" "$work/bin"
cp "$src/scripts/play" "$src/scripts/test" "$src/scripts/package" "$work/tree/scripts/"
log="$work/calls.log"
printf '#!/bin/sh\necho "setup $*" >> "%s"\n' "$log" > "$work/tree/scripts/setup"
printf '#!/bin/sh\necho "game $*" >> "%s"\n' "$log" > "$work/tree/build/release/zentle"
for tool in cmake ctest; do
  printf '#!/bin/sh\necho "%s $*" >> "%s"\n' "$tool" "$log" > "$work/bin/$tool"
done
# cpack makes a package where scripts/package looks for it, and the game's debug information beside
# the build, as the stripping install step does.
printf '#!/bin/sh\necho "cpack $*" >> "%s"\nmkdir -p "%s" && : > "%s/zentle_0_test.deb" && : > "%s/zentle.debug"\n' \
  "$log" "$work/tree/build/release/package" "$work/tree/build/release/package" "$work/tree/build/release" > "$work/bin/cpack"
chmod +x "$work/tree/scripts/"* "$work/tree/build/release/zentle" "$work/bin/"*
export PATH="$work/bin:$PATH"

fail=0
check() {  # check WHAT PATTERN: a line of the log matches
  if ! grep -Eq -- "$2" "$log"; then
    echo "FAIL: $1 (no call matches /$2/)"; cat "$log"; fail=1
  fi
}
check_not() {
  if grep -Eq -- "$2" "$log"; then
    echo "FAIL: $1 (a call matches /$2/)"; cat "$log"; fail=1
  fi
}

: > "$log"
(unset CMAKE_BUILD_PARALLEL_LEVEL; "$work/tree/scripts/play" --profile /tmp/p) >/dev/null
check "play builds the game" '^cmake --build --preset release .*--target .*zentle( |$)'
check "play builds the assets" '^cmake --build .*zentle_assets'
check "play builds the level pictures" '^cmake --build .*zentle_level_pictures'
check "play uses every core when nothing is set" '^cmake --build .* -j [0-9]+'
check "play passes its arguments to the game" '^game --profile /tmp/p$'

: > "$log"
CMAKE_BUILD_PARALLEL_LEVEL=3 "$work/tree/scripts/play" >/dev/null
check "play still builds the level pictures" '^cmake --build .*zentle_level_pictures'
check_not "play leaves the jobs to CMAKE_BUILD_PARALLEL_LEVEL" '^cmake --build .* -j'

: > "$log"
(unset CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL; "$work/tree/scripts/test") >/dev/null
check "test uses every core for the build when nothing is set" '^cmake --build --preset dev -j [0-9]+'
check "test runs the tests on every core when nothing is set" '^ctest .* -j [0-9]+'

: > "$log"
(unset CTEST_PARALLEL_LEVEL; CMAKE_BUILD_PARALLEL_LEVEL=2 "$work/tree/scripts/test") >/dev/null
check_not "test leaves the build's jobs to CMAKE_BUILD_PARALLEL_LEVEL" '^cmake --build .* -j'
check "test runs as many tests at once as CMAKE_BUILD_PARALLEL_LEVEL says" '^ctest .* -j 2$'

: > "$log"
CMAKE_BUILD_PARALLEL_LEVEL=2 CTEST_PARALLEL_LEVEL=5 "$work/tree/scripts/test" >/dev/null
check_not "test leaves the tests' jobs to CTEST_PARALLEL_LEVEL" '^ctest .* -j'

: > "$log"
(unset CMAKE_BUILD_PARALLEL_LEVEL; "$work/tree/scripts/package" "$work/out") >/dev/null
check "package builds the game" '^cmake --build --preset release .*--target .*zentle( |$)'
check "package uses every core when nothing is set" '^cmake --build .* -j [0-9]+'
check "package makes the package" '^cpack '
[ -e "$work/out/zentle_0_test.deb" ] || { echo "FAIL: package did not copy the package out"; fail=1; }

: > "$log"
CMAKE_BUILD_PARALLEL_LEVEL=3 "$work/tree/scripts/package" "$work/out" >/dev/null
check "package still builds the game" '^cmake --build --preset release .*--target .*zentle( |$)'
check_not "package leaves the jobs to CMAKE_BUILD_PARALLEL_LEVEL" '^cmake --build .* -j'

[ "$fail" -eq 0 ] && echo "scripts/play, scripts/test and scripts/package: all checks passed"
exit "$fail"
