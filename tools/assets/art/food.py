"""Food drawn as flat friendly shapes: buns, patties, tomatoes, sausages, fruit and drinks.

Every function draws one thing centred at (cx, cy) on a Canvas, sized by its arguments, so the
same burger or grape bunch can appear on a card, on the cloth and in the character's hand.
"""
import math
import random

from . import palette as pal


def lw_for(size):
    return max(2.5, min(6.0, size * 0.028))


# ---- burger parts (side view) -----------------------------------------------------------------
def bun_bottom(c, cx, cy, w, h):
    lw = lw_for(w)
    x0, x1 = cx - w / 2, cx + w / 2
    top, bot = cy - h / 2, cy + h / 2

    def path(ctx):
        ctx.move_to(x0 + w * 0.04, top)
        ctx.line_to(x1 - w * 0.04, top)
        ctx.curve_to(x1 + w * 0.01, top, x1, bot - h * 0.2, x1 - w * 0.08, bot)
        ctx.line_to(x0 + w * 0.08, bot)
        ctx.curve_to(x0, bot - h * 0.2, x0 - w * 0.01, top, x0 + w * 0.04, top)
        ctx.close_path()
    c.shape(path, pal.BUN, lw=lw)
    c.rrect(x0 + w * 0.03, top - h * 0.02, w * 0.94, h * 0.34, h * 0.17, pal.BUN_INSIDE, lw=lw * 0.8)
    c.gloss(cx - w * 0.18, cy + h * 0.18, w * 0.22, h * 0.16, 0.35)


def bun_top(c, cx, cy, w, h, seeds=True):
    lw = lw_for(w)
    x0, x1 = cx - w / 2, cx + w / 2
    top, bot = cy - h / 2, cy + h / 2

    def path(ctx):
        ctx.move_to(x0 + w * 0.02, bot - h * 0.12)
        ctx.curve_to(x0, top + h * 0.25, cx - w * 0.3, top, cx, top)
        ctx.curve_to(cx + w * 0.3, top, x1, top + h * 0.25, x1 - w * 0.02, bot - h * 0.12)
        ctx.curve_to(x1 - w * 0.03, bot, x1 - w * 0.06, bot, x1 - w * 0.1, bot)
        ctx.line_to(x0 + w * 0.1, bot)
        ctx.curve_to(x0 + w * 0.06, bot, x0 + w * 0.03, bot, x0 + w * 0.02, bot - h * 0.12)
        ctx.close_path()
    c.shape(path, pal.BUN, lw=lw)
    c.gloss(cx - w * 0.18, top + h * 0.3, w * 0.22, h * 0.18, 0.55)
    if seeds:
        rnd = random.Random(7)
        for i in range(11):
            a = -math.pi * (0.12 + 0.76 * (i + rnd.random() * 0.6) / 11)
            rx = w * 0.36 * math.cos(a) * (0.55 + 0.4 * rnd.random())
            ry = h * 0.58 * math.sin(a) * (0.5 + 0.45 * rnd.random())
            sx, sy = cx + rx, bot - h * 0.25 + ry
            with c.at(sx, sy, rotate=rnd.uniform(-40, 40)):
                c.ellipse(0, 0, w * 0.018, w * 0.03, pal.SESAME, outline=pal.darker(pal.BUN, 0.2),
                          lw=1.5)


def lettuce(c, cx, cy, w, h):
    lw = lw_for(w)
    x0 = cx - w / 2
    n = 9
    pts = []
    for i in range(n + 1):
        t = i / n
        pts.append((x0 + w * t, cy - h * 0.15 + (h * 0.25 if i % 2 else -h * 0.05)))
    for i in range(n, -1, -1):
        t = i / n
        pts.append((x0 + w * t + w * 0.02, cy + h * 0.42 + (h * 0.1 if i % 2 else -h * 0.02)))
    c.blob(pts, pal.LETTUCE, lw=lw, tension=0.8)
    for i in range(1, n, 2):
        t = i / n
        c.curve([(x0 + w * t - w * 0.03, cy + h * 0.05), (x0 + w * t, cy + h * 0.2),
                 (x0 + w * t + w * 0.05, cy + h * 0.3)], pal.LETTUCE_LIGHT, lw=lw * 0.8)


def patty_side(c, cx, cy, w, h, cooked=True):
    lw = lw_for(w)
    color = pal.COOKED if cooked else pal.RAW_MEAT
    c.rrect(cx - w / 2, cy - h / 2, w, h, h * 0.48, color, lw=lw)
    rnd = random.Random(3)
    dot = pal.darker(color, 0.25) if cooked else pal.MEAT_FAT
    for _ in range(int(w / 9)):
        x = cx + rnd.uniform(-w * 0.42, w * 0.42)
        y = cy + rnd.uniform(-h * 0.3, h * 0.3)
        c.circle(x, y, rnd.uniform(1.5, 3.2), dot, outline=None)
    c.rrect(cx - w * 0.4, cy - h * 0.38, w * 0.5, h * 0.2, h * 0.1,
            pal.with_alpha(pal.lighter(color, 0.4), 0.55), outline=None)


def tomato_slices_side(c, cx, cy, w, h):
    lw = lw_for(w)
    n = 3
    sw = w / n * 1.12
    for i in range(n):
        x = cx - w / 2 + sw / 2 + i * (w - sw) / (n - 1)
        c.rrect(x - sw / 2, cy - h / 2, sw, h, h / 2, pal.TOMATO, lw=lw)
        c.rrect(x - sw / 2 + lw * 1.5, cy - h / 2 + lw, sw - lw * 3, h * 0.45, h * 0.22,
                pal.TOMATO_INSIDE, outline=None)


