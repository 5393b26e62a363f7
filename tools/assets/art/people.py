"""The game's character: a cheerful child with a big round head, drawn standing (waving, or
holding a skipping rope) or sitting (eating), and the twenty outfits it can wear."""
import math

from . import palette as pal
from .food import lw_for

SHORTS = "#4D8DF7"
UNDERSHIRT = "#FFFFFF"


def face(c, cx, cy, r, eyes="open", mouth="smile"):
    lw = lw_for(r * 2)
    ex = r * 0.38
    ey = cy + r * 0.02
    for side in (-1, 1):
        x = cx + side * ex
        if eyes == "open":
            c.ellipse(x, ey, r * 0.11, r * 0.14, pal.INK, outline=None)
            c.circle(x - r * 0.035, ey - r * 0.05, r * 0.045, pal.WHITE, outline=None)
        else:
            c.stroke(lambda ctx, x=x: (ctx.move_to(x - r * 0.12, ey), ctx.curve_to(x - r * 0.05, ey - r * 0.12,
                                                                                   x + r * 0.05, ey - r * 0.12,
                                                                                   x + r * 0.12, ey)),
                     pal.INK, lw=lw * 1.1)
        c.ellipse(cx + side * r * 0.55, cy + r * 0.33, r * 0.15, r * 0.1, pal.with_alpha(pal.CHEEK, 0.75),
                  outline=None)
    my = cy + r * 0.52
    if mouth == "open":
        c.shape(lambda ctx: (ctx.move_to(cx - r * 0.2, my - r * 0.06),
                             ctx.curve_to(cx - r * 0.16, my + r * 0.26, cx + r * 0.16, my + r * 0.26, cx + r * 0.2,
                                          my - r * 0.06),
                             ctx.close_path()), "#C8413F", outline=pal.INK, lw=lw)
        c.ellipse(cx, my + r * 0.1, r * 0.09, r * 0.05, "#FF8C8C", outline=None)
    elif mouth == "o":
        c.ellipse(cx, my + r * 0.04, r * 0.1, r * 0.12, "#C8413F", outline=pal.INK, lw=lw)
    else:
        c.stroke(lambda ctx: (ctx.move_to(cx - r * 0.18, my - r * 0.02),
                              ctx.curve_to(cx - r * 0.1, my + r * 0.14, cx + r * 0.1, my + r * 0.14, cx + r * 0.18,
                                           my - r * 0.02)), pal.INK, lw=lw * 1.1)


def head(c, cx, cy, r, eyes="open", mouth="smile"):
    lw = lw_for(r * 2)
    for side in (-1, 1):
        c.circle(cx + side * r * 0.95, cy + r * 0.08, r * 0.18, pal.SKIN, lw=lw)
    # hair behind
    c.circle(cx, cy - r * 0.06, r * 1.04, pal.HAIR, lw=lw)
    c.circle(cx, cy + r * 0.04, r * 0.92, pal.SKIN, lw=lw)
    # fringe
    c.blob([(cx - r * 0.95, cy - r * 0.05), (cx - r * 0.8, cy - r * 0.6), (cx - r * 0.2, cy - r * 1.02),
            (cx + r * 0.5, cy - r * 0.95), (cx + r * 0.95, cy - r * 0.35), (cx + r * 0.9, cy - r * 0.05),
            (cx + r * 0.55, cy - r * 0.45), (cx + r * 0.15, cy - r * 0.38), (cx - r * 0.2, cy - r * 0.55),
            (cx - r * 0.6, cy - r * 0.35)], pal.HAIR, lw=lw, tension=0.8)
    c.curve([(cx - r * 0.3, cy - r * 0.85), (cx - r * 0.05, cy - r * 0.92), (cx + r * 0.25, cy - r * 0.86)],
            pal.lighter(pal.HAIR, 0.35), lw=lw * 1.5)
    face(c, cx, cy, r, eyes, mouth)


def limb(c, x0, y0, x1, y1, width, color):
    lw = lw_for(width * 3)
    c.stroke(lambda ctx: (ctx.move_to(x0, y0), ctx.line_to(x1, y1)), pal.darker(color, 0.38), lw=width + lw * 2)
    c.stroke(lambda ctx: (ctx.move_to(x0, y0), ctx.line_to(x1, y1)), color, lw=width)


def hand(c, x, y, r):
    c.circle(x, y, r, pal.SKIN, lw=lw_for(r * 4))


