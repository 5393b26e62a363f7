"""The hot dog chain and the two kitchen backgrounds the cooking stations share."""
import layout as L
from art import food, kitchen, scenery
from art import palette as pal
from pictures.burger import _turner
from registry import picture

G = "hotdog"
W, H = 1024, 768


# ---- kitchen backgrounds -------------------------------------------------------------------
def _wall(c, color, bottom):
    scenery.tiles(c, 0, 0, W, bottom, color, 64)


def _cupboard(c, x, y, w, h):
    c.rrect(x, y, w, h, 10, "#CFE6F5", outline=pal.darker("#CFE6F5", 0.3), lw=4)
    c.line(x + w / 2, y + 8, x + w / 2, y + h - 8, pal.darker("#CFE6F5", 0.3), lw=3)
    for kx in (x + w / 2 - 16, x + w / 2 + 16):
        c.circle(kx, y + h - 24, 6, pal.METAL, outline=pal.METAL_DARK, lw=2)


def _ledge(c, x0, x1, y):
    """A short wall shelf: its board's top at y, small brackets under it."""
    c.rrect(x0, y, x1 - x0, 18, 6, pal.WOOD, lw=3)
    for bx in (x0 + 26, x1 - 26):
        c.poly([(bx - 7, y + 16), (bx + 7, y + 16), (bx, y + 36)], pal.WOOD_DARK, lw=2)


@picture("hotdog_image/bg_hotdog2.jpg", W, H, group=G)
def _(c):
    # a big worktop seen from above; behind it the wall, its window and shelf low enough that
    # every screen shows them (cupboards above them only on screens near 4:3)
    top = L.WORKTOP_COUNTER
    _wall(c, "#EAF6FF", top)
    for x in (30, 250, 794):
        _cupboard(c, x, -12, 200, 130)
    x, y, w, h = L.WORKTOP_WINDOW
    scenery.window(c, x, y, w, h)
    x0, x1, shelf = L.WORKTOP_SHELF
    _ledge(c, x0, x1, shelf)
    for i, col in enumerate((pal.RED, pal.YELLOW, pal.GREEN, pal.SKY)):
        jx = x0 + 34 + i * (x1 - x0 - 68) / 3
        c.rrect(jx - 22, shelf - 40, 44, 40, 8, col, lw=3)
        c.rrect(jx - 17, shelf - 46, 34, 10, 4, pal.WHITE, lw=2)
    scenery.counter(c, top, "#F2C48D")
    c.shape(lambda ctx: ctx.rectangle(0, top, W, 10), pal.with_alpha(pal.WHITE, 0.5), outline=None)


@picture("hotdog_image/bg_hotdog1.jpg", W, H, group=G)
def _(c):
    # the wall with a window and a shelf of plates, and a table with a checked cloth; nothing
    # in the corner where the share bar's buttons stand on any screen
    top = L.TABLE_COUNTER
    _wall(c, "#FFF0DC", top)
    x, y, w, h = L.TABLE_WINDOW
    scenery.window(c, x, y, w, h)
    x0, x1, shelf = L.TABLE_SHELF
    scenery.shelf(c, x0, x1, shelf)
    for i in range(3):
        kitchen.plate_oval(c, x0 + 50 + i * 70, shelf - 12, 30, 12)
    food.tomato(c, x1 - 40, shelf - 22, 22)
    scenery.counter(c, top, pal.WOOD)
    for x0 in range(-40, W, 120):
        c.poly([(x0, top), (x0 + 60, top), (x0 + 30, top + 50)], pal.with_alpha(pal.CHECK_RED, 0.6), outline=None)
    c.shape(lambda ctx: ctx.rectangle(0, top - 14, W, 16), pal.CHECK_RED, outline=None)


# ---- sausage cutting -----------------------------------------------------------------------
@picture("hotdog_image/cb1.png", 660, 300, group=G)
def _(c):
    kitchen.board(c, 330, 150, 650, 290, color=pal.WOOD_LIGHT)


@picture("hotdog_image/sausage long.png", 644, 92, group=G)
def _(c):
    food.sausage(c, 322, 46, 632, 80, cooked=0.0)


@picture("hotdog_image/sausage2.png", 214, 92, group=G)
def _(c):
    food.sausage(c, 107, 46, 204, 80, cooked=0.0)


@picture("hotdog_image/sausage1.png", 214, 92, group=G)
def _(c):
    # the same piece with its cut face on the left: the piece is then turned by 90 degrees
    # clockwise, so it stands on end with the cut face on top
    food.sausage(c, 107, 46, 204, 80, cooked=0.0, left="cut")


@picture("hotdog_image/finger.png", 110, 150, group=G)
def _(c):
    tip_x, tip_y = 55 + L.FINGER_TIP[0], 75 - L.FINGER_TIP[1]
    skin = pal.SKIN
    lw = 3.5
    c.rrect(tip_x - 13, 40, 26, tip_y - 40, 13, skin, lw=lw)
    c.ellipse(tip_x, tip_y - 12, 8, 7, pal.lighter(skin, 0.5), outline=None)
    c.blob([(22, 20), (60, 6), (98, 18), (104, 56), (84, 84), (40, 86), (16, 62)], skin, lw=lw, tension=0.9)
    for k in range(3):
        c.curve([(52 + k * 16, 30), (60 + k * 16, 48), (54 + k * 16, 70)], pal.darker(skin, 0.25), lw=2.5)
    c.rrect(10, 0, 92, 22, 10, pal.SKY, lw=lw)


