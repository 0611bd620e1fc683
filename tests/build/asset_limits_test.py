#!/usr/bin/env python3
"""Every shipped picture and sound is within the limits the build sets for it.

usage: asset_limits_test.py ASSET_DIR PICTURE_WORK_DIR PICTURE_PLAN WAV_MAX_BYTES OGG_MAX_KBITS BUDGET_BYTES

- A picture went through the build's shrinking step (its report is there) and is stored in the
  form its report names. A quantised one is a palette (or grey) PNG no larger than its rendering; one shipped with the pixels of its rendering (at most
  as large) says why, and when the reason
  is that the game reads its pixels, the plan names it so; a picture the plan sizes has that size.
- A sound ships as WAV only up to WAV_MAX_BYTES, else as Ogg Vorbis of at most OGG_MAX_KBITS;
  never both.
- All the assets together are at most BUDGET_BYTES.
"""
import os
import re
import struct
import sys


# The forms tools/pictures/png_pack.cpp stores a picture in, by their PNG colour types.
FORM_COLOUR_TYPES = {"palette": 3, "grey": 0, "grey+alpha": 4, "rgb": 2, "rgba": 6}


def png_header(path):
    with open(path, "rb") as f:
        head = f.read(33)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    w, h = struct.unpack(">II", head[16:24])
    return w, h, head[25]  # colour type 3: palette


def ogg_seconds(path):
    with open(path, "rb") as f:
        data = f.read()
    pos, rate, granule = 0, 0, -1
    while pos + 27 <= len(data):
        if data[pos:pos + 4] != b"OggS":
            return None
        segments = data[pos + 26]
        body = sum(data[pos + 27:pos + 27 + segments])
        start = pos + 27 + segments
        if pos == 0:
            rate = struct.unpack("<I", data[start + 12:start + 16])[0]
        g = struct.unpack("<q", data[pos + 6:pos + 14])[0]
        if g != -1:
            granule = g
        pos = start + body
    return granule / rate if rate and granule > 0 else None


def main():
    assets, work, plan_file = sys.argv[1], sys.argv[2], sys.argv[3]
    wav_max, ogg_kbits, budget = int(sys.argv[4]), float(sys.argv[5]), int(sys.argv[6])
    exact, sizes = set(), {}
    with open(plan_file, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "exact":
                exact.add(fields[1] + ".png")
            elif fields[0] == "size":
                sizes[fields[1] + ".png"] = (int(fields[2]), int(fields[3]))

    failures = []
    total = 0
    pictures = sounds = 0
    for root, _, files in os.walk(assets):
        for name in files:
            path = os.path.join(root, name)
            rel = os.path.relpath(path, assets).replace(os.sep, "/")
            size = os.path.getsize(path)
            total += size
            if name.endswith(".png"):
                pictures += 1
                header = png_header(path)
                report_path = os.path.join(work, rel + ".txt")
                if header is None:
                    failures.append("%s: not a PNG" % rel)
                    continue
                if not os.path.exists(report_path):
                    failures.append("%s: not made by the build's shrinking step (no %s)" % (rel, report_path))
                    continue
                with open(report_path, encoding="utf-8") as f:
                    report = f.read().strip()
                rendered = os.path.getsize(os.path.join(work, rel))
                w, h, colour = header
                form = re.search(r" form=(palette [1248]-bit|grey\+alpha|grey|rgba|rgb|as encoded) ", report)
                if not form:
                    failures.append("%s: the report names no form it was stored in: %r" % (rel, report))
                elif form.group(1) != "as encoded" and FORM_COLOUR_TYPES[form.group(1).split()[0]] != colour:
                    failures.append("%s: reported stored as %s, but its colour type is %d" % (rel, form.group(1), colour))
                if report.startswith("quantised"):
                    # At most 256 colours: a palette, or 8-bit grey when every colour is grey.
                    if colour not in (3, 0):
                        failures.append("%s: reported quantised but is neither a palette nor a grey PNG" % rel)
                    if size > rendered:
                        failures.append("%s: %d bytes, more than its rendering (%d)" % (rel, size, rendered))
                elif report.startswith("kept ("):
                    if size > rendered:
                        failures.append("%s: kept as rendered, but %d bytes, more than the rendering (%d)" % (rel, size, rendered))
                    if "pixels read by the game" in report and rel not in exact:
                        failures.append("%s: shipped exact, but the plan does not name it" % rel)
                else:
                    failures.append("%s: unreadable report %r" % (rel, report))
                if rel in exact and not report.startswith("kept (pixels read by the game)"):
                    failures.append("%s: the game reads its pixels, but it was %s" % (rel, report))
                if rel in sizes and (w, h) != sizes[rel]:
                    failures.append("%s: %dx%d, the plan draws it at %dx%d" % ((rel, w, h) + sizes[rel]))
            elif name.endswith(".wav") or name.endswith(".ogg"):
                sounds += 1
                other = path[:-4] + (".ogg" if name.endswith(".wav") else ".wav")
                if name.endswith(".wav") and os.path.exists(other):
                    failures.append("%s: shipped both as WAV and as Ogg" % rel)
                if name.endswith(".wav") and size > wav_max:
                    failures.append("%s: %d bytes as WAV, more than %d: the build ships it as Ogg" % (rel, size, wav_max))
                if name.endswith(".ogg"):
                    seconds = ogg_seconds(path)
                    if seconds is None:
                        failures.append("%s: not a readable Ogg file" % rel)
                    elif size * 8 / seconds / 1000 > ogg_kbits:
                        failures.append("%s: %.0f kbit/s, more than %.0f" % (rel, size * 8 / seconds / 1000, ogg_kbits))
    if total > budget:
        failures.append("the assets take %d bytes, more than the budget of %d" % (total, budget))
    for f in failures:
        print("FAIL " + f)
    if pictures == 0 or sounds == 0:
        print("FAIL no pictures or no sounds under %s" % assets)
        return 1
    print("%d pictures, %d sounds, %d bytes in all (budget %d)" % (pictures, sounds, total, budget))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
