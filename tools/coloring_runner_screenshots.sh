#!/usr/bin/env bash
# Renders the README's colouring and runner pictures with the game itself, headless, on a fresh
# profile, mid-play: the house picture half coloured (fills, a stamp and a crayon stroke), and the
# runner in the air over the little planet just after its first point.
# usage: tools/coloring_runner_screenshots.sh [BUILD_DIR]   (default build/release; build it first)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
game="$build/zentle"
[ -x "$game" ] || { echo "tools/coloring_runner_screenshots.sh: no game at $game (build it first)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
out="$root/docs/screenshots"
mkdir -p "$out"

# The colouring book: seed 14 opens the house. Picture pixel (x, y) from the top left of the
# 1000-pixel picture lies at canvas (60 + 0.96 x, 1440 - 0.96 y); swatch k at x = 240 + 128 k
# until the palette is scrolled.
python3 - "$out/coloring.png" >"$work/coloring.txt" <<'PY'
import sys
out = sys.argv[1]
w = print
def px(x, y): return f"{60 + x * 0.96:.0f} {1440 - y * 0.96:.0f}"
sw = lambda k: f"{240 + 128 * k} 142"
w("wait 5"); w("load Coloring"); w("wait 2")
w('tapobj "Canvas/Tutorial/TutorialPanel/Start"'); w("wait 0.5")
# The first coloured swatch shows the colour tip; tapping it again opens the colour panel.
w(f"tap {sw(4)}"); w("wait 0.5"); w(f"tap {sw(4)}"); w("wait 0.5")
w('tapobj "Canvas/ColorShade/ColorPanel/Cancel"'); w("wait 0.5")
w('tapobj "Canvas/Bottom/Tools/Bucket"'); w("wait 0.4")
w('tapobj "Canvas/Bottom/FillTypes/Plain"'); w("wait 0.4")
fills = [(4, [(300, 700), (150, 150)]),          # walls, sun
         (1, [(300, 440), (590, 330)]),          # roof, chimney
         (2, [(440, 700)]),                      # door
         (6, [(290, 560), (340, 610), (545, 560), (595, 610), (440, 900)]),  # window panes, path
         (5, [(815, 680)])]                      # trunk
chosen = 4
for k, spots in fills:
    if k != chosen: w(f"tap {sw(k)}"); w("wait 0.3")
    chosen = k
    for x, y in spots: w(f"tap {px(x, y)}"); w("wait 0.3")
# Along the palette for the greens and blues.
w("drag 900 142 260 142 1.5"); w("wait 1.5")
pos = {7: 297, 8: 425, 10: 681, 11: 809}
for k, spots in [(7, [(820, 520), (280, 850), (880, 900)]), (10, [(60, 400), (100, 60), (300, 250)])]:
    w(f"tap {pos[k]} 142"); w("wait 0.3")
    for x, y in spots: w(f"tap {px(x, y)}"); w("wait 0.3")
# A stamp in the sky, then the crayon along the hill.
w('tapobj "Canvas/Bottom/Tools/Stamp"'); w("wait 0.4")
w(f"tap {px(300, 200)}"); w("wait 0.4")
w('tapobj "Canvas/Bottom/Tools/Crayon"'); w("wait 0.4")
w(f"tap {pos[11]} 142"); w("wait 0.3")
w(f"press {px(900, 300)}")
for i in range(1, 13): w(f"move {px(900 - 25 * i, 300 + 8 * (i % 2))}")
w("release"); w("wait 1.2")
w(f'screenshot "{out}"')
PY
"$game" --headless --seed 14 --profile "$work/coloring" --script "$work/coloring.txt" >/dev/null

# The runner: a tap every 0.75 s clears the first obstacle with seed 3; the picture is taken in
# the air after it.
{
    echo "wait 5"; echo "load Runner"; echo "wait 2"; echo "tapobj Canvas/TapToPlay"
    for _ in 1 2 3 4; do echo "tap 540 1450"; echo "wait 0.75"; done
    echo "tap 540 1450"; echo "wait 0.3"
    echo "expect text Canvas/Hud/ScorePlate/Score 01"
    echo "screenshot \"$out/runner.png\""
} >"$work/runner.txt"
"$game" --headless --seed 3 --profile "$work/runner" --script "$work/runner.txt" >/dev/null
echo "wrote $out/{coloring,runner}.png"
