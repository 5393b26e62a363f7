"""Eating outside: the sitting child and its twenty outfits, the food, drinks and baby things
around it on the picnic cloth, and the clothes panel."""
import math

import layout as L
from art import food, kitchen, people, scenery, things
from art import palette as pal
from registry import picture

G = "eat"
W, H = 1024, 768

# the child in "8eat/eat_model.png": drawn with its body's top at MODEL_TOP, so that its mouth
# lands on the scene's mouth point (714, 475)
MODEL_CX, MODEL_TOP, MODEL_S = 160, 55, 1.0


def model_to_design(x, y):
    mw, mh = L.EAT_MODEL_SIZE
    return (L.EAT_MODEL_CENTRE[0] - mw / 2 + x, L.EAT_MODEL_CENTRE[1] + mh / 2 - y)


def design_to(picture_centre, picture_size, x, y):
    """A design point in the pixels (y down) of a picture centred at picture_centre."""
    return (x - (picture_centre[0] - picture_size[0] / 2), (picture_centre[1] + picture_size[1] / 2) - y)


@picture("bg/bg_eat_iPad.jpg", W, H, group=G)
def _(c):
    scenery.sky(c, horizon=260)
    scenery.sun(c, 130, 90, 46)
    scenery.cloud(c, 520, 70, 150)
    scenery.cloud(c, 860, 120, 110)
    scenery.hills(c, 250, pal.GRASS_LIGHT, 60, 3, 1.0)
    scenery.tree(c, 940, 300, 260)
    scenery.tree(c, 200, 290, 170)
    scenery.ground(c, 290, seed=8)
    things.checked_cloth(c, 150, 390, 800, 350, skew=70)
    scenery.flowers(c, 12, 300, 380, seed=8)


@picture("8eat/category_frame.png", 130, 768, group=G)
def _(c):
    c.rrect(-30, 6, 154, 756, 30, pal.darker(pal.WOOD, 0.35), outline=None)
    c.rrect(-30, 4, 150, 752, 30, pal.WOOD, lw=5)
    c.rrect(10, 30, 104, 630, 18, pal.CREAM, outline=pal.WOOD_DARK, lw=4)
    # a T-shirt sign at the bottom says what the panel is for
    c.circle(62, 712, 36, pal.WHITE, outline=pal.WOOD_DARK, lw=4)
    b = people.Body(62, 712 - 110 * 0.28 - 24, 0.22, True)
    people.outfit(c, b, 0)


def _model(c, frame):
    people.kid_sitting(c, MODEL_CX, MODEL_TOP, MODEL_S, eyes="open", mouth="smile" if frame == 0 else "open")


@picture("8eat/eat_model.png", *L.EAT_MODEL_SIZE, group=G)
def _(c):
    _model(c, 0)


@picture("8eat/eat_model1.png", *L.EAT_MODEL_SIZE, group=G)
def _(c):
    _model(c, 1)


def clothes_body():
    """The child's body in the pixels of the clothes picture centred at (530.5, 176)."""
    dx, dy = model_to_design(MODEL_CX, MODEL_TOP)
    cx, top = design_to(L.CLOTHES_CENTRE, L.CLOTHES_SIZE, dx, dy)
    return people.Body(cx, top, MODEL_S, True)


for _i in range(L.CLOTH_COUNT):
    @picture("8eat/cloth/cloth%d.png" % _i, *L.CLOTHES_SIZE, group="clothes")
    def _(c, i=_i):
        people.outfit(c, clothes_body(), i)

    @picture("8eat/cloth/icon/icon_cloth%d.png" % _i, 80, 110, group="clothes")
    def _(c, i=_i):
        c.rrect(3, 3, 74, 104, 16, pal.WHITE, outline=pal.ORANGE, lw=4)
        s = 0.27
        b = people.Body(40, 40 - 212 * s, s, True)
        people.outfit(c, b, i)


# ---- the things on the cloth ---------------------------------------------------------------
@picture("8eat/basket.png", 220, 180, group=G)
def _(c):
    things.basket_back(c, 110, 96, 210, 168)


@picture("8eat/basket_top.png", 220, 180, group=G)
def _(c):
    things.basket_front(c, 110, 96, 210, 168)


@picture("8eat/plate.png", 160, 70, group=G)
def _(c):
    kitchen.plate_oval(c, 80, 33, 76, 29, band=pal.YELLOW)


CUP = (70, 84)
CUP_AT = (437, 219)


@picture("8eat/cup.png", *CUP, group=G)
def _(c):
    food.drink_cup(c, 35, 42, 66, 80)


