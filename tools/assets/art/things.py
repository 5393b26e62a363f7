"""Picnic things: baskets, the checked cloth, cups, plates, bowls, baby things, tissues."""

from . import food
from . import kitchen
from . import palette as pal
from .canvas import rrect_path
from .food import lw_for

WICKER = "#E0A55C"
WICKER_DARK = "#B97B3A"


def _weave(c, x, y, w, h, color=WICKER):
    lw = lw_for(w * 0.5)
    rows = max(2, int(h / 22))
    for r in range(rows):
        yy = y + h * (r + 0.5) / rows
        for k in range(int(w / 26) + 1):
            xx = x + k * 26 + (13 if r % 2 else 0)
            if xx > x + w - 6:
                continue
            c.ellipse(xx + 6, yy, 10, h / rows * 0.32, pal.lighter(color, 0.25), outline=None)
    for r in range(1, rows):
        yy = y + h * r / rows
        c.line(x + 4, yy, x + w - 4, yy, pal.with_alpha(WICKER_DARK, 0.7), lw=lw * 0.6)


def basket_back(c, cx, cy, w, h, handle=True):
    """The back of an open basket (the inside wall and the handle), drawn behind what it holds."""
    lw = lw_for(w * 0.5)
    top = cy - h / 2
    if handle:
        c.stroke(lambda ctx: (ctx.move_to(cx - w * 0.36, top + h * 0.32),
                              ctx.curve_to(cx - w * 0.36, top - h * 0.25, cx + w * 0.36, top - h * 0.25,
                                           cx + w * 0.36, top + h * 0.32)), WICKER_DARK, lw=w * 0.06 + 4)
        c.stroke(lambda ctx: (ctx.move_to(cx - w * 0.36, top + h * 0.32),
                              ctx.curve_to(cx - w * 0.36, top - h * 0.25, cx + w * 0.36, top - h * 0.25,
                                           cx + w * 0.36, top + h * 0.32)), WICKER, lw=w * 0.06)
    c.ellipse(cx, top + h * 0.36, w * 0.48, h * 0.1, pal.darker(WICKER, 0.35), outline=WICKER_DARK, lw=lw)


def basket_front(c, cx, cy, w, h, color=WICKER):
    """The front wall of a basket, drawn over what it holds."""
    lw = lw_for(w * 0.5)
    top = cy - h / 2

    def body(ctx):
        ctx.move_to(cx - w * 0.5, top + h * 0.36)
        ctx.curve_to(cx - w * 0.2, top + h * 0.46, cx + w * 0.2, top + h * 0.46, cx + w * 0.5, top + h * 0.36)
        ctx.line_to(cx + w * 0.42, top + h * 0.95)
        ctx.curve_to(cx + w * 0.2, top + h, cx - w * 0.2, top + h, cx - w * 0.42, top + h * 0.95)
        ctx.close_path()
    c.shape(body, color, lw=lw)
    with c.clip(body):
        _weave(c, cx - w * 0.5, top + h * 0.42, w, h * 0.56, color)
    c.stroke(lambda ctx: (ctx.move_to(cx - w * 0.5, top + h * 0.37),
                          ctx.curve_to(cx - w * 0.2, top + h * 0.47, cx + w * 0.2, top + h * 0.47,
                                       cx + w * 0.5, top + h * 0.37)), WICKER_DARK, lw=lw * 2.2)
    c.rrect(cx - w * 0.1, top + h * 0.5, w * 0.2, h * 0.1, h * 0.04, pal.CHECK_RED, lw=lw * 0.7)


