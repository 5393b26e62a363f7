"""Kitchen things: plates, boards, knives, spatulas, tongs, spoons, the stove and its fire."""
import math
import random

from . import palette as pal
from .food import lw_for


def plate_round(c, cx, cy, r, color=pal.PLATE):
    """A plate seen from above."""
    lw = lw_for(r)
    c.shadow(cx + r * 0.04, cy + r * 0.06, r * 1.0, r * 0.98, 0.18)
    c.circle(cx, cy, r * 0.97, color, outline=pal.PLATE_LINE, lw=lw)
    c.circle(cx, cy, r * 0.72, pal.PLATE_RIM, outline=pal.with_alpha(pal.PLATE_LINE, 0.6), lw=lw * 0.6)
    c.circle(cx, cy, r * 0.68, color, outline=None)
    c.gloss(cx - r * 0.55, cy - r * 0.55, r * 0.25, r * 0.12, 0.8)


def plate_oval(c, cx, cy, rx, ry, color=pal.PLATE, rim=pal.PLATE_RIM, band=None):
    """A plate seen from the front and above: an ellipse with a rim."""
    lw = lw_for(rx)
    c.shadow(cx, cy + ry * 0.25, rx * 1.02, ry * 0.95, 0.18)
    c.ellipse(cx, cy + ry * 0.08, rx, ry * 0.92, pal.darker(color, 0.08), outline=pal.PLATE_LINE, lw=lw)
    c.ellipse(cx, cy, rx, ry * 0.9, color, outline=pal.PLATE_LINE, lw=lw)
    if band:
        c.ellipse(cx, cy, rx * 0.93, ry * 0.82, band, outline=None)
        c.ellipse(cx, cy, rx * 0.86, ry * 0.74, color, outline=None)
    c.ellipse(cx, cy + ry * 0.04, rx * 0.7, ry * 0.6, rim, outline=pal.with_alpha(pal.PLATE_LINE, 0.6),
              lw=lw * 0.6)
    c.gloss(cx - rx * 0.5, cy - ry * 0.45, rx * 0.22, ry * 0.1, 0.8)


def board(c, cx, cy, w, h, color=pal.WOOD, handle=True):
    """A wooden chopping board in perspective (a rounded slab with a visible front edge)."""
    lw = lw_for(w * 0.5)
    c.shadow(cx, cy + h * 0.38, w * 0.52, h * 0.2, 0.2)
    thick = h * 0.1
    x0, y0 = cx - w / 2, cy - h / 2
    c.rrect(x0, y0 + thick, w, h - thick, h * 0.18, pal.darker(color, 0.18), lw=lw)
    c.rrect(x0, y0, w, h - thick, h * 0.18, color, lw=lw)
    rnd = random.Random(1)
    for i in range(5):
        y = y0 + (h - thick) * (0.2 + 0.15 * i)
        x = x0 + w * (0.1 + 0.2 * rnd.random())
        c.curve([(x, y), (x + w * 0.2, y + 4), (x + w * 0.45, y - 3), (x + w * 0.6, y + 2)],
                pal.with_alpha(pal.darker(color, 0.2), 0.5), lw=lw * 0.6)
    if handle:
        c.circle(x0 + w * 0.94, y0 + (h - thick) * 0.5, h * 0.05, pal.darker(color, 0.3), outline=None)


def knife(c, x_tip, y_tip, length, angle, blade=0.62, width=None, handle_color=pal.HANDLE):
    """A kitchen knife with its tip at (x_tip, y_tip), pointing along `angle` degrees
    (0 = tip to the left of the handle, measured clockwise from the left)."""
    width = width or length * 0.16
    lw = lw_for(length * 0.45)
    with c.at(x_tip, y_tip, rotate=angle):
        bl = length * blade
        # the frame: tip at (0, 0), the knife along +x, the edge at +y (down)
        def blade_path(ctx):
            ctx.move_to(0, 0)
            ctx.curve_to(bl * 0.25, width * 0.35, bl * 0.6, width * 0.5, bl, width * 0.5)
            ctx.line_to(bl, -width * 0.5)
            ctx.curve_to(bl * 0.55, -width * 0.5, bl * 0.2, -width * 0.3, 0, 0)
            ctx.close_path()
        c.shape(blade_path, pal.METAL, outline=pal.METAL_DARK, lw=lw)
        c.curve([(bl * 0.15, -width * 0.05), (bl * 0.55, -width * 0.25), (bl * 0.92, -width * 0.3)],
                pal.with_alpha(pal.WHITE, 0.8), lw=lw)
        c.rrect(bl - 2, -width * 0.56, length * 0.05, width * 1.12, width * 0.2, pal.METAL_DARK, lw=lw * 0.6)
        hl = length - bl - length * 0.04
        c.rrect(bl + length * 0.04, -width * 0.42, hl, width * 0.84, width * 0.42, handle_color, lw=lw)
        for k in (0.3, 0.7):
            c.circle(bl + length * 0.04 + hl * k, 0, width * 0.1, pal.lighter(handle_color, 0.6),
                     outline=None)


