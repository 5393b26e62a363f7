"""Scenery for the backgrounds: sky, sun, clouds, hills, grass, trees, flowers, kitchen walls,
counters and windows. Each draws onto a full 1024 x 768 canvas."""
import math
import random

from . import palette as pal
from .canvas import rrect_path


def sky(c, top=pal.SKY_TOP, low=pal.SKY_LOW, horizon=None):
    horizon = horizon if horizon is not None else c.h
    c.shape(lambda ctx: ctx.rectangle(0, 0, c.w, c.h), source=c.linear(0, 0, 0, horizon, [(0, top), (1, low)]),
            outline=None)


def sun(c, cx, cy, r):
    for i in range(12):
        a = 2 * math.pi * i / 12
        c.line(cx + r * 1.25 * math.cos(a), cy + r * 1.25 * math.sin(a), cx + r * 1.6 * math.cos(a),
               cy + r * 1.6 * math.sin(a), pal.with_alpha(pal.YELLOW, 0.8), lw=r * 0.16)
    c.circle(cx, cy, r, pal.YELLOW, outline=pal.darker(pal.YELLOW, 0.15), lw=4)
    c.circle(cx - r * 0.35, cy - r * 0.3, r * 0.3, pal.with_alpha(pal.WHITE, 0.35), outline=None)


def cloud(c, cx, cy, w, alpha=0.95):
    parts = [(-0.32, 0.08, 0.22), (-0.1, -0.12, 0.3), (0.18, -0.05, 0.26), (0.36, 0.1, 0.18), (0.0, 0.12, 0.26)]

    def path(ctx):
        for dx, dy, r in parts:
            ctx.new_sub_path()
            ctx.arc(cx + dx * w, cy + dy * w, r * w, 0, 2 * math.pi)
    c.shape(path, pal.with_alpha(pal.CLOUD, alpha), outline=None)
    c.shape(lambda ctx: ctx.rectangle(cx - w * 0.4, cy + w * 0.12, w * 0.8, w * 0.14), pal.with_alpha(pal.CLOUD, alpha),
            outline=None)


def hills(c, base_y, color, amp, waves, phase=0.0):
    def path(ctx):
        ctx.move_to(0, c.h)
        steps = 64
        for i in range(steps + 1):
            x = c.w * i / steps
            y = base_y - amp * (0.5 + 0.5 * math.sin(phase + x / c.w * waves * math.pi))
            ctx.line_to(x, y)
        ctx.line_to(c.w, c.h)
        ctx.close_path()
    c.shape(path, color, outline=pal.darker(color, 0.12), lw=3)


def ground(c, top_y, color=pal.GRASS, tufts=60, seed=3):
    c.shape(lambda ctx: ctx.rectangle(0, top_y, c.w, c.h - top_y),
            source=c.linear(0, top_y, 0, c.h, [(0, pal.lighter(color, 0.1)), (1, pal.darker(color, 0.06))]), outline=None)
    rnd = random.Random(seed)
    for _ in range(tufts):
        x = rnd.uniform(0, c.w)
        y = rnd.uniform(top_y + 10, c.h - 5)
        s = 6 + (y - top_y) / (c.h - top_y) * 10
        for k in (-1, 0, 1):
            c.line(x + k * s * 0.5, y, x + k * s * 0.9, y - s * (1.4 if k == 0 else 1.0), pal.darker(color, 0.15), lw=2.5)


def flower(c, x, y, r, color):
    c.line(x, y, x, y + r * 3, pal.GRASS_DARK, lw=3)
    for k in range(5):
        a = 2 * math.pi * k / 5
        c.circle(x + r * math.cos(a), y + r * math.sin(a), r * 0.7, color, outline=pal.darker(color, 0.25), lw=1.5)
    c.circle(x, y, r * 0.55, pal.YELLOW, outline=pal.darker(pal.YELLOW, 0.25), lw=1.5)


def flowers(c, count, y0, y1, seed=9, colors=(pal.PINK, pal.WHITE, pal.YELLOW, pal.RED, pal.PURPLE)):
    rnd = random.Random(seed)
    for _ in range(count):
        y = rnd.uniform(y0, y1)
        flower(c, rnd.uniform(10, c.w - 10), y, 5 + (y - y0) / max(1, y1 - y0) * 5, rnd.choice(colors))