def basket_closed(c, cx, cy, w, h, color=WICKER):
    """A picnic basket with its two lids shut and the handle up."""
    lw = lw_for(w * 0.5)
    top = cy - h / 2
    c.stroke(lambda ctx: (ctx.move_to(cx - w * 0.3, top + h * 0.4),
                          ctx.curve_to(cx - w * 0.3, top - h * 0.05, cx + w * 0.3, top - h * 0.05,
                                       cx + w * 0.3, top + h * 0.4)), WICKER_DARK, lw=w * 0.06 + 4)
    c.stroke(lambda ctx: (ctx.move_to(cx - w * 0.3, top + h * 0.4),
                          ctx.curve_to(cx - w * 0.3, top - h * 0.05, cx + w * 0.3, top - h * 0.05,
                                       cx + w * 0.3, top + h * 0.4)), color, lw=w * 0.06)
    body = (cx - w * 0.46, top + h * 0.45, w * 0.92, h * 0.55)
    c.rrect(*body, h * 0.1, color, lw=lw)
    with c.clip(lambda ctx: rrect_path(ctx, *body, h * 0.1)):
        _weave(c, body[0], body[1] + h * 0.12, body[2], body[3] - h * 0.12, color)
    for side in (-1, 1):
        c.poly([(cx, top + h * 0.34), (cx + side * w * 0.5, top + h * 0.42), (cx + side * w * 0.48, top + h * 0.55),
                (cx, top + h * 0.52)], pal.lighter(color, 0.1), lw=lw)
    c.rrect(cx - w * 0.06, top + h * 0.48, w * 0.12, h * 0.14, 3, pal.CHECK_RED, lw=lw * 0.7)


def basket_open_lids(c, cx, cy, w, h, color=WICKER):
    """A picnic basket with both lids swung up."""
    lw = lw_for(w * 0.5)
    top = cy - h / 2
    for side in (-1, 1):
        c.poly([(cx + side * w * 0.02, top + h * 0.45), (cx + side * w * 0.5, top + h * 0.45),
                (cx + side * w * 0.56, top + h * 0.15), (cx + side * w * 0.1, top + h * 0.08)],
               pal.lighter(color, 0.08), lw=lw)
    body = (cx - w * 0.46, top + h * 0.45, w * 0.92, h * 0.55)
    c.rrect(body[0], body[1] - h * 0.04, body[2], h * 0.1, h * 0.04, pal.darker(color, 0.35), lw=lw)
    c.rrect(cx - w * 0.3, top + h * 0.36, w * 0.22, h * 0.12, 3, pal.CHECK_RED, lw=lw * 0.6)
    c.rrect(cx + w * 0.05, top + h * 0.34, w * 0.2, h * 0.14, 3, pal.CHECK_LIGHT, lw=lw * 0.6)
    c.rrect(*body, h * 0.1, color, lw=lw)
    with c.clip(lambda ctx: rrect_path(ctx, *body, h * 0.1)):
        _weave(c, body[0], body[1] + h * 0.1, body[2], body[3] - h * 0.1, color)
    c.rrect(cx - w * 0.06, top + h * 0.5, w * 0.12, h * 0.12, 3, pal.CHECK_RED, lw=lw * 0.7)


def checked_cloth(c, x, y, w, h, color=pal.CHECK_RED, light=pal.CHECK_LIGHT, cell=None, skew=0.0,
                  fringe=True):
    """The red and white picnic cloth, as a slightly rounded quadrilateral."""
    lw = lw_for(min(w, h))
    cell = cell or max(20, int(min(w, h) / 9))

    def path(ctx):
        ctx.move_to(x + skew + 12, y)
        ctx.line_to(x + w - skew - 12, y)
        ctx.curve_to(x + w - skew, y, x + w - skew, y, x + w - skew + 2, y + 10)
        ctx.line_to(x + w - 2, y + h - 10)
        ctx.curve_to(x + w, y + h, x + w, y + h, x + w - 12, y + h)
        ctx.line_to(x + 12, y + h)
        ctx.curve_to(x, y + h, x, y + h, x + 2, y + h - 10)
        ctx.line_to(x + skew - 2, y + 10)
        ctx.curve_to(x + skew, y, x + skew, y, x + skew + 12, y)
        ctx.close_path()
    c.shadow(x + w / 2, y + h * 0.55, w * 0.55, h * 0.55, 0.15)
    c.shape(path, light, outline=None)
    with c.clip(path):
        cols = int(w / cell) + 2
        rows = int(h / cell) + 2
        band = pal.with_alpha(color, 0.55)
        for i in range(cols):
            if i % 2 == 0:
                x0 = x + i * cell
                c.shape(lambda ctx, x0=x0: ctx.rectangle(x0, y - 5, cell, h + 10), band, outline=None)
        for j in range(rows):
            if j % 2 == 0:
                y0 = y + j * cell
                c.shape(lambda ctx, y0=y0: ctx.rectangle(x - 5, y0, w + 10, cell), band, outline=None)
    c.shape(path, None, outline=pal.darker(color, 0.3), lw=lw)