def spatula(c, ex, ey, angle, length, blade_w, blade_h, color=pal.METAL, handle_color=pal.HANDLE):
    """A turner. (ex, ey) is the middle of the blade's front edge; the handle runs along
    `angle` degrees (clockwise from pointing right)."""
    lw = lw_for(length * 0.5)
    with c.at(ex, ey, rotate=angle):
        # frame: blade front edge at x = 0, blade extends to +x, handle further along +x
        c.rrect(0, -blade_w / 2, blade_h, blade_w, blade_w * 0.16, color, outline=pal.METAL_DARK, lw=lw)
        for k in (-0.25, 0, 0.25):
            c.rrect(blade_h * 0.25, blade_w * k - blade_w * 0.04, blade_h * 0.5, blade_w * 0.08,
                    blade_w * 0.04, pal.METAL_DARK, outline=None)
        c.gloss(blade_h * 0.2, -blade_w * 0.3, blade_h * 0.15, blade_w * 0.08, 0.7)
        neck = length * 0.25
        c.rrect(blade_h - 2, -blade_w * 0.07, neck, blade_w * 0.14, blade_w * 0.07, pal.METAL_DARK,
                lw=lw * 0.7)
        hl = length - blade_h - neck
        c.rrect(blade_h + neck - 4, -blade_w * 0.13, hl, blade_w * 0.26, blade_w * 0.13, handle_color, lw=lw)
        c.circle(blade_h + neck + hl - blade_w * 0.16, 0, blade_w * 0.05, pal.lighter(handle_color, 0.6),
                 outline=None)


def tongs(c, tip_x, tip_y, hinge_x, hinge_y, spread=0.16):
    """Kitchen tongs: the jaw tips near (tip_x, tip_y), joined at the hinge."""
    L = math.hypot(tip_x - hinge_x, tip_y - hinge_y)
    ang = math.degrees(math.atan2(tip_y - hinge_y, tip_x - hinge_x))
    lw = lw_for(L * 0.5)
    with c.at(hinge_x, hinge_y, rotate=ang):
        for side in (-1, 1):
            pts = [(0, side * L * 0.03), (L * 0.45, side * L * spread), (L * 0.92, side * L * spread * 0.65)]

            def arm(ctx, pts=pts, side=side):
                w = L * 0.045
                ctx.move_to(pts[0][0], pts[0][1] - w)
                ctx.curve_to(pts[1][0], pts[1][1] - w, pts[1][0], pts[1][1] - w, pts[2][0], pts[2][1] - w)
                ctx.line_to(pts[2][0], pts[2][1] + w)
                ctx.curve_to(pts[1][0], pts[1][1] + w, pts[1][0], pts[1][1] + w, pts[0][0], pts[0][1] + w)
                ctx.close_path()
            c.shape(arm, pal.METAL, outline=pal.METAL_DARK, lw=lw)
            c.rrect(L * 0.08, side * L * (0.03 + spread * 0.2) - L * 0.05, L * 0.3, L * 0.1, L * 0.05,
                    pal.HANDLE, lw=lw * 0.8)
            with c.at(pts[2][0], pts[2][1], rotate=-side * 10):
                c.rrect(-L * 0.02, -L * 0.05, L * 0.12, L * 0.1, L * 0.03, pal.METAL, outline=pal.METAL_DARK,
                        lw=lw)
        c.circle(0, 0, L * 0.06, pal.METAL_DARK, lw=lw * 0.6)


def spoon(c, bowl_x, bowl_y, angle, length, bowl_r, color=pal.WOOD):
    """A spoon with its bowl centred at (bowl_x, bowl_y); the handle runs along `angle`."""
    lw = lw_for(length * 0.5)
    with c.at(bowl_x, bowl_y, rotate=angle):
        c.rrect(bowl_r * 0.6, -bowl_r * 0.18, length - bowl_r, bowl_r * 0.36, bowl_r * 0.18, color, lw=lw)
        c.ellipse(0, 0, bowl_r * 1.2, bowl_r * 0.85, color, lw=lw)
        c.ellipse(-bowl_r * 0.1, 0, bowl_r * 0.9, bowl_r * 0.6, pal.darker(color, 0.12), outline=None)
        c.gloss(-bowl_r * 0.4, -bowl_r * 0.25, bowl_r * 0.3, bowl_r * 0.15, 0.6)


