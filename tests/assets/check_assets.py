#!/usr/bin/env python3
"""Checks the assets the game loads: every name exists and decodes, and the pictures keep the
shapes the scenes rely on (anchors, drop areas, offsets, windows, sizes), the sounds decode
and loop cleanly, the particle files and data files have the shapes their readers expect.

    python3 tests/assets/check_assets.py [--assets DIR]

Prints one line per failed check and a closing "N passed, N failed" line; exits 1 on failure.
"""
import argparse
import base64
import gzip
import io
import json
import math
import os
import plistlib
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
# The generators' layout numbers, registry and drawing code, which the checks hold the files to.
TOOLS = os.path.join(ROOT, "tools", "assets")
sys.path.insert(0, TOOLS)

from art.pyenv import ensure_modules  # noqa: E402

ensure_modules()

import numpy as np  # noqa: E402
from PIL import Image, ImageFont  # noqa: E402

import layout as L  # noqa: E402
from art import palette as pal  # noqa: E402
import others  # noqa: E402
import particles  # noqa: E402
import registry  # noqa: E402
import sharpness  # noqa: E402
import sounds  # noqa: E402

CHECKS = []


def check(fn):
    CHECKS.append(fn)
    return fn


class Assets:
    def __init__(self, root):
        self.root = root
        self._images = {}

    def path(self, name):
        return os.path.join(self.root, name)

    def image(self, name):
        if name not in self._images:
            img = Image.open(self.path(name))
            img.load()
            self._images[name] = img
        return self._images[name]

    def alpha(self, name):
        """The picture's alpha as a float array indexed [row from the top, column]."""
        img = self.image(name)
        return np.asarray(img.convert("RGBA"))[:, :, 3].astype(np.float32) / 255.0

    def opaque_up(self, name, x, y):
        """Alpha at (x, y) measured from the picture's lower-left corner, as the scenes do."""
        a = self.alpha(name)
        h, w = a.shape
        col, row = int(round(x)), int(round(h - y))
        if not (0 <= col < w and 0 <= row < h):
            return 0.0
        return float(a[row, col])


def fail(msg):
    raise AssertionError(msg)


def expect(cond, msg):
    if not cond:
        fail(msg)


def content_box(alpha, threshold=0.5):
    rows = np.where(alpha.max(axis=1) > threshold)[0]
    cols = np.where(alpha.max(axis=0) > threshold)[0]
    if len(rows) == 0:
        return None
    return cols[0], rows[0], cols[-1] + 1, rows[-1] + 1          # x0, y0, x1, y1 from the top


# ---- names and decoding ---------------------------------------------------------------------
@check
def every_picture_exists_decodes_and_has_its_size(a):
    # in the design-size set and in every larger one, each exactly its scale times the design size
    problems = []
    for p, scale, path in registry.all_files():
        if not os.path.exists(a.path(path)):
            problems.append("missing " + path)
            continue
        img = a.image(path)
        want_format = "JPEG" if p.name.endswith(".jpg") else "PNG"
        if img.format != want_format:
            problems.append("%s is %s, not %s" % (path, img.format, want_format))
        if img.size != p.size_at(scale):
            problems.append("%s is %dx%d, expected %dx%d" % ((path,) + img.size + p.size_at(scale)))
        if want_format == "PNG" and img.mode != "RGBA":
            problems.append("%s has no alpha channel (%s)" % (path, img.mode))
    expect(not problems, "; ".join(problems))


@check
def larger_pictures_show_what_their_design_size_twins_show(a):
    # Shrunk to the design size, a 2x picture is its 1x twin up to the finer edges: a picture that
    # drew something else, or its parts somewhere else, at another scale differs in whole areas.
    problems = []
    for p, scale, path in registry.all_files():
        if scale == 1:
            continue
        small = np.asarray(a.image(p.name).convert("RGBA")).astype(np.float32)
        big = a.image(path).convert("RGBA").resize(p.size, Image.BOX)
        big = np.asarray(big).astype(np.float32)
        alpha_off = np.abs(small[:, :, 3] - big[:, :, 3]).mean()
        seen = np.minimum(small[:, :, 3], big[:, :, 3]) > 200
        colour_off = np.abs(small[:, :, :3] - big[:, :, :3])[seen].mean() if seen.any() else 0.0
        if alpha_off > 4 or colour_off > 6:
            problems.append("%s differs from %s (alpha by %.1f, colour by %.1f)" % (path, p.name, alpha_off, colour_off))
    expect(not problems, "; ".join(problems))


def _sharpness_of(job):
    root, name, path = job
    small, big = Image.open(os.path.join(root, name)), Image.open(os.path.join(root, path))
    if sharpness.edge_steepness(small) < 8:          # flat all over: nothing to sharpen
        return path, None
    return path, sharpness.sharpness_ratio(big, small)


@check
def larger_pictures_are_drawn_finer_not_enlarged(a):
    # No 2x picture is softer than its 1x twin enlarged (those soft by design, like the brush,
    # come out at about 1), and the set as a whole is nearly twice as crisp; an enlargement of
    # the 1x files would give about 1 throughout.
    from multiprocessing import Pool
    jobs = [(a.root, p.name, path) for p, scale, path in registry.all_files() if scale != 1]
    with Pool(min(8, os.cpu_count() or 1)) as pool:
        results = [(path, r) for path, r in pool.map(_sharpness_of, jobs, chunksize=4) if r is not None]
    soft = ["%s (%.2f)" % (path, r) for path, r in results if r < 0.9]
    expect(not soft, "softer than the 1x picture enlarged: " + ", ".join(soft))
    median = float(np.median([r for _path, r in results]))
    expect(median > 1.6, "the 2x set is only %.2f times as crisp as the 1x set enlarged" % median)


@check
def pictures_drawn_at_one_scale_only_are_clear(a):
    # the engine shows the design-size file on every screen; only a clear picture loses nothing
    single = [p.name for p in registry.all_pictures() if p.scales == (1,)]
    drawn = [n for n in single if a.alpha(n).max() > 0]
    expect(not drawn, "drawn only at the design size, yet not clear: " + ", ".join(drawn))


