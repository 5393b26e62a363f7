"""Outdoor toys: balls, balloon, bucket and shovel, sand castle, pinwheel, skipping rope, windmill."""
import math
import random

from . import palette as pal
from .food import lw_for

SAND = pal.SAND
SAND_DARK = pal.SAND_DARK


def beach_ball(c, cx, cy, r, colors, rotate=0.0):
    """A beach ball: coloured wedges between white ones, meeting at a white cap."""
    lw = lw_for(r * 2)
    n = len(colors) * 2
    for i in range(n):
        a0 = math.radians(rotate) + 2 * math.pi * i / n
        a1 = a0 + 2 * math.pi / n
        col = colors[i // 2] if i % 2 == 0 else pal.WHITE

        def wedge(ctx, a0=a0, a1=a1):
            ctx.move_to(cx, cy)
            ctx.arc(cx, cy, r, a0, a1)
            ctx.close_path()
        c.shape(wedge, col, outline=None)
    c.circle(cx, cy, r, None, outline=pal.darker(colors[0], 0.35), lw=lw)
    c.circle(cx, cy, r * 0.16, pal.WHITE, outline=pal.darker(colors[0], 0.3), lw=lw * 0.6)
    c.gloss(cx - r * 0.38, cy - r * 0.4, r * 0.3, r * 0.2, 0.7)


def soccer_ball(c, cx, cy, r):
    lw = lw_for(r * 2)
    c.circle(cx, cy, r, pal.WHITE, outline=pal.INK_SOFT, lw=lw)
    with c.clip(lambda ctx: ctx.arc(cx, cy, r - lw / 2, 0, 2 * math.pi)):
        pts = [(cx + r * 0.36 * math.cos(math.radians(-90 + 72 * i)), cy + r * 0.36 * math.sin(math.radians(-90 + 72 * i)))
               for i in range(5)]
        c.poly(pts, pal.INK, lw=0, outline=None)
        for i in range(5):
            a = math.radians(-90 + 72 * i + 36)
            x, y = cx + r * 0.95 * math.cos(a), cy + r * 0.95 * math.sin(a)
            p = [(x + r * 0.3 * math.cos(math.radians(-90 + 72 * k) + a), y + r * 0.3 * math.sin(math.radians(-90 + 72 * k) + a))
                 for k in range(5)]
            c.poly(p, pal.INK, outline=None)
            c.line(pts[i][0], pts[i][1], x - r * 0.2 * math.cos(a), y - r * 0.2 * math.sin(a), pal.INK_SOFT, lw=lw * 0.6)
    c.gloss(cx - r * 0.35, cy - r * 0.4, r * 0.28, r * 0.18, 0.7)


def patterned_ball(c, cx, cy, r, base, second, pattern):
    lw = lw_for(r * 2)
    c.circle(cx, cy, r, base, lw=lw)
    with c.clip(lambda ctx: ctx.arc(cx, cy, r - lw / 2, 0, 2 * math.pi)):
        if pattern == "stars":
            for dx, dy, s in ((-0.35, -0.3, 0.3), (0.4, -0.1, 0.26), (-0.1, 0.42, 0.28), (0.45, 0.6, 0.2), (-0.7, 0.3, 0.2)):
                c.star(cx + dx * r, cy + dy * r, r * s, r * s * 0.45, second, lw=lw * 0.5)
        elif pattern == "dots":
            for dx, dy in ((-0.4, -0.35), (0.3, -0.45), (0.5, 0.2), (-0.15, 0.25), (-0.6, 0.45), (0.15, 0.75)):
                c.circle(cx + dx * r, cy + dy * r, r * 0.17, second, outline=None)
        elif pattern == "bands":
            for k in (-0.45, 0.0, 0.45):
                c.shape(lambda ctx, k=k: ctx.rectangle(cx - r, cy + k * r - r * 0.1, 2 * r, r * 0.2), second,
                        outline=None)
    c.circle(cx, cy, r, None, outline=pal.darker(base, 0.38), lw=lw)
    c.gloss(cx - r * 0.35, cy - r * 0.4, r * 0.3, r * 0.2, 0.7)


def balloon(c, cx, top, w, h, color=pal.RED, string_to=None):
    """A balloon of width w at the top of a picture h high, with its string hanging down."""
    lw = lw_for(w)
    r = w * 0.46
    by = top + r * 1.15
    sx, sy = string_to or (cx, top + h - 2)
    c.curve([(cx, by + r * 1.1), (cx + w * 0.12, by + r * 1.6), (cx - w * 0.08, by + r * 2.2), (sx, sy)],
            pal.INK_SOFT, lw=max(2.5, lw * 0.6))

    def body(ctx):
        ctx.move_to(cx, by + r * 1.08)
        ctx.curve_to(cx - r * 0.7, by + r * 0.95, cx - r * 1.05, by + r * 0.25, cx - r, by - r * 0.2)
        ctx.curve_to(cx - r * 0.95, by - r * 0.9, cx - r * 0.4, by - r * 1.15, cx, by - r * 1.15)
        ctx.curve_to(cx + r * 0.4, by - r * 1.15, cx + r * 0.95, by - r * 0.9, cx + r, by - r * 0.2)
        ctx.curve_to(cx + r * 1.05, by + r * 0.25, cx + r * 0.7, by + r * 0.95, cx, by + r * 1.08)
        ctx.close_path()
    c.shape(body, color, lw=lw)
    c.poly([(cx - r * 0.16, by + r * 1.22), (cx, by + r * 1.04), (cx + r * 0.16, by + r * 1.22)], color, lw=lw * 0.8)
    c.gloss(cx - r * 0.4, by - r * 0.5, r * 0.28, r * 0.38, 0.75)


def bucket(c, cx, cy, w, h, color=pal.SKY, full=False):
    lw = lw_for(w)
    top = cy - h / 2 + h * 0.18
    c.stroke(lambda ctx: (ctx.move_to(cx - w * 0.42, top + h * 0.04),
                          ctx.curve_to(cx - w * 0.42, top - h * 0.28, cx + w * 0.42, top - h * 0.28, cx + w * 0.42,
                                       top + h * 0.04)), pal.darker(color, 0.35), lw=max(5, w * 0.06))
    if full:
        c.blob([(cx - w * 0.44, top + h * 0.02), (cx - w * 0.3, top - h * 0.12), (cx, top - h * 0.16),
                (cx + w * 0.32, top - h * 0.11), (cx + w * 0.44, top + h * 0.02)], SAND, outline=SAND_DARK, lw=lw,
               tension=0.9)
        for dx, dy in ((-0.2, -0.05), (0.1, -0.1), (0.25, -0.02)):
            c.circle(cx + dx * w, top + dy * h, w * 0.025, SAND_DARK, outline=None)
    c.poly([(cx - w * 0.48, top), (cx + w * 0.48, top), (cx + w * 0.38, cy + h / 2 - 2), (cx - w * 0.38, cy + h / 2 - 2)],
           color, lw=lw)
    c.ellipse(cx, top, w * 0.48, h * 0.06, pal.darker(color, 0.25) if not full else SAND, lw=lw * 0.8,
              outline=pal.darker(color, 0.38))
    c.rrect(cx - w * 0.47, top + h * 0.04, w * 0.94, h * 0.1, h * 0.04, pal.lighter(color, 0.35), outline=None)
    c.star(cx, top + h * 0.42, w * 0.16, w * 0.07, pal.YELLOW, lw=lw * 0.6)
    c.rrect(cx - w * 0.34, top + h * 0.18, w * 0.08, h * 0.5, w * 0.04, pal.with_alpha(pal.WHITE, 0.45), outline=None)


def shovel(c, tip_x, tip_y, angle, length, color=pal.RED, sand=False):
    """A toy spade with its blade tip at (tip_x, tip_y); the handle runs along `angle` degrees
    (clockwise from pointing up)."""
    lw = lw_for(length * 0.5)
    w = length * 0.34
    with c.at(tip_x, tip_y, rotate=angle):
        # frame: tip at the origin, handle towards -y
        c.rrect(-length * 0.05, -length * 0.95, length * 0.1, length * 0.62, length * 0.05, pal.YELLOW, lw=lw)
        c.rrect(-length * 0.14, -length * 1.0, length * 0.28, length * 0.1, length * 0.05, pal.YELLOW, lw=lw)

        def blade(ctx):
            ctx.move_to(0, 0)
            ctx.curve_to(-w * 0.4, -length * 0.03, -w * 0.55, -length * 0.2, -w * 0.5, -length * 0.36)
            ctx.line_to(w * 0.5, -length * 0.36)
            ctx.curve_to(w * 0.55, -length * 0.2, w * 0.4, -length * 0.03, 0, 0)
            ctx.close_path()
        c.shape(blade, color, lw=lw)
        if sand:
            c.blob([(-w * 0.45, -length * 0.3), (-w * 0.2, -length * 0.42), (w * 0.25, -length * 0.4),
                    (w * 0.45, -length * 0.3), (0, -length * 0.14)], SAND, outline=SAND_DARK, lw=lw * 0.8)
        c.gloss(-w * 0.2, -length * 0.22, w * 0.12, length * 0.06, 0.5)


def sand_castle(c, cx, bottom, w, h):
    """A sand castle standing on `bottom`, w wide and h high, with a little flag."""
    lw = lw_for(w * 0.6)
    base_h = h * 0.36
    c.rrect(cx - w * 0.48, bottom - base_h, w * 0.96, base_h, 10, SAND, outline=SAND_DARK, lw=lw)
    for side in (-1, 1):
        tx = cx + side * w * 0.32
        c.rrect(tx - w * 0.13, bottom - h * 0.68, w * 0.26, h * 0.4, 6, SAND, outline=SAND_DARK, lw=lw)
        for k in (-1, 0, 1):
            c.rrect(tx + k * w * 0.09 - w * 0.035, bottom - h * 0.74, w * 0.07, h * 0.08, 3, SAND,
                    outline=SAND_DARK, lw=lw * 0.8)
    c.rrect(cx - w * 0.16, bottom - h * 0.82, w * 0.32, h * 0.56, 8, pal.lighter(SAND, 0.15), outline=SAND_DARK, lw=lw)
    for k in (-1, 0, 1):
        c.rrect(cx + k * w * 0.11 - w * 0.04, bottom - h * 0.88, w * 0.08, h * 0.08, 3, pal.lighter(SAND, 0.15),
                outline=SAND_DARK, lw=lw * 0.8)
    c.line(cx, bottom - h * 0.88, cx, bottom - h * 0.99, pal.INK_SOFT, lw=3)
    c.poly([(cx + 1, bottom - h * 0.99), (cx + w * 0.14, bottom - h * 0.955), (cx + 1, bottom - h * 0.92)], pal.RED,
           lw=2)
    c.rrect(cx - w * 0.07, bottom - h * 0.22, w * 0.14, h * 0.22, w * 0.07, pal.darker(SAND, 0.3), outline=SAND_DARK,
            lw=lw * 0.8)
    for side in (-1, 1):
        c.rrect(cx + side * w * 0.32 - w * 0.035, bottom - h * 0.56, w * 0.07, h * 0.1, w * 0.035,
                pal.darker(SAND, 0.3), outline=None)
    rnd = random.Random(12)
    for _ in range(30):
        x = cx + rnd.uniform(-w * 0.45, w * 0.45)
        y = bottom - rnd.uniform(4, base_h - 4)
        c.circle(x, y, 1.8, SAND_DARK, outline=None)
    c.circle(cx - w * 0.25, bottom - h * 0.14, w * 0.03, pal.PINK, lw=1.5)
    c.circle(cx + w * 0.22, bottom - h * 0.1, w * 0.025, pal.WHITE, outline=SAND_DARK, lw=1.5)


def pinwheel_wheel(c, cx, cy, r):
    lw = lw_for(r * 2)
    colors = [pal.RED, pal.YELLOW, pal.SKY, pal.GREEN]
    for i, col in enumerate(colors):
        a = math.radians(90 * i - 90)

        def blade(ctx, a=a):
            p0 = (cx, cy)
            p1 = (cx + r * math.cos(a), cy + r * math.sin(a))
            p2 = (cx + r * 0.95 * math.cos(a + math.radians(80)), cy + r * 0.95 * math.sin(a + math.radians(80)))
            ctx.move_to(*p0)
            ctx.line_to(*p1)
            ctx.curve_to(p1[0] + (p2[0] - p1[0]) * 0.2, p1[1] + (p2[1] - p1[1]) * 0.2 - 0,
                         p2[0] - (p2[0] - cx) * 0.4, p2[1] - (p2[1] - cy) * 0.4, cx + (p2[0] - cx) * 0.35,
                         cy + (p2[1] - cy) * 0.35)
            ctx.close_path()
        c.shape(blade, col, lw=lw)
    c.circle(cx, cy, r * 0.12, pal.WHITE, outline=pal.INK_SOFT, lw=lw * 0.7)


def pinwheel_stick(c, x, top, bottom, color=pal.WOOD):
    lw = lw_for(60)
    c.rrect(x - 7, top, 14, bottom - top, 7, color, lw=lw)


def skipping_rope_lying(c, x0, x1, y, color=pal.PINK):
    lw = lw_for(x1 - x0)
    pts = [(x0 + 20, y - 4), (x0 + (x1 - x0) * 0.3, y + 14), (x0 + (x1 - x0) * 0.55, y - 10),
           (x0 + (x1 - x0) * 0.8, y + 12), (x1 - 20, y - 2)]
    c.curve(pts, pal.darker(color, 0.35), lw=11)
    c.curve(pts, color, lw=7)
    for hx in (x0 + 12, x1 - 12):
        c.rrect(hx - 10, y - 26, 20, 40, 10, pal.YELLOW, lw=lw * 0.8)


def windmill_wheel(c, hx, hy, r):
    lw = lw_for(r * 2)
    colors = [pal.RED, pal.WHITE, pal.RED, pal.WHITE]
    for i in range(4):
        a = math.radians(90 * i + 20)
        with c.at(hx, hy, rotate=math.degrees(a)):
            c.rrect(r * 0.12, -r * 0.08, r * 0.9, r * 0.16, r * 0.05, pal.WOOD_DARK, lw=lw * 0.7)
            c.rrect(r * 0.3, -r * 0.26, r * 0.68, r * 0.24, r * 0.05, colors[i], outline=pal.darker(pal.RED, 0.3), lw=lw)
            for k in range(1, 4):
                x = r * 0.3 + r * 0.68 * k / 4
                c.line(x, -r * 0.25, x, -r * 0.03, pal.with_alpha(pal.darker(pal.RED, 0.3), 0.6), lw=1.5)
    c.circle(hx, hy, r * 0.12, pal.YELLOW, outline=pal.WOOD_DARK, lw=lw)
