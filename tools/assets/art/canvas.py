"""Drawing toolkit over cairo: a canvas that becomes a Pillow image, and the shape helpers
every picture is made of (filled shapes with a soft outline in a darker shade of their fill).

Coordinates are design points (the pixels of the 1x set) with the origin at the top left and y
growing downwards, as cairo has them. Scenes place pictures in design points with y growing
upwards; `Canvas.up(y)` turns such a height (measured from the picture's bottom edge) into a
canvas y.

Every canvas draws at the scale in force (`drawing_scale`): at 2 a 120 x 80 canvas is an image of
240 x 160 pixels with the same drawing in it, twice as fine, while `c.w`, `c.h` and every
coordinate stay design points. Code that works on a canvas's pixels itself (filters, pastes of
images it made) multiplies its pixel counts by `scale()`.

    c = Canvas(120, 80)
    c.ellipse(60, 40, 50, 30, pal.TOMATO)
    image = c.image()          # a PIL RGBA image, 120 x 80 pixels at scale 1
    with drawing_scale(2):
        Canvas(120, 80).image().size   # (240, 160)
"""
import math
from contextlib import contextmanager

import cairo
import numpy as np
from PIL import Image

from . import palette as pal

FONT = "Comfortaa"

_SCALE = [1]


def scale():
    """Pixels per design point of the canvases made now: 1 for the design-size set, 2 for the 2x set."""
    return _SCALE[-1]


@contextmanager
def drawing_scale(value):
    """Canvases made inside draw at `value` pixels per design point."""
    _SCALE.append(value)
    try:
        yield
    finally:
        _SCALE.pop()


def rgb(color):
    """A colour as cairo's float triple (or quadruple with alpha)."""
    if isinstance(color, str):
        color = pal.hex_color(color)
    return tuple(c / 255.0 for c in color)