def burger(c, cx, cy, w, h=None):
    """A whole burger whose bounding box is w wide, about 0.82 w high, centred at (cx, cy)."""
    h = h or w * 0.82
    top = cy - h / 2
    bun_bottom(c, cx, top + h * 0.86, w * 0.94, h * 0.26)
    lettuce(c, cx, top + h * 0.66, w, h * 0.16)
    patty_side(c, cx, top + h * 0.6, w * 0.92, h * 0.2, cooked=True)
    tomato_slices_side(c, cx, top + h * 0.47, w * 0.86, h * 0.09)
    bun_top(c, cx, top + h * 0.24, w, h * 0.46)


# ---- top views of patty and mince ---------------------------------------------------------------
def _lumpy_circle(cx, cy, r, lumps, depth, seed):
    rnd = random.Random(seed)
    pts = []
    for i in range(lumps):
        a = 2 * math.pi * i / lumps
        rr = r * (1 - depth * rnd.random())
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def mince(c, cx, cy, r, stage):
    """Minced beef seen from above; stage 0 is a loose heap, 4 a smooth round ball."""
    lw = lw_for(r * 2)
    depth = [0.16, 0.11, 0.07, 0.04, 0.02][stage]
    c.blob(_lumpy_circle(cx, cy, r, 22, depth, 11 + stage), pal.RAW_MEAT, lw=lw)
    rnd = random.Random(20 + stage)
    strands = [36, 28, 18, 10, 4][stage]
    for _ in range(strands):
        a = rnd.uniform(0, 2 * math.pi)
        d = r * math.sqrt(rnd.random()) * 0.82
        x, y = cx + d * math.cos(a), cy + d * math.sin(a)
        t = a + math.pi / 2
        L = r * 0.12
        c.curve([(x - L * math.cos(t), y - L * math.sin(t)), (x, y + L * 0.3),
                 (x + L * math.cos(t), y + L * math.sin(t))], pal.darker(pal.RAW_MEAT, 0.18),
                lw=lw * 0.7)
    for _ in range([40, 32, 24, 16, 10][stage]):
        a = rnd.uniform(0, 2 * math.pi)
        d = r * math.sqrt(rnd.random()) * 0.85
        c.circle(cx + d * math.cos(a), cy + d * math.sin(a), rnd.uniform(2, 4.5), pal.MEAT_FAT,
                 outline=None)
    # the stirring swirl shows more as the beef gets mixed
    if stage >= 1:
        turns = stage
        pts = []
        for i in range(60):
            t = i / 59
            a = t * turns * math.pi * 1.2
            rr = r * (0.12 + 0.62 * t)
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        c.curve(pts, pal.with_alpha(pal.darker(pal.RAW_MEAT, 0.22), 0.6), lw=lw * 0.9)
    c.gloss(cx - r * 0.35, cy - r * 0.4, r * 0.35, r * 0.25, 0.35)


def patty_top(c, cx, cy, rx, ry=None, cooked=False):
    ry = ry or rx
    lw = lw_for(rx * 2)
    color = pal.COOKED if cooked else pal.RAW_MEAT
    c.blob([(cx + x * rx, cy + y * ry) for x, y in _lumpy_circle(0, 0, 1.0, 26, 0.03, 5)],
           color, lw=lw)
    rnd = random.Random(9)
    if cooked:
        for i in range(-2, 3):
            y = cy + i * ry * 0.32
            half = rx * math.sqrt(max(0.0, 1 - (i * 0.32) ** 2)) * 0.78
            c.line(cx - half, y - rx * 0.06, cx + half, y + rx * 0.06, pal.darker(color, 0.45),
                   lw=max(3, rx * 0.07))
        for _ in range(14):
            a = rnd.uniform(0, 2 * math.pi)
            d = math.sqrt(rnd.random()) * 0.8
            c.circle(cx + d * rx * math.cos(a), cy + d * ry * math.sin(a), 2.4,
                     pal.lighter(color, 0.25), outline=None)
    else:
        for _ in range(int(rx * 0.5)):
            a = rnd.uniform(0, 2 * math.pi)
            d = math.sqrt(rnd.random()) * 0.85
            c.circle(cx + d * rx * math.cos(a), cy + d * ry * math.sin(a), rnd.uniform(1.8, 3.6),
                     pal.MEAT_FAT, outline=None)
    c.gloss(cx - rx * 0.35, cy - ry * 0.4, rx * 0.35, ry * 0.22, 0.3)


# ---- tomato -----------------------------------------------------------------------------------
def tomato_stem(c, cx, cy, r):
    lw = lw_for(r * 2)
    pts = []
    for i in range(10):
        a = -math.pi / 2 + 2 * math.pi * i / 10
        rr = r * (0.32 if i % 2 == 0 else 0.12)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a) * 0.7))
    c.blob(pts, pal.STEM, lw=lw * 0.8, tension=0.5)
    c.rrect(cx - r * 0.04, cy - r * 0.22, r * 0.08, r * 0.2, r * 0.04, pal.STEM, lw=lw * 0.6)


