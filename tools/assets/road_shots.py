#!/usr/bin/env python3
"""Shots of the game along the whole road (the steps of tests/e2e/whole_road.py, worked out
for the frame size; on 4:3 they are tools/bench/whole_road.txt), one per scene met, and the
picture strip the README opens with.

    python3 tools/assets/road_shots.py --size 2048x1536 --out out/shots/2048x1536
    python3 tools/assets/road_shots.py --strip tools/assets/readme/road.jpg        # the README's strip
    python3 tools/assets/road_shots.py --size 2048x1536 --out out/s2 --sharper-than out/s1

The road is played headless twice: once to learn which scene runs after each of its commands
(the runner's --stats file, one line per drawn frame), then again with a `shot` before each
command that ends a scene's stay, so every shot shows the scene as the player leaves it (the
burger built, the basket packed). Shots are named by their order and scene,
"07_MakeHamburger.png". With --sharper-than, each shot is compared with the shot of the same
name in another folder (the same road at a smaller size, for example 1024x768 with the 1x set):
its edge steepness over the other's enlarged to its size (tools/assets/sharpness.py), about 1
for a picture that is only enlarged and 2 for one drawn at its size.

The strip: eight of the road's shots at 2048x1536 side by side in two rows, shrunk to 480 x 360
each, with the scene's name under each, as a JPEG.
"""
import argparse
import math
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from art.pyenv import ensure_modules  # noqa: E402

ensure_modules()

from PIL import Image, ImageDraw, ImageFont  # noqa: E402

import sharpness  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
E2E = os.path.join(ROOT, "tests", "e2e")
FONT = os.path.join(ROOT, "assets", "fonts", "VAGRounded BT.ttf")

# The strip: which stays of the road it shows (scene names, each its first stay), what it calls
# them, and the moment: None as the player leaves, N before the stay's Nth tap or drag (the ice
# chest and the basket before their last piece, ahead of the celebration that dims them).
STRIP = [
    ("MainMenu", "Main menu", None),
    ("MakeMeat", "Patty mixing", 5),
    ("MakeHamburger", "Burger stacking", 4),
    ("MakeHotdog", "Hot dog", None),
    ("MakeIcechest", "Ice chest", 9),
    ("ChooseEatFood", "Picnic basket", 11),
    ("EatFoodOutside", "Eating outside", None),
    ("PlayingOutside", "Playing outside", None),
]
STRIP_SIZE = "2048x1536"
STRIP_CELL = (480, 360)


def frames_for(seconds):
    """Frames a `wait` of that many seconds runs headless (the runner's own rule)."""
    return max(0, math.ceil(seconds * 60.0 - 1e-6))


def road_commands(size):
    """The road's commands for a frame size, without comments, blank lines and the test's own shots."""
    sys.path.insert(0, E2E)
    import whole_road
    width, height = (int(v) for v in size.split("x"))
    commands = []
    for line in whole_road.road((width, height)).splitlines():
        line = line.split("#", 1)[0].strip()
        if line and not line.startswith("shot "):
            commands.append(line)
    return commands


def drawn_frames(commands):
    """The number of frames drawn once each command has run (the first frame runs before them)."""
    drawn, away, counts = 1, False, []
    for command in commands:
        words = command.split()
        kind = words[0]
        if kind == "wait":
            drawn += 0 if away else frames_for(float(words[1]))
        elif kind == "tap":
            drawn += 2
        elif kind == "drag":
            drawn += 2 + max(1, frames_for(float(words[5])))
        elif kind == "background":
            away = True
        elif kind == "foreground":
            away = False
            drawn += 1
        elif kind in ("shot", "quit"):
            pass
        else:                        # down, move, up, their finger forms, back, menu, sheet, context-lost
            drawn += 0 if away else 1
        counts.append(drawn)
    return counts


def run(commands, size, workdir, stats=None):
    script = os.path.join(workdir, "road.txt")
    with open(script, "w") as f:
        f.write("\n".join(commands) + "\n")
    data = tempfile.mkdtemp(dir=workdir)
    cmd = [os.path.join(ROOT, "picnic"), "--headless", "--size", size, "--data-dir", data, "--script", script]
    if stats:
        cmd += ["--stats", stats]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    result = subprocess.run(cmd, cwd=workdir, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True)
    if result.returncode != 0:
        sys.exit("the road did not play at %s: %s" % (size, result.stderr[-2000:]))


def scene_of_frames(stats):
    scenes = []
    with open(stats) as f:
        for line in f:
            if line.startswith("frame "):
                scenes.append(line.rsplit("scene=", 1)[1].strip())
    return scenes


