"""Buttons, the dialog, the settings panel and the favourite photo's frame."""
import cairo

import layout as L
from art import buttons as B
from art import palette as pal
from art.canvas import rrect_path
from registry import picture


def _round(name, size, color, icon, group="buttons", icon_color=pal.WHITE):
    @picture(name, size, size, group=group)
    def _(c):
        B.round_button(c, size / 2, size / 2 - 2, size / 2 - 3, color, icon, icon_color)


# the next button and the share bar stand 45 + 10 and 45 + 15 from the screen edges
_round("ui/btn_next.png", 90, pal.GREEN, B.arrow_right)
_round("ui/btn_previous.png", 90, pal.ORANGE, B.arrow_left)
_round("ui/btn_home.png", 90, pal.SKY, B.home)
_round("ui/btn_favorite.png", 90, pal.PINK, B.heart_plus)
_round("ui/btn_share.png", 90, pal.PURPLE, B.share)
_round("ui/btn_more.png", 96, pal.TEAL, B.grid)
_round("ui/btn_fav.png", 96, pal.PINK, B.album)
_round("ui/btn_setting.png", 96, pal.ORANGE, B.gear)
_round("myfav/myfav_btn_delete.png", 70, pal.RED, B.cross)


@picture("ui/btn_play.png", 220, 220, group="buttons")
def _(c):
    B.round_button(c, 110, 108, 104, pal.ORANGE, B.play)


@picture("3select_sence/btn_prev.png", 56, 96, group="buttons")
def _(c):
    c.rrect(4, 6, 48, 86, 22, pal.YELLOW, lw=4)
    c.rrect(10, 12, 36, 30, 15, pal.with_alpha(pal.WHITE, 0.35), outline=None)
    B.chevron(c, 28, 49, 22, pal.WHITE, left=True)


@picture("3select_sence/btn_next.png", 56, 96, group="buttons")
def _(c):
    c.rrect(4, 6, 48, 86, 22, pal.YELLOW, lw=4)
    c.rrect(10, 12, 36, 30, 15, pal.with_alpha(pal.WHITE, 0.35), outline=None)
    B.chevron(c, 28, 49, 22, pal.WHITE)


# ---- dialog ----------------------------------------------------------------------------------
@picture("dialog/frame.png", *L.DIALOG_FRAME, group="dialog")
def _(c):
    w, h = L.DIALOG_FRAME
    c.rrect(8, 14, w - 16, h - 20, 44, pal.darker(pal.ORANGE, 0.35), outline=None)
    c.rrect(8, 8, w - 16, h - 20, 44, pal.ORANGE, lw=5)
    c.rrect(26, 26, w - 52, h - 56, 30, pal.CREAM, outline=pal.darker(pal.ORANGE, 0.25), lw=4)
    for i in range(9):
        x = 60 + i * (w - 120) / 8
        c.circle(x, 17, 4.5, pal.with_alpha(pal.WHITE, 0.8), outline=None)
        c.circle(x, h - 21, 4.5, pal.with_alpha(pal.WHITE, 0.8), outline=None)
    for x in (60, w - 60):
        c.star(x, 58, 16, 7, pal.YELLOW, lw=2.5)
    c.heart(w / 2, 52, 14, pal.PINK, lw=2.5)


def _dialog_button(name, color, icon):
    @picture(name, *L.DIALOG_BUTTON, group="dialog")
    def _(c):
        w, h = L.DIALOG_BUTTON
        B.pill_button(c, 0, 0, w, h, color, icon)


_dialog_button("dialog/btn_no.png", pal.RED, B.cross)
_dialog_button("dialog/btn_yes.png", pal.GREEN, B.check)
_dialog_button("dialog/btn_ok.png", pal.SKY, B.ok_text)


