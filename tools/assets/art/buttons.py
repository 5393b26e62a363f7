"""Button faces and their icons: one round, glossy style for every button of the game."""
import math

from . import palette as pal


def round_button(c, cx, cy, r, color, icon=None, icon_color=pal.WHITE):
    """A glossy round button with a white ring; `icon(c, cx, cy, size, color)` draws the sign."""
    c.circle(cx, cy + r * 0.06, r * 0.98, pal.darker(color, 0.4), outline=None)
    c.circle(cx, cy, r * 0.96, pal.WHITE, outline=pal.darker(color, 0.4), lw=max(2.5, r * 0.05))
    face = c.radial(cx, cy - r * 0.3, r * 1.1, [(0, pal.lighter(color, 0.25)), (1, pal.darker(color, 0.08))])
    c.shape(lambda ctx: ctx.arc(cx, cy, r * 0.82, 0, 2 * math.pi), source=face, outline=pal.darker(color, 0.25),
            lw=max(1.5, r * 0.025))
    c.shape(lambda ctx: (ctx.save(), ctx.translate(cx, cy - r * 0.42), ctx.scale(1, 0.5),
                         ctx.arc(0, 0, r * 0.56, 0, 2 * math.pi), ctx.restore()),
            pal.with_alpha(pal.WHITE, 0.28), outline=None)
    if icon:
        icon(c, cx, cy, r * 0.5, icon_color)


def pill_button(c, x, y, w, h, color, icon=None, icon_color=pal.WHITE):
    r = h / 2
    c.rrect(x + 2, y + 5, w - 4, h - 6, r, pal.darker(color, 0.4), outline=None)
    c.rrect(x + 2, y + 2, w - 4, h - 6, r, pal.WHITE, outline=pal.darker(color, 0.4), lw=3)
    face = c.linear(0, y, 0, y + h, [(0, pal.lighter(color, 0.25)), (1, pal.darker(color, 0.08))])
    c.shape(lambda ctx: _rr(ctx, x + 8, y + 8, w - 16, h - 18, r - 8), source=face, outline=pal.darker(color, 0.25),
            lw=2)
    c.shape(lambda ctx: _rr(ctx, x + 18, y + 11, w - 36, (h - 18) * 0.36, (h - 18) * 0.18),
            pal.with_alpha(pal.WHITE, 0.3), outline=None)
    if icon:
        icon(c, x + w / 2, y + h / 2 - 2, (h - 18) * 0.42, icon_color)


def _rr(ctx, x, y, w, h, r):
    from .canvas import rrect_path
    rrect_path(ctx, x, y, w, h, r)


def _sign(c, path, color, s):
    c.shape(path, color, outline=pal.with_alpha(pal.INK, 0.35), lw=max(2, s * 0.08))


# ---- icons: each draws inside a box of half-size s around (cx, cy) -------------------------------
def arrow_right(c, cx, cy, s, color):
    _sign(c, lambda ctx: _poly(ctx, [(cx - s * 0.75, cy - s * 0.3), (cx + s * 0.05, cy - s * 0.3),
                                     (cx + s * 0.05, cy - s * 0.75), (cx + s * 0.85, cy),
                                     (cx + s * 0.05, cy + s * 0.75), (cx + s * 0.05, cy + s * 0.3),
                                     (cx - s * 0.75, cy + s * 0.3)], s * 0.12), color, s)


def arrow_left(c, cx, cy, s, color):
    _sign(c, lambda ctx: _poly(ctx, [(cx + s * 0.75, cy - s * 0.3), (cx - s * 0.05, cy - s * 0.3),
                                     (cx - s * 0.05, cy - s * 0.75), (cx - s * 0.85, cy),
                                     (cx - s * 0.05, cy + s * 0.75), (cx - s * 0.05, cy + s * 0.3),
                                     (cx + s * 0.75, cy + s * 0.3)], s * 0.12), color, s)


def chevron(c, cx, cy, s, color, left=False):
    k = -1 if left else 1
    c.stroke(lambda ctx: (ctx.move_to(cx - k * s * 0.35, cy - s * 0.8), ctx.line_to(cx + k * s * 0.45, cy),
                          ctx.line_to(cx - k * s * 0.35, cy + s * 0.8)), pal.with_alpha(pal.INK, 0.35), s * 0.5)
    c.stroke(lambda ctx: (ctx.move_to(cx - k * s * 0.35, cy - s * 0.8), ctx.line_to(cx + k * s * 0.45, cy),
                          ctx.line_to(cx - k * s * 0.35, cy + s * 0.8)), color, s * 0.36)