@check
def every_other_file_exists(a):
    missing = [n for n in others.FILES if not os.path.isfile(a.path(n))]
    expect(not missing, "missing: " + ", ".join(missing))


@check
def assets_hold_only_files_the_generator_makes(a):
    known = {path for _p, _s, path in registry.all_files()} | set(others.FILES)
    stray = []
    for dirpath, _dirs, files in os.walk(a.root):
        for f in files:
            rel = os.path.relpath(os.path.join(dirpath, f), a.root).replace(os.sep, "/")
            if rel not in known:
                stray.append(rel)
    expect(not stray, "not made by tools/assets/generate.py (stale?): " + ", ".join(sorted(stray)))


@check
def no_picture_is_empty(a):
    empty = [p.name for p in registry.all_pictures()
             if not p.name.endswith("transparent.png") and a.alpha(p.name).max() < 0.5]
    expect(not empty, "nothing drawn in: " + ", ".join(empty))


@check
def backgrounds_cover_the_design_area(a):
    bgs = [p.name for p in registry.all_pictures() if p.name.endswith(".jpg")] + ["5choose_food/icechest_top.png"]
    wrong = [n for n in bgs if a.image(n).size != (L.DESIGN_W, L.DESIGN_H)]
    expect(not wrong, "not 1024x768: " + ", ".join(wrong))


# ---- backgrounds on screens from 4:3 to 19.5:9 ------------------------------------------------
SCREENS = [4 / 3, 3 / 2, 16 / 10, 16 / 9, 2.0, L.WIDEST]


def _title_alone(placing):
    """The title drawn alone on a clear design-size picture, as the backgrounds draw it."""
    from art.canvas import Canvas
    from pictures import front
    c = Canvas(L.DESIGN_W, L.DESIGN_H)
    front.title(c, *placing)
    return np.asarray(c.image().convert("RGBA")).astype(np.float32)


def _title_box_in(a, name, placing):
    """The title's box (x0, y0, x1, y1 from the top), after checking the picture shows it."""
    alone = _title_alone(placing)
    box = content_box(alone[:, :, 3] / 255.0)
    expect(box is not None, "%s: the title draws nothing" % name)
    solid = alone[:, :, 3] > 250
    picture = np.asarray(a.image(name).convert("RGB")).astype(np.float32)
    diff = np.abs(picture[solid] - alone[:, :, :3][solid]).mean()
    expect(diff < 12, "%s: the title is not where the layout puts it (colour off by %.0f)" % (name, diff))
    return box


def _inside_rows(box, rows, margin=2):
    return box[1] >= rows[0] + margin and box[3] <= rows[1] - margin


@check
def titles_stay_whole_on_every_screen(a):
    for name, placing in (("bg/start_bg.jpg", L.MENU_TITLE), ("loading/default_loading.jpg", L.LOADING_TITLE)):
        box = _title_box_in(a, name, placing)
        for aspect in SCREENS:
            rows = L.visible_rows(aspect)
            expect(_inside_rows(box, rows), "%s: at %.2f:1 the title (rows %d to %d) leaves the visible rows %.0f to %.0f"
                   % (name, aspect, box[1], box[3], rows[0], rows[1]))


@check
def menu_title_stays_clear_of_the_menu_buttons(a):
    x0, y0, x1, y1 = _title_box_in(a, "bg/start_bg.jpg", L.MENU_TITLE)
    for aspect in SCREENS:
        # The picture is scaled by r; the visible area spans its full width and 768 / r rows.
        r = aspect / (L.DESIGN_W / L.DESIGN_H)
        top, bottom = L.visible_rows(aspect)
        width = L.DESIGN_W * r   # visible width in design points
        boxes = []
        for label, left, right in L.MENU_CORNER_BUTTONS:
            left = left if left >= 0 else width + left
            right = right if right >= 0 else width + right
            boxes.append((label, left / r, top + L.MENU_CORNER_TOP / r, right / r,
                          top + (L.MENU_CORNER_TOP + L.MENU_CORNER_HEIGHT) / r))
        share, size = L.MENU_PLAY
        cy = bottom - share * L.DESIGN_H / r
        half = size / 2 / r
        boxes.append(("play", L.DESIGN_W / 2 - half, cy - half, L.DESIGN_W / 2 + half, cy + half))
        for label, bx0, by0, bx1, by1 in boxes:
            apart = x1 <= bx0 or bx1 <= x0 or y1 <= by0 or by1 <= y0
            expect(apart, "at %.2f:1 the %s button covers the title" % (aspect, label))


@check
def what_the_scenes_stand_on_stays_in_sight(a):
    rows = L.SAFE_ROWS
    x, y, w, h = L.MENU_CLOTH
    expect(_inside_rows((x, y, x + w, y + h), rows), "the main menu's picnic cloth leaves the rows every screen shows")
    top, bottom = L.PLAY_SANDPIT_ROWS
    expect(_inside_rows((0, top, 0, bottom), rows), "the sandpit leaves the rows every screen shows")
    sand = np.array(pal.hex_color(pal.SAND)[:3], dtype=np.float32)
    play = np.asarray(a.image("bg/bg_play_iPad.jpg").convert("RGB")).astype(np.float32)
    sandy = np.where((np.abs(play - sand).max(axis=2) < 10).sum(axis=1) > 20)[0]
    expect(len(sandy) and sandy[0] >= top - 4 and sandy[-1] <= bottom + 4,
           "the sandpit is drawn outside rows %d to %d" % (top, bottom))
    for name, (sx, sy) in zip(L.ICE_ITEMS, L.ICE_SPOTS):
        _, ih = L.ICE_ITEM_SIZES[name]
        row = L.DESIGN_H - sy
        expect(_inside_rows((0, row - ih / 2, 0, row + ih / 2), rows, margin=0),
               "the %s's spot in the ice chest leaves the rows every screen shows" % name)
    for name, _x1, y1, _x2, _y2, (_w, th) in L.other_things():
        row = L.DESIGN_H - y1
        expect(_inside_rows((0, row - th / 2, 0, row + th / 2), rows, margin=0),
               "the %s on its shelf leaves the rows every screen shows" % name)