def fork(c, cx, cy, angle, length, color=pal.METAL):
    lw = lw_for(length * 0.5)
    w = length * 0.22
    with c.at(cx, cy, rotate=angle):
        # prongs at -x end
        head = length * 0.32
        c.rrect(-length / 2 + head * 0.9, -w * 0.17, length * 0.6, w * 0.34, w * 0.17, color,
                outline=pal.METAL_DARK, lw=lw)
        c.rrect(-length / 2 + head * 0.45, -w * 0.5, head * 0.55, w, w * 0.3, color, outline=pal.METAL_DARK,
                lw=lw)
        for k in (-0.36, -0.12, 0.12, 0.36):
            c.rrect(-length / 2, w * k - w * 0.07, head * 0.6, w * 0.14, w * 0.07, color,
                    outline=pal.METAL_DARK, lw=lw * 0.8)


def stove_top(c, cx, cy, w, h, burner_dy=-0.08):
    """A small gas stove seen from above and the front: a dark top with a burner ring
    (burner_dy moves the burner up or down, as a share of the height)."""
    lw = lw_for(w * 0.5)
    c.shadow(cx, cy + h * 0.45, w * 0.52, h * 0.12, 0.25)
    c.rrect(cx - w / 2, cy - h / 2 + h * 0.1, w, h * 0.9, w * 0.08, pal.METAL, outline=pal.METAL_DARK, lw=lw)
    c.rrect(cx - w * 0.46, cy - h / 2 + h * 0.02, w * 0.92, h * 0.8, w * 0.07, pal.STOVE, lw=lw)
    c.circle(cx, cy + h * burner_dy, w * 0.3, pal.STOVE_DARK, lw=lw)
    c.circle(cx, cy + h * burner_dy, w * 0.16, pal.darker(pal.STOVE_DARK, 0.3), outline=None)
    for i in range(3):
        x = cx + (i - 1) * w * 0.25
        c.circle(x, cy + h * 0.4, w * 0.045, pal.WHITE, outline=pal.METAL_DARK, lw=lw * 0.6)
        c.line(x, cy + h * 0.4, x, cy + h * 0.37, pal.HANDLE, lw=lw)


def flame_tongue(c, x, y, angle, length, width, layers=((pal.FLAME_OUT, 1.0), (pal.FLAME_MID, 0.68),
                                                        (pal.FLAME_IN, 0.38))):
    """One flame: a teardrop whose round base sits at (x, y) and whose tip points along
    `angle` degrees (clockwise from pointing right)."""
    for i, (color, k) in enumerate(layers):
        L, w = length * k, width * (0.5 + 0.5 * k)
        with c.at(x, y, rotate=angle):
            def drop(ctx, L=L, w=w):
                ctx.move_to(L, 0)
                ctx.curve_to(L * 0.55, -w * 0.35, L * 0.25, -w * 0.62, 0, -w * 0.5)
                ctx.curve_to(-w * 0.62, -w * 0.42, -w * 0.62, w * 0.42, 0, w * 0.5)
                ctx.curve_to(L * 0.25, w * 0.62, L * 0.55, w * 0.35, L, 0)
                ctx.close_path()
            c.shape(drop, color, outline=pal.darker(pal.FLAME_OUT, 0.2) if i == 0 else None, lw=2.5 if i == 0 else 0)


def flame_ring(c, cx, cy, r, frame=0, tongues=12, height=0.55):
    """A gas burner's ring of friendly flames around (cx, cy); frames 0 and 1 flicker."""
    rnd = random.Random(50 + frame)
    for i in range(tongues):
        a = 360.0 * i / tongues + (15 if frame else 0)
        t = math.radians(a)
        L = r * height * (0.8 + 0.45 * rnd.random()) + r * 0.35
        flame_tongue(c, cx + r * 0.62 * math.cos(t), cy + r * 0.62 * math.sin(t), a, L, r * 0.34)
    c.circle(cx, cy, r * 0.66, pal.with_alpha(pal.FLAME_BLUE, 0.6), outline=None)
    c.circle(cx, cy, r * 0.56, pal.STOVE_DARK, outline=pal.darker(pal.STOVE_DARK, 0.3), lw=3)


def flames_around(c, cx, cy, rx, ry, frame=0):
    """Flames licking out from under a pan: a ring of tongues leaning upwards."""
    rnd = random.Random(80 + frame)
    n = 16
    for i in range(n):
        a = 360.0 * i / n + (11 if frame else 0)
        t = math.radians(a)
        x, y = cx + rx * 0.78 * math.cos(t), cy + ry * 0.78 * math.sin(t)
        # lean each flame towards "up" (-90 degrees) so the fire rises
        lean = a + (((-90 - a + 180) % 360) - 180) * 0.35
        L = rx * (0.36 + 0.22 * rnd.random())
        flame_tongue(c, x, y, lean, L, rx * 0.26)