def cups_stack(c, cx, cy, w, h):
    """Two picnic cups, one in front of the other."""
    food.drink_cup(c, cx - w * 0.18, cy - h * 0.04, w * 0.62, h * 0.88, color=pal.SKY)
    food.drink_cup(c, cx + w * 0.16, cy + h * 0.06, w * 0.62, h * 0.88, color=pal.PINK)


def plates_stack(c, cx, cy, w, h):
    lw = lw_for(w * 0.5)
    n = 4
    for i in range(n):
        y = cy + h * 0.3 - i * h * 0.16
        c.ellipse(cx, y + h * 0.05, w * 0.48, h * 0.18, pal.darker(pal.PLATE, 0.1), outline=pal.PLATE_LINE, lw=lw)
        c.ellipse(cx, y, w * 0.48, h * 0.16, [pal.SKY, pal.PINK, pal.YELLOW, pal.PLATE][i],
                  outline=pal.PLATE_LINE, lw=lw)
    c.ellipse(cx, cy + h * 0.3 - (n - 1) * h * 0.16, w * 0.3, h * 0.08, pal.PLATE_RIM, outline=None)


def bowl(c, cx, cy, w, h, color=pal.TEAL, part="whole"):
    """A bowl from the front. part 'back' draws only the inside rim, 'front' only the outer
    wall, so that food can sit between them; 'whole' draws both."""
    lw = lw_for(w * 0.5)
    top = cy - h / 2
    rim_y = top + h * 0.22
    if part in ("whole", "back"):
        c.ellipse(cx, rim_y, w * 0.5, h * 0.2, pal.lighter(color, 0.5), outline=pal.darker(color, 0.35), lw=lw)
        c.ellipse(cx, rim_y + h * 0.02, w * 0.44, h * 0.15, pal.lighter(color, 0.25), outline=None)

    def wall(ctx):
        ctx.move_to(cx - w * 0.5, rim_y)
        ctx.curve_to(cx - w * 0.48, top + h * 0.85, cx - w * 0.25, top + h * 0.96, cx, top + h * 0.96)
        ctx.curve_to(cx + w * 0.25, top + h * 0.96, cx + w * 0.48, top + h * 0.85, cx + w * 0.5, rim_y)
        ctx.curve_to(cx + w * 0.3, rim_y + h * 0.24, cx - w * 0.3, rim_y + h * 0.24, cx - w * 0.5, rim_y)
        ctx.close_path()
    if part in ("whole", "front"):
        c.shape(wall, color, lw=lw)
        c.rrect(cx - w * 0.12, top + h * 0.96, w * 0.24, h * 0.05, h * 0.02, pal.darker(color, 0.2), lw=lw * 0.6)
        for k in (-0.22, 0, 0.22):
            c.circle(cx + k * w, top + h * 0.66, w * 0.04, pal.WHITE, outline=None)
        c.gloss(cx - w * 0.3, top + h * 0.55, w * 0.08, h * 0.12, 0.5)


def strawberry_heap(c, cx, cy, w, h):
    spots = [(-0.3, 0.1), (0.0, 0.15), (0.3, 0.1), (-0.16, -0.15), (0.16, -0.15), (0.0, -0.35)]
    for dx, dy in spots:
        food.strawberry(c, cx + dx * w, cy + dy * h, w * 0.3, h * 0.5)