# ---- every scene composed for the six shapes ---------------------------------------------------
LANDSCAPE = [L.Fit(w, h) for w, h in L.SHAPES if w > h]


@check
def what_gives_each_background_its_place_shows_on_every_screen(a):
    problems = []
    for name, features in L.BACKGROUNDS.items():
        expect(a.image(name).size == (L.DESIGN_W, L.DESIGN_H), "%s is not a full-screen picture" % name)
        for fit in LANDSCAPE:
            for label, box in features:
                if not L.inside(fit.picture(box), fit.screen(), margin=1):
                    problems.append("%s: at %s %s (rows %d to %d) is cut" % (name, fit.name, label, box[1], box[3]))
    expect(not problems, "; ".join(problems))


@check
def features_are_drawn_where_the_layout_says(a):
    # Each feature's box differs from the wall or sky around it: the picture draws something
    # there, not the plain background the layout numbers would otherwise leave.
    problems = []
    for name, features in L.BACKGROUNDS.items():
        px = np.asarray(a.image(name).convert("RGB")).astype(np.float32)
        for label, (x0, y0, x1, y1) in features:
            region = px[int(y0):int(y1), int(x0):int(x1)].reshape(-1, 3)
            if region.std(axis=0).max() < 12:
                problems.append("%s: nothing drawn where %s should be" % (name, label))
    expect(not problems, "; ".join(problems))


_CONTENT = {}


def _content_box(a, name):
    """What a picture draws, from its centre in design points (x0, y0, x1, y1, y up)."""
    if name not in _CONTENT:
        alpha = a.alpha(name)
        h, w = alpha.shape
        x0, t0, x1, t1 = content_box(alpha)
        _CONTENT[name] = (x0 - w / 2, h / 2 - t1, x1 - w / 2, h / 2 - t0)
    return _CONTENT[name]


def _thing_boxes(a, fit, things):
    """The boxes (real design points, y up) of what a scene's things draw on a screen."""
    sizes = {p.name: p.size for p in registry.all_pictures()}
    cx, cy = L.DESIGN_W / 2 + fit.offset[0], L.DESIGN_H / 2 + fit.offset[1]
    out = []
    for thing in things:
        if thing[0] == "picture":
            _kind, name, px, py, foot = thing
            lift = sizes[name][1] / 2 if foot else 0
            x = cx + (px - L.DESIGN_W / 2) * fit.r
            y = cy + (py - lift - L.DESIGN_H / 2) * fit.r + lift
        else:
            name, x, y = thing
            x, y = x + fit.offset[0], y + fit.offset[1]
        b = _content_box(a, name)
        out.append((name, (x + b[0], y + b[1], x + b[2], y + b[3])))
    return out


@check
def buttons_stand_clear_of_what_the_scenes_show(a):
    problems = []
    size = L.BUTTON_SIZE
    for scene, (background, buttons, things) in L.SCENE_LAYOUTS.items():
        features = L.BACKGROUNDS.get(background, [])
        for fit in LANDSCAPE:
            boxes = [fit.edge_box(w=size, h=size, **b) for b in buttons]
            shown = [(label, fit.picture(box)) for label, box in features] + _thing_boxes(a, fit, things)
            for button in boxes:
                for label, box in shown:
                    if L.overlap(button, box):
                        problems.append("%s at %s: a button covers %s" % (scene, fit.name, label))
    expect(not problems, "; ".join(sorted(set(problems))))


@check
def a_portrait_screen_keeps_the_design_area_whole(a):
    # The hosts ask to turn the device there; what shows behind that request is never cut.
    for w, h in L.SHAPES:
        fit = L.Fit(w, h)
        if fit.portrait:
            expect(L.inside(fit.design((0, 0, L.DESIGN_W, L.DESIGN_H)), fit.screen(), margin=-0.01),
                   "at %s the design area is cut" % fit.name)


@check
def things_on_shelves_stand_on_them_on_every_screen(a):
    # A thing placed by its foot stands where its shelf shows, however wide the screen.
    sizes = {p.name: p.size for p in registry.all_pictures()}
    for fit in LANDSCAPE:
        cy = L.DESIGN_H / 2 + fit.offset[1]
        for thing in L.SCENE_LAYOUTS["MakeOtherPoint"][2]:
            _kind, name, px, py, _foot = thing
            w, h = sizes[name]
            (_, box), = _thing_boxes(a, fit, [thing])
            shelf = min(L.OTHER_SHELF_TOPS, key=lambda t: abs(t - (py - h / 2)))
            shelf_y = cy + (shelf - L.DESIGN_H / 2) * fit.r
            # pictures stand 4 above the board's edge (its outline), so that is where feet go
            gap = box[1] - (shelf_y + 4 * fit.r)
            expect(abs(gap) <= 8, "at %s %s stands %.0f off its shelf" % (fit.name, name, gap))


@check
def stacking_pieces_rest_on_their_plates(a):
    # On its plate a piece is drawn at its stack height times the plate scale; its content
    # must start on the plate's oval, not above it.
    px, py, rx, ry = L.PLATE_RIM
    pw, ph = L.PLATE_SIZE
    rim_centre_up = ph / 2 - py        # the oval's centre above the plate picture's centre
    for name, centre, height, width, shift in L.STACK_LAYERS[1:]:
        scale = L.STACK_PATTY_PLATE_SCALE if "meat" in name else L.STACK_PLATE_SCALE
        alpha = a.alpha(name)
        h, _ = alpha.shape
        box = content_box(alpha)
        bottom_up = (h / 2 - box[3]) * scale
        expect(abs(bottom_up - rim_centre_up) < ry * 0.8,
               "%s: on its plate the piece starts %.0f above the plate's centre, off the plate" % (name, bottom_up))
        expect(h * scale / 2 >= 48, "%s: on its plate its picture is too low for a finger" % name)