class Body:
    """Where the parts of a standing or sitting child lie, in canvas pixels; the outfits are
    drawn from the same numbers, so they fit."""

    def __init__(self, cx, top, s, sitting):
        self.cx, self.top, self.s, self.sitting = cx, top, s, sitting
        self.head_r = 100 * s
        self.head_y = top + 112 * s
        self.shoulder_y = self.head_y + 100 * s
        self.waist_y = self.shoulder_y + 130 * s
        self.half_shoulder = 62 * s
        self.half_waist = 58 * s
        self.arm_w = 30 * s

    def torso_path(self, ctx, grow=0.0):
        s = self.s
        g = grow * s
        cx = self.cx
        ctx.move_to(cx - self.half_shoulder - g, self.shoulder_y - g)
        ctx.line_to(cx + self.half_shoulder + g, self.shoulder_y - g)
        ctx.curve_to(cx + self.half_shoulder + 14 * s + g, self.shoulder_y + 40 * s, cx + self.half_waist + 8 * s + g,
                     self.waist_y - 30 * s, cx + self.half_waist + g, self.waist_y + g)
        ctx.line_to(cx - self.half_waist - g, self.waist_y + g)
        ctx.curve_to(cx - self.half_waist - 8 * s - g, self.waist_y - 30 * s, cx - self.half_shoulder - 14 * s - g,
                     self.shoulder_y + 40 * s, cx - self.half_shoulder - g, self.shoulder_y - g)
        ctx.close_path()


def kid_sitting(c, cx, top, s=1.0, eyes="open", mouth="smile"):
    """A child sitting cross-legged, 320 s wide and about 510 s high from `top`."""
    b = Body(cx, top, s, True)
    lw = lw_for(200 * s)
    # legs folded in front
    ly = b.waist_y + 40 * s
    c.rrect(cx - 130 * s, ly - 38 * s, 260 * s, 80 * s, 40 * s, SHORTS, lw=lw)
    for side in (-1, 1):
        c.ellipse(cx + side * 118 * s, ly + 30 * s, 34 * s, 22 * s, pal.WHITE, lw=lw)
        c.ellipse(cx + side * 118 * s, ly + 38 * s, 30 * s, 14 * s, pal.RED, lw=lw * 0.8)
    # arms resting on the knees
    for side in (-1, 1):
        sx = cx + side * (b.half_shoulder + 4 * s)
        hx, hy = cx + side * 96 * s, b.waist_y + 12 * s
        limb(c, sx, b.shoulder_y + 16 * s, hx, hy - 10 * s, b.arm_w, pal.SKIN)
        hand(c, hx, hy, 19 * s)
    c.shape(lambda ctx: b.torso_path(ctx), UNDERSHIRT, outline=pal.PLATE_LINE, lw=lw)
    c.rrect(cx - 22 * s, b.shoulder_y - 16 * s, 44 * s, 22 * s, 10 * s, pal.SKIN, lw=lw * 0.8)
    head(c, cx, b.head_y, b.head_r, eyes, mouth)
    return b


def kid_standing(c, cx, top, s=1.0, eyes="open", mouth="smile", pose="wave", lift=0.0,
                 shirt=pal.SHIRT, pants=SHORTS):
    """A child standing, about 290 s wide and 500 s high from `top`. pose 'wave' raises one
    hand, 'out' holds both hands out at the sides (for a skipping rope)."""
    b = Body(cx, top, s, False)
    lw = lw_for(200 * s)
    hip = b.waist_y
    foot_y = hip + 118 * s
    for side in (-1, 1):
        x = cx + side * 30 * s
        limb(c, x, hip, x + side * 6 * s, foot_y - 18 * s, 38 * s, pal.SKIN)
        c.ellipse(x + side * 14 * s, foot_y - 6 * s, 34 * s, 18 * s, pal.RED, lw=lw)
        c.ellipse(x + side * 8 * s, foot_y - 14 * s, 18 * s, 8 * s, pal.WHITE, outline=None)
    c.rrect(cx - b.half_waist - 4 * s, hip - 30 * s, (b.half_waist + 4 * s) * 2, 82 * s, 22 * s, pants, lw=lw)
    c.line(cx, hip + 12 * s, cx, hip + 50 * s, pal.darker(pants, 0.3), lw=lw * 0.8)
    hands = []
    for side in (-1, 1):
        sx = cx + side * (b.half_shoulder + 2 * s)
        sy = b.shoulder_y + 16 * s
        if pose == "wave" and side == 1:
            hx, hy = cx + 128 * s, b.shoulder_y - 78 * s
        elif pose == "out":
            hx, hy = cx + side * 130 * s, b.shoulder_y + (70 - lift) * s
        else:
            hx, hy = cx + side * 86 * s, b.waist_y - 4 * s
        limb(c, sx, sy, hx, hy, b.arm_w, pal.SKIN)
        limb(c, sx, sy, sx + (hx - sx) * 0.35, sy + (hy - sy) * 0.35, b.arm_w + 8 * s, shirt)
        hand(c, hx, hy, 19 * s)
        hands.append((hx, hy))
    c.shape(lambda ctx: b.torso_path(ctx), shirt, lw=lw)
    c.star(cx, b.shoulder_y + 62 * s, 26 * s, 12 * s, pal.YELLOW, lw=lw * 0.6)
    c.rrect(cx - 22 * s, b.shoulder_y - 16 * s, 44 * s, 22 * s, 10 * s, pal.SKIN, lw=lw * 0.8)
    head(c, cx, b.head_y, b.head_r, eyes, mouth)
    b.hands = hands
    b.foot_y = foot_y
    return b


