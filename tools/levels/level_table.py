#!/usr/bin/env python3
"""Writes the run's level table into the game scene from the templates that exist.

The run plays the model numbers in PLAY_ORDER (easy first, mechanics mixed, challenge levels
spread out). While some templates are still missing, their places are filled by repeating the
built ones in the same order, so every one of the 51 places opens a real level.
Usage: tools/levels/level_table.py [--check]
"""
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# Both scenes that carry the level table must hold the same one.
SCENES = [os.path.join(ROOT, "assets", "Scenes", name) for name in ("ZentleLeft.json", "Home.json")]
TEMPLATES = os.path.join(ROOT, "assets", "Zentle Left")
PLAY_ORDER = [0, 1, 2, 10, 3, 14, 4, 24, 5, 29, 6, 15, 11, 31, 7, 19, 35, 8, 21, 40, 9, 25, 16, 33, 23, 12, 36,
              17, 43, 27, 20, 30, 13, 37, 45, 22, 18, 46, 26, 41, 32, 38, 49, 28, 44, 42, 34, 39, 47, 48, 50]
assert sorted(PLAY_ORDER) == list(range(51))


def table():
    built = [m for m in PLAY_ORDER if os.path.exists(os.path.join(TEMPLATES, f"{m}.json"))]
    if not built:
        sys.exit("no level templates under assets/Zentle Left")
    return [built[i % len(built)] for i in range(51)]


def main():
    models = table()
    for scene in SCENES:
        text = open(scene, encoding="utf-8").read()
        # Replace the list in place so the rest of the hand-formatted scene stays as it is.
        m = re.search(r'("TotalModels":\s*)\[[^\]]*\]', text)
        if not m:
            sys.exit(f"{scene}: no TotalModels list")
        new = m.group(1) + "[" + ", ".join(str(x) for x in models) + "]"
        if "--check" in sys.argv:
            current = json.loads("{" + m.group(0) + "}")["TotalModels"]
            if current != models:
                sys.exit(f"{scene}: the level table is out of date: run tools/levels/level_table.py")
            continue
        open(scene, "w", encoding="utf-8").write(text[:m.start()] + new + text[m.end():])
    print("level table:", models)


if __name__ == "__main__":
    main()
