"""Where things stand on a frame of a given size, in the runner's script coordinates.

Script coordinates are design points of the 1024 x 768 design area before screen fitting: the
runner moves them by the design offset, as the game does for a position without edge flags.
A scene that places a node against an edge of the visible area (KelVisibleRect's corners, its
top or right flag) puts it elsewhere on another aspect ratio; `Screen` gives those edges in
script coordinates, so the scene table can say "15 points in from the top-left corner" once for
every frame size.

Picture sizes come from the assets themselves (PNG and JPEG headers), so a button's centre
follows its picture when the art changes.
"""
import os
import struct

DESIGN_W, DESIGN_H = 1024.0, 768.0


class Screen:
    def __init__(self, width, height):
        self.width, self.height = width, height
        sx, sy = width / DESIGN_W, height / DESIGN_H
        ratio = max(sx, sy) / min(sx, sy)
        real_w, real_h = DESIGN_W * ratio, DESIGN_H * ratio
        # The design offset: how far the game moves an unflagged design point.
        self.offset_x = (real_w - DESIGN_W) / 2
        self.offset_y = (real_h - DESIGN_H) / 2
        scale = max(width / real_w, height / real_h)
        visible_w, visible_h = width / scale, height / scale
        origin_x = (real_w - visible_w) / 2
        origin_y = (real_h - visible_h) / 2
        # The visible area, in script coordinates.
        self.left = origin_x - self.offset_x
        self.bottom = origin_y - self.offset_y
        self.right = self.left + visible_w
        self.top = self.bottom + visible_h
        self.cx = (self.left + self.right) / 2
        self.cy = (self.bottom + self.top) / 2

    def contains(self, x, y):
        return self.left <= x <= self.right and self.bottom <= y <= self.top


class Pictures:
    """Sizes of the asset pictures, read from their headers once."""

    def __init__(self, assets_dir):
        self.assets_dir = assets_dir
        self._sizes = {}

    def size(self, name):
        if name not in self._sizes:
            self._sizes[name] = _read_size(os.path.join(self.assets_dir, name))
        return self._sizes[name]


def _read_size(path):
    try:
        with open(path, "rb") as f:
            data = f.read(1 << 16)
    except OSError:
        return (0, 0)
    if data[:8] == b"\x89PNG\r\n\x1a\n" and len(data) >= 24:
        return struct.unpack(">II", data[16:24])
    if data[:2] == b"\xff\xd8":
        i = 2
        while i + 9 < len(data):
            if data[i] != 0xFF:
                i += 1
                continue
            marker = data[i + 1]
            length = struct.unpack(">H", data[i + 2:i + 4])[0]
            if marker in (0xC0, 0xC1, 0xC2):
                h, w = struct.unpack(">HH", data[i + 5:i + 9])
                return (w, h)
            i += 2 + length
    return (0, 0)