def tomato(c, cx, cy, r):
    lw = lw_for(r * 2)

    def path(ctx):
        ctx.move_to(cx, cy - r * 0.72)
        ctx.curve_to(cx + r * 0.35, cy - r * 0.98, cx + r * 1.08, cy - r * 0.85, cx + r * 1.06, cy - r * 0.05)
        ctx.curve_to(cx + r * 1.04, cy + r * 0.62, cx + r * 0.55, cy + r * 0.92, cx, cy + r * 0.92)
        ctx.curve_to(cx - r * 0.55, cy + r * 0.92, cx - r * 1.04, cy + r * 0.62, cx - r * 1.06, cy - r * 0.05)
        ctx.curve_to(cx - r * 1.08, cy - r * 0.85, cx - r * 0.35, cy - r * 0.98, cx, cy - r * 0.72)
        ctx.close_path()
    c.shape(path, pal.TOMATO, lw=lw)
    c.curve([(cx - r * 0.5, cy - r * 0.55), (cx - r * 0.25, cy + r * 0.2), (cx - r * 0.35, cy + r * 0.75)],
            pal.with_alpha(pal.darker(pal.TOMATO, 0.15), 0.6), lw=lw)
    c.curve([(cx + r * 0.5, cy - r * 0.55), (cx + r * 0.25, cy + r * 0.2), (cx + r * 0.35, cy + r * 0.75)],
            pal.with_alpha(pal.darker(pal.TOMATO, 0.15), 0.6), lw=lw)
    c.gloss(cx - r * 0.5, cy - r * 0.3, r * 0.26, r * 0.2, 0.7)
    tomato_stem(c, cx, cy - r * 0.72, r)


def tomato_half_face(c, cx, cy, r, angle=0.0):
    """The cut face of a tomato: red ring, pink flesh, seed chambers."""
    lw = lw_for(r * 2)
    c.circle(cx, cy, r, pal.TOMATO, lw=lw)
    c.circle(cx, cy, r * 0.84, pal.TOMATO_INSIDE, outline=None)
    for i in range(4):
        a = angle + i * math.pi / 2 + math.pi / 4
        x, y = cx + r * 0.45 * math.cos(a), cy + r * 0.45 * math.sin(a)
        with c.at(x, y, rotate=math.degrees(a)):
            c.ellipse(0, 0, r * 0.26, r * 0.18, pal.mix(pal.TOMATO_INSIDE, pal.TOMATO, 0.35),
                      outline=None)
            for k in (-1, 0, 1):
                c.ellipse(k * r * 0.1, 0, r * 0.04, r * 0.06, pal.TOMATO_SEED, outline=None)
    c.circle(cx, cy, r * 0.14, pal.lighter(pal.TOMATO_INSIDE, 0.3), outline=None)


def tomato_end(c, cx, cy, r, cut_x):
    """The end of a tomato seen from the side, cut along x = cut_x: the skin right of the cut
    and the cut face as an upright oval over the cut."""
    lw = lw_for(r * 2)
    with c.clip(lambda ctx: ctx.rectangle(cut_x, cy - r * 1.5, cx + r * 1.5 - cut_x, r * 3)):
        tomato(c, cx, cy, r)
    half = r * 0.84 * math.sqrt(max(0.0, 1 - ((cut_x - cx) / (r * 1.06)) ** 2)) + lw
    c.ellipse(cut_x, cy + r * 0.08, r * 0.28, half, pal.TOMATO, lw=lw)
    c.ellipse(cut_x, cy + r * 0.08, r * 0.2, half - lw * 1.4, pal.TOMATO_INSIDE, outline=None)
    for k in (-1, 1):
        c.ellipse(cut_x, cy + r * 0.08 + k * half * 0.4, r * 0.07, r * 0.14, pal.TOMATO_SEED, outline=None)


def tomato_cut(c, cx, cy, r, cuts):
    """A whole tomato with one cut (the knife's line) or cut in three pieces."""
    lw = lw_for(r * 2)
    if cuts == 1:
        tomato(c, cx, cy, r)
        c.line(cx + r * 0.1, cy - r * 0.86, cx - r * 0.05, cy + r * 0.9, pal.darker(pal.TOMATO, 0.45),
               lw=lw * 1.1)
        c.line(cx + r * 0.13, cy - r * 0.5, cx + r * 0.05, cy + r * 0.5,
               pal.with_alpha(pal.TOMATO_INSIDE, 0.9), lw=lw * 0.6)
        return
    # three pieces: two ends seen from the side and the middle slice showing its face
    r = r * 0.88
    gap = r * 0.1
    with c.clip(lambda ctx: ctx.rectangle(cx - r * 1.3 - gap, cy - r * 1.4, r * 0.9, r * 2.8)):
        tomato(c, cx - gap, cy, r)
    with c.clip(lambda ctx: ctx.rectangle(cx + r * 0.4 + gap, cy - r * 1.4, r * 1.2, r * 2.8)):
        tomato(c, cx + gap, cy, r)
    c.ellipse(cx, cy + r * 0.05, r * 0.42, r * 0.9, pal.TOMATO, lw=lw)
    c.ellipse(cx, cy + r * 0.05, r * 0.3, r * 0.76, pal.TOMATO_INSIDE, outline=None)
    for k in (-1, 1):
        c.ellipse(cx, cy + k * r * 0.36, r * 0.14, r * 0.2, pal.mix(pal.TOMATO_INSIDE, pal.TOMATO, 0.3),
                  outline=None)
        c.ellipse(cx, cy + k * r * 0.36, r * 0.05, r * 0.07, pal.TOMATO_SEED, outline=None)


