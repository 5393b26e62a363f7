"""The list of every picture the game loads, each with its size and the function that draws it.

Picture modules register themselves with the `picture` decorator; `all_pictures()` imports them
all and returns the pictures in registration order, which is also the contact sheet's order.
Sizes are design points. Each picture is drawn at every scale of `SCALES`: at 1 into the
assets folder itself, at 2 into `2x/` under the same name, twice as many pixels each way (the
engine takes that set on screens of more than 1.5 pixels per point). A picture that is clear
everywhere has nothing to sharpen and is drawn at 1 only (`scales=(1,)`); the engine then uses
its 1x file on every screen.

    @picture("ui/btn_next.png", 90, 90, group="buttons")
    def _(c):
        buttons.round_button(c, 45, 45, 44, pal.GREEN, buttons.arrow_right)
"""
import importlib
import os
import sys
from dataclasses import dataclass, field

HERE = os.path.dirname(os.path.abspath(__file__))
if HERE not in sys.path:
    sys.path.insert(0, HERE)

PICTURE_MODULES = [
    "pictures.ui",
    "pictures.front",
    "pictures.burger",
    "pictures.hotdog",
    "pictures.icechest",
    "pictures.picnic",
    "pictures.eat",
    "pictures.play",
    "pictures.kit",
    "pictures.guides",
]


# Scale -> the folder of that set under the assets folder.
SCALES = {1: "", 2: "2x/"}


def path_at(name, scale):
    """The file of a picture in the set of that scale, relative to the assets folder."""
    return SCALES[scale] + name


@dataclass
class Picture:
    name: str
    width: int
    height: int
    draw: object
    group: str
    opaque: bool = False          # saved as JPEG when the name says so; drawn without alpha
    scales: tuple = (1, 2)        # the sets it is drawn for
    notes: dict = field(default_factory=dict)

    @property
    def size(self):
        return (self.width, self.height)

    def size_at(self, scale):
        return (self.width * scale, self.height * scale)

    def render(self, scale=1):
        from art.canvas import Canvas, drawing_scale
        with drawing_scale(scale):
            c = Canvas(self.width, self.height)
            result = self.draw(c)
            image = result if result is not None else c.image()
        if image.size != self.size_at(scale):
            raise ValueError("%s drew %s at scale %d, expected %s" % (self.name, image.size, scale,
                                                                      self.size_at(scale)))
        return image


_PICTURES = {}


def picture(name, width, height, group="misc", scales=(1, 2), **notes):
    def register(fn):
        if name in _PICTURES:
            raise ValueError("picture registered twice: " + name)
        _PICTURES[name] = Picture(name, int(width), int(height), fn, group, name.endswith(".jpg"), tuple(scales),
                                  notes)
        return fn
    return register


def all_pictures():
    for module in PICTURE_MODULES:
        importlib.import_module(module)
    return list(_PICTURES.values())


def all_files():
    """(picture, scale, path) of every picture file of every set."""
    return [(p, s, path_at(p.name, s)) for p in all_pictures() for s in p.scales]