@picture("8eat/cup_cola.png", *CUP, group=G)
def _(c):
    food.drink_cup(c, 35, 42, 66, 80, liquid=pal.COLA)


@picture("8eat/cup_water.png", *CUP, group=G)
def _(c):
    food.drink_cup(c, 35, 42, 66, 80, liquid=pal.WATER)


DRINK = (50, 124)


@picture("8eat/cola.png", *DRINK, group=G)
def _(c):
    food.cola_bottle(c, 25, 62, 46, 120)


@picture("8eat/water.png", *DRINK, group=G)
def _(c):
    food.water_bottle(c, 25, 62, 46, 120)


def _pour(c, centre, bottle_at, angle, draw_bottle, liquid):
    """The tilted bottle over the cup and its stream, for a picture centred at `centre`."""
    size = (c.w, c.h)
    bx, by = design_to(centre, size, *bottle_at)
    t = math.radians(angle)
    mx = bx - (-DRINK[1] / 2) * math.sin(t)
    my = by + (-DRINK[1] / 2) * math.cos(t)
    cup_top = design_to(centre, size, CUP_AT[0], CUP_AT[1] + CUP[1] / 2 - 8)
    pts = [(mx, my), (mx - 4, my + (cup_top[1] - my) * 0.4), (cup_top[0], cup_top[1])]
    c.curve(pts, pal.darker(liquid, 0.35), lw=14)
    c.curve(pts, liquid, lw=9)
    c.curve([(x - 2, y) for x, y in pts], pal.with_alpha(pal.WHITE, 0.5), lw=2.5)
    for k in range(3):
        c.circle(cup_top[0] + (k - 1) * 9, cup_top[1] + 2 - (k % 2) * 5, 4, liquid, outline=pal.darker(liquid, 0.3), lw=1.5)
    with c.at(bx, by, rotate=angle):
        draw_bottle(c, 0, 0, DRINK[0] - 4, DRINK[1] - 4)


@picture("8eat/cola1.png", 220, 200, group=G)
def _(c):
    _pour(c, (506, 311.5), (512, 346), -110, food.cola_bottle, pal.COLA)


@picture("8eat/water1.png", 220, 200, group=G)
def _(c):
    _pour(c, (502, 311.5), (517, 349), -85.1, food.water_bottle, pal.WATER)


@picture("8eat/grape.png", 80, 90, group=G)
def _(c):
    food.grapes(c, 40, 45, 74, 84)


BOTTLE = (64, 140)


@picture("8eat/feeding_bottle.png", *BOTTLE, group=G)
def _(c):
    things.baby_bottle(c, 32, 72, 56, 132)


@picture("8eat/feeding_bottle1.png", *BOTTLE, group=G)
def _(c):
    # the cap alone, sitting exactly over the teat of the bottle picture beneath it
    things.bottle_cap(c, 32, 72 - 66, 56, 132)


@picture("8eat/Soother.png", 70, 70, group=G)
def _(c):
    things.pacifier(c, 32, 35, 62)


@picture("8eat/Soother1.png", 60, 60, group=G)
def _(c):
    things.pacifier(c, 30, 26, 52, front=True)


@picture("8eat/toy.png", 70, 110, group=G)
def _(c):
    things.rattle(c, 35, 60, 60, 96)


@picture("8eat/hotdog.png", 150, 64, group=G)
def _(c):
    food.hotdog(c, 75, 34, 144)


@picture("8eat/hamburg.png", 120, 104, group=G)
def _(c):
    food.burger(c, 60, 52, 114, 98)


@picture("8eat/napkinpaper.png", 96, 70, group=G)
def _(c):
    things.tissue_box(c, 48, 36, 90, 66)


@picture("8eat/napkinpaper1.png", 80, 70, group=G)
def _(c):
    things.napkin_sheet(c, 40, 35, 74, 62)


@picture("8eat/spoon.png", 120, 44, group=G)
def _(c):
    kitchen.spoon(c, 22, 22, -4, 92, 14, color=pal.METAL)


BOWL = (140, 100)


@picture("8eat/bowl.png", *BOWL, group=G)
def _(c):
    things.bowl(c, 70, 56, 132, 84, part="back")


@picture("8eat/bowl1.png", *BOWL, group=G)
def _(c):
    things.bowl(c, 70, 56, 132, 84, part="front")


@picture("8eat/bowl_strawberry.png", *BOWL, group=G)
def _(c):
    things.strawberry_heap(c, 70, 40, 110, 60)


@picture("8eat/cloth1.png", 130, 90, group=G)
def _(c):
    # the picnic cloth, taken along folded
    things.folded_cloth(c, 65, 46, 124, 82)
