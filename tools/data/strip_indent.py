#!/usr/bin/env python3
"""Copies a JSON file without the indentation of its lines: the same document in about half the
bytes, and every line where it was, so that a message naming a line still points at the source.
(JSON strings hold no raw line breaks, so what starts a line is never inside a string.)

usage: strip_indent.py SOURCE DEST
"""
import os
import sys

src, dst = sys.argv[1], sys.argv[2]
with open(src, "rb") as f:
    lines = f.read().split(b"\n")
tmp = dst + ".tmp"
with open(tmp, "wb") as f:
    f.write(b"\n".join(line.lstrip(b" \t") for line in lines))
os.replace(tmp, dst)
