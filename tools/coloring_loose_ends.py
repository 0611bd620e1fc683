#!/usr/bin/env python3
"""Lists the loose ends of the colouring pictures' ink lines, for a look before a picture ships.

A line that stops short of the line it was meant to meet leaves an area open and looks unfinished.
Each picture (assets/Coloring/N.svg) is drawn with rsvg-convert, its ink thinned to one-pixel
lines with ImageMagick, spurs shorter than a corner's taken off, and every end that is left is
listed and circled in red in OUT/N.png. Some ends are meant (whiskers, a smile, a bird, a spiral):
look at the pictures and judge.

usage: tools/coloring_loose_ends.py OUT_DIR [N ...]
"""
import os
import subprocess
import sys

SIZE = 500
SPUR = 14  # pixels at SIZE: what a round cap or a sharp corner leaves behind
RING = [(-1, -1), (0, -1), (1, -1), (1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0)]
HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.join(HERE, "..", "assets", "Coloring")


def skeleton(svg, png):
    subprocess.run(["rsvg-convert", "-w", str(SIZE), "-h", str(SIZE), "-b", "white", svg, "-o", png], check=True)
    out = subprocess.run(["convert", png, "-colorspace", "gray", "-threshold", "50%", "-negate",
                          "-morphology", "Thinning:-1", "Skeleton", "-compress", "none", "pbm:-"],
                         check=True, capture_output=True, text=True).stdout.split()
    w = int(out[1])
    return {(i % w, i // w) for i, c in enumerate(out[3:]) if c == "0"}


def loose_ends(live):
    def is_end(p):
        v = [((p[0] + dx, p[1] + dy) in live) for dx, dy in RING]
        n = sum(v)
        crossings = sum(1 for i in range(8) if v[i] and not v[i - 1])
        return n == 0 or crossings == 1 and n <= 3
    for _ in range(SPUR):
        ends = [p for p in live if is_end(p)]
        if not ends:
            break
        live -= set(ends)
    marked = []
    for p in sorted(p for p in live if is_end(p)):
        if all(abs(p[0] - q[0]) + abs(p[1] - q[1]) > 6 for q in marked):
            marked.append(p)
    return marked


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    names = sys.argv[2:] or sorted((f[:-4] for f in os.listdir(ART) if f.endswith(".svg") and f[:-4].isdigit()), key=int)
    for n in names:
        png = os.path.join(out, n + ".png")
        ends = loose_ends(skeleton(os.path.join(ART, n + ".svg"), png))
        if ends:
            draw = " ".join(f"circle {x},{y} {x + 9},{y}" for x, y in ends)
            subprocess.run(["convert", png, "-fill", "none", "-stroke", "red", "-strokewidth", "3", "-draw", draw, png], check=True)
        # In the picture's own units (1000 x 1000), as the SVG is written.
        print(n, len(ends), " ".join(f"{x * 1000 // SIZE},{y * 1000 // SIZE}" for x, y in ends))


if __name__ == "__main__":
    main()