@check
def each_plate_holds_its_piece_and_the_stack_grows_as_a_burger(a):
    # On its plate a piece is no wider than the plate's oval (so it neither hangs over the
    # plate nor reaches its neighbour) and no higher than a little over the far rim; on the
    # board the stack stays a burger: about two thirds as tall as wide once whole, and not a
    # long flat strip half-way.
    _px, _py, rx, _ry = L.PLATE_RIM
    for name, _centre, _height, _width, _shift in L.STACK_LAYERS[1:]:
        scale = L.STACK_PATTY_PLATE_SCALE if "meat" in name else L.STACK_PLATE_SCALE
        alpha = a.alpha(name)
        h, _w = alpha.shape
        x0, t0, x1, _t1 = content_box(alpha)
        expect((x1 - x0) * scale <= 2 * rx, "%s is %.0f wide on its plate, wider than the plate's %d"
               % (name, (x1 - x0) * scale, 2 * rx))
        expect((h / 2 - t0) * scale <= 78, "%s rises %.0f over its plate's centre, above the far rim"
               % (name, (h / 2 - t0) * scale))
    left = right = bottom = top = None
    for k, (name, _centre, _height, _width, _shift) in enumerate(L.STACK_LAYERS):
        alpha = a.alpha(name)
        h, w = alpha.shape
        x0, t0, x1, t1 = content_box(alpha)
        dx = -20 if "meat" in name else 0          # the patty lies 20 left of the bun's position
        box = (x0 - w / 2 + dx, h / 2 - t1, x1 - w / 2 + dx, h / 2 - t0)
        left = box[0] if left is None else min(left, box[0])
        right = box[2] if right is None else max(right, box[2])
        bottom = box[1] if bottom is None else min(bottom, box[1])
        top = box[3] if top is None else max(top, box[3])
        ratio = (top - bottom) / (right - left)
        if k == 2:
            expect(ratio >= 0.28, "bun, lettuce and patty make a strip %.2f as tall as wide" % ratio)
    expect(0.5 <= ratio <= 0.8, "the whole burger is %.2f as tall as wide" % ratio)


# ---- pictures whose textures are swapped keep one size ----------------------------------------
SAME_SIZE = [
    ["hamburger_images/beef%d.png" % i for i in range(5)] + ["hamburger_images/meat_pie0_palate.png"],
    ["hamburger_images/meat_pie1_palate.png", "hamburger_images/Cooked meat pie1_palate.png"],
    ["hamburger_images/tomato.png", "hamburger_images/tomato1.png", "hamburger_images/tomato2.png",
     "hamburger_images/tomato3.png"],
    ["hamburger_images/huo.png", "hamburger_images/huo2.png"],
    ["hamburger_images/oil0.png", "hamburger_images/oil1.png"],
    ["hotdog_image/sausage2.png", "hotdog_image/sausage1.png"],
    ["hotdog_image/sausage.png", "hotdog_image/sausage 2.png"],
    ["hotdog_image/fire.png", "hotdog_image/fire2.png"],
    ["hotdog_image/bun1.png", "hotdog_image/bun.png"],
    ["2welcome/welcome_open.png", "2welcome/welcome_close.png"],
    ["model/welcome_open.png", "model/welcome_close.png"],
    ["6choose_cloth/basket_top.png", "6choose_cloth/basket_close.png", "6choose_cloth/basket.png"],
    ["7puzzle/basket_close.png", "7puzzle/basket_open.png"],
    ["8eat/eat_model.png", "8eat/eat_model1.png"],
    ["8eat/cup.png", "8eat/cup_cola.png", "8eat/cup_water.png"],
    ["8eat/feeding_bottle.png", "8eat/feeding_bottle1.png"],
    ["8eat/bowl.png", "8eat/bowl1.png", "8eat/bowl_strawberry.png"],
    ["8eat/basket.png", "8eat/basket_top.png"],
    ["8eat/cloth/cloth%d.png" % i for i in range(L.CLOTH_COUNT)],
    ["9play/play_model.png", "9play/play_model1.png", "9play/rope1.png", "9play/rope2.png"],
    ["9play/ball%02d.png" % i for i in range(1, 6)],
    ["9play/bucket_empty.png", "9play/bucket_full.png"],
    ["5choose_food/basket.png", "5choose_food/basket_top.png"],
    ["myfav/mask.png", "myfav/myfav_box.png"],
    ["ui/setting_on.png", "ui/setting_off.png"],
    ["dialog/btn_no.png", "dialog/btn_yes.png", "dialog/btn_ok.png"],
    ["3select_sence/scene_makefood.png", "3select_sence/scene_eatfood.png", "3select_sence/scene_play.png",
     "3select_sence/layermaskun.png"],
    ["4makefood/make_%s%s.png" % (n, m) for n in ("hamburger", "hotdog", "icechest", "others") for m in ("", "_mask")],
]


@check
def swapped_textures_and_frames_share_one_size(a):
    problems = []
    for group in SAME_SIZE:
        sizes = {n: a.image(n).size for n in group}
        if len(set(sizes.values())) != 1:
            problems.append(", ".join("%s %dx%d" % ((n,) + s) for n, s in sizes.items()))
    expect(not problems, "; ".join(problems))


# ---- patty mixing -----------------------------------------------------------------------------
@check
def overlays_lie_poured_on_the_beef(a):
    beef = a.alpha("hamburger_images/beef0.png")
    bh, bw = beef.shape
    for name, ((ax, ay), _size) in L.BEEF_OVERLAYS.items():
        ov = a.alpha(name)
        oh, ow = ov.shape
        x0, top = ax, bh - ay            # the overlay's top-left corner, in beef pixels from the top
        expect(x0 >= 0 and top >= 0 and x0 + ow <= bw and top + oh <= bh,
               "%s at (%d, %d) sticks out of the beef (%dx%d)" % (name, ax, ay, bw, bh))
        region = beef[top:top + oh, x0:x0 + ow]
        drawn = ov > 0.5
        on_beef = (region[drawn] > 0.5).mean()
        expect(on_beef > 0.98, "%s: only %.0f%% of it lies on the beef" % (name, on_beef * 100))


