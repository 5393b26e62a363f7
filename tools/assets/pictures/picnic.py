"""Packing the picnic: the things on their shelves and the basket they fly into, then the
picnic cloth with its toolbar of icons, the place markers and the pictures laid on it."""
import layout as L
from art import food, kitchen, scenery, things
from art import palette as pal
from art.canvas import Canvas, scale
from pictures.icechest import silhouette
from registry import picture

W, H = 1024, 768


def _strawberries(c, w, h):
    kitchen.plate_oval(c, w / 2, h * 0.72, w * 0.48, h * 0.2)
    things.strawberry_heap(c, w / 2, h * 0.5, w * 0.62, h * 0.5)


THING_DRAW = {
    "hamburger.png": lambda c, w, h: food.burger(c, w / 2, h / 2, w * 0.96, h * 0.92),
    "hotdog.png": lambda c, w, h: food.hotdog(c, w / 2, h / 2 + 2, w * 0.96),
    "grape.png": lambda c, w, h: food.grapes(c, w / 2, h / 2, w * 0.9, h * 0.92),
    "strawberry.png": _strawberries,
    "cola.png": lambda c, w, h: food.cola_bottle(c, w / 2, h / 2, w * 0.66, h * 0.96),
    "water.png": lambda c, w, h: food.water_bottle(c, w / 2, h / 2, w * 0.66, h * 0.96),
    "fork.png": lambda c, w, h: kitchen.fork(c, w / 2, h / 2, -55, min(w, h) * 1.15),
    "spoon.png": lambda c, w, h: kitchen.spoon(c, w * 0.17, h / 2 + 2, -8, w * 0.74, h * 0.26, color=pal.METAL),
    "plates.png": lambda c, w, h: things.plates_stack(c, w / 2, h / 2, w * 0.96, h * 0.9),
    "cups.png": lambda c, w, h: things.cups_stack(c, w / 2, h / 2, w * 0.9, h * 0.88),
    "bowl.png": lambda c, w, h: things.bowl(c, w / 2, h / 2, w * 0.94, h * 0.92),
    "bottles.png": lambda c, w, h: things.baby_bottle(c, w / 2, h / 2, w * 0.7, h * 0.96),
    "nipples.png": lambda c, w, h: things.pacifier(c, w / 2 - w * 0.04, h / 2 + h * 0.12, min(w, h) * 0.9),
    "rattle.png": lambda c, w, h: things.rattle(c, w / 2, h / 2 + h * 0.06, w * 0.78, h * 0.8, angle=0),
    "tissuebox.png": lambda c, w, h: things.tissue_box(c, w / 2, h / 2, w * 0.94, h * 0.94),
    "cloth.png": lambda c, w, h: things.folded_cloth(c, w / 2, h / 2 + h * 0.05, w * 0.94, h * 0.9),
}


def thing_image(name, w, h):
    c = Canvas(w, h)
    THING_DRAW[name](c, w, h)
    return c.image()


# ---- other things packing ------------------------------------------------------------------
@picture("bg/bg_putinto_iPad.jpg", W, H, group="picnic")
def _(c):
    scenery.sky(c, "#FFF4D9", "#FFE6C4")
    for x in range(0, W, 90):
        c.shape(lambda ctx, x=x: ctx.rectangle(x, 0, 40, 620), pal.with_alpha(pal.WHITE, 0.35), outline=None)
    x, y, w, h = L.OTHER_WINDOW
    scenery.window(c, x, y, w, h)
    c.shape(lambda ctx: ctx.rectangle(0, 620, W, H - 620), pal.WOOD, outline=None)
    for x in range(0, W, 128):
        c.line(x, 620, x - 60, H, pal.with_alpha(pal.WOOD_DARK, 0.5), lw=3)
    c.shape(lambda ctx: ctx.rectangle(0, 610, W, 14), pal.WOOD_DARK, outline=None)
    for (x0, x1), top in zip(L.OTHER_SHELF_SPAN, L.OTHER_SHELF_TOPS):
        scenery.shelf(c, x0, x1, H - top)
    # a rug where the basket waits at the left edge
    c.ellipse(40, 700, 200, 50, pal.with_alpha(pal.CHECK_RED, 0.8), outline=pal.darker(pal.CHECK_RED, 0.3), lw=4)


BASKET6 = (320, 360)
OPENING_Y = 190           # picture pixels from the top: the basket's rim


@picture("6choose_cloth/basket.png", *BASKET6, group="picnic")
def _(c):
    w, h = BASKET6
    c.ellipse(w / 2, OPENING_Y, w * 0.46, 30, pal.darker(things.WICKER, 0.4), outline=things.WICKER_DARK, lw=4)
    c.ellipse(w / 2, OPENING_Y + 6, w * 0.4, 20, pal.darker(things.WICKER, 0.55), outline=None)


def _basket6_front(c):
    w, h = BASKET6
    things.basket_front(c, w / 2, OPENING_Y + (h - OPENING_Y) / 2 - 48, w * 0.96, (h - OPENING_Y) + 96)


