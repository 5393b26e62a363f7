#!/usr/bin/env python3
"""Makes a contact sheet for review: every picture in assets/ as a thumbnail with its name,
on a checked background so transparent parts show. Several pages when there are many.

    python3 tools/assets/contact_sheet.py out/contact_sheet.png
    (writes out/contact_sheet.png, out/contact_sheet_2.png, ...)
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from art.pyenv import ensure_modules  # noqa: E402

ensure_modules()

from PIL import Image, ImageDraw, ImageFont  # noqa: E402

import registry  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
CELL_W, CELL_H, THUMB = 240, 232, 200
COLS, ROWS = 8, 6
FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"


def checker(w, h, size=10):
    img = Image.new("RGB", (w, h), (236, 236, 236))
    d = ImageDraw.Draw(img)
    for y in range(0, h, size):
        for x in range((y // size) % 2 * size, w, size * 2):
            d.rectangle([x, y, x + size - 1, y + size - 1], fill=(212, 212, 212))
    return img


def thumb(path):
    img = Image.open(path).convert("RGBA")
    w, h = img.size
    k = min(THUMB / w, (THUMB - 8) / h, 2.0)
    return img.resize((max(1, int(w * k)), max(1, int(h * k))), Image.LANCZOS), (w, h)


def label_lines(name, size, font, width):
    text = "%s  %dx%d" % (name, size[0], size[1])
    lines, line = [], ""
    for ch in text:
        if font.getlength(line + ch) > width:
            lines.append(line)
            line = ch
        else:
            line += ch
    lines.append(line)
    return lines[:2]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("output", help="first page's file; later pages get _2, _3, ...")
    parser.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    parser.add_argument("--only", action="append", help="only pictures whose name contains this text")
    args = parser.parse_args()
    names = [p.name for p in registry.all_pictures() if not args.only or any(o in p.name for o in args.only)]
    font = ImageFont.truetype(FONT, 13) if os.path.exists(FONT) else ImageFont.load_default()
    per_page = COLS * ROWS
    pages = [names[i:i + per_page] for i in range(0, len(names), per_page)]
    base, ext = os.path.splitext(args.output)
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    written = []
    for n, page in enumerate(pages):
        rows = (len(page) + COLS - 1) // COLS
        sheet = Image.new("RGB", (COLS * CELL_W, rows * CELL_H), (255, 255, 255))
        draw = ImageDraw.Draw(sheet)
        for i, name in enumerate(page):
            x, y = (i % COLS) * CELL_W, (i // COLS) * CELL_H
            path = os.path.join(args.assets, name)
            bg = checker(THUMB, THUMB)
            sheet.paste(bg, (x + (CELL_W - THUMB) // 2, y + 4))
            if os.path.exists(path):
                img, size = thumb(path)
                sheet.paste(img, (x + (CELL_W - img.width) // 2, y + 4 + (THUMB - img.height) // 2), img)
            else:
                size = (0, 0)
                draw.text((x + 20, y + 90), "MISSING", fill=(220, 0, 0), font=font)
            for k, line in enumerate(label_lines(name, size, font, CELL_W - 8)):
                draw.text((x + 4, y + THUMB + 6 + k * 14), line, fill=(40, 40, 40), font=font)
        path = args.output if n == 0 else "%s_%d%s" % (base, n + 1, ext)
        sheet.save(path)
        written.append(path)
    print("\n".join(written))


if __name__ == "__main__":
    main()