@check
def plate_holds_the_beef_and_the_stirring(a):
    beef = a.alpha("hamburger_images/beef0.png")
    plate = a.alpha("hamburger_images/plate0.png")
    box = content_box(beef)
    r = max(box[2] - box[0], box[3] - box[1]) / 2 * L.BEEF_SCALE
    ph, pw = plate.shape
    for k in range(36):
        t = 2 * math.pi * k / 36
        x, y = pw / 2 + (r + 12) * math.cos(t), ph / 2 + (r + 12) * math.sin(t)
        expect(plate[int(y), int(x)] > 0.9, "the plate does not reach beyond the beef at angle %d" % (k * 10))


# ---- frying tools ---------------------------------------------------------------------------
@check
def spatula_blade_is_at_its_point_and_in_its_square(a):
    name = "hamburger_images/chanz.png"
    w, h = a.image(name).size
    bx, by = L.CHANZ_BLADE
    expect(a.opaque_up(name, bx, by) > 0.9, "no blade at (%d, %d)" % (bx, by))
    expect(bx <= L.CHANZ_SQUARE and by >= h - L.CHANZ_SQUARE, "the blade point is outside the upper-left square")
    square = a.alpha(name)[:L.CHANZ_SQUARE, :L.CHANZ_SQUARE]
    expect((square > 0.5).mean() > 0.3, "the upper-left square is mostly empty (%.0f%%)" % ((square > 0.5).mean() * 100))


@check
def turner_edge_is_at_its_point(a):
    x, y = L.SPATULA_EDGE
    expect(a.opaque_up("hotdog_image/spatula.png", x, y) > 0.9, "no blade at the spatula's point (%d, %d)" % (x, y))


@check
def tongs_jaws_meet_at_the_grip_point(a):
    alpha = a.alpha("hotdog_image/tongs.png")
    h, w = alpha.shape
    gx, gy = L.TONGS_GRIP
    yy, xx = np.mgrid[0:h, 0:w]
    near = (xx - gx) ** 2 + (yy - (h - gy)) ** 2 <= 16 ** 2
    expect((alpha[near] > 0.5).any(), "no jaw within 16 of the grip point (%d, %d)" % (gx, gy))


# ---- sausage cutting -----------------------------------------------------------------------
def _lowest_point(alpha):
    rows = np.where(alpha.max(axis=1) > 0.5)[0]
    row = rows[-1]
    cols = np.where(alpha[row] > 0.5)[0]
    return cols.mean(), row


@check
def knife_blade_stands_over_the_fingers(a):
    alpha = a.alpha("hotdog_image/knife.png")
    h, w = alpha.shape
    x, _row = _lowest_point(alpha)
    offset = x - w / 2
    expect(abs(offset - L.KNIFE_TIP[0]) <= 25, "the blade tip is %.0f from the centre, not about %d" % (offset, L.KNIFE_TIP[0]))
    # at x 562 and 781 the blade must stand over the fingers at 424 and 639
    finger = a.alpha("hotdog_image/finger.png")
    fx, _ = _lowest_point(finger)
    ftip = fx - finger.shape[1] / 2
    for knife_x, finger_x in ((562, 424), (781, 639)):
        gap = (knife_x + offset) - (finger_x + ftip)
        expect(abs(gap) <= 30, "the knife at %d misses the finger at %d by %.0f" % (knife_x, finger_x, gap))


# ---- hot dog assembly -----------------------------------------------------------------------
@check
def mustard_line_is_uncovered_by_its_mask(a):
    line = a.alpha("hotdog_image/mustard.png")
    mask = a.alpha("hotdog_image/mask.png")
    h, w = line.shape
    expect(w > L.MUSTARD_FINISH, "the mustard line is %d long, not longer than %d" % (w, L.MUSTARD_FINISH))
    expect(mask.shape == line.shape, "the mask is %s, the line %s" % (mask.shape[::-1], line.shape[::-1]))
    expect((mask > 0.99).all(), "the mask is not opaque everywhere, so a covered line would show")
    box = content_box(line)
    expect(box[0] <= 16 and box[2] >= w - 16, "the line does not run from end to end of its picture")
    holder = a.alpha("hotdog_image/transparent.png")
    expect(holder.shape[0] >= h and holder.shape[1] >= w, "transparent.png is smaller than the line")
    expect(holder.max() == 0, "transparent.png is not clear")


@check
def bun_takes_the_sausage_in_its_drop_area(a):
    bw, bh = L.BUN_SIZE
    x, y, w, h = L.BUN_DROP
    expect(x >= 0 and y >= 0 and x + w <= bw and y + h <= bh, "the drop area leaves the bun")
    # the sausage is laid at (559.5, 287) with the bun at (589.5, 282)
    tx, ty = bw / 2 + (559.5 - 589.5), bh / 2 + (287 - 282)
    expect(x <= tx <= x + w and y <= ty <= y + h, "the sausage's place is outside the drop area")
    expect(a.opaque_up("hotdog_image/bun.png", tx, ty) > 0.9, "the opened bun is clear where the sausage goes")
    sausage = a.alpha("hotdog_image/suasage big.png")
    box = content_box(sausage)
    expect(box[2] - box[0] <= bw - 20, "the sausage is longer than the bun")


# ---- burger stacking ----------------------------------------------------------------------
@check
def stack_images_carry_their_offsets_and_make_a_burger(a):
    previous_top = None
    previous_centre = None
    for name, centre, height, width, shift in L.STACK_LAYERS:
        alpha = a.alpha(name)
        h, w = alpha.shape
        box = content_box(alpha)
        top_up, bottom_up = h / 2 - box[1], h / 2 - box[3]
        mid = (top_up + bottom_up) / 2
        expect(abs(mid - centre) < 12, "%s: content centred %.0f above its centre, not %d" % (name, mid, centre))
        cx = (box[0] + box[2]) / 2 - w / 2
        expect(abs(cx - shift) < 12, "%s: content shifted %.0f sideways, not %d" % (name, cx, shift))
        if previous_top is not None:
            expect(mid > previous_centre, "%s is not above the layer beneath" % name)
            expect(bottom_up <= previous_top + 2, "%s floats above the layer beneath" % name)
        previous_top, previous_centre = top_up, mid