@picture("hotdog_image/knife.png", 380, 320, group=G)
def _(c):
    tip_x, tip_y = 190 + L.KNIFE_TIP[0], 160 - L.KNIFE_TIP[1]
    kitchen.knife(c, tip_x, tip_y, 392, -52, blade=0.6, width=72)


# ---- sausage frying -------------------------------------------------------------------------
@picture("hotdog_image/plate.png", 260, 160, group=G)
def _(c):
    kitchen.plate_oval(c, 130, 76, 124, 70, band=pal.YELLOW)


@picture("hotdog_image/zt.png", 460, 420, group=G)
def _(c):
    kitchen.stove_top(c, 230, 210, 450, 410, burner_dy=0.0)


for _frame, _name in enumerate(("fire", "fire2")):
    @picture("hotdog_image/%s.png" % _name, 420, 340, group=G)
    def _(c, frame=_frame):
        kitchen.flames_around(c, 210, 172, 158, 128, frame)


# the pan's body is centred on the oil (573, 373), its handle runs down to the bottom edge
@picture("hotdog_image/pan.png", 320, 640, group=G)
def _(c):
    kitchen.pan(c, 152.5, 143, 140, handle_angle=90, handle_len=470)


@picture("hotdog_image/oil.png", 230, 230, group=G)
def _(c):
    kitchen.oil_pool(c, 115, 115, 110, 110)


@picture("hotdog_image/sausage.png", 200, 70, group=G)
def _(c):
    food.sausage(c, 100, 35, 192, 60, cooked=0.0)


@picture("hotdog_image/sausage 2.png", 200, 70, group=G)
def _(c):
    food.sausage(c, 100, 35, 192, 60, cooked=1.25)


@picture("hotdog_image/tongs.png", *L.TONGS_SIZE, group=G)
def _(c):
    gx, gy = L.TONGS_GRIP[0], L.TONGS_SIZE[1] - L.TONGS_GRIP[1]
    kitchen.tongs(c, gx, gy, 286, 186, spread=0.12)


@picture("hotdog_image/spatula.png", *L.SPATULA_SIZE, group=G)
def _(c):
    _turner(c, pal.GREEN)


# ---- hot dog assembly ------------------------------------------------------------------------
@picture("hotdog_image/plate1.png", 260, 150, group=G)
def _(c):
    kitchen.plate_oval(c, 130, 70, 124, 64, band=pal.PINK)


@picture("hotdog_image/plate2.png", 600, 220, group=G)
def _(c):
    kitchen.plate_oval(c, 300, 104, 292, 100, band=pal.SKY)


@picture("hotdog_image/bun1.png", *L.BUN_SIZE, group=G)
def _(c):
    food.hotdog_bun(c, L.BUN_SIZE[0] / 2, L.BUN_SIZE[1] / 2, 520, 170, opened=False)


@picture("hotdog_image/bun.png", *L.BUN_SIZE, group=G)
def _(c):
    food.hotdog_bun(c, L.BUN_SIZE[0] / 2, L.BUN_SIZE[1] / 2, 520, 176, opened=True)


@picture("hotdog_image/yellow mustard1.png", 100, 190, group=G)
def _(c):
    lw = 4
    c.poly([(40, 30), (60, 30), (52, 4), (48, 4)], pal.RED, lw=lw)
    c.rrect(30, 24, 40, 22, 8, pal.RED, lw=lw)
    c.rrect(10, 42, 80, 144, 26, pal.MUSTARD, lw=lw)
    c.rrect(18, 92, 64, 48, 10, pal.WHITE, outline=pal.darker(pal.MUSTARD, 0.3), lw=3)
    food.mustard_zigzag(c, 26, 74, 116, 8, 5, waves=3)
    c.rrect(20, 52, 12, 110, 6, pal.with_alpha(pal.WHITE, 0.5), outline=None)


@picture("hotdog_image/suasage big.png", 470, 90, group=G)
def _(c):
    food.sausage(c, 235, 45, 460, 78, cooked=1.0)


@picture("hotdog_image/knife2.png", 330, 200, group=G)
def _(c):
    # the blade rides in the upper part of the picture, level with the bun's lower half
    kitchen.knife(c, 8, 58, 318, 0, blade=0.6, width=58)


@picture("hotdog_image/mustard.png", *L.MUSTARD_SIZE, group=G)
def _(c):
    w, h = L.MUSTARD_SIZE
    food.mustard_zigzag(c, 10, w - 10, h / 2, 14, 12, waves=9)


@picture("hotdog_image/mask.png", *L.MUSTARD_SIZE, group=G)
def _(c):
    c.fill_all(pal.WHITE)


@picture("hotdog_image/transparent.png", 512, 128, group=G, scales=(1,))
def _(c):
    pass
