#!/usr/bin/env bash
# Renders the README's spa and dress-up pictures with the game itself, headless, on a fresh
# profile, mid-play: the spa with the first mask half rinsed off under the shower, and the
# dress-up with a whole outfit on the figure.
# usage: tools/challenge_screenshots.sh [BUILD_DIR]   (default build/release; build it first)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
game="$build/zentle"
[ -x "$game" ] || { echo "tools/challenge_screenshots.sh: no game at $game (build it first)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
out="$root/docs/screenshots"
mkdir -p "$out"

# The spa: the cream mask brushed on row by row (the brush paints under the finger), then the
# shower drawn across the forehead and the eyes, row by row (the water lands under the finger),
# and the picture taken with the shower still in hand.
python3 - "$out/spa.png" >"$work/spa.txt" <<'PY'
import sys
w = print
w("wait 5"); w("load Spa"); w("wait 2.5")
w("press 213 204")
for i in range(1, 6): w(f"move 213 {204 + 12 * i}")
for r in range(16):
    y = 630 + 870 * r / 15
    a, b = (180, 900) if r % 2 == 0 else (900, 180)
    for k in range(31): w(f"move {a + (b - a) * k / 30:.0f} {y:.0f}")
w("release"); w("wait 1.5")
w("press 866 195")
for i in range(1, 6): w(f"move 866 {195 + 12 * i}")
for r in range(4):
    y = 1400 - 90 * r
    a, b = (230, 850) if r % 2 == 0 else (850, 230)
    for k in range(21): w(f"move {a + (b - a) * k / 20:.0f} {y:.0f}")
w("move 600 1080"); w("move 560 1060"); w("move 540 1050")
w(f'screenshot "{sys.argv[1]}"')
w("release")
PY
"$game" --headless --profile "$work/spa" --script "$work/spa.txt" >/dev/null

# The dress-up: a dress, hair, shoes, glasses, a necklace, a bracelet, a bag and a backdrop, each
# picked from its category; the bags' list is still open.
{
    echo "wait 5"; echo "load Dress_Up"; echo "wait 2"
    echo 'tapobj "Canvas/UI/Welcome/Go"'; echo "wait 1"
    for pick in "Row 1/Dresses|Dresses/Item 0" "Row 1/Hair|Hair/Item 2" "Row 1/Shoes|Shoes/Item 0" \
                "Row 2/Glasses|Glasses/Item 4" "Row 2/Necklaces|Necklaces/Item 1" "Row 2/Bracelets|Bracelets/Item 2" \
                "Row 2/Scenes|Scenes/Item 1" "Row 2/Bags|Bags/Item 3"; do
        echo "tapobj \"Canvas/UI/Category Bar/Inner/Groups/${pick%%|*}\""
        echo "wait 1.5"
        echo "tapobj \"Canvas/UI/Side Panel/Items/${pick#*|}\""
        echo "wait 1.5"
    done
    echo "screenshot \"$out/dressup.png\""
} >"$work/dressup.txt"
"$game" --headless --profile "$work/dressup" --script "$work/dressup.txt" >/dev/null
echo "wrote $out/{spa,dressup}.png"