def tomato_slices_top(c, cx, cy, r, count=4):
    """Round slices fanned out, seen from above."""
    step = r * 0.55
    for i in range(count):
        x = cx - step * (count - 1) / 2 + i * step
        tomato_half_face(c, x, cy + (i % 2) * r * 0.08, r * 0.62, angle=i * 0.4)


# ---- sausage ------------------------------------------------------------------------------
def sausage(c, cx, cy, length, thick, cooked=0.0, left="round", right="round", rotate=0.0,
            marks=None):
    """A horizontal sausage. cooked 0 is raw pink, 1 a browned fried sausage; an end may be
    'round' or 'cut' (the pink cut face)."""
    color = pal.mix(pal.SAUSAGE_RAW, pal.SAUSAGE, min(1.0, cooked))
    if cooked > 1.0:
        color = pal.mix(pal.SAUSAGE, pal.SAUSAGE_BROWN, cooked - 1.0)
    lw = lw_for(thick * 1.6)
    with c.at(cx, cy, rotate=rotate):
        x0, x1, t = -length / 2, length / 2, thick / 2
        rl = t if left == "round" else t * 0.25
        rr = t if right == "round" else t * 0.25

        def path(ctx):
            ctx.move_to(x0 + rl, -t)
            ctx.line_to(x1 - rr, -t)
            ctx.curve_to(x1 - rr + rr * 1.33, -t, x1 - rr + rr * 1.33, t, x1 - rr, t)
            ctx.line_to(x0 + rl, t)
            ctx.curve_to(x0 + rl - rl * 1.33, t, x0 + rl - rl * 1.33, -t, x0 + rl, -t)
            ctx.close_path()
        c.shape(path, color, lw=lw)
        c.rrect(x0 + rl * 0.6, -t * 0.62, length - (rl + rr) * 0.6, t * 0.42, t * 0.2,
                pal.with_alpha(pal.lighter(color, 0.5), 0.7), outline=None)
        if marks is None:
            marks = cooked >= 0.8
        if marks:
            n = max(2, int(length / (thick * 1.1)))
            for i in range(n):
                x = x0 + rl + (length - rl - rr) * (i + 0.5) / n
                c.line(x - t * 0.35, -t * 0.55, x + t * 0.35, t * 0.55, pal.darker(color, 0.4),
                       lw=max(2.5, t * 0.16))
        if right == "cut":
            c.ellipse(x1 - rr * 0.6, 0, t * 0.3, t * 0.92, pal.SAUSAGE_RAW, lw=lw * 0.8)
            c.ellipse(x1 - rr * 0.6, 0, t * 0.16, t * 0.6, pal.lighter(pal.SAUSAGE_RAW, 0.35),
                      outline=None)
        if left == "cut":
            c.ellipse(x0 + rl * 0.6, 0, t * 0.3, t * 0.92, pal.SAUSAGE_RAW, lw=lw * 0.8)
            c.ellipse(x0 + rl * 0.6, 0, t * 0.16, t * 0.6, pal.lighter(pal.SAUSAGE_RAW, 0.35),
                      outline=None)


def mustard_zigzag(c, x0, x1, cy, amp, lw, waves=None):
    waves = waves or max(3, int((x1 - x0) / (amp * 2.2)))
    pts = []
    for i in range(waves * 2 + 1):
        pts.append((x0 + (x1 - x0) * i / (waves * 2), cy + (amp if i % 2 else -amp)))
    c.curve(pts, pal.darker(pal.MUSTARD, 0.25), lw=lw + 3)
    c.curve(pts, pal.MUSTARD, lw=lw)
    c.curve([(x + 1.5, y - lw * 0.25) for x, y in pts], pal.lighter(pal.MUSTARD, 0.55), lw=lw * 0.3)


def hotdog_bun(c, cx, cy, w, h, opened=False):
    """A hot dog bun seen from the front: closed, or opened with a dark slit for the sausage."""
    lw = lw_for(w)
    if opened:
        # back half standing up behind, front half below
        c.rrect(cx - w * 0.48, cy - h * 0.48, w * 0.96, h * 0.56, h * 0.28, pal.BUN, lw=lw)
        c.gloss(cx - w * 0.2, cy - h * 0.35, w * 0.22, h * 0.1, 0.45)
        c.rrect(cx - w * 0.44, cy - h * 0.12, w * 0.88, h * 0.2, h * 0.1, pal.BUN_INSIDE, lw=lw * 0.7)
        c.rrect(cx - w * 0.5, cy + h * 0.02, w, h * 0.46, h * 0.23, pal.BUN, lw=lw)
        c.rrect(cx - w * 0.45, cy + h * 0.03, w * 0.9, h * 0.12, h * 0.06, pal.BUN_INSIDE,
                outline=None)
        c.gloss(cx - w * 0.22, cy + h * 0.3, w * 0.2, h * 0.08, 0.35)
    else:
        c.rrect(cx - w / 2, cy - h * 0.45, w, h * 0.9, h * 0.45, pal.BUN, lw=lw)
        c.gloss(cx - w * 0.18, cy - h * 0.22, w * 0.25, h * 0.14, 0.5)
        c.curve([(cx - w * 0.42, cy + h * 0.05), (cx, cy + h * 0.1), (cx + w * 0.42, cy + h * 0.05)],
                pal.darker(pal.BUN, 0.15), lw=lw * 0.8)