@picture("6choose_cloth/basket_top.png", *BASKET6, group="picnic")
def _(c):
    # lid open: the two flaps swung up behind the rim
    w, h = BASKET6
    for side in (-1, 1):
        c.poly([(w / 2 + side * 6, OPENING_Y - 4), (w / 2 + side * w * 0.47, OPENING_Y - 4),
                (w / 2 + side * w * 0.5, 60), (w / 2 + side * w * 0.1, 40)], pal.lighter(things.WICKER, 0.08), lw=4)
        c.line(w / 2 + side * w * 0.12, 70, w / 2 + side * w * 0.4, 90, pal.with_alpha(things.WICKER_DARK, 0.6), lw=3)
    _basket6_front(c)


@picture("6choose_cloth/basket_close.png", *BASKET6, group="picnic")
def _(c):
    w, h = BASKET6
    _basket6_front(c)
    for side in (-1, 1):
        c.poly([(w / 2, OPENING_Y - 34), (w / 2 + side * w * 0.49, OPENING_Y - 10),
                (w / 2 + side * w * 0.48, OPENING_Y + 16), (w / 2, OPENING_Y + 6)], pal.lighter(things.WICKER, 0.1), lw=4)
    c.rrect(w / 2 - 16, OPENING_Y - 6, 32, 34, 6, pal.CHECK_RED, lw=3)
    c.stroke(lambda ctx: (ctx.move_to(w * 0.25, OPENING_Y - 20), ctx.curve_to(w * 0.25, 40, w * 0.75, 40,
                                                                             w * 0.75, OPENING_Y - 20)),
             things.WICKER_DARK, lw=22)
    c.stroke(lambda ctx: (ctx.move_to(w * 0.25, OPENING_Y - 20), ctx.curve_to(w * 0.25, 40, w * 0.75, 40,
                                                                             w * 0.75, OPENING_Y - 20)),
             things.WICKER, lw=15)


for _name, _x1, _y1, _x2, _y2, _size in L.other_things():
    @picture("6choose_cloth/" + _name, *_size, group="picnic")
    def _(c, name=_name):
        THING_DRAW[name](c, c.w, c.h)


# ---- picnic basket packing -----------------------------------------------------------------
@picture("bg/bg_takeout_iPad.jpg", W, H, group="picnic")
def _(c):
    scenery.sky(c, horizon=140)
    scenery.cloud(c, 700, 50, 120)
    scenery.hills(c, 120, pal.GRASS_LIGHT, 40, 3)
    scenery.ground(c, 130, seed=7, tufts=90)
    scenery.flowers(c, 30, 150, H - 10, seed=7)
    scenery.tree(c, 980, 200, 170)
    scenery.bush(c, 240, 150, 80)


@picture("7puzzle/basket_close.png", 170, 130, group="picnic")
def _(c):
    things.basket_closed(c, 85, 66, 160, 124)


@picture("7puzzle/basket_open.png", 170, 130, group="picnic")
def _(c):
    things.basket_open_lids(c, 85, 66, 160, 124)


@picture("7puzzle/toolbar_box.png", *L.TOOLBAR_SIZE, group="picnic")
def _(c):
    things.toolbar_box(c, 0, 0, *L.TOOLBAR_SIZE)


@picture("7puzzle/cloth.png", *L.CLOTH_SIZE, group="picnic")
def _(c):
    # inset, so the next button at the screen's right edge stays clear of it
    w, h = L.CLOTH_SIZE
    things.checked_cloth(c, 16, 6, w - 32, h - 12, cell=44)


def marker(image):
    """A place marker: the thing's shadow with a white rim, so it reads as "put it here"."""
    from PIL import Image, ImageChops, ImageFilter
    k = scale()
    pad = 8 * k
    big = Image.new("RGBA", (image.width + 2 * pad, image.height + 2 * pad))
    big.paste(image, (pad, pad))
    alpha = big.split()[3].point(lambda v: 255 if v > 100 else 0)
    rim = ImageChops.subtract(alpha.filter(ImageFilter.MaxFilter(8 * k + 1)), alpha)
    shade = silhouette(big, pal.INK, 0.35)
    white = Image.new("RGBA", big.size, (255, 255, 255, 0))
    white.putalpha(rim.point(lambda v: int(v * 0.9)))
    shade.alpha_composite(white)
    return shade.crop((pad, pad, pad + image.width, pad + image.height))


def _icon(c, name, size):
    w, h = c.w, c.h
    c.circle(w / 2, h / 2, w / 2 - 3, pal.WHITE, outline=pal.ORANGE, lw=5)
    from PIL import Image
    img = thing_image(name, size[0] * 2, size[1] * 2)
    px = c.scale
    k = 72.0 * px / max(img.size)
    img = img.resize((max(1, round(img.width * k)), max(1, round(img.height * k))), Image.LANCZOS)
    c.paste(img, int((w - img.width / px) / 2), int((h - img.height / px) / 2))


for _name, _x, _y, _taken, _size in L.FOOD_PLACES:
    @picture("7puzzle/" + _name, *_size, group="picnic")
    def _(c, name=_name):
        THING_DRAW[name](c, c.w, c.h)

    @picture("7puzzle/icon/icon_" + _name, *L.ICON_SIZE, group="picnic")
    def _(c, name=_name, size=_size):
        _icon(c, name, size)

    # drawn at scale 0.5, so the marker is twice the picture's size
    @picture("7puzzle/bgs/" + _name, _size[0] * 2, _size[1] * 2, group="picnic")
    def _(c, name=_name):
        c.paste(marker(thing_image(name, c.w, c.h)), 0, 0)