def tissue_box(c, cx, cy, w, h, color=pal.PINK):
    lw = lw_for(w * 0.5)
    top = cy - h / 2
    c.poly([(cx - w * 0.5, top + h * 0.42), (cx - w * 0.3, top + h * 0.22), (cx + w * 0.5, top + h * 0.22),
            (cx + w * 0.3, top + h * 0.42)], pal.lighter(color, 0.3), lw=lw)
    c.rrect(cx - w * 0.5, top + h * 0.42, w * 0.8, h * 0.58, 4, color, lw=lw)
    c.poly([(cx + w * 0.3, top + h * 0.42), (cx + w * 0.5, top + h * 0.22), (cx + w * 0.5, top + h * 0.8),
            (cx + w * 0.3, top + h)], pal.darker(color, 0.15), lw=lw)
    c.heart(cx - w * 0.1, top + h * 0.72, w * 0.1, pal.WHITE, lw=lw * 0.5)
    c.blob([(cx - w * 0.12, top + h * 0.34), (cx - w * 0.2, top + h * 0.08), (cx - w * 0.02, top),
            (cx + w * 0.12, top + h * 0.1), (cx + w * 0.16, top + h * 0.32)], pal.WHITE,
           outline=pal.PLATE_LINE, lw=lw * 0.8, tension=0.9)


def napkin_sheet(c, cx, cy, w, h):
    lw = lw_for(w * 0.5)
    c.blob([(cx - w * 0.45, cy - h * 0.3), (cx - w * 0.1, cy - h * 0.45), (cx + w * 0.42, cy - h * 0.36),
            (cx + w * 0.46, cy + h * 0.3), (cx + w * 0.05, cy + h * 0.45), (cx - w * 0.42, cy + h * 0.34)],
           pal.WHITE, outline=pal.PLATE_LINE, lw=lw, tension=0.7)
    c.curve([(cx - w * 0.3, cy - h * 0.05), (cx, cy + h * 0.05), (cx + w * 0.3, cy - h * 0.05)],
            pal.with_alpha(pal.PLATE_LINE, 0.7), lw=lw * 0.7)
    c.heart(cx + w * 0.2, cy + h * 0.2, w * 0.07, pal.PINK, lw=1.5)


def baby_bottle(c, cx, cy, w, h, color=pal.SKY, milk=0.7, nipple=True, cap=False):
    """A feeding bottle: a teat on a coloured collar over a bottle of milk."""
    lw = lw_for(w * 1.4)
    top = cy - h / 2
    if nipple:
        c.blob([(cx - w * 0.2, top + h * 0.26), (cx - w * 0.16, top + h * 0.12), (cx, top),
                (cx + w * 0.16, top + h * 0.12), (cx + w * 0.2, top + h * 0.26)], "#FFD08A",
               outline=pal.darker("#FFD08A", 0.35), lw=lw, tension=0.8)
    c.rrect(cx - w * 0.42, top + h * 0.22, w * 0.84, h * 0.12, w * 0.08, color, lw=lw)
    body = (cx - w * 0.4, top + h * 0.32, w * 0.8, h * 0.68)
    c.rrect(*body, w * 0.2, pal.with_alpha(pal.ICE, 0.95), outline=pal.PLATE_LINE, lw=lw)
    with c.clip(lambda ctx: rrect_path(ctx, *body, w * 0.2)):
        y = body[1] + body[3] * (1 - milk)
        c.shape(lambda ctx: ctx.rectangle(body[0] - 2, y, body[2] + 4, body[3]), pal.WHITE, outline=None)
    for i in range(3):
        y = body[1] + body[3] * (0.3 + 0.2 * i)
        c.line(cx + w * 0.1, y, cx + w * 0.32, y, pal.PLATE_LINE, lw=lw * 0.7)
    c.rrect(cx - w * 0.3, body[1] + body[3] * 0.1, w * 0.1, body[3] * 0.7, w * 0.05,
            pal.with_alpha(pal.WHITE, 0.7), outline=None)
    if cap:
        bottle_cap(c, cx, top, w, h, color)