def hotdog(c, cx, cy, w):
    """A hot dog, w wide and about 0.42 w high."""
    h = w * 0.42
    c.rrect(cx - w * 0.44, cy - h * 0.38, w * 0.88, h * 0.45, h * 0.22, pal.BUN, lw=lw_for(w))
    sausage(c, cx, cy - h * 0.02, w * 0.98, h * 0.36, cooked=1.0)
    mustard_zigzag(c, cx - w * 0.36, cx + w * 0.36, cy - h * 0.04, h * 0.07, max(3, w * 0.025))
    c.rrect(cx - w * 0.46, cy + h * 0.02, w * 0.92, h * 0.44, h * 0.22, pal.BUN, lw=lw_for(w))
    c.gloss(cx - w * 0.2, cy + h * 0.24, w * 0.2, h * 0.08, 0.4)


# ---- egg, soy, salt -------------------------------------------------------------------------------
def egg(c, cx, cy, rx, ry):
    lw = lw_for(rx * 2)

    def path(ctx):
        ctx.move_to(cx, cy - ry)
        ctx.curve_to(cx + rx * 0.75, cy - ry, cx + rx, cy + ry * 0.1, cx + rx, cy + ry * 0.3)
        ctx.curve_to(cx + rx, cy + ry * 0.8, cx + rx * 0.5, cy + ry, cx, cy + ry)
        ctx.curve_to(cx - rx * 0.5, cy + ry, cx - rx, cy + ry * 0.8, cx - rx, cy + ry * 0.3)
        ctx.curve_to(cx - rx, cy + ry * 0.1, cx - rx * 0.75, cy - ry, cx, cy - ry)
        ctx.close_path()
    c.shape(path, pal.EGG_SHELL, lw=lw)
    c.gloss(cx - rx * 0.35, cy - ry * 0.35, rx * 0.3, ry * 0.25, 0.8)


def cracked_egg(c, cx, cy, r):
    """An egg poured out, seen from above: white with a yolk."""
    lw = lw_for(r * 2)
    c.blob(_lumpy_circle(cx, cy, r, 12, 0.18, 4), pal.EGG_WHITE, outline=pal.darker(pal.EGG_SHELL, 0.25),
           lw=lw, tension=1.1)
    c.circle(cx + r * 0.08, cy - r * 0.02, r * 0.42, pal.YOLK, lw=lw)
    c.gloss(cx - r * 0.08, cy - r * 0.16, r * 0.15, r * 0.1, 0.9)


def soy_bottle(c, cx, cy, w, h):
    lw = lw_for(w)
    top = cy - h / 2
    c.rrect(cx - w * 0.16, top, w * 0.32, h * 0.12, w * 0.06, pal.RED, lw=lw)
    c.rrect(cx - w * 0.12, top + h * 0.1, w * 0.24, h * 0.16, w * 0.05, pal.SOY, lw=lw)

    def body(ctx):
        ctx.move_to(cx - w * 0.12, top + h * 0.24)
        ctx.curve_to(cx - w * 0.5, top + h * 0.34, cx - w * 0.5, top + h * 0.38, cx - w * 0.48,
                     top + h * 0.46)
        ctx.line_to(cx - w * 0.48, top + h * 0.94)
        ctx.curve_to(cx - w * 0.48, top + h, cx + w * 0.48, top + h, cx + w * 0.48, top + h * 0.94)
        ctx.line_to(cx + w * 0.48, top + h * 0.46)
        ctx.curve_to(cx + w * 0.5, top + h * 0.38, cx + w * 0.5, top + h * 0.34, cx + w * 0.12,
                     top + h * 0.24)
        ctx.close_path()
    c.shape(body, pal.SOY, lw=lw)
    c.rrect(cx - w * 0.4, top + h * 0.56, w * 0.8, h * 0.26, w * 0.08, pal.CREAM, lw=lw * 0.7)
    c.circle(cx, top + h * 0.69, w * 0.12, pal.RED, lw=lw * 0.5)
    c.rrect(cx - w * 0.36, top + h * 0.44, w * 0.12, h * 0.44, w * 0.06,
            pal.with_alpha(pal.WHITE, 0.25), outline=None)


def soy_puddle(c, cx, cy, rx, ry):
    lw = lw_for(rx * 2)
    c.blob([(cx + x * rx, cy + y * ry) for x, y in _lumpy_circle(0, 0, 1, 14, 0.22, 8)],
           pal.with_alpha(pal.SOY, 0.9), outline=pal.darker(pal.SOY, 0.3), lw=lw * 0.7, tension=1.1)
    c.gloss(cx - rx * 0.3, cy - ry * 0.3, rx * 0.25, ry * 0.15, 0.35)
    for dx, dy, r in ((1.05, 0.55, 0.1), (-0.95, 0.7, 0.08), (0.8, -0.85, 0.07)):
        c.circle(cx + dx * rx, cy + dy * ry, rx * r, pal.with_alpha(pal.SOY, 0.9),
                 outline=pal.darker(pal.SOY, 0.3), lw=lw * 0.5)