# ---- settings panel: switches at (325.5, 136) and (325.5, 59) of the panel ----------------
@picture("ui/setting_bg.png", 460, 240, group="dialog")
def _(c):
    w, h = 460, 240
    c.rrect(6, 12, w - 12, h - 16, 36, pal.darker(pal.SKY, 0.35), outline=None)
    c.rrect(6, 6, w - 12, h - 16, 36, pal.SKY, lw=5)
    c.rrect(22, 22, w - 44, h - 48, 24, pal.CREAM, outline=pal.darker(pal.SKY, 0.2), lw=4)
    c.text(w / 2, 58, "Settings", 30, pal.INK)
    # music row centred at panel y 136 (from the bottom), sound row at 59
    for y_up, icon, label in ((136, B.note, "Music"), (59, B.speaker, "Sound")):
        y = h - y_up
        c.circle(82, y, 27, pal.ORANGE, lw=3)
        icon(c, 82, y, 16, pal.WHITE)
        c.text(124, y + 10, label, 28, pal.INK, align="left")


def _switch(c, on):
    w, h = 130, 64
    color = pal.GREEN if on else "#C8CED4"
    c.rrect(4, 6, w - 8, h - 10, (h - 10) / 2, pal.darker(color, 0.3), outline=None)
    c.rrect(4, 4, w - 8, h - 10, (h - 10) / 2, color, lw=4)
    kx = w - 8 - (h - 10) / 2 if on else 4 + (h - 10) / 2
    c.circle(kx, 4 + (h - 10) / 2, (h - 10) / 2 - 5, pal.WHITE, outline=pal.darker(color, 0.35), lw=3)
    if on:
        B.check(c, 36, 30, 13, pal.WHITE)
    else:
        B.cross(c, w - 36, 30, 11, pal.WHITE)


@picture("ui/setting_on.png", 130, 64, group="dialog")
def _(c):
    _switch(c, True)


@picture("ui/setting_off.png", 130, 64, group="dialog")
def _(c):
    _switch(c, False)


# ---- the favourite photo: a mask opaque outside the window, and a frame around it ----------
def _window_path(ctx):
    x, y, w, h = L.FAV_WINDOW
    rrect_path(ctx, x, y, w, h, L.FAV_WINDOW_RADIUS)


@picture("myfav/mask.png", *L.FAV_SIZE, group="keepsakes")
def _(c):
    w, h = L.FAV_SIZE
    # Square corners: the box is transparent there, and the mask must hide the scene wherever
    # the box does not cover it.
    c.rrect(0, 0, w, h, 0, pal.WHITE, outline=None)
    ctx = c.ctx
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    _window_path(ctx)
    ctx.fill()
    ctx.restore()


@picture("myfav/myfav_box.png", *L.FAV_SIZE, group="keepsakes")
def _(c):
    w, h = L.FAV_SIZE
    frame = pal.PINK
    c.rrect(2, 2, w - 4, h - 4, 30, frame, lw=4)
    c.rrect(10, 10, w - 20, h - 20, 24, pal.lighter(frame, 0.35), outline=None)
    x, y, ww, hh = L.FAV_WINDOW
    c.rrect(x - 5, y - 5, ww + 10, hh + 10, L.FAV_WINDOW_RADIUS + 4, pal.WHITE, outline=pal.darker(frame, 0.3), lw=3)
    for i in range(14):
        t = i / 14
        px = 14 + (w - 28) * t
        c.circle(px + 14, 13, 3, pal.WHITE, outline=None)
        c.circle(px + 14, h - 13, 3, pal.WHITE, outline=None)
    for cx, cy in ((18, 18), (w - 18, 18), (18, h - 18), (w - 18, h - 18)):
        c.heart(cx, cy, 11, pal.RED, lw=2)


# ---- the favourites gallery's background: a soft wall for the photos to hang on ------------
@picture("bg/bg_shop_iPad.jpg", 1024, 768, group="keepsakes")
def _(c):
    from art import scenery
    scenery.sky(c, "#FFE3EE", "#FFF3E0")
    for row in range(7):
        for col in range(9):
            x = 60 + col * 116 + (58 if row % 2 else 0)
            y = 50 + row * 112
            if (row + col) % 3 == 0:
                c.heart(x, y, 12, pal.with_alpha(pal.PINK, 0.35), outline=None)
            else:
                c.star(x, y, 12, 5, pal.with_alpha(pal.YELLOW, 0.4), outline=None)
    scenery.bunting(c, -6, sag=24, flags=16)
    c.shape(lambda ctx: ctx.rectangle(0, 690, 1024, 78), pal.WOOD, outline=None)
    c.shape(lambda ctx: ctx.rectangle(0, 682, 1024, 12), pal.WOOD_DARK, outline=None)