# ---- picnic basket packing ------------------------------------------------------------------
@check
def four_icons_fit_the_toolbar(a):
    bw, bh = a.image("7puzzle/toolbar_box.png").size
    icons = ["7puzzle/icon/icon_" + p[0] for p in L.FOOD_PLACES]
    hmax = max(a.image(n).size[1] for n in icons)
    wmax = max(a.image(n).size[0] for n in icons)
    g = 10
    for k in range(4):
        expect(g + hmax < bh - 80, "icon %d does not fit the toolbar (%d + %d >= %d - 80)" % (k + 1, g, hmax, bh))
        g += hmax + 20
    expect(wmax <= bw, "icons are wider than the toolbar")


@check
def picnic_places_lie_on_the_cloth_without_overlapping(a):
    cw, ch = a.image("7puzzle/cloth.png").size
    cx, cy = L.CLOTH_CENTRE
    boxes = []
    for name, x, y, _taken, _size in L.FOOD_PLACES:
        w, h = a.image("7puzzle/" + name).size
        mw, mh = a.image("7puzzle/bgs/" + name).size
        expect((mw, mh) == (w * 2, h * 2), "the marker of %s is not twice its picture (shown at half size)" % name)
        box = (x - w / 2, y - h / 2, x + w / 2, y + h / 2)
        expect(box[0] >= cx - cw / 2 and box[2] <= cx + cw / 2 and box[1] >= cy - ch / 2 and box[3] <= cy + ch / 2,
               "%s leaves the cloth" % name)
        for other, ob in boxes:
            overlap = box[0] < ob[2] and ob[0] < box[2] and box[1] < ob[3] and ob[1] < box[3]
            expect(not overlap, "%s and %s overlap on the cloth" % (name, other))
        boxes.append((name, box))


# ---- eating outside ---------------------------------------------------------------------------
@check
def clothes_fit_the_character(a):
    model = a.alpha("8eat/eat_model.png")
    mh, mw = model.shape
    mx0 = L.EAT_MODEL_CENTRE[0] - mw / 2
    my0 = L.EAT_MODEL_CENTRE[1] + mh / 2            # top edge, design y
    cw, chh = L.CLOTHES_SIZE
    cx0 = L.CLOTHES_CENTRE[0] - cw / 2
    cy0 = L.CLOTHES_CENTRE[1] + chh / 2
    dx, dy = int(round(cx0 - mx0)), int(round(my0 - cy0))   # clothes pixel -> model pixel offset
    for i in range(L.CLOTH_COUNT):
        cloth = a.alpha("8eat/cloth/cloth%d.png" % i)
        rows, cols = np.where(cloth > 0.5)
        expect(len(rows) > 500, "cloth%d is nearly empty" % i)
        mr, mc = rows + dy, cols + dx
        inside = (mr >= 0) & (mr < mh) & (mc >= 0) & (mc < mw)
        on = np.zeros(len(rows), bool)
        on[inside] = model[mr[inside], mc[inside]] > 0.5
        expect(on.mean() > 0.9, "only %.0f%% of cloth%d lies on the character" % (on.mean() * 100, i))


@check
def clothes_icons_fit_their_table_cells(a):
    cw, ch = L.CLOTH_CELL
    big = [n for n in ("8eat/cloth/icon/icon_cloth%d.png" % i for i in range(L.CLOTH_COUNT))
           if a.image(n).size[0] > cw or a.image(n).size[1] > ch]
    expect(not big, "larger than a %dx%d cell: %s" % (cw, ch, ", ".join(big)))


# ---- playing outside -----------------------------------------------------------------------
@check
def castle_is_tall_enough_to_sink(a):
    box = content_box(a.alpha("9play/castle.png"))
    expect(box[3] - box[1] > 100, "the castle is only %d high" % (box[3] - box[1]))


@check
def rope_frames_wrap_around_the_character(a):
    model = content_box(a.alpha("9play/play_model.png"))
    over = content_box(a.alpha("9play/rope1.png"))
    under = content_box(a.alpha("9play/rope2.png"))
    expect(over[1] <= model[1], "the rope over the head does not reach above the head")
    expect(under[3] >= model[3], "the rope under the feet does not reach below the feet")


# ---- keepsakes ------------------------------------------------------------------------------
@check
def favourite_mask_is_clear_in_its_window_and_opaque_around(a):
    mask = a.alpha("myfav/mask.png")
    box = a.alpha("myfav/myfav_box.png")
    h, w = mask.shape
    expect((w, h) == L.FAV_SIZE, "the mask is %dx%d, not the page size %dx%d" % ((w, h) + L.FAV_SIZE))
    x, y, ww, wh = L.FAV_WINDOW
    r = L.FAV_WINDOW_RADIUS
    inner = mask[y + r:y + wh - r, x + r:x + ww - r]
    expect(inner.max() == 0, "the mask is not clear inside its window")
    band = np.concatenate([mask[4:y - 2, 30:w - 30].ravel(), mask[y + wh + 2:h - 4, 30:w - 30].ravel(),
                           mask[30:h - 30, 4:x - 2].ravel(), mask[30:h - 30, x + ww + 2:w - 4].ravel()])
    expect(band.min() > 0.99, "the mask is not opaque around its window")
    frame = np.concatenate([box[4:y - 2, 30:w - 30].ravel(), box[30:h - 30, 4:x - 2].ravel()])
    expect(frame.min() > 0.99, "the box does not frame the window")


@check
def edge_buttons_are_about_90_wide(a):
    for name in ("ui/btn_next.png", "ui/btn_home.png", "ui/btn_favorite.png", "ui/btn_share.png"):
        w, h = a.image(name).size
        expect(80 <= w <= 100 and h <= 100, "%s is %dx%d" % (name, w, h))


