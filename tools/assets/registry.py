"""The list of every picture the game loads, each with its size and the function that draws it.

Picture modules register themselves with the `picture` decorator; `all_pictures()` imports them
all and returns the pictures in registration order, which is also the contact sheet's order.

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
]


@dataclass
class Picture:
    name: str
    width: int
    height: int
    draw: object
    group: str
    opaque: bool = False          # saved as JPEG when the name says so; drawn without alpha
    notes: dict = field(default_factory=dict)

    @property
    def size(self):
        return (self.width, self.height)

    def render(self):
        from art.canvas import Canvas
        c = Canvas(self.width, self.height)
        result = self.draw(c)
        image = result if result is not None else c.image()
        if image.size != self.size:
            raise ValueError("%s drew %s, expected %s" % (self.name, image.size, self.size))
        return image


_PICTURES = {}


def picture(name, width, height, group="misc", **notes):
    def register(fn):
        if name in _PICTURES:
            raise ValueError("picture registered twice: " + name)
        _PICTURES[name] = Picture(name, int(width), int(height), fn, group, name.endswith(".jpg"), notes)
        return fn
    return register


def all_pictures():
    for module in PICTURE_MODULES:
        importlib.import_module(module)
    return list(_PICTURES.values())