# ---- outfits ---------------------------------------------------------------------------------
OUTFITS = [
    # (kind, main colour, second colour, pattern)
    ("tee", "#FF7A59", "#FFD23F", "star"),
    ("tee", "#5CB8FF", "#FFFFFF", "stripes"),
    ("dress", "#FF8FC7", "#FFFFFF", "dots"),
    ("overalls", "#4D8DF7", "#FFD23F", "none"),
    ("hoodie", "#5CCB6B", "#FFFFFF", "pocket"),
    ("tee", "#A77BFF", "#FFD23F", "heart"),
    ("dress", "#FFD23F", "#FF7A59", "flowers"),
    ("sweater", "#FF5A5F", "#FFFFFF", "stripes"),
    ("tee", "#3CC8C0", "#FFFFFF", "dots"),
    ("overalls", "#FF8FC7", "#FFFFFF", "heart"),
    ("hoodie", "#FF9F43", "#FFFFFF", "star"),
    ("dress", "#5CB8FF", "#FFFFFF", "stripes"),
    ("sweater", "#A5DE4B", "#FFFFFF", "heart"),
    ("tee", "#FFFFFF", "#FF5A5F", "stripes"),
    ("dress", "#A77BFF", "#FFFFFF", "star"),
    ("overalls", "#5CCB6B", "#FFFFFF", "flowers"),
    ("hoodie", "#4D8DF7", "#FFD23F", "heart"),
    ("sweater", "#FFD23F", "#5CB8FF", "dots"),
    ("tee", "#FF9F43", "#FFFFFF", "flowers"),
    ("dress", "#FF5A5F", "#FFFFFF", "dots"),
]


def _pattern(c, b, kind, second, pattern, clip_path):
    s = b.s
    with c.clip(clip_path):
        x0, x1 = b.cx - 110 * s, b.cx + 110 * s
        y0, y1 = b.shoulder_y - 10 * s, b.waist_y + (120 if kind == "dress" else 10) * s
        if pattern == "stripes":
            y = y0 + 18 * s
            while y < y1:
                c.shape(lambda ctx, y=y: ctx.rectangle(x0, y, x1 - x0, 12 * s), second, outline=None)
                y += 30 * s
        elif pattern == "dots":
            row = 0
            y = y0 + 22 * s
            while y < y1:
                x = x0 + (12 if row % 2 else 30) * s
                while x < x1:
                    c.circle(x, y, 7 * s, second, outline=None)
                    x += 36 * s
                y += 32 * s
                row += 1
        elif pattern == "flowers":
            for i, (dx, dy) in enumerate(((-35, 40), (30, 70), (-20, 110), (40, 130), (-40, 150), (10, 180))):
                fx, fy = b.cx + dx * s, b.shoulder_y + dy * s
                for k in range(5):
                    a = 2 * math.pi * k / 5
                    c.circle(fx + 8 * s * math.cos(a), fy + 8 * s * math.sin(a), 6 * s, second, outline=None)
                c.circle(fx, fy, 5 * s, pal.YELLOW, outline=None)


