#!/usr/bin/env python3
"""Decides, from the scenes and templates, how the build makes each picture small.

usage: picture_plan.py ASSET_SRC_DIR OUT_FILE [--at-drawn-size]

Writes one line per picture that is not simply quantised (resource paths, no extension):
  exact<TAB>PATH<TAB>REASON      the game reads its pixels: shipped as rendered, never quantised
                                 nor resized
  size<TAB>PATH<TAB>W<TAB>H      rendered at W x H pixels instead of the SVG's own size

Exact pictures:
  - pictures the code reads by a computed path: the colouring outlines (Coloring/<n>), the
    make-up's reference layers (Challages_Res/Eye Shades|Eye Lashes|Blush/<n>);
  - pictures named by the fields whose pixels the code reads or copies (EXACT_FIELDS: material
    textures, paint layers, stamps, patterns, the crayon and glitter fills, reference layers);
  - the picture of every Image that is hit-tested by its alpha (alphaHitTestMinimumThreshold,
    or isTrancsperancy on a mechanic of its object).
The picture a cleaning tool erases (ImageTexture) is quantised (the tool counts the pixels it has
wiped, whatever they hold) but never resized: its brush is measured in pixels.

Resized pictures (only with --at-drawn-size): a picture used only as the sprite of Images with a fixed rectangle (both anchors
equal, a size given) in the level art (Levels/) or the UI art (Art/) is drawn at most at its
rectangle times the scales of the object and its parents (a scale of 0 counts as 1: it is tweened
in; HEADROOM allows for more); on the largest screen (1080 x 1920 canvas units) one canvas unit is
one pixel. When the SVG is more than SHRINK_FROM times that size,
it is rendered at that size (keeping its aspect). Pictures drawn by cameras that zoom (colouring,
dress-up, make-up, spa), by world sprites or by code are left at their own size.
"""
import json
import math
import os
import re
import sys

HEADROOM = 1.0
EXACT_FIELDS = {"texture", "customBrushes", "customPatterns", "crayonTexture", "glitterTexture", "refBlushTex",
                "refEyeShadeTex", "eyeLashesTex", "transparent", "paintingSprite", "maskmaterials"}
SHRINK_FROM = 1.3
RESIZED_PREFIXES = ("Levels/", "Art/", "Tutorial/")
CODE_READ = [
    (re.compile(r"^Coloring/[0-9]+$"), "colouring outline: the fills read it"),
    (re.compile(r"^Challages_Res/(Eye Shades|Eye Lashes|Blush)/[^/]+$"), "make-up reference layer: painted from"),
]
# Paths the code builds and sets on Images of its own choosing: never resized.
CODE_LOADED = re.compile(r"^(Level Images|Vantrel|MiniGame_Icon|Challages_Res)/|^Art/UI/button_green$")


def svg_size(path):
    with open(path, encoding="utf-8") as f:
        head = f.read(4096)
    m = re.search(r"<svg\b[^>]*>", head, re.S)
    if not m:
        return None
    tag = m.group(0)
    w = re.search(r'\bwidth="([0-9.]+)(px)?"', tag)
    h = re.search(r'\bheight="([0-9.]+)(px)?"', tag)
    if not w or not h:
        return None
    return float(w.group(1)), float(h.group(1))