def play(c, cx, cy, s, color):
    _sign(c, lambda ctx: _poly(ctx, [(cx - s * 0.5, cy - s * 0.8), (cx + s * 0.85, cy), (cx - s * 0.5, cy + s * 0.8)],
                               s * 0.2), color, s)


def home(c, cx, cy, s, color):
    _sign(c, lambda ctx: _poly(ctx, [(cx, cy - s * 0.85), (cx + s * 0.9, cy - s * 0.02), (cx + s * 0.6, cy - s * 0.02),
                                     (cx + s * 0.6, cy + s * 0.8), (cx + s * 0.15, cy + s * 0.8),
                                     (cx + s * 0.15, cy + s * 0.3), (cx - s * 0.15, cy + s * 0.3),
                                     (cx - s * 0.15, cy + s * 0.8), (cx - s * 0.6, cy + s * 0.8),
                                     (cx - s * 0.6, cy - s * 0.02), (cx - s * 0.9, cy - s * 0.02)], s * 0.08), color, s)


def heart(c, cx, cy, s, color):
    c.heart(cx, cy + s * 0.05, s * 0.82, color, outline=pal.with_alpha(pal.INK, 0.35), lw=max(2, s * 0.08))


def heart_plus(c, cx, cy, s, color):
    heart(c, cx - s * 0.1, cy, s, color)
    c.circle(cx + s * 0.55, cy - s * 0.5, s * 0.36, pal.YELLOW, outline=pal.darker(pal.YELLOW, 0.35), lw=2)
    c.line(cx + s * 0.55, cy - s * 0.7, cx + s * 0.55, cy - s * 0.3, pal.INK, lw=s * 0.12)
    c.line(cx + s * 0.35, cy - s * 0.5, cx + s * 0.75, cy - s * 0.5, pal.INK, lw=s * 0.12)


def share(c, cx, cy, s, color):
    pts = [(cx + s * 0.55, cy - s * 0.6), (cx - s * 0.55, cy), (cx + s * 0.55, cy + s * 0.6)]
    c.stroke(lambda ctx: (ctx.move_to(*pts[0]), ctx.line_to(*pts[1]), ctx.line_to(*pts[2])),
             pal.with_alpha(pal.INK, 0.35), s * 0.28)
    c.stroke(lambda ctx: (ctx.move_to(*pts[0]), ctx.line_to(*pts[1]), ctx.line_to(*pts[2])), color, s * 0.18)
    for x, y in pts:
        c.circle(x, y, s * 0.3, color, outline=pal.with_alpha(pal.INK, 0.35), lw=max(2, s * 0.08))


