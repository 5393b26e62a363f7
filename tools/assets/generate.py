#!/usr/bin/env python3
"""Regenerates every asset the game loads into assets/: pictures, sounds, particle files, the
font, the shaders and the data files. The output is deterministic (fixed seeds).

    python3 tools/assets/generate.py                 # everything
    python3 tools/assets/generate.py --only 8eat/    # pictures whose name contains "8eat/"
    python3 tools/assets/generate.py --out /tmp/a    # somewhere else
"""
import argparse
import os
import sys
import time
from multiprocessing import Pool

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from art.pyenv import ensure_modules  # noqa: E402

ensure_modules()

import registry  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
DEFAULT_OUT = os.path.join(ROOT, "assets")


def save_picture(image, path, opaque):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if opaque:
        image.convert("RGB").save(path, "JPEG", quality=88, optimize=True)
    else:
        image.save(path, "PNG", optimize=True)


def _render_one(args):
    name, out = args
    pictures = {p.name: p for p in registry.all_pictures()}
    p = pictures[name]
    save_picture(p.render(), os.path.join(out, p.name), p.opaque)
    return name


def generate_pictures(out, only=None, jobs=None):
    names = [p.name for p in registry.all_pictures() if not only or any(o in p.name for o in only)]
    with Pool(jobs or os.cpu_count()) as pool:
        for done in pool.imap_unordered(_render_one, [(n, out) for n in names]):
            pass
    return len(names)


def remove_stale(out, known):
    """Deletes files a full run no longer makes, so renamed assets leave nothing behind."""
    removed = 0
    for dirpath, _dirs, files in os.walk(out, topdown=False):
        for f in files:
            rel = os.path.relpath(os.path.join(dirpath, f), out).replace(os.sep, "/")
            if rel not in known:
                os.remove(os.path.join(dirpath, f))
                removed += 1
        if dirpath != out and not os.listdir(dirpath):
            os.rmdir(dirpath)
    return removed


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=DEFAULT_OUT, help="folder to write (default: assets/)")
    parser.add_argument("--only", action="append", help="only pictures whose name contains this text")
    parser.add_argument("--pictures-only", action="store_true", help="skip sounds, particles, font, data")
    parser.add_argument("--jobs", type=int, default=None)
    args = parser.parse_args()
    start = time.time()
    count = generate_pictures(args.out, args.only, args.jobs)
    print("pictures: %d" % count)
    if not args.only and not args.pictures_only:
        import others
        for kind, n in others.generate_all(args.out):
            print("%s: %d" % (kind, n))
        removed = remove_stale(args.out, {p.name for p in registry.all_pictures()} | set(others.FILES))
        if removed:
            print("removed %d stale files" % removed)
    print("done in %.1f s -> %s" % (time.time() - start, args.out))


if __name__ == "__main__":
    main()
