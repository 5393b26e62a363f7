#!/usr/bin/env python3
"""Regenerates every asset the game loads into assets/: pictures, sounds, particle files, the
font, the shaders and the data files. The output is deterministic (fixed seeds).

Every picture is made for each set (registry.SCALES): the design-size set in assets/ itself and
the set at twice the size in assets/2x/, under the same names.

    python3 tools/assets/generate.py                 # everything
    python3 tools/assets/generate.py --only 8eat/    # pictures whose name contains "8eat/"
    python3 tools/assets/generate.py --scale 1       # the design-size set only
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
    name, scale, out = args
    pictures = {p.name: p for p in registry.all_pictures()}
    p = pictures[name]
    save_picture(p.render(scale), os.path.join(out, registry.path_at(p.name, scale)), p.opaque)
    return name


def generate_pictures(out, only=None, jobs=None, scales=None):
    jobs_list = [(p.name, s, out) for p, s, _path in registry.all_files()
                 if (not only or any(o in p.name for o in only)) and (not scales or s in scales)]
    # the large pictures first, so no worker is left with one at the end
    jobs_list.sort(key=lambda j: -j[1])
    with Pool(jobs or os.cpu_count()) as pool:
        for done in pool.imap_unordered(_render_one, jobs_list):
            pass
    return len(jobs_list)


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
    parser.add_argument("--scale", type=int, action="append", choices=sorted(registry.SCALES),
                        help="only the set of this scale (repeatable; default: every set)")
    parser.add_argument("--jobs", type=int, default=None)
    args = parser.parse_args()
    start = time.time()
    count = generate_pictures(args.out, args.only, args.jobs, args.scale)
    print("picture files: %d" % count)
    if not args.only and not args.pictures_only and not args.scale:
        import others
        for kind, n in others.generate_all(args.out):
            print("%s: %d" % (kind, n))
        removed = remove_stale(args.out, {path for _p, _s, path in registry.all_files()} | set(others.FILES))
        if removed:
            print("removed %d stale files" % removed)
    print("done in %.1f s -> %s" % (time.time() - start, args.out))


if __name__ == "__main__":
    main()
