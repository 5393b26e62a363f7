#!/usr/bin/env python3
"""Packs the web game into the folder a plain static file server serves.

    host/web/pack.py --build build/web/cmake/out --assets assets --out build/web/site

Writes into OUT:
  index.html, host.js, host.css   the page (host/web/page/)
  picnic.js, picnic.wasm          the engine, the game and the web host (emcc's output)
  assets-common.pack              the files every page needs: sounds and their converted
                                  copies, data, particles, fonts, shaders, pictures of one size
  assets-1x.pack, assets-2x.pack  the two picture sets: the design-size files that have a twin
                                  under 2x/, and those twins; a page downloads the common pack
                                  and the one set its screen draws (host.js asks the game which)
  assets.json                     the packs' index: each file's path, offset, size and CRC-32,
                                  so the page tells a damaged download from a good one
  manifest.webmanifest, icon-*.png  what a home screen needs (full screen, landscape)
  sw.js                           the service worker, with this version's name, the SHA-256
                                  of every file it may keep and which of them are a set's

Each AAC sound (.m4a) is packed as its converted copy, a WAV under its name + ".wav"
(audio/PcmDecoder.h), which the engine reads in the page for the file it stands for: the browser
can start no decoder program, so the AAC file itself is left out. Each PNG is packed as optipng
recompresses it (colour type and bit depth kept as they are) and each JPEG as jpegtran rewrites it
progressively, when that is smaller and decodes to the same pixels; ASSETS itself is never changed.
Conversions and recompressions are cached beside OUT.
The version is a hash of everything served, so an unchanged build keeps its version.
"""
import argparse
import concurrent.futures
import hashlib
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
PAGE = os.path.join(HERE, "page")
CONVERTED = (".m4a", ".aac", ".mp4")
ICON_SOURCE = "7puzzle/hamburger.png"
ICON_SIZES = (192, 512)
BACKGROUND = "#8fd3f4"


CONVERTED_COPY = ".wav"


def convert_sound(source, cache_dir):
    """The WAV bytes (16-bit PCM) of an AAC file, from the cache when the source is unchanged."""
    data = open(source, "rb").read()
    key = hashlib.sha256(data).hexdigest()[:24]
    cached = os.path.join(cache_dir, key + ".wav")
    if not os.path.exists(cached):
        os.makedirs(cache_dir, exist_ok=True)
        temp = cached + ".tmp.wav"
        subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", source,
                        "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:a", "+bitexact",
                        "-c:a", "pcm_s16le", temp], check=True)
        os.replace(temp, cached)
    return open(cached, "rb").read()


LARGER_SET = "2x/"
# The packs by the pictures' scale a page draws; "common" goes to every page.
PACKS = {"common": "assets-common.pack", "1": "assets-1x.pack", "2": "assets-2x.pack"}


def pack_of(rel, all_files):
    """Which pack a file of ASSETS goes into."""
    if rel.startswith(LARGER_SET):
        return "2"
    return "1" if LARGER_SET + rel in all_files else "common"


# Lossless recompressions, by the picture's type: optipng keeps colour type and bit depth;
# jpegtran rewrites a JPEG's same coefficients progressively (the same pixels decoded).
RECOMPRESS = {
    ".png": ["optipng", "-quiet", "-o2", "-nc", "-nb", "-np"],
    ".jpg": ["jpegtran", "-copy", "none", "-optimize", "-progressive"],
}


def same_pixels(a, b):
    from PIL import Image
    with Image.open(io.BytesIO(a)) as x, Image.open(io.BytesIO(b)) as y:
        return x.size == y.size and x.mode == y.mode and x.tobytes() == y.tobytes()


def recompress(ext, path):
    """Recompresses the picture at PATH in place."""
    command = RECOMPRESS[ext]
    if ext == ".png":
        subprocess.run(command + [path], check=True)
        return
    out = path + ".out"
    subprocess.run(command + ["-outfile", out, path], check=True)
    os.replace(out, path)


def smaller_picture(data, ext, cache_dir):
    """The picture's bytes recompressed, if smaller with the same pixels; else DATA."""
    key = hashlib.sha256(data + " ".join(RECOMPRESS[ext]).encode()).hexdigest()[:24]
    cached = os.path.join(cache_dir, key + ext)
    kept = os.path.join(cache_dir, key + ".same")   # nothing gained: the source stays
    if os.path.exists(kept):
        return data
    if not os.path.exists(cached):
        os.makedirs(cache_dir, exist_ok=True)
        # A name of its own: two equal pictures may be worked on at once.
        with tempfile.NamedTemporaryFile(dir=cache_dir, suffix=".tmp" + ext, delete=False) as f:
            f.write(data)
            temp = f.name
        recompress(ext, temp)
        out = open(temp, "rb").read()
        if len(out) < len(data) and same_pixels(data, out):
            os.replace(temp, cached)
        else:
            os.remove(temp)
            open(kept, "wb").close()
            return data
    return open(cached, "rb").read()


def smaller_pictures(assets, names, cache_dir):
    """{name: bytes} of the pictures among NAMES, recompressed in parallel."""
    chosen = [(n, os.path.splitext(n)[1].lower()) for n in names]
    chosen = [(n, ext) for n, ext in chosen if ext in RECOMPRESS]
    jobs = min(8, len(os.sched_getaffinity(0)))
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        data = pool.map(lambda c: smaller_picture(open(os.path.join(assets, c[0]), "rb").read(), c[1], cache_dir),
                        chosen)
        return dict(zip([n for n, _ in chosen], data))