def salt_shaker(c, cx, cy, w, h):
    lw = lw_for(w)
    top = cy - h / 2
    c.rrect(cx - w * 0.42, top, w * 0.84, h * 0.3, w * 0.3, pal.METAL, lw=lw)
    for i in range(-1, 2):
        for j in range(2):
            c.circle(cx + i * w * 0.18, top + h * 0.09 + j * h * 0.09, w * 0.035, pal.METAL_DARK,
                     outline=None)
    c.rrect(cx - w * 0.46, top + h * 0.27, w * 0.92, h * 0.08, w * 0.03, pal.METAL_DARK, lw=lw * 0.6)

    def body(ctx):
        ctx.move_to(cx - w * 0.44, top + h * 0.34)
        ctx.line_to(cx + w * 0.44, top + h * 0.34)
        ctx.curve_to(cx + w * 0.56, top + h * 0.6, cx + w * 0.5, top + h * 0.9, cx + w * 0.44, top + h)
        ctx.line_to(cx - w * 0.44, top + h)
        ctx.curve_to(cx - w * 0.5, top + h * 0.9, cx - w * 0.56, top + h * 0.6, cx - w * 0.44,
                     top + h * 0.34)
        ctx.close_path()
    c.shape(body, pal.with_alpha(pal.ICE, 0.95), outline=pal.PLATE_LINE, lw=lw)
    c.rrect(cx - w * 0.36, top + h * 0.6, w * 0.72, h * 0.36, w * 0.1, pal.WHITE, outline=None)
    c.text(cx, top + h * 0.56, "SALT", w * 0.24, pal.SKY)
    c.rrect(cx - w * 0.32, top + h * 0.38, w * 0.1, h * 0.5, w * 0.05, pal.with_alpha(pal.WHITE, 0.6),
            outline=None)


def salt_grains(c, cx, cy, rx, ry, count=90, seed=5):
    rnd = random.Random(seed)
    for _ in range(count):
        a = rnd.uniform(0, 2 * math.pi)
        d = math.sqrt(rnd.random())
        x, y = cx + d * rx * math.cos(a), cy + d * ry * math.sin(a)
        s = rnd.uniform(2.2, 4.2)
        with c.at(x, y, rotate=rnd.uniform(0, 90)):
            c.rrect(-s / 2, -s / 2, s, s, 1, pal.WHITE, outline=pal.PLATE_LINE, lw=1.2)


# ---- fruit --------------------------------------------------------------------------------
def grapes(c, cx, cy, w, h, color=None):
    color = color or pal.GRAPE
    lw = lw_for(w)
    r = w * 0.17
    rows = [(0, 4), (1, 3), (2, 3), (3, 2), (4, 1)]
    top = cy - h / 2 + h * 0.2
    step_y = (h * 0.78 - r) / 4
    c.curve([(cx, top - r * 0.2), (cx + w * 0.05, top - h * 0.12), (cx + w * 0.12, top - h * 0.18)],
            pal.TRUNK, lw=lw * 1.3)
    c.blob([(cx + w * 0.05, top - h * 0.08), (cx + w * 0.3, top - h * 0.18),
            (cx + w * 0.42, top - h * 0.05), (cx + w * 0.2, top + h * 0.02)], pal.LEAF, lw=lw)
    for row, n in rows:
        y = top + row * step_y + r
        for i in range(n):
            x = cx + (i - (n - 1) / 2) * r * 1.7
            c.circle(x, y, r, color, lw=lw)
            c.circle(x - r * 0.35, y - r * 0.35, r * 0.28, pal.with_alpha(pal.GRAPE_LIGHT, 0.9),
                     outline=None)


def strawberry(c, cx, cy, w, h):
    lw = lw_for(w)

    def path(ctx):
        ctx.move_to(cx, cy + h * 0.5)
        ctx.curve_to(cx - w * 0.35, cy + h * 0.3, cx - w * 0.52, cy - h * 0.05, cx - w * 0.48,
                     cy - h * 0.22)
        ctx.curve_to(cx - w * 0.42, cy - h * 0.42, cx - w * 0.1, cy - h * 0.36, cx, cy - h * 0.33)
        ctx.curve_to(cx + w * 0.1, cy - h * 0.36, cx + w * 0.42, cy - h * 0.42, cx + w * 0.48,
                     cy - h * 0.22)
        ctx.curve_to(cx + w * 0.52, cy - h * 0.05, cx + w * 0.35, cy + h * 0.3, cx, cy + h * 0.5)
        ctx.close_path()
    c.shape(path, pal.STRAWBERRY, lw=lw)
    rnd = random.Random(2)
    for i in range(9):
        x = cx + (rnd.random() - 0.5) * w * 0.62
        y = cy + (rnd.random() - 0.3) * h * 0.55
        with c.at(x, y, rotate=rnd.uniform(-20, 20)):
            c.ellipse(0, 0, w * 0.03, w * 0.05, pal.TOMATO_SEED, outline=None)
    pts = []
    for i in range(10):
        a = math.pi + math.pi * i / 9
        rr = w * (0.36 if i % 2 == 0 else 0.2)
        pts.append((cx + rr * math.cos(a), cy - h * 0.3 - rr * math.sin(a) * -0.45))
    c.blob([(cx - w * 0.36, cy - h * 0.32), (cx - w * 0.18, cy - h * 0.22), (cx, cy - h * 0.3),
            (cx + w * 0.18, cy - h * 0.22), (cx + w * 0.36, cy - h * 0.32), (cx + w * 0.12, cy - h * 0.4),
            (cx, cy - h * 0.48), (cx - w * 0.12, cy - h * 0.4)], pal.LEAF, lw=lw * 0.8, tension=0.6)
    c.gloss(cx - w * 0.2, cy - h * 0.08, w * 0.12, h * 0.1, 0.5)