def outfit(c, b, index):
    """Draws outfit `index` over body `b`."""
    kind, main, second, pattern = OUTFITS[index]
    s = b.s
    lw = lw_for(200 * s)
    out = pal.darker(main, 0.35) if main != "#FFFFFF" else pal.PLATE_LINE
    # sleeves
    sleeve_len = 0.45 if kind in ("tee", "dress", "overalls") else 0.85
    for side in (-1, 1):
        sx = b.cx + side * (b.half_shoulder + 4 * s)
        sy = b.shoulder_y + 16 * s
        hx, hy = b.cx + side * 96 * s, b.waist_y + 2 * s
        ex, ey = sx + (hx - sx) * sleeve_len, sy + (hy - sy) * sleeve_len
        sleeve_color = main if kind != "overalls" else second
        limb(c, sx, sy, ex, ey, b.arm_w + 12 * s, sleeve_color)
        if kind in ("sweater", "hoodie"):
            limb(c, ex - (ex - sx) * 0.06, ey - (ey - sy) * 0.06, ex, ey, b.arm_w + 14 * s, second)

    def torso(ctx):
        b.torso_path(ctx, grow=4)

    if kind == "dress":
        def skirt(ctx):
            ctx.move_to(b.cx - b.half_waist - 4 * s, b.waist_y - 40 * s)
            ctx.line_to(b.cx + b.half_waist + 4 * s, b.waist_y - 40 * s)
            ctx.curve_to(b.cx + 110 * s, b.waist_y + 20 * s, b.cx + 140 * s, b.waist_y + 60 * s, b.cx + 135 * s,
                         b.waist_y + 78 * s)
            ctx.curve_to(b.cx + 50 * s, b.waist_y + 92 * s, b.cx - 50 * s, b.waist_y + 92 * s, b.cx - 135 * s,
                         b.waist_y + 78 * s)
            ctx.curve_to(b.cx - 140 * s, b.waist_y + 60 * s, b.cx - 110 * s, b.waist_y + 20 * s,
                         b.cx - b.half_waist - 4 * s, b.waist_y - 40 * s)
            ctx.close_path()

        def dress(ctx):
            skirt(ctx)
            ctx.new_sub_path()
            b.torso_path(ctx, grow=4)
        c.shape(skirt, main, outline=out, lw=lw)
        c.shape(torso, main, outline=out, lw=lw)
        c.shape(lambda ctx: ctx.rectangle(b.cx - b.half_waist + 2 * s, b.waist_y - 44 * s,
                                          (b.half_waist - 2 * s) * 2, 30 * s), main, outline=None)
        _pattern(c, b, kind, second, pattern, dress)
        c.curve([(b.cx - 130 * s, b.waist_y + 74 * s), (b.cx, b.waist_y + 90 * s), (b.cx + 130 * s, b.waist_y + 74 * s)],
                second, lw=8 * s)
    elif kind == "overalls":
        c.shape(torso, second, outline=pal.darker(second, 0.35) if second != "#FFFFFF" else pal.PLATE_LINE, lw=lw)

        def bib(ctx):
            ctx.move_to(b.cx - 44 * s, b.shoulder_y + 44 * s)
            ctx.line_to(b.cx + 44 * s, b.shoulder_y + 44 * s)
            ctx.line_to(b.cx + b.half_waist + 4 * s, b.waist_y + 4 * s)
            ctx.line_to(b.cx - b.half_waist - 4 * s, b.waist_y + 4 * s)
            ctx.close_path()
        c.shape(bib, main, outline=out, lw=lw)
        for side in (-1, 1):
            c.line(b.cx + side * 38 * s, b.shoulder_y + 46 * s, b.cx + side * 50 * s, b.shoulder_y - 2 * s, main,
                   lw=14 * s)
            c.circle(b.cx + side * 36 * s, b.shoulder_y + 52 * s, 6 * s, pal.YELLOW, lw=2)
        c.rrect(b.cx - 24 * s, b.shoulder_y + 70 * s, 48 * s, 34 * s, 8 * s, pal.lighter(main, 0.2), outline=out,
                lw=lw * 0.6)
        if pattern == "heart":
            c.heart(b.cx, b.shoulder_y + 86 * s, 10 * s, pal.RED, lw=2)
        elif pattern == "flowers":
            c.circle(b.cx, b.shoulder_y + 87 * s, 8 * s, pal.YELLOW, lw=2)
    else:
        c.shape(torso, main, outline=out, lw=lw)
        _pattern(c, b, kind, second, pattern, torso)
        if kind == "hoodie":
            c.rrect(b.cx - 40 * s, b.waist_y - 52 * s, 80 * s, 40 * s, 14 * s, pal.darker(main, 0.1), outline=out,
                    lw=lw * 0.7)
            for side in (-1, 1):
                c.line(b.cx + side * 12 * s, b.shoulder_y + 2 * s, b.cx + side * 16 * s, b.shoulder_y + 46 * s,
                       second, lw=5 * s)
        if kind == "sweater":
            c.rrect(b.cx - b.half_waist - 4 * s, b.waist_y - 14 * s, (b.half_waist + 4 * s) * 2, 18 * s, 8 * s,
                    second, outline=out, lw=lw * 0.6)
        if pattern == "star":
            c.star(b.cx, b.shoulder_y + 64 * s, 28 * s, 13 * s, second, lw=lw * 0.6)
        elif pattern == "heart":
            c.heart(b.cx, b.shoulder_y + 66 * s, 22 * s, second if second != "#FFFFFF" else pal.RED, lw=lw * 0.6)
    # collar
    c.stroke(lambda ctx: (ctx.move_to(b.cx - 26 * s, b.shoulder_y - 2 * s),
                          ctx.curve_to(b.cx - 12 * s, b.shoulder_y + 18 * s, b.cx + 12 * s, b.shoulder_y + 18 * s,
                                       b.cx + 26 * s, b.shoulder_y - 2 * s)),
             second if kind != "overalls" else pal.darker(second, 0.2), lw=7 * s)
