#!/usr/bin/env python3
"""Prepares the content folder for the page: what the page loads at the start goes into one folder
(packed into marlowin.data), and what it fetches later into another.

  stage-content.py CONTENT_DIR START_DIR LATER_DIR

- Left out: the notes (*.md) and the font atlas beside its font (the page makes the glyphs from the
  font; the desktop reads the atlas).
- Later: the puzzle pictures (Puzzle/Picture*.png), fetched when the game first reads one.
- Every PNG is recompressed losslessly by optipng (same options, same bytes), once: a picture whose
  source has not changed keeps its optimised copy.
- A WAV effect is sent as Ogg Vorbis where the Ogg file is smaller (the game loads a clip by its
  name, whatever the file's kind), when oggenc is there and the content already has Ogg clips.
The folders are made to hold exactly these files: anything else in them is removed.
"""
import fnmatch
import hashlib
import os
import shutil
import subprocess
import sys

LEFT_OUT = ["*.md", "fonts/*-atlas.png", "fonts/*-atlas.txt"]
LATER = ["Puzzle/Picture*.png"]


def matches(rel, patterns):
    return any(fnmatch.fnmatchcase(rel, p) for p in patterns)


def optimise_png(src, dst, cache):
    digest = hashlib.sha256(open(src, "rb").read()).hexdigest()
    cached = os.path.join(cache, digest + ".png")
    if not os.path.exists(cached):
        tmp = cached + ".tmp"
        shutil.copyfile(src, tmp)
        subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", tmp], check=True)
        os.replace(tmp, cached)
    if not os.path.exists(dst) or open(dst, "rb").read() != open(cached, "rb").read():
        shutil.copyfile(cached, dst)


def copy_if_changed(src, dst):
    if not os.path.exists(dst) or open(dst, "rb").read() != open(src, "rb").read():
        shutil.copyfile(src, dst)


def ogg_if_smaller(src, dst_stem, cache):
    """The effect as Ogg where that is smaller: the file written (its name), else None."""
    digest = hashlib.sha256(open(src, "rb").read()).hexdigest()
    cached = os.path.join(cache, digest + ".ogg")
    if not os.path.exists(cached):
        tmp = cached + ".tmp"
        subprocess.run(["oggenc", "--quiet", "-q", "3", "--serial", "1", "-o", tmp, src], check=True)
        os.replace(tmp, cached)
    if os.path.getsize(cached) >= os.path.getsize(src):
        return None
    copy_if_changed(cached, dst_stem + ".ogg")
    return dst_stem + ".ogg"


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: stage-content.py CONTENT_DIR START_DIR LATER_DIR")
    content, start, later = (os.path.abspath(a) for a in sys.argv[1:])
    if shutil.which("optipng") is None:
        sys.exit("stage-content.py: optipng is missing (scripts/bootstrap-web installs it)")
    cache = os.path.join(os.path.dirname(start), "optimised")
    os.makedirs(cache, exist_ok=True)
    has_ogg = any(f.endswith(".ogg") for _, _, fs in os.walk(content) for f in fs)
    use_ogg = has_ogg and shutil.which("oggenc") is not None
    wanted = set()
    for folder, _, files in os.walk(content):
        for name in sorted(files):
            src = os.path.join(folder, name)
            rel = os.path.relpath(src, content).replace(os.sep, "/")
            if matches(rel, LEFT_OUT):
                continue
            root = later if matches(rel, LATER) else start
            dst = os.path.join(root, rel)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            if rel.endswith(".png"):
                optimise_png(src, dst, cache)
            elif use_ogg and rel.startswith("Sounds/") and rel.endswith(".wav") and \
                    ogg_if_smaller(src, dst[:-4], cache):
                dst = dst[:-4] + ".ogg"
            else:
                copy_if_changed(src, dst)
            wanted.add(dst)
    for root in (start, later):
        os.makedirs(root, exist_ok=True)
        for folder, dirs, files in os.walk(root, topdown=False):
            for name in files:
                path = os.path.join(folder, name)
                if path not in wanted:
                    os.remove(path)
            if folder != root and not os.listdir(folder):
                os.rmdir(folder)


if __name__ == "__main__":
    main()