def banana(c, cx, cy, w, h):
    """Two bananas, one behind the other, so they read as a bunch."""
    lw = lw_for(w)

    def one(ox, oy, sx, color):
        def path(ctx):
            ctx.move_to(ox - w * 0.46 * sx, oy - h * 0.28)
            ctx.curve_to(ox - w * 0.3 * sx, oy + h * 0.45, ox + w * 0.3 * sx, oy + h * 0.45,
                         ox + w * 0.48 * sx, oy - h * 0.2)
            ctx.curve_to(ox + w * 0.25 * sx, oy + h * 0.12, ox - w * 0.2 * sx, oy + h * 0.12,
                         ox - w * 0.46 * sx, oy - h * 0.28)
            ctx.close_path()
        c.shape(path, color, lw=lw)
        c.curve([(ox - w * 0.35 * sx, oy - h * 0.1), (ox, oy + h * 0.3), (ox + w * 0.36 * sx, oy - h * 0.05)],
                pal.darker(color, 0.15), lw=lw * 0.8)
        c.circle(ox - w * 0.46 * sx, oy - h * 0.28, lw * 1.2, pal.TRUNK, outline=None)
        c.rrect(ox + w * 0.44 * sx - w * 0.035, oy - h * 0.38, w * 0.07, h * 0.2, 2, pal.TRUNK, lw=lw * 0.6)

    one(cx, cy - h * 0.2, 0.92, pal.darker(pal.BANANA, 0.06))
    one(cx, cy + h * 0.05, 1.0, pal.BANANA)


def orange(c, cx, cy, r):
    lw = lw_for(r * 2)
    c.circle(cx, cy, r, pal.ORANGE_FRUIT, lw=lw)
    rnd = random.Random(4)
    for _ in range(14):
        a = rnd.uniform(0, 2 * math.pi)
        d = r * math.sqrt(rnd.random()) * 0.8
        c.circle(cx + d * math.cos(a), cy + d * math.sin(a), r * 0.03, pal.darker(pal.ORANGE_FRUIT, 0.1),
                 outline=None)
    c.gloss(cx - r * 0.35, cy - r * 0.35, r * 0.3, r * 0.22, 0.6)
    c.blob([(cx, cy - r * 0.92), (cx + r * 0.3, cy - r * 1.15), (cx + r * 0.6, cy - r * 1.1),
            (cx + r * 0.3, cy - r * 0.9)], pal.LEAF, lw=lw * 0.8)
    c.circle(cx, cy - r * 0.9, r * 0.07, pal.TRUNK, outline=None)


def apple(c, cx, cy, r, color=None):
    color = color or pal.APPLE
    lw = lw_for(r * 2)

    def path(ctx):
        ctx.move_to(cx, cy - r * 0.7)
        ctx.curve_to(cx + r * 0.5, cy - r * 1.05, cx + r * 1.1, cy - r * 0.8, cx + r, cy)
        ctx.curve_to(cx + r * 0.95, cy + r * 0.7, cx + r * 0.45, cy + r * 1.0, cx, cy + r * 0.85)
        ctx.curve_to(cx - r * 0.45, cy + r * 1.0, cx - r * 0.95, cy + r * 0.7, cx - r, cy)
        ctx.curve_to(cx - r * 1.1, cy - r * 0.8, cx - r * 0.5, cy - r * 1.05, cx, cy - r * 0.7)
        ctx.close_path()
    c.shape(path, color, lw=lw)
    c.gloss(cx - r * 0.4, cy - r * 0.3, r * 0.28, r * 0.2, 0.6)
    c.curve([(cx, cy - r * 0.7), (cx + r * 0.05, cy - r * 0.95), (cx + r * 0.15, cy - r * 1.15)],
            pal.TRUNK, lw=lw * 1.4)
    c.blob([(cx + r * 0.1, cy - r * 0.9), (cx + r * 0.45, cy - r * 1.2), (cx + r * 0.75, cy - r * 1.05),
            (cx + r * 0.4, cy - r * 0.85)], pal.LEAF, lw=lw * 0.8)


# ---- drinks -----------------------------------------------------------------------------------
def bottle(c, cx, cy, w, h, liquid, label=pal.WHITE, cap=pal.RED, glass=None, text=None,
           text_color=None):
    """A drink bottle standing upright, w wide and h high."""
    lw = lw_for(w * 1.6)
    top = cy - h / 2
    glass = glass or liquid
    c.rrect(cx - w * 0.2, top, w * 0.4, h * 0.08, w * 0.06, cap, lw=lw)

    def body(ctx):
        ctx.move_to(cx - w * 0.16, top + h * 0.07)
        ctx.line_to(cx - w * 0.16, top + h * 0.2)
        ctx.curve_to(cx - w * 0.52, top + h * 0.3, cx - w * 0.5, top + h * 0.34, cx - w * 0.5,
                     top + h * 0.42)
        ctx.line_to(cx - w * 0.5, top + h * 0.93)
        ctx.curve_to(cx - w * 0.5, top + h, cx + w * 0.5, top + h, cx + w * 0.5, top + h * 0.93)
        ctx.line_to(cx + w * 0.5, top + h * 0.42)
        ctx.curve_to(cx + w * 0.5, top + h * 0.34, cx + w * 0.52, top + h * 0.3, cx + w * 0.16,
                     top + h * 0.2)
        ctx.line_to(cx + w * 0.16, top + h * 0.07)
        ctx.close_path()
    c.shape(body, glass, lw=lw)
    c.rrect(cx - w * 0.5, top + h * 0.5, w, h * 0.24, 0, label, lw=lw * 0.7)
    if text:
        c.text(cx, top + h * 0.66, text, w * 0.3, text_color or liquid)
    else:
        c.heart(cx, top + h * 0.62, w * 0.14, text_color or cap, lw=1.5)
    c.rrect(cx - w * 0.36, top + h * 0.3, w * 0.12, h * 0.6, w * 0.06, pal.with_alpha(pal.WHITE, 0.35),
            outline=None)