@check
def dialog_holds_its_message_and_buttons(a):
    fw, fh = a.image("dialog/frame.png").size
    bw, bh = a.image("dialog/btn_no.png").size
    expect(2 * bw + 20 <= fw - 60, "two buttons do not fit side by side")
    box_w, box_h = fw * 0.85, fh * 0.4
    box_bottom = fh * 0.55 - box_h / 2
    expect(L.DIALOG_BUTTON_Y + bh / 2 <= box_bottom, "the buttons at y 75 run into the message")
    font = ImageFont.truetype(a.path(others.FONT), L.DIALOG_TEXT_SIZE)
    line_h = L.DIALOG_TEXT_SIZE * 1.25
    for text in L.DIALOG_MESSAGES:
        lines, line = [], ""
        for word in text.split():
            trial = (line + " " + word).strip()
            if font.getlength(trial) <= box_w or not line:
                line = trial
            else:
                lines.append(line)
                line = word
        lines.append(line)
        expect(len(lines) * line_h <= box_h, "%r needs %d lines, more than the box holds" % (text, len(lines)))
        widest = max(font.getlength(x) for x in lines)
        expect(widest <= box_w, "%r has a word wider than the box" % text)


@check
def scene_cards_fit_their_box(a):
    bw, bh = a.image("3select_sence/scene_box.png").size
    pw, ph = a.image("3select_sence/scene_makefood.png").size
    expect(pw <= bw and ph <= bh, "the card pictures are larger than the box")
    expect(abs(bw / 2 - 266.5) <= 1 and abs(bh / 2 - 185.5) <= 1, "the picture is not centred at (266.5, 185.5)")


@check
def windmill_turns_round_its_hub(a):
    name = "2welcome/windmill_top.png"
    w, h = a.image(name).size
    expect(a.opaque_up(name, w * 0.50980395, h * 0.5652174) > 0.9, "no hub at the wheel's anchor")
    base = "2welcome/windmill_bottom.png"
    bw, bh = a.image(base).size
    # the base's top-left corner stands at (363, 297) and the hub at (413, 246)
    expect(a.opaque_up(base, 413 - 363, bh - (297 - 246)) > 0.9, "the base does not hold the hub")


# ---- data files ------------------------------------------------------------------------------
def load_json(a, name):
    with open(a.path(name)) as f:
        return json.load(f, object_pairs_hook=lambda pairs: pairs)


def entries(doc, name):
    expect(isinstance(doc, list), "%s: the root is not an object" % name)
    out = []
    for key, group in doc:
        expect(isinstance(group, list) and all(isinstance(e, list) for e in group),
               "%s: member %r is not an array of objects" % (name, key))
        out.extend(group)
    return out


def shape(entry, members, name):
    keys = [k for k, _v in entry]
    expect(keys[:len(members)] == [m for m, _t in members],
           "%s: an entry has members %s, expected %s first" % (name, keys, [m for m, _t in members]))
    values = dict(entry)
    for member, kind in members:
        v = values[member]
        ok = isinstance(v, bool) if kind is bool else (isinstance(v, kind) and not isinstance(v, bool))
        expect(ok, "%s: %s is %r" % (name, member, v))
    return values


@check
def food_positions_have_their_shape_and_pictures(a):
    name = "configs/foodpositionConfig.json"
    items = [shape(e, [("id", str), ("x", (int, float)), ("y", (int, float)), ("hasTaken", bool)], name)
             for e in entries(load_json(a, name), name)]
    ids = [i["id"] for i in items]
    expect("spoon.png" in ids, "no spoon.png")
    expect(len(set(ids)) == len(ids), "an id is listed twice")
    for i in ids:
        for pic in ("7puzzle/" + i, "7puzzle/icon/icon_" + i, "7puzzle/bgs/" + i):
            expect(os.path.exists(a.path(pic)), "no %s for %s" % (pic, i))


@check
def other_things_have_their_shape_and_pictures(a):
    name = "configs/otherthingsConfigs.json"
    num = (int, float)
    items = [shape(e, [("id", str), ("x1", num), ("y1", num), ("x2", num), ("y2", num)], name)
             for e in entries(load_json(a, name), name)]
    ids = [i["id"] for i in items]
    for needed in ("fork.png", "rattle.png", "nipples.png", "bottles.png", "tissuebox.png", "cups.png", "plates.png",
                   "bowl.png", "cloth.png"):
        expect(needed in ids, "the eating scene looks up %s, which cannot be packed" % needed)
    boxes = []
    for i in items:
        pic = "6choose_cloth/" + i["id"]
        expect(os.path.exists(a.path(pic)), "no picture " + pic)
        w, h = a.image(pic).size
        box = (i["x1"] - w / 2, i["y1"] - h / 2, i["x1"] + w / 2, i["y1"] + h / 2)
        expect(box[0] > 160 and box[2] < 969 - 45 and box[1] > 0 and box[3] < L.DESIGN_H,
               "%s stands off the shelves (under the basket, the next button or the edge)" % i["id"])
        for other, ob in boxes:
            expect(not (box[0] < ob[2] and ob[0] < box[2] and box[1] < ob[3] and ob[1] < box[3]),
                   "%s and %s overlap" % (i["id"], other))
        boxes.append((i["id"], box))


@check
def ice_chest_spots_are_nine_in_tag_order(a):
    name = "configs/icechestItems.json"
    spots = [shape(e, [("x", (int, float)), ("y", (int, float))], name) for e in entries(load_json(a, name), name)]
    expect(len(spots) == 9, "%d spots, not 9" % len(spots))
    for k, s in enumerate(spots):
        expect(s.get("id", 311 + k) == 311 + k, "spot %d is not for tag %d" % (k, 311 + k))
        expect(0 < s["x"] < L.DESIGN_W and 0 < s["y"] < L.DESIGN_H, "spot %d is off the picture" % k)
        for j in range(k):
            o = spots[j]
            expect(abs(o["x"] - s["x"]) >= 100 or abs(o["y"] - s["y"]) >= 100,
                   "the drop squares of spots %d and %d overlap" % (j, k))


