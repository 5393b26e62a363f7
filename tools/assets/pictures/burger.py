"""The burger chain: mixing the beef, frying the patty, slicing the tomato, stacking, serving."""
import math
import random

import layout as L
from art import food, kitchen
from art import palette as pal
from registry import picture

G = "burger"


# ---- patty mixing ----------------------------------------------------------------------------
@picture("hamburger_images/plate0.png", *L.PLATE0_SIZE, group=G)
def _(c):
    w, h = L.PLATE0_SIZE
    kitchen.plate_round(c, w / 2, h / 2, w / 2 - 6)


for _stage in range(5):
    @picture("hamburger_images/beef%d.png" % _stage, *L.BEEF_SIZE, group=G)
    def _(c, stage=_stage):
        cx, cy = L.BEEF_CENTRE
        food.mince(c, cx, L.BEEF_SIZE[1] - cy, L.BEEF_RADIUS, stage)


@picture("hamburger_images/meat_pie0_palate.png", *L.BEEF_SIZE, group=G)
def _(c):
    cx, cy = L.BEEF_CENTRE
    food.patty_top(c, cx, L.BEEF_SIZE[1] - cy, 165, 165, cooked=False)


@picture("hamburger_images/soy_sauce1.png", *L.BEEF_OVERLAYS["hamburger_images/soy_sauce1.png"][1], group=G)
def _(c):
    food.soy_puddle(c, c.w / 2, c.h / 2, c.w * 0.4, c.h * 0.36)


@picture("hamburger_images/salt1.png", *L.BEEF_OVERLAYS["hamburger_images/salt1.png"][1], group=G)
def _(c):
    food.salt_grains(c, c.w / 2, c.h / 2, c.w * 0.42, c.h * 0.4, count=110)


@picture("hamburger_images/egg1.png", *L.BEEF_OVERLAYS["hamburger_images/egg1.png"][1], group=G)
def _(c):
    food.cracked_egg(c, c.w / 2, c.h / 2, min(c.w, c.h) * 0.44)


@picture("hamburger_images/soy_sauce0.png", 100, 220, group=G)
def _(c):
    food.soy_bottle(c, 50, 110, 92, 212)


@picture("hamburger_images/salt0.png", 90, 170, group=G)
def _(c):
    food.salt_shaker(c, 45, 85, 80, 162)


@picture("hamburger_images/egg0.png", 100, 124, group=G)
def _(c):
    food.egg(c, 50, 62, 44, 56)


# the spoon's anchor is its lower-left corner, where its bowl is: that point circles the plate
@picture("hamburger_images/spoon.png", 170, 270, group=G)
def _(c):
    kitchen.spoon(c, 40, 232, -61.4, 255, 30)


# ---- patty frying --------------------------------------------------------------------------
@picture("hamburger_images/plate1.png", *L.PLATE_SIZE, group=G)
def _(c):
    kitchen.plate_oval(c, *L.PLATE_RIM)


@picture("hamburger_images/meat_pie1_palate.png", 170, 120, group=G)
def _(c):
    food.patty_3q(c, 85, 54, 78, 48, cooked=False)


@picture("hamburger_images/Cooked meat pie1_palate.png", 170, 120, group=G)
def _(c):
    food.patty_3q(c, 85, 54, 78, 48, cooked=True)


@picture("hamburger_images/LZ.png", 400, 360, group=G)
def _(c):
    kitchen.stove_top(c, 200, 180, 388, 350, burner_dy=0.0)


for _frame, _name in enumerate(("huo", "huo2")):
    @picture("hamburger_images/%s.png" % _name, 300, 300, group=G)
    def _(c, frame=_frame):
        kitchen.flame_ring(c, 150, 150, 92, frame)


@picture("hamburger_images/grill.png", 400, 428, group=G)
def _(c):
    # anchored at (0.5, 0.87) at (627.5, 559), so the grate's centre lands on the burner
    kitchen.grill_grate(c, 200, 214, 150)


for _frame in range(2):
    @picture("hamburger_images/oil%d.png" % _frame, 300, 300, group=G)
    def _(c, frame=_frame):
        kitchen.sizzle(c, 150, 150, 108, 76, frame)


def _turner(c, handle_color):
    # blade point near (74, h - 61) and in the upper-left 134 x 134 square
    kitchen.spatula(c, 44, 34, 48, 290, 86, 92, handle_color=handle_color)


@picture("hamburger_images/chanz.png", *L.CHANZ_SIZE, group=G)
def _(c):
    _turner(c, pal.HANDLE)


# ---- tomato slicing --------------------------------------------------------------------------
TOMATO = (180, 170)


