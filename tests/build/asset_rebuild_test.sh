#!/usr/bin/env bash
# Builds a tiny project with the game's SVG-to-PNG rule and checks that editing one picture
# rebuilds that picture only, at the size the SVG asks for (resource folders may hold spaces).
# With the shrinking tool and pngquant given, the same holds through the shrinking step, and the
# plan's sizes and exact pictures are honoured.
# usage: asset_rebuild_test.sh <cmake> <generator> <svg_to_png.cmake> <work dir> [<png_shrink> <pngquant>]
set -euo pipefail
cmake_bin=$1 generator=$2 module=$3 work=$4 shrink=${5:-} pngquant=${6:-}

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work/src/pics/Sub Dir"
svg() {  # svg <file> <width> <height> <colour>
  cat >"$1" <<SVG
<svg xmlns="http://www.w3.org/2000/svg" width="$2" height="$3" viewBox="0 0 $2 $3">
  <rect x="0" y="0" width="$2" height="$3" rx="8" fill="$4"/>
</svg>
SVG
}
svg "$work/src/pics/a.svg" 40 30 "#FF7A7A"
svg "$work/src/pics/Sub Dir/b.svg" 20 50 "#5AB8FF"
svg "$work/src/pics/c.svg" 80 80 "#FFD45A"
shrink_args=
if [ -n "$shrink" ]; then
  # c is drawn at half its size; b is read by the game, shipped exactly as rendered.
  printf 'size\tc\t40\t40\nexact\tSub Dir/b\tread by the game\n' >"$work/src/plan.txt"
  shrink_args="SHRINK_TOOL \"$shrink\" PNGQUANT \"$pngquant\" WORK_DIR \${CMAKE_BINARY_DIR}/work PLAN \${CMAKE_SOURCE_DIR}/plan.txt"
fi
cat >"$work/src/CMakeLists.txt" <<CM
cmake_minimum_required(VERSION 3.22)
project(asset_rebuild NONE)
include("$module")
file(GLOB_RECURSE svgs CONFIGURE_DEPENDS \${CMAKE_SOURCE_DIR}/pics/*.svg)
zentle_svg_to_png(pngs SOURCE_DIR \${CMAKE_SOURCE_DIR}/pics OUTPUT_DIR \${CMAKE_BINARY_DIR}/out SVGS \${svgs} $shrink_args)
add_custom_target(pics ALL DEPENDS \${pngs})
CM

build() { "$cmake_bin" --build "$work/build" 2>&1; }
mtime() { stat -c '%.9Y' "$1"; }
size() {  # width x height from the PNG header
  local b; b=($(od -An -tu1 -j16 -N8 "$1"))
  echo "$(( (b[0]<<24) | (b[1]<<16) | (b[2]<<8) | b[3] ))x$(( (b[4]<<24) | (b[5]<<16) | (b[6]<<8) | b[7] ))"
}
renders() { grep -c 'Rendering' <<<"$1" || true; }

"$cmake_bin" -S "$work/src" -B "$work/build" -G "$generator" >/dev/null
out=$(build)
a=$work/build/out/a.png b="$work/build/out/Sub Dir/b.png"
[ -f "$a" ] && [ -f "$b" ] || fail "first build did not write both pictures: $out"
[ "$(head -c 8 "$a" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "a.png is not a PNG"
[ "$(size "$a")" = 40x30 ] || fail "a.png is $(size "$a"), expected 40x30"
[ "$(size "$b")" = 20x50 ] || fail "b.png is $(size "$b"), expected 20x50"
[ "$(renders "$out")" = 3 ] || fail "first build rendered $(renders "$out") pictures, expected 3: $out"
c=$work/build/out/c.png
if [ -n "$shrink" ]; then
  [ "$(size "$c")" = 40x40 ] || fail "c.png is $(size "$c"), the plan draws it at 40x40"
  grep -q '^kept (pixels read by the game)' "$work/build/work/Sub Dir/b.png.txt" || fail "b.png was not shipped exact"
  d=$(compare -metric AE "$b" "$work/build/work/Sub Dir/b.png" null: 2>&1) || true
  [ "$d" = 0 ] || fail "b.png has $d pixels unlike its rendering"
  for p in a c; do
    [ -s "$work/build/work/$p.png.txt" ] || fail "no report for $p.png"
  done
else
  [ "$(size "$c")" = 80x80 ] || fail "c.png is $(size "$c"), expected 80x80"
fi

out=$(build)
[ "$(renders "$out")" = 0 ] || fail "an unchanged tree re-rendered: $out"

a0=$(mtime "$a") b0=$(mtime "$b")
touch "$work/src/pics/a.svg"
out=$(build)
[ "$(renders "$out")" = 1 ] || fail "touching a.svg rendered $(renders "$out") pictures, expected 1: $out"
grep -q 'Rendering a.png' <<<"$out" || fail "touching a.svg did not re-render a.png: $out"
[ "$(mtime "$a")" != "$a0" ] || fail "a.png was not rewritten"
[ "$(mtime "$b")" = "$b0" ] || fail "b.png was rewritten though b.svg did not change"

a1=$(mtime "$a")
svg "$work/src/pics/Sub Dir/b.svg" 64 32 "#5FD3B5"
out=$(build)
[ "$(renders "$out")" = 1 ] || fail "editing b.svg rendered $(renders "$out") pictures, expected 1: $out"
[ "$(size "$b")" = 64x32 ] || fail "edited b.png is $(size "$b"), expected 64x32"
[ "$(mtime "$a")" = "$a1" ] || fail "a.png was rewritten though a.svg did not change"

echo "PASS"