def main():
    src, out = sys.argv[1], sys.argv[2]
    at_drawn_size = "--at-drawn-size" in sys.argv[3:]
    pictures = {}
    for root, _, files in os.walk(src):
        for name in files:
            if name.endswith(".svg"):
                full = os.path.join(root, name)
                pictures[os.path.relpath(full, src)[:-4].replace(os.sep, "/")] = full

    exact = {}
    drawn = {}  # picture -> [(w, h)], or None once a use of unknown size was seen

    def unknown(pic):
        drawn[pic] = None

    def strings(v):
        if isinstance(v, str):
            yield v
        elif isinstance(v, list):
            for x in v:
                yield from strings(x)
        elif isinstance(v, dict):
            for x in v.values():
                yield from strings(x)

    def walk(o, path, scale, objects):
        s = o.get("scale", [1, 1, 1])
        s = [abs(x) if x else 1.0 for x in s[:2]] + [1.0] * (2 - len(s[:2]))
        scale = (scale[0] * max(s[0], 1.0), scale[1] * max(s[1], 1.0))
        path = path + [o.get("name", "")]
        objects.append((path, o))
        rect = o.get("rect", {})
        comps = o.get("components", [])
        hit_tested = any(
            (c.get("alphaHitTestMinimumThreshold") or 0) > 0 or c.get("isTrancsperancy") is True for c in comps)
        for c in comps:
            for key, v in c.items():
                if key == "sprite" and isinstance(v, str) and v in pictures:
                    if hit_tested and c.get("type") == "Image":
                        exact.setdefault(v, "hit-tested by its alpha")
                    size = rect.get("size")
                    fixed = (c.get("type") == "Image" and size and len(size) == 2 and min(size) > 0
                             and rect.get("anchorMin") == rect.get("anchorMax"))
                    if fixed and drawn.get(v, []) is not None:
                        drawn.setdefault(v, []).append((size[0] * scale[0], size[1] * scale[1]))
                    elif not fixed:
                        unknown(v)
                else:
                    for x in strings(v):
                        if x in pictures:
                            if key in EXACT_FIELDS:
                                exact.setdefault(x, "named by the field \"%s\"" % key)
                            unknown(x)  # set on pictures of the code's choosing
        for ch in o.get("children", []):
            walk(ch, path, scale, objects)

    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith(".json"):
                continue
            with open(os.path.join(root, name), encoding="utf-8") as f:
                doc = json.load(f)
            objects = []
            tops = doc.get("objects", [doc]) if isinstance(doc, dict) else []  # a scene, or a template
            for top in tops:
                if isinstance(top, dict):
                    walk(top, [], (1.0, 1.0), objects)
            # Pictures named anywhere else in the file (animation clips, lists): not resized.
            seen = {}
            for _, o in objects:
                for c in o.get("components", []):
                    for x in strings(c):
                        seen[x] = seen.get(x, 0) + 1
            for x in strings(doc):
                if x in pictures:
                    seen[x] = seen.get(x, 0) - 1
                    if seen[x] < 0:
                        unknown(x)
            # Cleaning tools erase the picture of the object they name; paths run from a root.
            for _, o in objects:
                for c in o.get("components", []):
                    ref = c.get("ImageTexture")
                    if not isinstance(ref, str):
                        continue
                    for p, target in objects:
                        if "/".join(p).endswith(ref):
                            for tc in target.get("components", []):
                                if isinstance(tc.get("sprite"), str) and tc["sprite"] in pictures:
                                    unknown(tc["sprite"])

    for pic in pictures:
        for pattern, why in CODE_READ:
            if pattern.match(pic):
                exact.setdefault(pic, why)

    lines = []
    for pic in sorted(pictures):
        if pic in exact:
            lines.append("exact\t%s\t%s" % (pic, exact[pic]))
            continue
        uses = drawn.get(pic)
        if not at_drawn_size or not uses or not pic.startswith(RESIZED_PREFIXES) or CODE_LOADED.match(pic):
            continue
        own = svg_size(pictures[pic])
        if not own:
            continue
        w = max(u[0] for u in uses) * HEADROOM
        h = max(u[1] for u in uses) * HEADROOM
        f = max(w / own[0], h / own[1])
        if f * SHRINK_FROM >= 1:
            continue
        lines.append("size\t%s\t%d\t%d" % (pic, math.ceil(own[0] * f), math.ceil(own[1] * f)))

    text = "".join(line + "\n" for line in lines)
    old = None
    if os.path.exists(out):
        with open(out, encoding="utf-8") as f:
            old = f.read()
    if old != text:  # unchanged plan, untouched file
        with open(out, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