# ---- particles, font, shaders -----------------------------------------------------------------
PARTICLE_KEYS = [
    "maxParticles", "duration", "emitterType", "particleLifespan", "particleLifespanVariance", "angle",
    "angleVariance", "speed", "speedVariance", "gravityx", "gravityy", "radialAcceleration", "tangentialAcceleration",
    "sourcePositionx", "sourcePositiony", "sourcePositionVariancex", "sourcePositionVariancey", "startParticleSize",
    "startParticleSizeVariance", "finishParticleSize", "finishParticleSizeVariance", "startColorRed",
    "startColorGreen", "startColorBlue", "startColorAlpha", "startColorVarianceRed", "finishColorRed",
    "finishColorAlpha", "rotationStart", "rotationEnd", "maxRadius", "minRadius", "rotatePerSecond",
    "blendFuncSource", "blendFuncDestination", "textureFileName", "textureImageData",
]


@check
def particle_files_parse_with_their_textures(a):
    for name, _make, _tex in particles.EFFECTS:
        with open(a.path(name), "rb") as f:
            d = plistlib.load(f)
        missing = [k for k in PARTICLE_KEYS if k not in d]
        expect(not missing, "%s lacks %s" % (name, ", ".join(missing)))
        expect(d["maxParticles"] > 0 and d["particleLifespan"] > 0, "%s emits nothing" % name)
        png = gzip.decompress(base64.b64decode(d["textureImageData"]))
        img = Image.open(io.BytesIO(png))
        img.load()
        expect(img.size[0] > 0, "%s: the embedded texture is empty" % name)
        beside = Image.open(a.path(d["textureFileName"]))
        beside.load()


@check
def font_loads_and_has_its_licence(a):
    font = ImageFont.truetype(a.path(others.FONT), 30)
    expect(font.getlength("Picnic") > 0, "the font draws nothing")
    with open(a.path(others.FONT_LICENCE_NAME), encoding="utf-8") as f:
        expect("SIL OPEN FONT LICENSE" in f.read().upper(), "the licence text is not the OFL")


@check
def shaders_compile_as_glsl_es(a):
    vert = open(a.path("PositionTextureColor.vert")).read()
    frag = open(a.path("Mask.frag")).read()
    # The engine's names: the renderer sets the matrix and binds the textures by them.
    for word in ("a_position", "a_color", "a_texCoord", "u_mvp", "v_texCoord", "v_color"):
        expect(word in vert, "the vertex shader has no " + word)
    for word in ("u_texture", "u_texture1", "v_texCoord", "v_color", "gl_FragColor"):
        expect(word in frag, "the fragment shader has no " + word)
    tool = shutil.which("glslangValidator")
    if tool:
        for name in ("PositionTextureColor.vert", "Mask.frag"):
            r = subprocess.run([tool, a.path(name)], capture_output=True, text=True)
            expect(r.returncode == 0, "%s does not compile: %s" % (name, r.stdout.strip()))


# ---- sounds -----------------------------------------------------------------------------------
def probe(path):
    r = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "stream=codec_name,codec_type:format=format_name,duration",
                        "-of", "json", path], capture_output=True, text=True)
    expect(r.returncode == 0, "ffprobe cannot read %s" % path)
    return json.loads(r.stdout)


def decode(path):
    r = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "f32le", "-ac", "1", "-ar", str(sounds.RATE), "-"],
                       capture_output=True)
    expect(r.returncode == 0 and r.stdout, "ffmpeg cannot decode %s" % path)
    return np.frombuffer(r.stdout, np.float32)


@check
def sounds_decode_in_their_formats(a):
    for name, _maker, codec, _rate, loops in sounds.SOUNDS:
        info = probe(a.path(name))
        audio = [s for s in info["streams"] if s["codec_type"] == "audio"]
        expect(len(audio) == 1 and audio[0]["codec_name"] == codec, "%s is not one %s stream" % (name, codec))
        fmt = info["format"]["format_name"]
        expect(("mp3" in fmt) if codec == "mp3" else ("mp4" in fmt), "%s is in %s" % (name, fmt))
        duration = float(info["format"]["duration"])
        limit = 30.0 if "bg_" in name else 4.0
        expect(0.1 < duration <= limit, "%s lasts %.1f s" % (name, duration))
        x = decode(a.path(name))
        peak = float(np.max(np.abs(x)))
        expect(0.1 < peak < 0.99, "%s peaks at %.2f (silent or clipping)" % (name, peak))


@check
def loops_wrap_round_without_a_seam(a):
    for name, _maker, _codec, _rate, loops in sounds.SOUNDS:
        if not loops:
            continue
        x = decode(a.path(name))
        step = abs(float(x[-1]) - float(x[0]))
        typical = float(np.percentile(np.abs(np.diff(x)), 99))
        expect(step <= typical, "%s jumps by %.3f where it wraps round" % (name, step))
        tail = x[-int(0.02 * sounds.RATE):]
        rms = float(np.sqrt(np.mean(x ** 2)))
        tail_rms = float(np.sqrt(np.mean(tail ** 2)))
        head_rms = float(np.sqrt(np.mean(x[:int(0.02 * sounds.RATE)] ** 2)))
        # either the sound runs on across the seam (a hiss), or it is quiet there
        running = tail_rms > 0.5 * rms and head_rms > 0.5 * rms
        quiet = tail_rms < 0.05 * rms
        expect(running or quiet, "%s drops out at its end (%.3f against %.3f)" % (name, tail_rms, rms))


@check
def assets_stay_small(a):
    total = 0
    for dirpath, _dirs, files in os.walk(a.root):
        total += sum(os.path.getsize(os.path.join(dirpath, f)) for f in files)
    expect(total < 40 * 1024 * 1024, "the assets take %.1f MB" % (total / 1048576))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    args = parser.parse_args()
    a = Assets(args.assets)
    passed = failed = 0
    for fn in CHECKS:
        try:
            fn(a)
            passed += 1
        except AssertionError as e:
            failed += 1
            print("FAIL %s: %s" % (fn.__name__, e))
        except Exception as e:              # a broken file is a failed check, not a crash
            failed += 1
            print("FAIL %s: %s: %s" % (fn.__name__, type(e).__name__, e))
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