class Canvas:
    def __init__(self, width, height, background=None):
        self.w = int(width)
        self.h = int(height)
        self.scale = scale()
        self.pw, self.ph = self.w * self.scale, self.h * self.scale      # the image's pixels
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, self.pw, self.ph)
        self.ctx = cairo.Context(self.surface)
        if self.scale != 1:
            self.ctx.scale(self.scale, self.scale)
        self.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        self.ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        if background is not None:
            self.fill_all(background)

    # ---- conversion -------------------------------------------------------------------------
    def image(self):
        """The canvas as a straight-alpha RGBA Pillow image."""
        self.surface.flush()
        data = np.ndarray((self.ph, self.pw, 4), np.uint8, self.surface.get_data(),
                          strides=(self.surface.get_stride(), 4, 1)).copy()
        bgra = data.astype(np.float32)
        alpha = bgra[:, :, 3:4]
        with np.errstate(divide="ignore", invalid="ignore"):
            color = np.where(alpha > 0, bgra[:, :, :3] * 255.0 / alpha, 0)
        out = np.empty((self.ph, self.pw, 4), np.uint8)
        out[:, :, 0] = np.clip(color[:, :, 2] + 0.5, 0, 255)
        out[:, :, 1] = np.clip(color[:, :, 1] + 0.5, 0, 255)
        out[:, :, 2] = np.clip(color[:, :, 0] + 0.5, 0, 255)
        out[:, :, 3] = data[:, :, 3]
        return Image.fromarray(out, "RGBA")

    def paste(self, image, x, y):
        """Draws a Pillow RGBA image made at this canvas's scale (one image pixel per canvas
        pixel) with its top-left corner at design point (x, y)."""
        surf = surface_from_image(image)
        self.ctx.save()
        if self.scale != 1:
            self.ctx.translate(x, y)
            self.ctx.scale(1.0 / self.scale, 1.0 / self.scale)
            x = y = 0
        self.ctx.set_source_surface(surf, x, y)
        self.ctx.paint()
        self.ctx.restore()

    def up(self, y):
        return self.h - y

    # ---- state ------------------------------------------------------------------------------
    @contextmanager
    def at(self, x=0.0, y=0.0, rotate=0.0, scale=1.0, sy=None):
        """Draws in a frame moved to (x, y), turned by `rotate` degrees clockwise and scaled."""
        ctx = self.ctx
        ctx.save()
        ctx.translate(x, y)
        if rotate:
            ctx.rotate(math.radians(rotate))
        ctx.scale(scale, scale if sy is None else sy)
        try:
            yield self
        finally:
            ctx.restore()

    @contextmanager
    def clip(self, path):
        ctx = self.ctx
        ctx.save()
        path(ctx)
        ctx.clip()
        try:
            yield self
        finally:
            ctx.restore()

    @contextmanager
    def alpha(self, value):
        """Everything drawn inside is composited at the given opacity."""
        self.ctx.push_group()
        try:
            yield self
        finally:
            self.ctx.pop_group_to_source()
            self.ctx.paint_with_alpha(value)

    # ---- painting -----------------------------------------------------------------------------
    def fill_all(self, color):
        self.ctx.save()
        self.ctx.set_source_rgba(*_rgba(color))
        self.ctx.paint()
        self.ctx.restore()

    def shape(self, path, fill=None, outline="auto", lw=4.0, source=None):
        """Fills the path made by `path(ctx)` and strokes it with a darker shade of the fill."""
        ctx = self.ctx
        ctx.new_path()
        path(ctx)
        if source is not None:
            ctx.set_source(source)
            ctx.fill_preserve()
        elif fill is not None:
            ctx.set_source_rgba(*_rgba(fill))
            ctx.fill_preserve()
        if outline == "auto":
            outline = pal.darker(fill, 0.38) if fill is not None else None
        if outline is not None and lw > 0:
            ctx.set_source_rgba(*_rgba(outline))
            ctx.set_line_width(lw)
            ctx.stroke()
        ctx.new_path()

    def stroke(self, path, color, lw=4.0):
        ctx = self.ctx
        ctx.new_path()
        path(ctx)
        ctx.set_source_rgba(*_rgba(color))
        ctx.set_line_width(lw)
        ctx.stroke()

    # ---- shapes (each takes fill/outline/lw like shape) ---------------------------------------
    def ellipse(self, cx, cy, rx, ry, fill=None, **kw):
        self.shape(lambda c: ellipse_path(c, cx, cy, rx, ry), fill, **kw)

    def circle(self, cx, cy, r, fill=None, **kw):
        self.ellipse(cx, cy, r, r, fill, **kw)

    def rrect(self, x, y, w, h, r, fill=None, **kw):
        self.shape(lambda c: rrect_path(c, x, y, w, h, r), fill, **kw)

    def poly(self, points, fill=None, closed=True, **kw):
        def path(c):
            c.move_to(*points[0])
            for p in points[1:]:
                c.line_to(*p)
            if closed:
                c.close_path()
        self.shape(path, fill, **kw)

    def blob(self, points, fill=None, tension=1.0, **kw):
        """A smooth closed shape through the points."""
        self.shape(lambda c: smooth_path(c, points, True, tension), fill, **kw)

    def curve(self, points, color, lw=4.0, tension=1.0):
        self.stroke(lambda c: smooth_path(c, points, False, tension), color, lw)

    def line(self, x0, y0, x1, y1, color, lw=4.0):
        self.stroke(lambda c: (c.move_to(x0, y0), c.line_to(x1, y1)), color, lw)

    def star(self, cx, cy, r_out, r_in, fill=None, points=5, rotate=-90, **kw):
        pts = []
        for i in range(points * 2):
            r = r_out if i % 2 == 0 else r_in
            a = math.radians(rotate + i * 180.0 / points)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        self.shape(lambda c: rounded_poly_path(c, pts, min(r_in * 0.25, 6)), fill, **kw)

    def heart(self, cx, cy, size, fill=None, **kw):
        self.shape(lambda c: heart_path(c, cx, cy, size), fill, **kw)

    def gloss(self, cx, cy, rx, ry, opacity=0.45):
        """A soft white highlight."""
        g = cairo.RadialGradient(cx, cy, 0, cx, cy, max(rx, ry))
        g.add_color_stop_rgba(0, 1, 1, 1, opacity)
        g.add_color_stop_rgba(1, 1, 1, 1, 0)
        ctx = self.ctx
        ctx.save()
        ctx.translate(cx, cy)
        ctx.scale(1, ry / rx if rx else 1)
        ctx.translate(-cx, -cy)
        ctx.arc(cx, cy, rx, 0, 2 * math.pi)
        ctx.set_source(g)
        ctx.fill()
        ctx.restore()

    def shadow(self, cx, cy, rx, ry, opacity=0.22):
        """A soft ground shadow under a thing."""
        ctx = self.ctx
        ctx.save()
        ctx.translate(cx, cy)
        ctx.scale(1, ry / rx)
        g = cairo.RadialGradient(0, 0, 0, 0, 0, rx)
        g.add_color_stop_rgba(0, 0.2, 0.15, 0.1, opacity)
        g.add_color_stop_rgba(0.7, 0.2, 0.15, 0.1, opacity * 0.6)
        g.add_color_stop_rgba(1, 0.2, 0.15, 0.1, 0)
        ctx.arc(0, 0, rx, 0, 2 * math.pi)
        ctx.set_source(g)
        ctx.fill()
        ctx.restore()

    def text(self, x, y, text, size, fill, outline=None, lw=0.0, bold=True, align="center"):
        """Text whose baseline centre (or left end) is at (x, y)."""
        ctx = self.ctx
        ctx.save()
        ctx.select_font_face(FONT, cairo.FONT_SLANT_NORMAL,
                             cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
        ctx.set_font_size(size)
        ext = ctx.text_extents(text)
        tx = x - (ext.x_advance / 2 if align == "center" else 0)
        ctx.move_to(tx, y)
        ctx.text_path(text)
        if outline is not None and lw > 0:
            ctx.set_source_rgba(*_rgba(outline))
            ctx.set_line_width(lw)
            ctx.stroke_preserve()
        ctx.set_source_rgba(*_rgba(fill))
        ctx.fill()
        ctx.restore()

    def linear(self, x0, y0, x1, y1, stops):
        g = cairo.LinearGradient(x0, y0, x1, y1)
        for offset, color in stops:
            g.add_color_stop_rgba(offset, *_rgba(color))
        return g

    def radial(self, cx, cy, r, stops, fx=None, fy=None):
        g = cairo.RadialGradient(cx if fx is None else fx, cy if fy is None else fy, 0, cx, cy, r)
        for offset, color in stops:
            g.add_color_stop_rgba(offset, *_rgba(color))
        return g


def _rgba(color):
    c = rgb(color)
    return c if len(c) == 4 else c + (1.0,)


def surface_from_image(image):
    image = image.convert("RGBA")
    arr = np.asarray(image).astype(np.float32)
    a = arr[:, :, 3:4] / 255.0
    pre = np.empty(arr.shape, np.uint8)
    pre[:, :, 0] = np.clip(arr[:, :, 2] * a[:, :, 0] + 0.5, 0, 255)
    pre[:, :, 1] = np.clip(arr[:, :, 1] * a[:, :, 0] + 0.5, 0, 255)
    pre[:, :, 2] = np.clip(arr[:, :, 0] * a[:, :, 0] + 0.5, 0, 255)
    pre[:, :, 3] = arr[:, :, 3]
    h, w = pre.shape[:2]
    stride = cairo.ImageSurface.format_stride_for_width(cairo.FORMAT_ARGB32, w)
    buf = np.zeros((h, stride), np.uint8)
    buf[:, :w * 4] = pre.reshape(h, w * 4)
    return cairo.ImageSurface.create_for_data(bytearray(buf.tobytes()), cairo.FORMAT_ARGB32, w, h,
                                              stride)


# ---- paths -------------------------------------------------------------------------------------
def ellipse_path(c, cx, cy, rx, ry):
    c.save()
    c.translate(cx, cy)
    c.scale(max(rx, 0.01), max(ry, 0.01))
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    c.close_path()


def rrect_path(c, x, y, w, h, r):
    r = max(0.0, min(r, w / 2, h / 2))
    c.new_sub_path()
    c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    c.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    c.close_path()


def smooth_path(c, pts, closed=True, tension=1.0):
    """Catmull-Rom spline through the points, as cubic Beziers."""
    n = len(pts)
    if n < 2:
        return
    c.move_to(*pts[0])
    count = n if closed else n - 1
    for i in range(count):
        p0 = pts[(i - 1) % n] if closed or i > 0 else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if closed or i + 2 < n else pts[-1]
        k = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k)
        c2 = (p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k)
        c.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    if closed:
        c.close_path()


