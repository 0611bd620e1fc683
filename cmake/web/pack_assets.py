#!/usr/bin/env python3
"""Packs a host build's asset folder for the web build:

    pack_assets.py ASSET_DIR OUT_DIR

OUT_DIR/packs.json names the packs and which scene needs which; OUT_DIR/<pack>.data holds the
files of a pack end to end. The first pack holds what the first start plays (the loading scene,
the game scene, the tutorial, the first levels, home); the others are a challenge each and the
later levels, fetched after the first frame and when a scene is opened.
"""
import json
import os
import sys

FIRST_LEVELS = 5  # levels, in play order, whose pictures come with the first pack

# A challenge's scene and the folders only it reads.
CHALLENGES = {
    "spa": ("Spa", ["Spa/"]),
    "dressup": ("Dress_Up", ["DressUp/", "Challages_Res/"]),
    "makeup": ("Make_Up", ["MakeUp/"]),
    "coloring": ("Coloring", ["Coloring/"]),
    "runner": ("Runner", ["Runner/"]),
}
# The per-level folders: "<folder>/<model>..." belongs to that level.
LEVEL_FOLDERS = ["Levels/", "Zentle Left/", "Vantrel/"]


def fail(msg):
    sys.exit("pack_assets: " + msg)


def strings(value, out):
    if isinstance(value, str):
        out.add(value)
    elif isinstance(value, dict):
        for v in value.values():
            strings(v, out)
    elif isinstance(value, list):
        for v in value:
            strings(v, out)


def find_models(scene):
    found = []

    def walk(o):
        if isinstance(o, dict):
            if o.get("type") == "ModelsTrackingList":
                cats = o.get("TotalCategories") or [{}]
                found.extend(cats[0].get("TotalModels", []))
            for v in o.values():
                walk(v)
        elif isinstance(o, list):
            for v in o:
                walk(v)

    walk(scene)
    return found


def level_of(rel):
    for folder in LEVEL_FOLDERS:
        if rel.startswith(folder):
            head = rel[len(folder):].split("/")[0]
            head = head.split(".")[0]
            return int(head) if head.isdigit() else None
    return None


def main():
    if len(sys.argv) != 3:
        fail("usage: pack_assets.py ASSET_DIR OUT_DIR")
    assets, out = sys.argv[1], sys.argv[2]
    if not os.path.isfile(os.path.join(assets, "build.json")):
        fail(assets + ": no build.json; build the host assets first")
    files = []
    for dirpath, _, names in os.walk(assets):
        for n in names:
            rel = os.path.relpath(os.path.join(dirpath, n), assets).replace(os.sep, "/")
            files.append(rel)
    files.sort()

    # Who names what: a resource path (no extension) named in a JSON file.
    named_by = {}
    for rel in files:
        if not rel.endswith(".json"):
            continue
        try:
            with open(os.path.join(assets, rel), encoding="utf-8") as f:
                data = json.load(f)
        except (OSError, ValueError) as e:
            fail(f"{rel}: {e}")
        found = set()
        strings(data, found)
        for s in found:
            named_by.setdefault(s, set()).add(rel)

    with open(os.path.join(assets, "Scenes", "ZentleLeft.json"), encoding="utf-8") as f:
        models = find_models(json.load(f))
    if not models:
        fail("Scenes/ZentleLeft.json: no level table (ModelsTrackingList)")
    first_models = set(models[:FIRST_LEVELS])

    def pack_of_path(rel):
        # Every scene file comes first (they are small): a scene can be named and its load asked
        # for before its pack has come; the load waits for the pack.
        if rel.startswith("Scenes/"):
            return "first"
        for name, (scene, folders) in CHALLENGES.items():
            if any(rel.startswith(f) for f in folders):
                return name
        m = level_of(rel)
        if m is not None:
            return "first" if m in first_models else "levels"
        return None

    fixed = {rel: pack_of_path(rel) for rel in files}
    # A challenge's scene file comes first, but what it names belongs to the challenge.
    owner = dict(fixed)
    for name, (scene, _) in CHALLENGES.items():
        owner[f"Scenes/{scene}.json"] = name
    # Shared folders (sounds, animations, art): a file named only by the files of one later pack
    # goes with that pack; anything named elsewhere, or by no file at all (paths the code makes),
    # comes first.
    assigned = {}
    for rel in files:
        if fixed[rel] is not None:
            assigned[rel] = fixed[rel]
            continue
        key = rel.rsplit(".", 1)[0]
        users = {owner.get(j) or "first" for j in named_by.get(key, set()) | named_by.get(rel, set())}
        assigned[rel] = users.pop() if len(users) == 1 else "first"

    order = ["first", "levels", "coloring", "spa", "makeup", "dressup", "runner"]
    os.makedirs(out, exist_ok=True)
    manifest = {"first": "first", "order": order, "packs": {}, "scenes": {}}
    for name in order:
        members = [r for r in files if assigned[r] == name]
        offset = 0
        table = []
        with open(os.path.join(out, name + ".data.tmp"), "wb") as data:
            for rel in members:
                with open(os.path.join(assets, rel), "rb") as f:
                    blob = f.read()
                data.write(blob)
                table.append([rel, offset, len(blob)])
                offset += len(blob)
        os.replace(os.path.join(out, name + ".data.tmp"), os.path.join(out, name + ".data"))
        manifest["packs"][name] = {"file": name + ".data", "size": offset, "files": table}
    for name, (scene, _) in CHALLENGES.items():
        manifest["scenes"][scene] = {"packs": [name]}
    # The game scene needs the later levels once the player is past the first ones, or picks a
    # level on the level grid of home.
    manifest["scenes"]["ZentleLeft"] = {"packs": ["levels"], "pref": "ZentleLevel", "below": FIRST_LEVELS,
                                        "notFrom": ["Home"]}
    with open(os.path.join(out, "packs.json.tmp"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, separators=(",", ":"))
    os.replace(os.path.join(out, "packs.json.tmp"), os.path.join(out, "packs.json"))
    for name in order:
        p = manifest["packs"][name]
        print(f"pack {name}: {len(p['files'])} files, {p['size']} bytes")


if __name__ == "__main__":
    main()
