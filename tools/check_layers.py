#!/usr/bin/env python3
"""Checks that the game's source folders only include folders below them.

The floors, lowest first:
  platform < state < services < level < played (mechanics, runner, challenges/*) < menus < app
A played folder includes none of the other played folders. Game code (everything but platform)
includes nothing from SDL, Box2D or the JSON library directly.
Prints each offending include with file and line; exits 1 when there is one.
"""
import pathlib
import re
import sys

FLOORS = {
    "platform": 0,
    "state": 1,
    "services": 2,
    "level": 3,
    "mechanics": 4,
    "runner": 4,
    "challenges/spa": 4,
    "challenges/dressup": 4,
    "challenges/makeup": 4,
    "challenges/coloring": 4,
    "menus": 5,
    "app": 6,
}
THIRD_PARTY = re.compile(r'#\s*include\s*[<"](SDL|box2d/|nlohmann/|png\.h)')
INCLUDE = re.compile(r'#\s*include\s*"([^"]+)"')


def folder_of(rel: str):
    for name in sorted(FLOORS, key=len, reverse=True):
        if rel == name or rel.startswith(name + "/"):
            return name
    return None


def main() -> int:
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(src).as_posix()
        here = folder_of(rel)
        if here is None:
            problems.append(f"{path}: folder not on any floor (add it to check_layers.py)")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            if here != "platform" and THIRD_PARTY.search(line):
                problems.append(f"{path}:{number}: game code includes a library header directly: {line.strip()}")
            m = INCLUDE.search(line)
            if not m:
                continue
            there = folder_of(m.group(1))
            if there is None or there == here:
                continue
            if FLOORS[there] > FLOORS[here]:
                problems.append(f"{path}:{number}: {here}/ includes {m.group(1)} from higher floor {there}/")
            elif FLOORS[there] == FLOORS[here]:
                problems.append(f"{path}:{number}: {here}/ includes {m.group(1)} from its neighbour {there}/")
    for p in problems:
        print(p)
    print(f"layers: {'ok' if not problems else str(len(problems)) + ' include(s) point the wrong way'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