def grill_grate(c, cx, cy, r):
    """A round cast-iron grate over the burner."""
    lw = lw_for(r)
    dark = pal.STOVE_DARK
    c.circle(cx, cy, r, None, outline=dark, lw=max(6, r * 0.07))
    c.circle(cx, cy, r, None, outline=pal.lighter(dark, 0.25), lw=max(2, r * 0.02))
    for i in range(-3, 4):
        x = cx + i * r * 0.25
        half = math.sqrt(max(0.0, r * r - (x - cx) ** 2))
        c.line(x, cy - half + 3, x, cy + half - 3, dark, lw=max(5, r * 0.05))
        c.line(x - 1, cy - half + 5, x - 1, cy + half - 5, pal.lighter(dark, 0.3), lw=max(1.5, r * 0.012))
    for a in (45, 135, 225, 315):
        x = cx + r * 1.04 * math.cos(math.radians(a))
        y = cy + r * 1.04 * math.sin(math.radians(a))
        c.circle(x, y, r * 0.07, dark, lw=lw * 0.5)


def pan(c, cx, cy, r, handle_angle=90, handle_len=None):
    """A frying pan seen from above; the handle sticks out along `handle_angle` degrees
    (clockwise from pointing right, so 90 points down)."""
    lw = lw_for(r)
    handle_len = handle_len or r * 1.6
    with c.at(cx, cy, rotate=handle_angle):
        c.rrect(r * 0.85, -r * 0.1, r * 0.4, r * 0.2, r * 0.06, pal.METAL_DARK, lw=lw)
        c.rrect(r * 1.15, -r * 0.13, handle_len - r * 0.3, r * 0.26, r * 0.13, pal.darker(pal.STOVE, 0.2), lw=lw)
        c.circle(r * 0.85 + handle_len - r * 0.1, 0, r * 0.05, pal.METAL, outline=None)
    c.circle(cx, cy, r, pal.STOVE, outline=pal.STOVE_DARK, lw=lw * 1.2)
    c.circle(cx, cy, r * 0.86, pal.darker(pal.STOVE, 0.25), outline=pal.STOVE_DARK, lw=lw * 0.6)
    c.gloss(cx - r * 0.45, cy - r * 0.5, r * 0.3, r * 0.1, 0.3)


def oil_pool(c, cx, cy, rx, ry, frame=0, bubbles=10):
    """Hot golden oil with a shine; frame changes the bubbles."""
    lw = lw_for(rx)
    c.ellipse(cx, cy, rx, ry, pal.with_alpha(pal.OIL, 0.85), outline=pal.with_alpha(pal.darker(pal.OIL, 0.3), 0.8),
              lw=lw * 0.6)
    c.ellipse(cx - rx * 0.2, cy - ry * 0.25, rx * 0.45, ry * 0.25, pal.with_alpha(pal.WHITE, 0.35), outline=None)
    rnd = random.Random(30 + frame)
    for _ in range(bubbles):
        a = rnd.uniform(0, 2 * math.pi)
        d = math.sqrt(rnd.random()) * 0.85
        r = rnd.uniform(0.03, 0.07) * rx
        c.circle(cx + d * rx * math.cos(a), cy + d * ry * math.sin(a), r, pal.with_alpha(pal.WHITE, 0.7),
                 outline=pal.with_alpha(pal.darker(pal.OIL, 0.3), 0.7), lw=1.5)


def sizzle(c, cx, cy, rx, ry, frame=0):
    """Grease glistening and little droplets around a patty on the grate."""
    rnd = random.Random(60 + frame)
    c.ellipse(cx, cy, rx, ry, pal.with_alpha(pal.OIL, 0.35), outline=None)
    for _ in range(26):
        a = rnd.uniform(0, 2 * math.pi)
        d = rnd.uniform(0.55, 1.0)
        r = rnd.uniform(4, 9)
        c.circle(cx + d * rx * math.cos(a), cy + d * ry * math.sin(a), r, pal.with_alpha(pal.OIL, 0.9),
                 outline=pal.darker(pal.OIL, 0.35), lw=1.5)
        c.circle(cx + d * rx * math.cos(a) - r * 0.3, cy + d * ry * math.sin(a) - r * 0.3, r * 0.3,
                 pal.with_alpha(pal.WHITE, 0.8), outline=None)
    for i in range(6):
        a = 2 * math.pi * (i + 0.5 * frame) / 6
        x, y = cx + rx * 1.05 * math.cos(a), cy + ry * 1.05 * math.sin(a)
        c.curve([(x, y), (x + 6 * math.cos(a), y + 6 * math.sin(a) - 8), (x + 12 * math.cos(a), y - 18)],
                pal.with_alpha(pal.WHITE, 0.7), lw=3)