def bottle_cap(c, cx, top, w, h, color=pal.SKY):
    """The clear cap that covers a feeding bottle's teat."""
    lw = lw_for(w * 1.4)
    c.rrect(cx - w * 0.36, top - h * 0.01, w * 0.72, h * 0.32, w * 0.3, pal.with_alpha(pal.lighter(color, 0.6), 0.92),
            outline=pal.darker(color, 0.3), lw=lw)
    c.rrect(cx - w * 0.44, top + h * 0.22, w * 0.88, h * 0.12, w * 0.08, color, lw=lw)
    c.rrect(cx - w * 0.24, top + h * 0.04, w * 0.1, h * 0.18, w * 0.05, pal.with_alpha(pal.WHITE, 0.7),
            outline=None)


def pacifier(c, cx, cy, s, color=pal.PINK, front=False):
    """A soother: a shield with a ring handle and a teat. front=True shows it as seen in a
    mouth (shield facing us)."""
    lw = lw_for(s)
    if not front:
        c.ellipse(cx + s * 0.3, cy - s * 0.05, s * 0.22, s * 0.16, "#FFD08A", outline=pal.darker("#FFD08A", 0.35),
                  lw=lw)
    c.circle(cx - s * 0.32 if not front else cx, cy + (0 if not front else s * 0.35), s * 0.22, None,
             outline=pal.darker(color, 0.2), lw=s * 0.1)
    c.blob([(cx - s * 0.1, cy - s * 0.38), (cx + s * 0.12, cy - s * 0.32), (cx + s * 0.14, cy + s * 0.3),
            (cx - s * 0.1, cy + s * 0.38), (cx - s * 0.2, cy)] if not front else
           [(cx - s * 0.42, cy - s * 0.1), (cx, cy - s * 0.3), (cx + s * 0.42, cy - s * 0.1),
            (cx + s * 0.3, cy + s * 0.2), (cx - s * 0.3, cy + s * 0.2)], color, lw=lw, tension=0.9)
    c.circle(cx + (0 if front else 0), cy - (0 if not front else s * 0.02), s * 0.08, pal.WHITE, outline=None)


def rattle(c, cx, cy, w, h, angle=0.0):
    """A baby rattle: a ball on a handle with a ring at its end."""
    lw = lw_for(w)
    with c.at(cx, cy, rotate=angle):
        c.rrect(-w * 0.09, -h * 0.05, w * 0.18, h * 0.45, w * 0.09, pal.YELLOW, lw=lw)
        c.circle(0, h * 0.38, w * 0.2, None, outline=pal.darker(pal.PURPLE, 0.2), lw=w * 0.1)
        c.circle(0, h * 0.38, w * 0.2, None, outline=pal.PURPLE, lw=w * 0.06)
        c.circle(0, -h * 0.22, w * 0.42, pal.RED, lw=lw)
        c.star(0, -h * 0.22, w * 0.24, w * 0.11, pal.YELLOW, lw=lw * 0.6)
        c.gloss(-w * 0.18, -h * 0.34, w * 0.12, w * 0.08, 0.7)


def towel(c, cx, cy, w, h, color=pal.TEAL):
    """A folded blanket or towel with stripes."""
    lw = lw_for(w * 0.5)
    for i, col in enumerate((pal.darker(color, 0.1), color)):
        y = cy - h * 0.18 + i * h * 0.22
        c.rrect(cx - w * 0.48, y - h * 0.28, w * 0.96, h * 0.5, h * 0.16, col, lw=lw)
        for k in (0.25, 0.5, 0.75):
            c.line(cx - w * 0.48 + w * 0.96 * k, y - h * 0.26, cx - w * 0.48 + w * 0.96 * k, y + h * 0.2,
                   pal.WHITE, lw=lw * 1.2)
    c.rrect(cx - w * 0.48, cy + h * 0.1, w * 0.3, h * 0.34, h * 0.1, pal.lighter(color, 0.25), lw=lw)


def cutlery(c, cx, cy, w, h):
    """A fork and a spoon crossed."""
    kitchen.fork(c, cx - w * 0.05, cy, -62, h * 0.95)
    kitchen.spoon(c, cx + w * 0.22, cy - h * 0.34, 118, h * 0.95, w * 0.16, color=pal.METAL)


