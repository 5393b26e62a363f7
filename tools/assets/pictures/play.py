"""Playing outside: the child and its skipping rope, the pinwheel, the balls, the sand toys,
the sand castle and the balloon."""
import random

import layout as L
from art import people, scenery, toys
from art import palette as pal
from registry import picture

G = "play"
W, H = 1024, 768
MODEL_S = 0.85
MODEL_TOP = 6


def model_body_points(lift=0.0):
    """The hands and feet of the playing child, in its picture's pixels."""
    s = MODEL_S
    cx = L.PLAY_MODEL_SIZE[0] / 2
    shoulder = MODEL_TOP + (112 + 100) * s
    hands = [(cx - 130 * s, shoulder + (70 - lift) * s), (cx + 130 * s, shoulder + (70 - lift) * s)]
    feet = MODEL_TOP + (112 + 100 + 130 + 118) * s
    return hands, feet


@picture("bg/bg_play_iPad.jpg", W, H, group=G)
def _(c):
    scenery.sky(c, horizon=330)
    scenery.sun(c, 890, 90, 48)
    scenery.cloud(c, 250, 90, 160)
    scenery.cloud(c, 620, 60, 110)
    scenery.hills(c, 330, pal.GRASS_LIGHT, 70, 2, 0.3)
    scenery.tree(c, 60, 380, 240)
    scenery.tree(c, 1000, 360, 200)
    scenery.bush(c, 170, 380, 90)
    scenery.ground(c, 370, seed=10)
    # the sandpit where the bucket, the shovel and the castle stand, within what every screen
    # shows
    top, bottom = L.PLAY_SANDPIT_ROWS
    dy = top - 440
    c.blob([(250, 480 + dy), (420, 440 + dy), (640, 450 + dy), (720, 520 + dy), (660, 610 + dy), (430, 640 + dy),
            (250, 600 + dy)], pal.SAND, outline=pal.SAND_DARK, lw=5, tension=0.9)
    c.blob([(280, 490 + dy), (430, 456 + dy), (620, 466 + dy), (690, 520 + dy), (640, 592 + dy), (430, 620 + dy),
            (280, 590 + dy)], pal.lighter(pal.SAND, 0.2), outline=None, tension=0.9)
    rnd = random.Random(3)
    for _ in range(60):
        c.circle(rnd.uniform(300, 660), rnd.uniform(470 + dy, 610 + dy), 2, pal.SAND_DARK, outline=None)
    scenery.flowers(c, 16, 390, 460, seed=10)
    scenery.flowers(c, 16, 640, 760, seed=11)


def _model(c, frame):
    people.kid_standing(c, L.PLAY_MODEL_SIZE[0] / 2, MODEL_TOP, MODEL_S, eyes="open",
                        mouth="smile" if frame == 0 else "open", pose="out", lift=0 if frame == 0 else 26,
                        shirt=pal.PURPLE)


@picture("9play/play_model.png", *L.PLAY_MODEL_SIZE, group=G)
def _(c):
    _model(c, 0)


@picture("9play/play_model1.png", *L.PLAY_MODEL_SIZE, group=G)
def _(c):
    _model(c, 1)


def _rope(c, over_head):
    hands, feet = model_body_points()
    (lx, ly), (rx, ry) = hands
    if over_head:
        pts = [(lx - 6, ly), (lx - 20, ly - 160), (c.w / 2, 4), (rx + 20, ry - 160), (rx + 6, ry)]
    else:
        pts = [(lx - 6, ly), (lx - 12, ly + 120), (c.w / 2, feet + 14), (rx + 12, ry + 120), (rx + 6, ry)]
    c.curve(pts, pal.darker(pal.PINK, 0.35), lw=11)
    c.curve(pts, pal.PINK, lw=7)
    for hx, hy in hands:
        c.rrect(hx - 10, hy - 22, 20, 40, 10, pal.YELLOW, lw=3)


@picture("9play/rope1.png", *L.PLAY_MODEL_SIZE, group=G)
def _(c):
    _rope(c, True)


@picture("9play/rope2.png", *L.PLAY_MODEL_SIZE, group=G)
def _(c):
    _rope(c, False)


@picture("9play/rope.png", 160, 60, group=G)
def _(c):
    toys.skipping_rope_lying(c, 4, 156, 32)


@picture("9play/pinwheel.png", 40, 180, group=G)
def _(c):
    # the stick rises to the wheel's hub, 24.5 below the picture's top
    toys.pinwheel_stick(c, 20, 20, 178)


@picture("9play/pinwheel1.png", 150, 150, group=G)
def _(c):
    toys.pinwheel_wheel(c, 75, 75, 70)


BALLS = [
    lambda c: toys.beach_ball(c, 50, 50, 46, [pal.RED, pal.YELLOW, pal.SKY]),
    lambda c: toys.soccer_ball(c, 50, 50, 46),
    lambda c: toys.patterned_ball(c, 50, 50, 46, pal.GREEN, pal.YELLOW, "stars"),
    lambda c: toys.patterned_ball(c, 50, 50, 46, pal.PURPLE, pal.PINK, "dots"),
    lambda c: toys.beach_ball(c, 50, 50, 46, [pal.ORANGE, pal.GREEN, pal.PINK], rotate=30),
]
for _i, _draw in enumerate(BALLS):
    @picture("9play/ball%02d.png" % (_i + 1), 100, 100, group=G)
    def _(c, draw=_draw):
        draw(c)


@picture("9play/red ball.png", 80, 80, group=G)
def _(c):
    toys.patterned_ball(c, 40, 40, 36, pal.RED, pal.WHITE, "bands")


@picture("9play/shovel1.png", 80, 150, group=G)
def _(c):
    # stuck in the sand, blade down
    toys.shovel(c, 40, 146, 8, 140)
    c.ellipse(40, 140, 32, 8, pal.with_alpha(pal.SAND_DARK, 0.8), outline=None)


@picture("9play/shovel.png", 80, 150, group=G)
def _(c):
    # a full shovel, tipped to pour into the bucket
    toys.shovel(c, 24, 138, 22, 118, sand=True)


@picture("9play/bucket_empty.png", 110, 120, group=G)
def _(c):
    toys.bucket(c, 55, 62, 104, 112)


@picture("9play/bucket_full.png", 110, 120, group=G)
def _(c):
    toys.bucket(c, 55, 62, 104, 112, full=True)


@picture("9play/castle.png", *L.CASTLE_SIZE, group=G)
def _(c):
    w, h = L.CASTLE_SIZE
    toys.sand_castle(c, w / 2, h - 3, w - 6, h - 6)


# the balloon's string ends at the child's raised hand
BALLOON = (110, 340)


@picture("9play/balloon.png", *BALLOON, group=G)
def _(c):
    toys.balloon(c, 55, 4, 104, BALLOON[1], pal.RED, string_to=(46, BALLOON[1] - 3))