def pack_assets(assets, cache_dir):
    """{pack key: (pack bytes, index entries)} of every file under ASSETS, in path order."""
    names = []
    for root, dirs, files in os.walk(assets):
        dirs.sort()
        for name in sorted(files):
            names.append(os.path.relpath(os.path.join(root, name), assets).replace(os.sep, "/"))
    known = set(names)
    pictures = smaller_pictures(assets, names, os.path.join(os.path.dirname(cache_dir), "smaller-pictures"))
    packs = {key: ([], io.BytesIO()) for key in PACKS}
    for rel in names:
        path = os.path.join(assets, rel)
        entries, blob = packs[pack_of(rel, known)]
        if rel.lower().endswith(CONVERTED):
            # The page reads only the copy (the engine takes it for the file it stands for).
            files_here = [(rel + CONVERTED_COPY, convert_sound(path, cache_dir))]
        else:
            files_here = [(rel, pictures[rel] if rel in pictures else open(path, "rb").read())]
        for packed, data in files_here:
            entries.append({"path": packed, "offset": blob.tell(), "size": len(data),
                            "crc32": zlib.crc32(data) & 0xFFFFFFFF})
            blob.write(data)
    return {key: (blob.getvalue(), entries) for key, (entries, blob) in packs.items()}


def make_icons(assets, out):
    """The burger on the game's sky, with a margin a round mask may cut."""
    from PIL import Image
    art = Image.open(os.path.join(assets, ICON_SOURCE)).convert("RGBA")
    names = []
    for size in ICON_SIZES:
        icon = Image.new("RGBA", (size, size), BACKGROUND)
        inner = int(size * 0.72)
        scale = inner / max(art.size)
        fitted = art.resize((max(1, round(art.width * scale)), max(1, round(art.height * scale))),
                            Image.LANCZOS)
        icon.alpha_composite(fitted, ((size - fitted.width) // 2, (size - fitted.height) // 2))
        name = "icon-%d.png" % size
        buffer = io.BytesIO()
        # Flat art: 256 colours look the same on a home screen at less than half the bytes.
        icon.convert("RGB").quantize(256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).save(
            buffer, "PNG", optimize=True)
        names.append((name, buffer.getvalue()))
    return names


def manifest():
    return json.dumps({
        "name": "Picnic Kitchen",
        "short_name": "Picnic",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "landscape",
        "background_color": BACKGROUND,
        "theme_color": BACKGROUND,
        "icons": [{"src": "icon-%d.png" % s, "sizes": "%dx%d" % (s, s), "type": "image/png",
                   "purpose": "any maskable"} for s in ICON_SIZES],
    }, indent=2).encode()


def write(out, name, data):
    path = os.path.join(out, name)
    temp = path + ".tmp"
    with open(temp, "wb") as f:
        f.write(data)
    os.replace(temp, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="folder with picnic.js and picnic.wasm")
    parser.add_argument("--assets", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    files = {}
    for name in ("picnic.js", "picnic.wasm"):
        files[name] = open(os.path.join(args.build, name), "rb").read()
    for name in ("index.html", "host.js", "host.css"):
        files[name] = open(os.path.join(PAGE, name), "rb").read()
    index = {}
    packs = pack_assets(args.assets, os.path.join(os.path.dirname(out), "converted-sounds"))
    for key, (pack, entries) in packs.items():
        files[PACKS[key]] = pack
        index[key] = {"pack": PACKS[key], "size": len(pack), "files": entries}
    files["assets.json"] = json.dumps({"packs": index}, separators=(",", ":")).encode()
    for name, data in make_icons(args.assets, out):
        files[name] = data
    files["manifest.webmanifest"] = manifest()

    digests = {name: hashlib.sha256(data).hexdigest() for name, data in sorted(files.items())}
    version = hashlib.sha256(json.dumps(digests, sort_keys=True).encode()).hexdigest()[:16]
    worker = open(os.path.join(PAGE, "sw.js"), encoding="utf-8").read()
    sets = {key: [name] for key, name in PACKS.items() if key != "common"}
    worker = (worker.replace("__VERSION__", version).replace("__FILES__", json.dumps(digests, indent=2))
              .replace("__SETS__", json.dumps(sets)))
    # The service worker last: a server that is read meanwhile offers the old version whole
    # until then (and the worker checks every file it keeps against its digest).
    for name, data in sorted(files.items()):
        write(out, name, data)
    write(out, "sw.js", worker.encode())
    for stale in set(os.listdir(out)) - set(files) - {"sw.js"}:
        path = os.path.join(out, stale)
        if os.path.isfile(path):
            os.remove(path)
    total = sum(len(d) for d in files.values()) + len(worker)
    gzipped = sum(len(zlib.compress(d, 9)) for d in files.values())
    print("web: %s version %s, %d files, %.2f MB (%.2f MB gzipped)" % (
        out, version, len(files) + 1, total / 1e6, gzipped / 1e6))
    for key, name in sorted(PACKS.items()):
        if key == "common":
            continue
        visit = [d for n, d in files.items() if n not in set(PACKS.values()) - {PACKS["common"], name}]
        print("web: a first visit drawing the %sx set: %.2f MB (%.2f MB gzipped)" % (
            key, (sum(len(d) for d in visit) + len(worker)) / 1e6,
            sum(len(zlib.compress(d, 9)) for d in visit) / 1e6))


if __name__ == "__main__":
    sys.exit(main())
