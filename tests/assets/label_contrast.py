#!/usr/bin/env python3
"""Every label over art must read at 3:1 contrast or better (the floor for large text): the
card names on their ribbons, the words of the settings panel and of the welcome bubble, and the
words the game writes on the dialog's panel.

A label's contrast is measured where the eye meets it: between the text's own colour and the
band just outside its letters (from 2 to R pixels out, R a tenth of the letters' height and at
least 3), at the band's tenth percentile, so that a thin outline that leaves most of the edge
on a pale ribbon still fails, and a halo as wide as the band, or a darker ribbon, passes.

    python3 tests/assets/label_contrast.py [--assets DIR]      # one line per label; exit 1 on a failure
"""
import argparse
import os
import sys

import numpy as np
from PIL import Image

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
FLOOR = 3.0
WHITE = (255, 255, 255)
INK = (0x5A, 0x3B, 0x2E)
# The colour the game sets on the dialog's and the gate's words (MyDialog, ParentalGate).
DIALOG_TEXT = (92, 58, 38)

SCENE_CARD = (493, 331)
FOOD_CARD = (300, 420)


# The ribbons' boxes hug the words and stay inside the ribbons' rounded ends.
def scene_ribbon():
    w, h = SCENE_CARD
    return (w // 2 - 120, h - 56, 240, 36)


def food_ribbon():
    w, h = FOOD_CARD
    return (40, h - 82, w - 80, 38)


# (picture, box (left, top, width, height) in the picture's pixels, text colour, what it says)
LABELS = [
    ("3select_sence/scene_makefood.png", scene_ribbon(), WHITE, "Make Food"),
    ("3select_sence/scene_eatfood.png", scene_ribbon(), WHITE, "Eat Food"),
    ("3select_sence/scene_play.png", scene_ribbon(), WHITE, "Play"),
    ("4makefood/make_hamburger.png", food_ribbon(), WHITE, "Burger"),
    ("4makefood/make_hotdog.png", food_ribbon(), WHITE, "Hot Dog"),
    ("4makefood/make_icechest.png", food_ribbon(), WHITE, "Ice Chest"),
    ("4makefood/make_others.png", food_ribbon(), WHITE, "Picnic Things"),
    ("2welcome/tips03.png", (40, 166, 320, 32), INK, "Let's go on a picnic!"),
    ("ui/setting_bg.png", (150, 28, 160, 40), INK, "Settings"),
    ("ui/setting_bg.png", (118, 84, 130, 40), INK, "Music"),
    ("ui/setting_bg.png", (118, 161, 130, 40), INK, "Sound"),
]
# Words the game draws at run time over a picture: (picture, point in its pixels, colour).
DRAWN = [
    ("dialog/frame.png", (350, 240), DIALOG_TEXT, "a dialog's words on its panel"),
]


def luminance(rgb):
    c = np.asarray(rgb, dtype=np.float64) / 255.0
    c = np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    return 0.2126 * c[..., 0] + 0.7152 * c[..., 1] + 0.0722 * c[..., 2]


def ratio(a, b):
    la, lb = luminance(a), luminance(b)
    hi, lo = np.maximum(la, lb), np.minimum(la, lb)
    return (hi + 0.05) / (lo + 0.05)


def grow(mask, r):
    """The pixels within r (Chebyshev distance) of the mask."""
    h, w = mask.shape
    padded = np.pad(mask, r)
    out = np.zeros_like(mask)
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            out |= padded[r + dy:r + dy + h, r + dx:r + dx + w]
    return out


def label_contrast(rgba, text, tolerance=40):
    """The contrast of the text of colour `text` in the RGBA array: the tenth percentile over
    the band around its letters. None when no text of that colour is there."""
    rgb = rgba[..., :3].astype(np.float64)
    opaque = rgba[..., 3] > 230
    fill = (np.abs(rgb - np.asarray(text, dtype=np.float64)).max(axis=2) < tolerance) & opaque
    if fill.sum() < 20:
        return None
    rows = np.nonzero(fill.any(axis=1))[0]
    reach = max(3, int(round(0.1 * (rows[-1] - rows[0] + 1))))
    band = grow(fill, reach) & ~grow(fill, 1) & opaque
    if not band.any():
        return None
    return float(np.percentile(ratio(rgb[band], text), 10))


def measure(assets):
    """(what, picture, contrast or None) for every label."""
    results = []
    for name, (x, y, w, h), text, what in LABELS:
        image = np.asarray(Image.open(os.path.join(assets, name)).convert("RGBA"))
        results.append((what, name, label_contrast(image[y:y + h, x:x + w], text)))
    for name, (x, y), text, what in DRAWN:
        image = np.asarray(Image.open(os.path.join(assets, name)).convert("RGBA"))
        results.append((what, name, float(ratio(image[y, x, :3], text))))
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    args = parser.parse_args()
    failed = 0
    for what, name, value in measure(args.assets):
        ok = value is not None and value >= FLOOR
        failed += not ok
        shown = "no text found" if value is None else "%.2f:1" % value
        print("%s %-28s %-36s %s" % ("ok  " if ok else "FAIL", what, name, shown))
    print("%d labels, %d below %.0f:1" % (len(LABELS) + len(DRAWN), failed, FLOOR))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