def gear(c, cx, cy, s, color):
    teeth = 8
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        r = s * (0.9 if (i // 2) % 2 == 0 else 0.66)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    _sign(c, lambda ctx: (_poly(ctx, pts, s * 0.05), ctx.new_sub_path(), ctx.arc_negative(cx, cy, s * 0.28, 0, -2 * math.pi)),
          color, s)


def grid(c, cx, cy, s, color):
    for dx in (-1, 1):
        for dy in (-1, 1):
            c.rrect(cx + dx * s * 0.42 - s * 0.32, cy + dy * s * 0.42 - s * 0.32, s * 0.64, s * 0.64, s * 0.16, color,
                    outline=pal.with_alpha(pal.INK, 0.35), lw=max(2, s * 0.07))


def album(c, cx, cy, s, color):
    c.rrect(cx - s * 0.85, cy - s * 0.7, s * 1.7, s * 1.4, s * 0.2, color, outline=pal.with_alpha(pal.INK, 0.35),
            lw=max(2, s * 0.08))
    c.heart(cx, cy + s * 0.02, s * 0.45, pal.RED, outline=pal.darker(pal.RED, 0.3), lw=2)


def cross(c, cx, cy, s, color):
    for a in (45, -45):
        with c.at(cx, cy, rotate=a):
            c.rrect(-s * 0.85, -s * 0.2, s * 1.7, s * 0.4, s * 0.2, color, outline=pal.with_alpha(pal.INK, 0.35),
                    lw=max(2, s * 0.07))
    with c.at(cx, cy, rotate=45):
        c.rrect(-s * 0.83, -s * 0.18, s * 1.66, s * 0.36, s * 0.18, color, outline=None)


def check(c, cx, cy, s, color):
    pts = [(cx - s * 0.75, cy + s * 0.02), (cx - s * 0.2, cy + s * 0.55), (cx + s * 0.8, cy - s * 0.6)]
    c.stroke(lambda ctx: (ctx.move_to(*pts[0]), ctx.line_to(*pts[1]), ctx.line_to(*pts[2])),
             pal.with_alpha(pal.INK, 0.35), s * 0.5)
    c.stroke(lambda ctx: (ctx.move_to(*pts[0]), ctx.line_to(*pts[1]), ctx.line_to(*pts[2])), color, s * 0.36)


def ok_text(c, cx, cy, s, color):
    c.text(cx, cy + s * 0.5, "OK", s * 1.5, color, outline=pal.with_alpha(pal.INK, 0.35), lw=3)


def note(c, cx, cy, s, color):
    c.shape(lambda ctx: _poly(ctx, [(cx - s * 0.3, cy + s * 0.45), (cx - s * 0.3, cy - s * 0.65),
                                    (cx + s * 0.65, cy - s * 0.85), (cx + s * 0.65, cy + s * 0.25),
                                    (cx + s * 0.5, cy + s * 0.25), (cx + s * 0.5, cy - s * 0.5),
                                    (cx - s * 0.15, cy - s * 0.35), (cx - s * 0.15, cy + s * 0.45)], 2),
            color, outline=pal.with_alpha(pal.INK, 0.35), lw=2)
    c.ellipse(cx - s * 0.5, cy + s * 0.5, s * 0.3, s * 0.24, color, outline=pal.with_alpha(pal.INK, 0.35), lw=2)
    c.ellipse(cx + s * 0.45, cy + s * 0.3, s * 0.3, s * 0.24, color, outline=pal.with_alpha(pal.INK, 0.35), lw=2)


def speaker(c, cx, cy, s, color):
    c.shape(lambda ctx: _poly(ctx, [(cx - s * 0.8, cy - s * 0.3), (cx - s * 0.4, cy - s * 0.3), (cx + s * 0.1, cy - s * 0.75),
                                    (cx + s * 0.1, cy + s * 0.75), (cx - s * 0.4, cy + s * 0.3), (cx - s * 0.8, cy + s * 0.3)],
                               s * 0.08), color, outline=pal.with_alpha(pal.INK, 0.35), lw=2)
    for k in (0.45, 0.8):
        c.stroke(lambda ctx, k=k: ctx.arc(cx + s * 0.05, cy, s * k, -0.8, 0.8), color, s * 0.14)


def lock(c, cx, cy, s, color):
    c.stroke(lambda ctx: (ctx.move_to(cx - s * 0.5, cy), ctx.line_to(cx - s * 0.5, cy - s * 0.4),
                          ctx.arc(cx, cy - s * 0.4, s * 0.5, math.pi, 2 * math.pi), ctx.line_to(cx + s * 0.5, cy)),
             pal.darker(color, 0.4), s * 0.3)
    c.stroke(lambda ctx: (ctx.move_to(cx - s * 0.5, cy), ctx.line_to(cx - s * 0.5, cy - s * 0.4),
                          ctx.arc(cx, cy - s * 0.4, s * 0.5, math.pi, 2 * math.pi), ctx.line_to(cx + s * 0.5, cy)),
             pal.METAL, s * 0.2)
    c.rrect(cx - s * 0.85, cy - s * 0.1, s * 1.7, s * 1.2, s * 0.22, color, lw=max(2, s * 0.08))
    c.circle(cx, cy + s * 0.4, s * 0.18, pal.darker(color, 0.5), outline=None)
    c.rrect(cx - s * 0.07, cy + s * 0.4, s * 0.14, s * 0.35, s * 0.05, pal.darker(color, 0.5), outline=None)


def _poly(ctx, pts, r):
    from .canvas import rounded_poly_path
    rounded_poly_path(ctx, pts, r)