def tree(c, x, ground_y, h, color=pal.TREE):
    c.rrect(x - h * 0.06, ground_y - h * 0.45, h * 0.12, h * 0.45, h * 0.04, pal.TRUNK, lw=3)
    for dx, dy, r in ((0, -0.72, 0.3), (-0.2, -0.55, 0.22), (0.2, -0.56, 0.23), (0, -0.5, 0.2)):
        c.circle(x + dx * h, ground_y + dy * h, r * h, color, lw=3)
    c.circle(x - h * 0.1, ground_y - h * 0.8, h * 0.08, pal.with_alpha(pal.WHITE, 0.25), outline=None)


def bush(c, x, y, w, color=pal.TREE):
    for dx, dy, r in ((-0.3, 0, 0.25), (0, -0.12, 0.32), (0.3, 0, 0.25)):
        c.circle(x + dx * w, y + dy * w, r * w, color, lw=3)


def bunting(c, y, color_list=(pal.RED, pal.YELLOW, pal.SKY, pal.GREEN, pal.PINK, pal.PURPLE), sag=30, flags=14):
    pts = [(c.w * i / 40, y + sag * math.sin(math.pi * i / 40)) for i in range(41)]
    c.curve(pts, pal.INK_SOFT, lw=3)
    for i in range(flags):
        t = (i + 0.5) / flags
        x = c.w * t
        yy = y + sag * math.sin(math.pi * t)
        col = color_list[i % len(color_list)]
        c.poly([(x - 22, yy), (x + 22, yy), (x, yy + 44)], col, lw=3)


def tiles(c, x, y, w, h, color, size=64, line=None):
    c.shape(lambda ctx: ctx.rectangle(x, y, w, h), color, outline=None)
    line = line or pal.darker(color, 0.08)
    for i in range(int(w / size) + 2):
        c.line(x + i * size, y, x + i * size, y + h, line, lw=3)
    for j in range(int(h / size) + 2):
        c.line(x, y + j * size, x + w, y + j * size, line, lw=3)


def window(c, x, y, w, h):
    c.rrect(x - 10, y - 10, w + 20, h + 20, 14, pal.WHITE, outline=pal.PLATE_LINE, lw=4)
    with c.clip(lambda ctx: rrect_path(ctx, x, y, w, h, 8)):
        c.shape(lambda ctx: ctx.rectangle(x, y, w, h), source=c.linear(0, y, 0, y + h, [(0, pal.SKY_TOP), (1, pal.SKY_LOW)]),
                outline=None)
        cloud(c, x + w * 0.3, y + h * 0.35, w * 0.4)
        hills(_Offset(c, x, y, w, h), y + h, pal.GRASS, h * 0.25, 2)
    c.line(x + w / 2, y, x + w / 2, y + h, pal.WHITE, lw=10)
    c.line(x, y + h / 2, x + w, y + h / 2, pal.WHITE, lw=10)
    c.rrect(x - 20, y + h + 4, w + 40, 18, 6, pal.WHITE, outline=pal.PLATE_LINE, lw=3)


class _Offset:
    """Lets `hills` draw across a window instead of the full canvas."""

    def __init__(self, c, x, y, w, h):
        self._c, self.w, self.h = c, x + w, y + h

    def __getattr__(self, name):
        return getattr(self._c, name)


def counter(c, top_y, color=pal.WOOD):
    """A kitchen counter top from top_y to the bottom of the picture."""
    c.shape(lambda ctx: ctx.rectangle(0, top_y, c.w, c.h - top_y),
            source=c.linear(0, top_y, 0, c.h, [(0, pal.lighter(color, 0.15)), (1, pal.darker(color, 0.05))]),
            outline=None)
    c.shape(lambda ctx: ctx.rectangle(0, top_y - 14, c.w, 18), pal.darker(color, 0.15), outline=None)
    rnd = random.Random(4)
    for i in range(9):
        y = top_y + 30 + i * (c.h - top_y) / 9
        x = rnd.uniform(-100, 300)
        while x < c.w:
            L = rnd.uniform(120, 260)
            c.curve([(x, y), (x + L * 0.5, y + rnd.uniform(-4, 4)), (x + L, y)],
                    pal.with_alpha(pal.darker(color, 0.12), 0.6), lw=2.5)
            x += L + rnd.uniform(40, 140)


def shelf(c, x0, x1, y):
    c.rrect(x0, y, x1 - x0, 22, 6, pal.WOOD, lw=3)
    c.rrect(x0, y + 18, x1 - x0, 10, 4, pal.darker(pal.WOOD, 0.2), lw=2)
    for bx in (x0 + 30, x1 - 30):
        c.poly([(bx - 8, y + 26), (bx + 8, y + 26), (bx, y + 60)], pal.WOOD_DARK, lw=2)


def vignette_frame(c, color, width=24):
    c.rrect(width / 2, width / 2, c.w - width, c.h - width, 28, None, outline=color, lw=width)