def toolbar_box(c, x, y, w, h):
    """A wooden tray that stands upright and holds the icons."""
    lw = lw_for(w)
    c.rrect(x + 2, y + 2, w - 4, h - 4, 22, pal.WOOD, lw=lw)
    c.rrect(x + 12, y + 12, w - 24, h - 24, 16, pal.CREAM, outline=pal.WOOD_DARK, lw=lw * 0.7)
    for i in range(6):
        yy = y + 20 + (h - 40) * (i + 0.5) / 6
        c.line(x + 22, yy, x + w - 22, yy, pal.with_alpha(pal.WOOD_LIGHT, 0.7), lw=2)


COOLER = "#4DA3FF"


def cooler(c, cx, cy, w, h, color=COOLER, opened=False):
    """An ice chest seen from the front: a coloured box with a white lid and a handle."""
    lw = lw_for(w * 0.5)
    top = cy - h / 2
    c.shadow(cx, cy + h * 0.48, w * 0.55, h * 0.08, 0.25)
    if opened:
        c.rrect(cx - w * 0.5, top - h * 0.42, w, h * 0.42, h * 0.06, pal.WHITE, outline=pal.PLATE_LINE, lw=lw)
        c.rrect(cx - w * 0.44, top - h * 0.36, w * 0.88, h * 0.3, h * 0.05, pal.ICE, outline=None)
        c.rrect(cx - w * 0.48, top, w * 0.96, h * 0.12, h * 0.04, pal.darker(color, 0.35), lw=lw)
    else:
        c.rrect(cx - w * 0.52, top, w * 1.04, h * 0.26, h * 0.08, pal.WHITE, outline=pal.PLATE_LINE, lw=lw)
        c.rrect(cx - w * 0.18, top - h * 0.08, w * 0.36, h * 0.12, h * 0.05, pal.darker(color, 0.2), lw=lw)
    body_top = top + (h * 0.1 if opened else h * 0.24)
    c.rrect(cx - w / 2, body_top, w, top + h - body_top, h * 0.1, color, lw=lw)
    c.rrect(cx - w * 0.42, body_top + h * 0.12, w * 0.84, h * 0.1, h * 0.04, pal.lighter(color, 0.3), outline=None)
    c.rrect(cx - w * 0.12, body_top + h * 0.3, w * 0.24, h * 0.14, h * 0.04, pal.WHITE, lw=lw * 0.7)
    c.star(cx, body_top + h * 0.37, w * 0.05, w * 0.022, pal.YELLOW, lw=1.5)
    for side in (-1, 1):
        c.rrect(cx + side * w * 0.5 - w * 0.04, body_top + h * 0.12, w * 0.08, h * 0.2, w * 0.03,
                pal.darker(color, 0.3), lw=lw * 0.6)


def folded_cloth(c, cx, cy, w, h):
    """The red and white picnic cloth, folded into a neat pile."""
    lw = lw_for(w * 0.5)
    layers = 3
    for i in range(layers):
        y = cy + h * 0.28 - i * h * 0.22
        x0, x1 = cx - w * 0.46 + i * 3, cx + w * 0.46 - i * 3
        box = (x0, y - h * 0.2, x1 - x0, h * 0.34)
        c.rrect(*box, h * 0.12, pal.CHECK_LIGHT, outline=None)
        with c.clip(lambda ctx, box=box: rrect_path(ctx, *box, h * 0.12)):
            cell = max(8, w / 9)
            k = 0
            x = x0
            while x < x1:
                if k % 2 == 0:
                    c.shape(lambda ctx, x=x: ctx.rectangle(x, box[1], cell, box[3]), pal.with_alpha(pal.CHECK_RED, 0.6),
                            outline=None)
                x += cell
                k += 1
            c.shape(lambda ctx: ctx.rectangle(x0, box[1] + box[3] * 0.35, x1 - x0, box[3] * 0.3),
                    pal.with_alpha(pal.CHECK_RED, 0.5), outline=None)
        c.rrect(*box, h * 0.12, None, outline=pal.darker(pal.CHECK_RED, 0.3), lw=lw)
