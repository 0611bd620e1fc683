#!/usr/bin/env bash
# The download's figures of a built tree: the assets by kind, the .deb and a plain cmake --install
# (the game stripped), in bytes and MB, against their budgets (assets 9 MB, .deb 12 MB, install
# 15 MB). Prints one line per figure; exits non-zero when a budget is broken.
# usage: bench/sizes.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
assets=$build/assets
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sum() { find "$assets" -type f \( "$@" \) -printf '%s\n' | awk '{s += $1} END {print s + 0}'; }
count() { find "$assets" -type f \( "$@" \) | wc -l; }
mb() { awk -v b="$1" 'BEGIN { printf "%.2f MB", b / 1e6 }'; }
status=0
line() {  # what bytes [budget]
  local extra=""
  if [ -n "${3:-}" ]; then
    if [ "$2" -le "$3" ]; then extra=" (budget $(mb "$3"))"; else extra=" (OVER the budget of $(mb "$3"))"; status=1; fi
  fi
  printf '%-34s %10d bytes  %s%s\n' "$1" "$2" "$(mb "$2")" "$extra"
}
line "pictures ($(count -name '*.png') PNG)" "$(sum -name '*.png')"
line "sounds ($(count -name '*.ogg') Ogg, $(count -name '*.wav') WAV)" "$(sum -name '*.ogg' -o -name '*.wav')"
line "data ($(count -name '*.json') JSON)" "$(sum -name '*.json')"
line "fonts ($(count -name '*.ttf') TTF)" "$(sum -name '*.ttf')"
line "assets in all" "$(sum -name '*')" 9000000

if cpack --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.txt" 2>&1; then
  line ".deb (gzip)" "$(stat -c %s "$work"/deb/zentle_*.deb)" 12000000
else
  echo "(cpack failed: no .deb figure)"; tail -3 "$work/cpack.txt"; status=1
fi
if cmake --install "$build" --prefix "$work/prefix" >"$work/install.txt" 2>&1; then
  line "cmake --install (a plain prefix)" "$(du -sb "$work/prefix" | cut -f1)" 15000000
  line "  of it the game" "$(stat -c %s "$work/prefix/bin/zentle")"
  [ -f "$build/zentle.debug" ] && line "  its debug information, apart" "$(stat -c %s "$build/zentle.debug")"
else
  echo "(cmake --install failed: no install figure)"; tail -3 "$work/install.txt"; status=1
fi
exit $status
