#!/usr/bin/env bash
# The build step that draws the level pictures prints nothing when it works: on assets that do
# not hold the level pictures yet (a fresh build), the game draws a few levels exactly as the
# build does and says nothing on stderr, while the pictures are written.
# usage: level_pictures_quiet_test.sh ZENTLE ASSET_DIR WORK_DIR MODEL...
set -uo pipefail
zentle=$1 assets=$2 work=$3
shift 3
rm -rf "$work"
mkdir -p "$work/assets"
# The built assets without the pictures being made: every folder linked, those two empty.
for entry in "$assets"/*; do
  name=$(basename "$entry")
  case "$name" in "Level Images" | Vantrel) mkdir -p "$work/assets/$name" ;; *) ln -s "$entry" "$work/assets/$name" ;; esac
done
fail=0
for model in "$@"; do
  hint="$work/assets/Level Images/$model.png" result="$work/assets/Vantrel/$model.png"
  printf 'render-played %s 600 900 "%s" 600 600 "%s"\n' "$model" "$hint" "$result" >"$work/$model.txt"
  status=0
  ZENTLE_ASSETS="$work/assets" "$zentle" --headless --size 540x960 --seed 1 --script "$work/$model.txt" \
    --profile "$work/profile-$model" >"$work/$model.out" 2>"$work/$model.err" || status=$?
  if [ "$status" -ne 0 ]; then echo "FAIL: model $model: status $status"; cat "$work/$model.err"; fail=1; continue; fi
  if [ -s "$work/$model.err" ]; then echo "FAIL: model $model: the build step printed:"; cat "$work/$model.err"; fail=1; fi
  for f in "$hint" "$result"; do
    [ -s "$f" ] || { echo "FAIL: model $model: no picture $f"; fail=1; }
  done
done
[ "$fail" -eq 0 ] && echo "level pictures of models $*: drawn, nothing printed"
exit "$fail"