def cola_bottle(c, cx, cy, w, h):
    bottle(c, cx, cy, w, h, pal.COLA, label=pal.RED, cap=pal.RED, text_color=pal.WHITE)


def soda_bottle(c, cx, cy, w, h):
    bottle(c, cx, cy, w, h, pal.SODA, label=pal.WHITE, cap=pal.GREEN, glass=pal.lighter(pal.SODA, 0.2),
           text_color=pal.GREEN)
    for i, (dx, dy) in enumerate(((-0.15, 0.84), (0.1, 0.4), (0.2, 0.86), (-0.2, 0.36))):
        c.circle(cx + dx * w, cy - h / 2 + dy * h, w * 0.05, pal.with_alpha(pal.WHITE, 0.8),
                 outline=None)


def water_bottle(c, cx, cy, w, h):
    bottle(c, cx, cy, w, h, pal.WATER, label=pal.SKY, cap=pal.BLUE, glass=pal.with_alpha(pal.WATER, 0.92),
           text_color=pal.WHITE)


def juice_box(c, cx, cy, w, h):
    lw = lw_for(w * 1.6)
    top = cy - h / 2
    c.line(cx + w * 0.18, top + h * 0.12, cx + w * 0.3, top - h * 0.02, pal.PINK, lw=lw * 1.4)
    c.rrect(cx - w / 2, top + h * 0.1, w, h * 0.9, w * 0.1, pal.JUICE, lw=lw)
    c.poly([(cx - w / 2, top + h * 0.16), (cx, top + h * 0.04), (cx + w / 2, top + h * 0.16)],
           pal.lighter(pal.JUICE, 0.25), lw=lw)
    orange(c, cx, top + h * 0.58, w * 0.26)
    c.rrect(cx - w * 0.4, top + h * 0.84, w * 0.8, h * 0.1, w * 0.05, pal.lighter(pal.JUICE, 0.5),
            outline=None)


def milk_carton(c, cx, cy, w, h):
    lw = lw_for(w * 1.6)
    top = cy - h / 2
    c.rrect(cx - w * 0.35, top, w * 0.7, h * 0.08, 3, pal.SKY, lw=lw)
    c.poly([(cx - w / 2, top + h * 0.3), (cx - w * 0.35, top + h * 0.07), (cx + w * 0.35, top + h * 0.07),
            (cx + w / 2, top + h * 0.3)], pal.lighter(pal.SKY, 0.55), lw=lw)
    c.rrect(cx - w / 2, top + h * 0.28, w, h * 0.72, w * 0.08, pal.MILK, outline=pal.PLATE_LINE, lw=lw)
    c.rrect(cx - w / 2, top + h * 0.78, w, h * 0.22, w * 0.08, pal.SKY, outline=pal.PLATE_LINE, lw=lw)
    c.text(cx, top + h * 0.62, "MILK", w * 0.27, pal.BLUE)
    c.circle(cx - w * 0.2, top + h * 0.42, w * 0.08, pal.SKY, outline=None)
    c.circle(cx + w * 0.18, top + h * 0.45, w * 0.06, pal.SKY, outline=None)


def drink_cup(c, cx, cy, w, h, liquid=None, color=pal.SKY):
    """A plastic picnic cup, optionally holding a drink."""
    lw = lw_for(w * 1.6)
    top = cy - h / 2
    c.poly([(cx - w / 2, top + h * 0.06), (cx + w / 2, top + h * 0.06), (cx + w * 0.36, top + h),
            (cx - w * 0.36, top + h)], color, lw=lw)
    if liquid is not None:
        c.ellipse(cx, top + h * 0.12, w * 0.46, h * 0.07, liquid, lw=lw * 0.6)
        c.gloss(cx - w * 0.18, top + h * 0.11, w * 0.12, h * 0.03, 0.6)
    else:
        c.ellipse(cx, top + h * 0.08, w * 0.47, h * 0.06, pal.darker(color, 0.3), lw=lw * 0.6)
    c.rrect(cx - w * 0.46, top + h * 0.3, w * 0.92, h * 0.16, 0, pal.WHITE, outline=None)
    for i in range(3):
        c.circle(cx + (i - 1) * w * 0.28, top + h * 0.38, w * 0.05, color, outline=None)
    c.rrect(cx - w * 0.33, top + h * 0.5, w * 0.09, h * 0.42, w * 0.04, pal.with_alpha(pal.WHITE, 0.4),
            outline=None)


def patty_3q(c, cx, cy, rx, ry, cooked=False):
    """A formed patty seen from above at an angle: its top and a little of its side."""
    color = pal.COOKED if cooked else pal.RAW_MEAT
    c.ellipse(cx, cy + ry * 0.22, rx, ry, pal.darker(color, 0.18), lw=lw_for(rx * 2))
    patty_top(c, cx, cy, rx, ry, cooked)