def rounded_poly_path(c, pts, r):
    n = len(pts)
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        d0 = math.hypot(p0[0] - p1[0], p0[1] - p1[1])
        d2 = math.hypot(p2[0] - p1[0], p2[1] - p1[1])
        rr = min(r, d0 / 2, d2 / 2)
        a = (p1[0] + (p0[0] - p1[0]) * rr / d0, p1[1] + (p0[1] - p1[1]) * rr / d0)
        b = (p1[0] + (p2[0] - p1[0]) * rr / d2, p1[1] + (p2[1] - p1[1]) * rr / d2)
        if i == 0:
            c.move_to(*a)
        else:
            c.line_to(*a)
        c.curve_to(p1[0], p1[1], p1[0], p1[1], *b)
    c.close_path()


def heart_path(c, cx, cy, s):
    """A heart of width about 2 s centred at (cx, cy)."""
    c.move_to(cx, cy + s * 0.95)
    c.curve_to(cx - s * 1.35, cy + s * 0.05, cx - s * 0.95, cy - s * 1.05, cx, cy - s * 0.45)
    c.curve_to(cx + s * 0.95, cy - s * 1.05, cx + s * 1.35, cy + s * 0.05, cx, cy + s * 0.95)
    c.close_path()


def wave_points(x0, x1, y, amp, count, phase=0.0):
    """Points of a wavy line from x0 to x1 around height y."""
    pts = []
    for i in range(count + 1):
        t = i / count
        pts.append((x0 + (x1 - x0) * t, y + amp * math.sin(phase + t * count * math.pi)))
    return pts