@picture("hamburger_images/tomato.png", *TOMATO, group=G)
def _(c):
    food.tomato(c, 90, 92, 78)


@picture("hamburger_images/tomato1.png", *TOMATO, group=G)
def _(c):
    food.tomato_cut(c, 90, 92, 78, 1)


@picture("hamburger_images/tomato2.png", *TOMATO, group=G)
def _(c):
    food.tomato_cut(c, 90, 92, 78, 2)


@picture("hamburger_images/tomato3.png", *TOMATO, group=G)
def _(c):
    food.tomato_slices_top(c, 88, 88, 70, count=3)


@picture("hamburger_images/chopping board.png", 580, 340, group=G)
def _(c):
    kitchen.board(c, 290, 170, 570, 330)


@picture("hamburger_images/knife1.png", 100, 300, group=G)
def _(c):
    kitchen.knife(c, 50, 294, 288, -90, width=58)


# ---- burger stacking: each layer drawn at its own height above the bun's position ---------
def stack_canvas(name, centre, height, width, shift):
    w = int(width + 2 * abs(shift) + 20)
    if name == "hamburger_images/bun1_board.png":
        h = L.STACK_BUN_HEIGHT
    else:
        h = max(int(2 * (abs(centre) + height / 2 + 8)), L.STACK_PIECE_MIN_HEIGHT)
    return w + w % 2, h + h % 2


def _layer(name, centre, height, width, shift, draw):
    w, h = stack_canvas(name, centre, height, width, shift)

    @picture(name, w, h, group=G)
    def _(c):
        draw(c, c.w / 2 + shift, c.h / 2 - centre, width, height)


_DRAW = {
    "hamburger_images/bun1_board.png": lambda c, x, y, w, h: food.bun_bottom(c, x, y, w, h),
    "hamburger_images/lettuce3_board.png": lambda c, x, y, w, h: food.lettuce(c, x, y, w, h),
    "hamburger_images/Cooked meat pie3_board.png": lambda c, x, y, w, h: food.patty_side(c, x, y, w, h, True),
    "hamburger_images/tomato5_board.png": lambda c, x, y, w, h: food.tomato_slices_side(c, x, y, w, h),
    "hamburger_images/bread1_board.png": lambda c, x, y, w, h: food.bun_top(c, x, y, w, h),
}
for _name, _centre, _height, _width, _shift in L.STACK_LAYERS:
    _layer(_name, _centre, _height, _width, _shift, _DRAW[_name])


@picture("hamburger_images/lettuce1.png", 200, 130, group=G)
def _(c):
    # a whole leaf lying on the plate
    pts = []
    for i in range(24):
        a = 2 * math.pi * i / 24
        r = 1.0 + (0.08 if i % 2 else -0.04)
        pts.append((100 + 92 * r * math.cos(a), 65 + 56 * r * math.sin(a)))
    c.blob(pts, pal.LETTUCE, lw=4, tension=0.8)
    c.line(20, 70, 180, 60, pal.LETTUCE_LIGHT, lw=6)
    for k in range(1, 6):
        x = 20 + 160 * k / 6
        c.line(x, 67, x + 18, 30, pal.LETTUCE_LIGHT, lw=3)
        c.line(x, 67, x + 18, 100, pal.LETTUCE_LIGHT, lw=3)


@picture("hamburger_images/lettuce00.png", 180, 110, group=G)
def _(c):
    rnd = random.Random(6)
    for _ in range(14):
        x, y = rnd.uniform(30, 150), rnd.uniform(35, 80)
        with c.at(x, y, rotate=rnd.uniform(0, 180)):
            c.blob([(-26, -6), (-8, -16), (20, -12), (28, 4), (6, 14), (-20, 10)],
                   rnd.choice([pal.LETTUCE, pal.lighter(pal.LETTUCE, 0.2), pal.darker(pal.LETTUCE, 0.08)]), lw=3)


@picture("hamburger_images/tomato3_palate.png", 180, 110, group=G)
def _(c):
    # the two ends left over from slicing: one lying on its cut face, one on its side showing
    # the cut as an oval, with the whole outline inside the picture
    food.tomato_half_face(c, 58, 58, 40, 0.3)
    food.tomato_end(c, 128, 60, 40, cut_x=112)


# ---- burger presentation ---------------------------------------------------------------------
@picture("hamburger_images/panzi.png", 620, 260, group=G)
def _(c):
    kitchen.plate_oval(c, 310, 124, 300, 118, band=pal.SKY)


@picture("hamburger_images/Hamburg.png", 360, 330, group=G)
def _(c):
    food.burger(c, 180, 168, 326, 300)
