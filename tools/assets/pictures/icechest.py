"""The ice chest station: the open chest with a faint shadow of each item on its spot, the
chest's front wall drawn over placed items, the basket and the nine items."""
import random

import layout as L
from art import food, scenery, things
from art import palette as pal
from art.canvas import Canvas
from registry import picture

G = "icechest"
W, H = 1024, 768

ITEM_DRAW = {
    "grape": lambda c, w, h: food.grapes(c, w / 2, h / 2, w * 0.9, h * 0.92),
    "milk": lambda c, w, h: food.milk_carton(c, w / 2, h / 2, w * 0.9, h * 0.96),
    "strawberry": lambda c, w, h: food.strawberry(c, w / 2, h / 2 + 2, w * 0.9, h * 0.9),
    "banana": lambda c, w, h: food.banana(c, w / 2, h / 2 + 6, w * 0.92, h * 0.8),
    "orange": lambda c, w, h: food.orange(c, w / 2, h / 2 + 5, w * 0.42),
    "apple": lambda c, w, h: food.apple(c, w / 2, h / 2 + 6, w * 0.42),
    "juice": lambda c, w, h: food.juice_box(c, w / 2, h / 2 + 3, w * 0.86, h * 0.92),
    "cola": lambda c, w, h: food.cola_bottle(c, w / 2, h / 2, w * 0.9, h * 0.96),
    "soda": lambda c, w, h: food.soda_bottle(c, w / 2, h / 2, w * 0.9, h * 0.96),
}

CHEST_X0, CHEST_X1 = L.ICE_CHEST_X      # picture pixels, y down
LID_TOP, CHEST_TOP, WALL_TOP, CHEST_BOTTOM = L.ICE_LID_TOP, L.ICE_CHEST_TOP, L.ICE_WALL_TOP, L.ICE_CHEST_BOTTOM


def item_image(name):
    w, h = L.ICE_ITEM_SIZES[name]
    c = Canvas(w, h)
    ITEM_DRAW[name](c, w, h)
    return c.image()


def silhouette(image, color, alpha):
    from PIL import Image
    r, g, b = pal.hex_color(color)[:3]
    a = image.split()[3].point(lambda v: int(v * alpha))
    out = Image.new("RGBA", image.size, (r, g, b, 0))
    out.putalpha(a)
    return out


@picture("5choose_food/icechest.jpg", W, H, group=G)
def _(c):
    scenery.sky(c, horizon=300)
    scenery.cloud(c, 140, 70, 130)
    scenery.cloud(c, 900, 60, 110)
    scenery.hills(c, 260, pal.GRASS_LIGHT, 50, 3)
    scenery.ground(c, 300, seed=6)
    scenery.tree(c, 80, 330, 220)
    scenery.tree(c, 960, 320, 200)
    # the open lid standing up behind the chest, low enough for every screen to show it
    c.rrect(CHEST_X0 + 10, LID_TOP, CHEST_X1 - CHEST_X0 - 20, CHEST_TOP - LID_TOP + 30, 18, pal.WHITE,
            outline=pal.PLATE_LINE, lw=5)
    c.rrect(CHEST_X0 + 36, LID_TOP + 10, CHEST_X1 - CHEST_X0 - 72, CHEST_TOP - LID_TOP - 8, 8, pal.ICE, outline=None)
    # the chest's inside: back wall, ice and the two rows of places
    c.rrect(CHEST_X0, CHEST_TOP, CHEST_X1 - CHEST_X0, CHEST_BOTTOM - CHEST_TOP, 26, things.COOLER, lw=5)
    c.rrect(CHEST_X0 + 24, CHEST_TOP + 16, CHEST_X1 - CHEST_X0 - 48, WALL_TOP - CHEST_TOP - 8, 16,
            pal.lighter(things.COOLER, 0.55), outline=pal.darker(things.COOLER, 0.3), lw=4)
    rnd = random.Random(8)
    for _ in range(70):
        x = rnd.uniform(CHEST_X0 + 40, CHEST_X1 - 40)
        y = rnd.uniform(CHEST_TOP + 36, WALL_TOP - 20)
        s = rnd.uniform(14, 26)
        with c.at(x, y, rotate=rnd.uniform(0, 90)):
            c.rrect(-s / 2, -s / 2, s, s, 5, pal.with_alpha(pal.WHITE, 0.55), outline=pal.with_alpha(pal.SKY, 0.5), lw=2)
    c.rrect(CHEST_X0 + 30, 278, CHEST_X1 - CHEST_X0 - 60, 14, 7, pal.with_alpha(pal.darker(things.COOLER, 0.2), 0.6),
            outline=None)
    # a soft shadow of each item on its own spot shows where it belongs
    for name, (sx, sy) in zip(L.ICE_ITEMS, L.ICE_SPOTS):
        img = item_image(name)
        iw, ih = L.ICE_ITEM_SIZES[name]
        c.circle(sx, H - sy, max(iw, ih) * 0.55, pal.with_alpha(pal.WHITE, 0.5), outline=pal.with_alpha(pal.SKY, 0.7),
                 lw=3)
        shadow = silhouette(img, "#3F7FC9", 0.45)
        c.paste(shadow, int(sx - iw / 2), int(H - sy - ih / 2))


@picture("5choose_food/icechest_top.png", W, H, group=G)
def _(c):
    # the chest's front wall, drawn over the items put in; everything else is clear
    c.rrect(CHEST_X0 - 6, WALL_TOP, CHEST_X1 - CHEST_X0 + 12, CHEST_BOTTOM - WALL_TOP, 24, things.COOLER, lw=5)
    c.rrect(CHEST_X0 - 12, WALL_TOP - 8, CHEST_X1 - CHEST_X0 + 24, 26, 12, pal.WHITE, outline=pal.PLATE_LINE, lw=4)
    c.rrect(CHEST_X0 + 20, WALL_TOP + 40, CHEST_X1 - CHEST_X0 - 40, 16, 8, pal.lighter(things.COOLER, 0.3), outline=None)
    mid = (CHEST_X0 + CHEST_X1) / 2
    c.rrect(mid - 70, WALL_TOP + 80, 140, 70, 14, pal.WHITE, outline=pal.darker(things.COOLER, 0.35), lw=4)
    c.star(mid - 30, WALL_TOP + 115, 18, 8, pal.YELLOW, lw=2.5)
    c.heart(mid + 30, WALL_TOP + 117, 15, pal.RED, lw=2.5)
    for side in (-1, 1):
        x = mid + side * (CHEST_X1 - CHEST_X0) / 2
        c.rrect(x - 16, WALL_TOP + 60, 32, 90, 12, pal.darker(things.COOLER, 0.35), lw=3)


@picture("5choose_food/basket.png", 420, 220, group=G)
def _(c):
    things.basket_back(c, 210, 110, 410, 210, handle=False)


@picture("5choose_food/basket_top.png", 420, 220, group=G)
def _(c):
    things.basket_front(c, 210, 110, 410, 210)


for _name in L.ICE_ITEMS:
    @picture("5choose_food/%s.png" % _name, *L.ICE_ITEM_SIZES[_name], group=G)
    def _(c, name=_name):
        ITEM_DRAW[name](c, c.w, c.h)
