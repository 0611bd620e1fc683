#!/usr/bin/env bash
# Renders the README's screenshots with the game itself, headless.
# usage: tools/screenshots.sh [BUILD_DIR]   (default build/release; build it first)
# The loading picture is taken two seconds in, with the bar part way.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
game="$build/zentle"
[ -x "$game" ] || { echo "tools/screenshots.sh: no game at $game (build it first)" >&2; exit 2; }

profile="$(mktemp -d)"
script="$profile/shots.txt"
trap 'rm -rf "$profile"' EXIT
mkdir -p "$root/docs/screenshots"
cat >"$script" <<SCRIPT
wait 2
expect scene Loading
screenshot $root/docs/screenshots/loading.png
SCRIPT
"$game" --headless --profile "$profile" --script "$script"
echo "wrote docs/screenshots/loading.png"