def shoot(size, out, touches=False):
    """A shot of every stay in a scene along the road, into `out`; their file names in order.
    With `touches`, also one before each tap or drag of a stay ("05_ChooseFood_before_2.png"
    before its second), so a moment other than the last can be picked."""
    commands = road_commands(size)
    counts = drawn_frames(commands)
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        stats = os.path.join(work, "stats.txt")
        run(commands, size, work, stats)
        scenes = scene_of_frames(stats)
        if len(scenes) != counts[-1]:
            sys.exit("the road drew %d frames, not the %d its commands make: the runner's frame rule changed"
                     % (len(scenes), counts[-1]))
        # Before command i the last frame drawn is frame counts[i - 1] (1 before the first).
        shown = [scenes[(counts[i - 1] if i else 1) - 1] for i in range(len(commands))] + [scenes[-1]]
        shots, played = [], []

        def shot(scene, before=None):
            stay = len([n for n in shots if "_before_" not in n]) + 1
            name = "%02d_%s%s.png" % (stay, scene, "" if before is None else "_before_%d" % before)
            played.append("shot " + os.path.join(out, name))
            shots.append(name)

        touched = 0
        for i, command in enumerate(commands):
            if touches and command.split()[0] in ("tap", "drag"):
                touched += 1
                shot(shown[i], touched)
            if shown[i + 1] != shown[i]:
                touched = 0
            if shown[i + 1] == shown[i]:
                played.append(command)
            elif command.startswith("wait"):
                # The scene passes by itself during this wait: the shot comes two frames
                # before the change, the wait is split with the same frames in all.
                first = counts[i - 1] if i else 1
                change = next(f for f in range(first, counts[i]) if scenes[f] != scenes[first - 1])
                before = max(0, change - 2 - first + 1)
                if before:
                    played.append("wait %.6f" % (before / 60))
                shot(scenes[first + before - 1])
                played.append("wait %.6f" % ((counts[i] - first - before) / 60))
            else:
                shot(shown[i])
                played.append(command)
        name = "%02d_%s.png" % (len(shots) + 1, shown[-1])
        played.append("shot " + os.path.join(out, name))
        shots.append(name)
        run(played, size, work)
    return shots


def compare(out, coarse_dir, shots):
    print("%-28s %s" % ("shot", "sharpness (against %s enlarged)" % coarse_dir))
    ratios = []
    for name in shots:
        other = os.path.join(coarse_dir, name)
        if not os.path.exists(other):
            print("%-28s (no shot of that name there)" % name)
            continue
        r = sharpness.sharpness_ratio(Image.open(os.path.join(out, name)), Image.open(other))
        ratios.append(r)
        print("%-28s %.2f" % (name, r))
    if ratios:
        ratios.sort()
        print("%-28s %.2f (lowest %.2f)" % ("median", ratios[len(ratios) // 2], ratios[0]))


def strip(path):
    with tempfile.TemporaryDirectory() as work:
        shots = shoot(STRIP_SIZE, work, touches=True)
        first = {}
        for name in shots:
            first.setdefault(name[3:-4], name)
        cw, ch = STRIP_CELL
        label_h, gap, cols = 44, 12, 4
        rows = math.ceil(len(STRIP) / cols)
        sheet = Image.new("RGB", (cols * cw + (cols + 1) * gap, rows * (ch + label_h) + (rows + 1) * gap),
                          (255, 248, 236))
        draw = ImageDraw.Draw(sheet)
        font = ImageFont.truetype(FONT, 26)
        for k, (scene, label, before) in enumerate(STRIP):
            key = scene if before is None else "%s_before_%d" % (scene, before)
            if key not in first:
                sys.exit("the road has no stay in %s (or not that many touches)" % scene)
            shot = Image.open(os.path.join(work, first[key])).convert("RGB").resize(STRIP_CELL, Image.LANCZOS)
            x = gap + (k % cols) * (cw + gap)
            y = gap + (k // cols) * (ch + label_h + gap)
            sheet.paste(shot, (x, y))
            width = draw.textlength(label, font=font)
            draw.text((x + (cw - width) / 2, y + ch + 8), label, font=font, fill=(120, 72, 40))
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    sheet.save(path, "JPEG", quality=86, optimize=True)
    print("the strip: %s (%dx%d)" % (path, sheet.width, sheet.height))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--size", default="1024x768", help="frame size, WxH")
    parser.add_argument("--out", help="folder for the shots")
    parser.add_argument("--sharper-than", help="a folder of shots of the same road to compare with")
    parser.add_argument("--strip", help="make the README's strip into this file instead")
    args = parser.parse_args()
    if not shutil.which(os.path.join(ROOT, "picnic")):
        sys.exit("no ./picnic at the repository root")
    if args.strip:
        strip(args.strip)
        return
    if not args.out:
        parser.error("--out or --strip")
    shots = shoot(args.size, os.path.abspath(args.out))
    print("%d shots in %s" % (len(shots), args.out))
    if args.sharper_than:
        compare(os.path.abspath(args.out), os.path.abspath(args.sharper_than), shots)


if __name__ == "__main__":
    main()
