#!/usr/bin/env bash
# Renders the README's spa, dress-up and make-up pictures with the game itself, headless, on a fresh
# profile, mid-play: the spa with the first mask half rinsed off under the shower, the dress-up with
# a whole outfit on the figure, and the make-up mid-painting.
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

# The make-up: lenses dragged onto both eyes, eye shade, mascara and blush brushed over the face,
# the lipstick panel open with a lipstick on.
python3 - "$out/makeup.png" >"$work/makeup.txt" <<'PY'
import sys
w = print
CAT = "Canvas/UI/Category Bar/Inner/Groups/Group/"
PAN = "Canvas/UI/Panel Frame/Panels/"
def open_item(cat, item):
    w(f'tapobj "{CAT}{cat}"'); w("wait 1")
    w(f'tapobj "{PAN}{cat}/Item {item}"'); w("wait 1.5")
def close():
    w('tapobj "Canvas/UI/Close Panel"'); w("wait 1")
def drag(a, b, steps=30):
    w(f"press {a[0]} {a[1]}")
    w(f"move {a[0] - 10} {a[1] + 10}"); w("wait 0.4")
    for k in range(1, steps + 1):
        t = k / steps
        w(f"move {a[0] + (b[0] - a[0]) * t:.0f} {a[1] + (b[1] - a[1]) * t:.0f}")
    w("wait 0.3"); w("release"); w("wait 1")
def sweep(start, rows):
    # the brush follows the finger; its tip, a little off the finger, goes over both halves
    w(f"press {start[0]} {start[1]}"); w(f"move {start[0] - 10} {start[1] + 10}"); w("wait 0.4")
    for y, x0, x1 in rows:
        for k in range(25):
            w(f"move {x0 + (x1 - x0) * k / 24:.0f} {y}")
    w("release"); w("wait 1")
w("wait 5"); w("load Make_Up"); w("wait 3")
open_item("Lenses", 2)
drag((857, 744), (328, 1098))
drag((991, 744), (752, 1098))
close()
open_item("Eye Shade", 0)
sweep((924, 806), [(y, 150, 950) if i % 2 == 0 else (y, 950, 150) for i, y in enumerate(range(700, 1300, 30))])
close()
open_item("Mascara", 0)
sweep((924, 806), [(y, 150, 950) if i % 2 == 0 else (y, 950, 150) for i, y in enumerate(range(700, 1300, 30))])
close()
open_item("Blush", 1)
sweep((924, 806), [(y, 150, 950) if i % 2 == 0 else (y, 950, 150) for i, y in enumerate(range(700, 1200, 40))])
close()
open_item("Lipstick", 0)
w("wait 0.6")
w(f'screenshot "{sys.argv[1]}"')
PY
"$game" --headless --profile "$work/makeup" --script "$work/makeup.txt" >/dev/null
echo "wrote $out/makeup.png"
