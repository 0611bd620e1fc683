#!/usr/bin/env bash
# Renders the README's screenshots with the game itself, headless, on a fresh profile: the
# loading screen, the tutorial, a level being played, the hint, the result screen, the home
# screen and the level grid.
# usage: tools/screenshots.sh [BUILD_DIR]   (default build/release; build it first)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
game="$build/zentle"
[ -x "$game" ] || { echo "tools/screenshots.sh: no game at $game (build it first)" >&2; exit 2; }

profile="$(mktemp -d)"
script="$profile/shots.txt"
trap 'rm -rf "$profile"' EXIT
out="$root/docs/screenshots"
mkdir -p "$out"
cat >"$script" <<SCRIPT
wait 2
expect scene Loading
screenshot "$out/loading.png"
wait 9
expect scene ZentleLeft
screenshot "$out/tutorial.png"
solve
wait 5
# Level 1: the lipstick on its way to its place (its place shows while it is dragged).
press 210 560
move 215 700
move 218 900
move 220 1100
move 220 1250
screenshot "$out/level.png"
move 220 1310
release
wait 1
tapobj GameCanvas/HintBtn
wait 1
screenshot "$out/hint.png"
wait 6
solve
wait 5
screenshot "$out/result.png"
tapobj TransitionCanvas/Panel/Result/HomeBtn
wait 3
expect scene Home
screenshot "$out/home.png"
tapobj HomeCanvas/SafeArea/LevelsButton
wait 2
screenshot "$out/levels.png"
SCRIPT
"$game" --headless --profile "$profile" --script "$script"
echo "wrote $out/{loading,tutorial,level,hint,result,home,levels}.png"
