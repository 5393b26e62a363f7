"""Pictures of the interaction kit: the brush, a clear picture to start render targets from, and
the drink eraser."""
from art import palette as pal
from registry import picture


@picture("brush.png", 64, 64, group="kit")
def _(c):
    # a round brush, solid in the middle and soft at the rim
    g = c.radial(32, 32, 31, [(0, pal.WHITE), (0.7, pal.WHITE), (1, pal.with_alpha(pal.WHITE, 0))])
    c.shape(lambda ctx: ctx.arc(32, 32, 31, 0, 6.2832), source=g, outline=None)


@picture("transparent.png", 1024, 1024, group="kit", scales=(1,))
def _(c):
    pass


@picture("kit/drink_mask.png", 128, 256, group="kit")
def _(c):
    # an eraser as wide and as tall as any drink: every pixel clears what lies under it
    c.fill_all(pal.WHITE)
