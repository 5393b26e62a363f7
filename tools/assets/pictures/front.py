"""The loading, welcome and main menu screens, the scene cards and the food cards."""
import math
import random

import layout as L
from art import buttons as B
from art import food, kitchen, people, scenery, things, toys
from art import palette as pal
from art.canvas import rrect_path
from registry import picture

W, H = 1024, 768


def title(c, x, y, size, text="Picnic Kitchen"):
    colors = [pal.RED, pal.ORANGE, pal.YELLOW, pal.GREEN, pal.SKY, pal.PURPLE, pal.PINK]
    ctx = c.ctx
    import cairo
    ctx.save()
    ctx.select_font_face("Comfortaa", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(size)
    total = ctx.text_extents(text).x_advance
    ctx.restore()
    cx = x - total / 2
    k = 0
    for ch in text:
        ctx.save()
        ctx.select_font_face("Comfortaa", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
        ctx.set_font_size(size)
        adv = ctx.text_extents(ch).x_advance
        ctx.restore()
        if ch != " ":
            bob = math.sin(k * 0.9) * size * 0.06
            c.text(cx + adv / 2, y + bob + size * 0.06, ch, size, pal.darker(colors[k % len(colors)], 0.45),
                   outline=pal.darker(colors[k % len(colors)], 0.45), lw=size * 0.2)
            c.text(cx + adv / 2, y + bob, ch, size, colors[k % len(colors)], outline=pal.WHITE, lw=size * 0.16)
            c.text(cx + adv / 2, y + bob, ch, size, colors[k % len(colors)])
            k += 1
        cx += adv


def meadow(c, horizon=430, seed=1, trees=True):
    scenery.sky(c, horizon=horizon)
    scenery.cloud(c, 180, 110, 170)
    scenery.cloud(c, 820, 80, 140)
    scenery.cloud(c, 560, 170, 100, 0.8)
    scenery.hills(c, horizon + 10, pal.lighter(pal.GRASS, 0.25), 90, 3, 0.5)
    scenery.hills(c, horizon + 60, pal.GRASS_LIGHT, 60, 2, 2.0)
    if trees:
        scenery.tree(c, 90, horizon + 40, 190)
        scenery.tree(c, 960, horizon + 30, 170)
    scenery.ground(c, horizon + 60, seed=seed)
    scenery.flowers(c, 26, horizon + 90, H - 20, seed=seed)


# ---- loading -------------------------------------------------------------------------------
@picture("loading/default_loading.jpg", W, H, group="front")
def _(c):
    # the child and the picnic under the title, all within what every screen shows
    meadow(c, 400)
    scenery.sun(c, 880, 110, 50)
    x, y, w, h = L.LOADING_CLOTH
    things.checked_cloth(c, x, y, w, h, skew=36)
    things.basket_back(c, x + 150, y + 4, 170, 140)
    food.bottle(c, x + 126, y - 10, 38, 86, pal.COLA, label=pal.RED)
    food.grapes(c, x + 174, y - 14, 56, 66)
    things.basket_front(c, x + 150, y + 14, 170, 140)
    food.burger(c, x + 300, y + 40, 104)
    food.hotdog(c, x + 400, y + 74, 112)
    kx, top, s = L.LOADING_KID
    people.kid_standing(c, kx, top, s, pose="wave")
    title(c, *L.LOADING_TITLE)


# ---- welcome -------------------------------------------------------------------------------
@picture("bg/bg_welcome_iPad.jpg", W, H, group="front")
def _(c):
    meadow(c, 420, seed=2)
    scenery.sun(c, 120, 110, 44)
    scenery.bush(c, 620, 560, 120)
    scenery.bush(c, 250, 600, 90, pal.lighter(pal.TREE, 0.1))
    x, y, w, h = L.WELCOME_CLOTH
    things.checked_cloth(c, x, y, w, h, skew=30)


# windmill base: its top-left corner stands at (363, 297); the wheel's hub sits at (413, 246)
@picture("2welcome/windmill_bottom.png", 100, 220, group="front")
def _(c):
    c.poly([(30, 44), (70, 44), (94, 216), (6, 216)], pal.CREAM, outline=pal.darker(pal.WOOD, 0.3), lw=4)
    for y in (100, 150):
        c.line(18, y, 82, y, pal.with_alpha(pal.WOOD_DARK, 0.4), lw=3)
    c.rrect(36, 160, 28, 56, 14, pal.WOOD_DARK, lw=3)
    c.circle(50, 110, 11, pal.SKY, outline=pal.darker(pal.WOOD, 0.3), lw=3)
    c.poly([(50, 12), (86, 50), (14, 50)], pal.RED, lw=4)
    c.circle(50, 51, 10, pal.WOOD_DARK, lw=3)


@picture("2welcome/windmill_top.png", 255, 230, group="front")
def _(c):
    # the hub is the sprite's anchor (0.5098, 0.5652): (130, 100) from the top-left
    toys.windmill_wheel(c, 130, 100, 98)


def _welcome_kid(c, eyes):
    people.kid_standing(c, 136, 4, 0.9, eyes=eyes, mouth="open" if eyes == "open" else "smile", pose="wave")


@picture("2welcome/welcome_open.png", 280, 440, group="front")
def _(c):
    _welcome_kid(c, "open")


@picture("2welcome/welcome_close.png", 280, 440, group="front")
def _(c):
    _welcome_kid(c, "closed")


def _bubble_dot(c, r):
    c.circle(c.w / 2, c.h / 2, r, pal.WHITE, outline=pal.SKY, lw=4)


@picture("2welcome/tips01.png", 40, 40, group="front")
def _(c):
    _bubble_dot(c, 15)


@picture("2welcome/tips02.png", 64, 64, group="front")
def _(c):
    _bubble_dot(c, 27)


@picture("2welcome/tips03.png", 400, 230, group="front")
def _(c):
    c.blob([(30, 110), (60, 40), (150, 14), (260, 16), (360, 40), (388, 110), (360, 185), (250, 214),
            (140, 212), (50, 186)], pal.WHITE, outline=pal.SKY, lw=5, tension=1.0)
    food.burger(c, 110, 110, 110)
    food.hotdog(c, 230, 100, 120)
    things.basket_closed(c, 320, 110, 90, 80)
    c.text(200, 190, "Let's go on a picnic!", 24, pal.INK)


# ---- main menu -----------------------------------------------------------------------------
@picture("bg/start_bg.jpg", W, H, group="front")
def _(c):
    meadow(c, 440, seed=3, trees=False)
    scenery.tree(c, 930, 470, 200)
    scenery.bunting(c, 0, sag=26, flags=16)
    # the cloth and the title within what every screen shows, the title clear of the buttons
    cx, cy, cw, ch = L.MENU_CLOTH
    things.checked_cloth(c, cx, cy, cw, ch, skew=30)
    things.basket_closed(c, cx + 220, cy + 10, 130, 110)
    food.hotdog(c, cx + 60, cy + 50, 90)
    food.drink_cup(c, cx + 130, cy + 40, 40, 50, pal.JUICE)
    title(c, *L.MENU_TITLE)


def _menu_kid(c, eyes):
    people.kid_standing(c, 150, 6, 0.96, eyes=eyes, mouth="smile", pose="wave", shirt=pal.GREEN)


@picture("model/welcome_open.png", 300, 470, group="front")
def _(c):
    _menu_kid(c, "open")


@picture("model/welcome_close.png", 300, 470, group="front")
def _(c):
    _menu_kid(c, "closed")


# ---- scene selection -----------------------------------------------------------------------
@picture("bg/bg_sence_iPad.jpg", W, H, group="front")
def _(c):
    scenery.sky(c, "#FFE7F0", "#FFF8E6")
    rnd = random.Random(5)
    for _ in range(40):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        col = rnd.choice([pal.PINK, pal.YELLOW, pal.SKY, pal.GREEN, pal.PURPLE])
        c.circle(x, y, rnd.uniform(6, 16), pal.with_alpha(col, 0.35), outline=None)
    scenery.bunting(c, -4, sag=30, flags=16)
    scenery.hills(c, 680, pal.with_alpha(pal.GRASS_LIGHT, 0.9), 40, 3)


CARD_BOX = (533, 371)
CARD_PIC = (493, 331)


@picture("3select_sence/scene_box.png", *CARD_BOX, group="front")
def _(c):
    w, h = CARD_BOX
    c.rrect(6, 12, w - 12, h - 14, 34, pal.with_alpha(pal.INK, 0.25), outline=None)
    c.rrect(4, 4, w - 8, h - 12, 34, pal.YELLOW, lw=5)
    c.rrect(14, 14, w - 28, h - 32, 26, pal.WHITE, outline=pal.darker(pal.YELLOW, 0.3), lw=3)
    for i in range(12):
        x = 30 + i * (w - 60) / 11
        c.circle(x, 9, 3, pal.WHITE, outline=None)


def _card_clip(c):
    w, h = c.w, c.h
    return lambda ctx: rrect_path(ctx, 2, 2, w - 4, h - 4, 22)


def _ribbon(c, text, color):
    w, h = c.w, c.h
    c.rrect(w / 2 - 130, h - 66, 260, 52, 26, color, lw=4)
    # The halo as wide as a tenth of the letters, so the white reads at 3:1 on any ribbon.
    c.text(w / 2, h - 29, text, 30, pal.WHITE, outline=pal.darker(color, 0.4), lw=10)
    c.text(w / 2, h - 29, text, 30, pal.WHITE)


@picture("3select_sence/scene_makefood.png", *CARD_PIC, group="front")
def _(c):
    w, h = CARD_PIC
    with c.clip(_card_clip(c)):
        scenery.tiles(c, 0, 0, w, h, "#FFF1D6", 54)
        scenery.counter(c, 230)
        kitchen.stove_top(c, 150, 220, 200, 150)
        kitchen.pan(c, 150, 196, 70, handle_angle=200, handle_len=110)
        food.patty_top(c, 150, 196, 48, 40, cooked=True)
        food.burger(c, 330, 170, 150)
        food.hotdog(c, 420, 270, 120)
    c.rrect(2, 2, w - 4, h - 4, 22, None, outline=pal.darker(pal.ORANGE, 0.2), lw=4)
    _ribbon(c, "Make Food", pal.ORANGE)


@picture("3select_sence/scene_eatfood.png", *CARD_PIC, group="front")
def _(c):
    w, h = CARD_PIC
    with c.clip(_card_clip(c)):
        scenery.sky(c, horizon=160)
        scenery.cloud(c, 380, 60, 110)
        c.shape(lambda ctx: ctx.rectangle(0, 130, w, h), pal.GRASS, outline=None)
        things.checked_cloth(c, 40, 150, 410, 150, skew=40)
        things.basket_closed(c, 110, 160, 120, 100)
        food.burger(c, 250, 200, 110)
        food.hotdog(c, 370, 220, 110)
        food.juice_box(c, 300, 120, 40, 62)
        food.strawberry(c, 200, 255, 40, 46)
        food.grapes(c, 430, 170, 50, 60)
    c.rrect(2, 2, w - 4, h - 4, 22, None, outline=pal.darker(pal.GREEN, 0.2), lw=4)
    _ribbon(c, "Eat Food", pal.GREEN)


@picture("3select_sence/scene_play.png", *CARD_PIC, group="front")
def _(c):
    w, h = CARD_PIC
    with c.clip(_card_clip(c)):
        scenery.sky(c, horizon=200)
        scenery.sun(c, 420, 60, 30)
        c.shape(lambda ctx: ctx.rectangle(0, 190, w, h), pal.GRASS, outline=None)
        c.ellipse(170, 250, 140, 50, pal.SAND, outline=pal.SAND_DARK, lw=3)
        toys.sand_castle(c, 160, 262, 150, 130)
        toys.bucket(c, 270, 240, 60, 66)
        toys.beach_ball(c, 380, 232, 40, [pal.RED, pal.YELLOW, pal.SKY])
        toys.pinwheel_stick(c, 450, 110, 250)
        toys.pinwheel_wheel(c, 450, 110, 42)
        toys.balloon(c, 60, 40, 60, 150, pal.PURPLE)
    c.rrect(2, 2, w - 4, h - 4, 22, None, outline=pal.darker(pal.SKY, 0.2), lw=4)
    _ribbon(c, "Play", pal.SKY)


def _lock_cover(c, radius):
    w, h = c.w, c.h
    c.rrect(2, 2, w - 4, h - 4, radius, pal.with_alpha("#3A3550", 0.62), outline=None)
    c.circle(w / 2, h / 2 - 10, 62, pal.with_alpha(pal.WHITE, 0.9), outline=pal.METAL_DARK, lw=4)
    B.lock(c, w / 2, h / 2 - 16, 34, pal.YELLOW)


@picture("3select_sence/layermaskun.png", *CARD_PIC, group="front")
def _(c):
    _lock_cover(c, 22)


# ---- food selection ------------------------------------------------------------------------
@picture("bg/bg_makefood_iPad.jpg", W, H, group="front")
def _(c):
    # the window and the shelves low on the wall, where every screen shows them: behind the
    # cards' tops at 4:3, above the cards on wider screens; the bunting higher, for 4:3
    scenery.tiles(c, 0, 0, W, H, "#FFF3DA", 64)
    scenery.bunting(c, 40, sag=20, flags=14)
    x, y, w, h = L.MENU_WALL_WINDOW
    scenery.window(c, x, y, w, h)
    (l0, l1, left), (r0, r1, right) = L.MENU_WALL_SHELVES
    scenery.shelf(c, l0, l1, left)
    scenery.shelf(c, r0, r1, right)
    for i, col in enumerate((pal.RED, pal.YELLOW, pal.SKY)):
        c.rrect(l0 + 30 + i * 70, left - 70, 50, 70, 10, col, lw=3)
        c.rrect(l0 + 35 + i * 70, left - 80, 40, 16, 6, pal.WHITE, lw=2)
    food.tomato(c, r0 + 50, right - 30, 28)
    food.apple(c, r0 + 120, right - 28, 26)
    food.orange(c, r0 + 190, right - 25, 24)
    scenery.counter(c, 640)


CARD = (300, 420)


def _food_card(c, color, text):
    w, h = CARD
    c.rrect(6, 12, w - 12, h - 14, 30, pal.with_alpha(pal.INK, 0.25), outline=None)
    c.rrect(4, 4, w - 8, h - 12, 30, color, lw=5)
    c.rrect(16, 16, w - 32, h - 36, 22, pal.WHITE, outline=pal.darker(color, 0.3), lw=3)
    c.circle(w / 2, 180, 118, pal.lighter(color, 0.6), outline=None)
    c.rrect(30, h - 94, w - 60, 58, 29, color, lw=4)
    # The halo as wide as a tenth of the letters, so the white reads at 3:1 on any ribbon.
    c.text(w / 2, h - 54, text, 30 if len(text) < 10 else 25, pal.WHITE, outline=pal.darker(color, 0.45), lw=10)
    c.text(w / 2, h - 54, text, 30 if len(text) < 10 else 25, pal.WHITE)


@picture("4makefood/make_hamburger.png", *CARD, group="front")
def _(c):
    _food_card(c, pal.ORANGE, "Burger")
    food.burger(c, 150, 180, 200)


@picture("4makefood/make_hotdog.png", *CARD, group="front")
def _(c):
    _food_card(c, pal.RED, "Hot Dog")
    food.hotdog(c, 150, 185, 220)


@picture("4makefood/make_icechest.png", *CARD, group="front")
def _(c):
    _food_card(c, pal.SKY, "Ice Chest")
    food.cola_bottle(c, 105, 130, 40, 100)
    food.juice_box(c, 150, 140, 50, 80)
    food.milk_carton(c, 195, 130, 46, 90)
    things.cooler(c, 150, 220, 190, 120)
    food.apple(c, 80, 280, 24)
    food.banana(c, 220, 285, 70, 48)


@picture("4makefood/make_others.png", *CARD, group="front")
def _(c):
    _food_card(c, pal.GREEN, "Picnic Things")
    things.basket_back(c, 150, 200, 210, 170)
    things.cups_stack(c, 110, 160, 70, 76)
    things.plates_stack(c, 180, 165, 90, 60)
    food.bottle(c, 205, 140, 34, 80, pal.WATER, label=pal.SKY, cap=pal.BLUE)
    things.basket_front(c, 150, 212, 210, 170)


for _name in ("make_hamburger", "make_hotdog", "make_icechest", "make_others"):
    @picture("4makefood/%s_mask.png" % _name, *CARD, group="front")
    def _(c):
        w, h = CARD
        c.rrect(4, 4, w - 8, h - 12, 30, pal.with_alpha("#3A3550", 0.62), outline=None)
        c.circle(w / 2, 180, 66, pal.with_alpha(pal.WHITE, 0.9), outline=pal.METAL_DARK, lw=4)
        B.lock(c, w / 2, 174, 36, pal.YELLOW)
