"""The interaction kit's showcase through the real runner, at two frame sizes: a finger paints a
stroke, bites the tomato, half drinks the cola and moves the juice box; every one of those
pictures is still there, pixel for pixel, after the drawing context is lost."""
import unittest

import e2e

DESIGN = (1024, 768)
CREAM = (250, 244, 228)

STROKE = ((200, 430), (360, 430))
ON_STROKE = (290, 430)            # the burger's top bun: (242, 180, 90) once painted
BUN = (242, 180, 90)
MIRRORED = (290, 768 - 430)       # the same row mirrored: left as it was
BITE = (800, 560)                 # on the tomato's red body
TOMATO_ASIDE = (768, 520)
DRINK = (768, 192)
DRUNK = (768, 250)                # the upper half of the bottle, drunk by then
STILL_FULL = (768, 120)
ITEM_FROM, ITEM_TO = (512, 384), (620, 300)

PROBES = [ON_STROKE, MIRRORED, BITE, TOMATO_ASIDE, DRUNK, STILL_FULL, ITEM_FROM, ITEM_TO]


def to_pixel(point, size):
    """Where a design point shows on a frame of `size`, as the game's screen fitting puts it."""
    w, h = size
    sx, sy = w / DESIGN[0], h / DESIGN[1]
    ratio = max(sx, sy) / min(sx, sy)
    real_w, real_h = DESIGN[0] * ratio, DESIGN[1] * ratio
    offset_x, offset_y = (real_w - DESIGN[0]) / 2, (real_h - DESIGN[1]) / 2
    scale = max(w / real_w, h / real_h)
    origin_x, origin_y = (real_w - w / scale) / 2, (real_h - h / scale) / 2
    x = (point[0] + offset_x - origin_x) * scale
    y = h - (point[1] + offset_y - origin_y) * scale
    return int(x), int(y)


def script():
    (x1, y1), (x2, y2) = STROKE
    return "\n".join([
        "wait 0.3",
        "shot fresh.png",
        f"drag {x1} {y1} {x2} {y2} 0.3",
        f"tap {BITE[0]} {BITE[1]}",
        f"down {DRINK[0]} {DRINK[1]}",
        "wait 0.5",
        f"up {DRINK[0]} {DRINK[1]}",
        f"drag {ITEM_FROM[0]} {ITEM_FROM[1]} {ITEM_TO[0]} {ITEM_TO[1]} 0.3",
        "shot played.png",
        "context-lost",
        "wait 0.1",
        "shot after.png",
        "",
    ])


class KitShowcase(e2e.PicnicTestCase):
    def play(self, size):
        run = e2e.run_picnic(f"kit-showcase-{size[0]}x{size[1]}", script(), size=size, args=("--showcase",))
        self.assertRanCleanly(run)
        self.assertEqual(run.lines("scene"), ["KitShowcase"], "the showcase, and nothing of the game's road")
        fresh, played, after = run.shot("fresh.png"), run.shot("played.png"), run.shot("after.png")
        self.assertEqual((played.width, played.height), size)
        at = lambda point: to_pixel(point, size)
        pixel = lambda picture, point: picture.pixel(*at(point))[:3]

        # Before: an empty painter over a faint burger, a whole tomato, a full bottle, the box home.
        self.assertFalse(e2e.near(pixel(fresh, ON_STROKE), BUN, 20), "the painter starts empty")
        self.assertPixel(fresh, *at(ITEM_TO), CREAM)
        self.assertFalse(e2e.near(pixel(fresh, ITEM_FROM), CREAM), "the juice box stands at home")
        self.assertFalse(e2e.near(pixel(fresh, DRUNK), CREAM), "the bottle is full")
        self.assertGreater(pixel(fresh, BITE)[0], 180, "the tomato is whole")

        # Played: each picture changed where the finger went, and only there.
        self.assertPixel(played, *at(ON_STROKE), BUN, 16)
        self.assertTrue(e2e.near(pixel(played, MIRRORED), pixel(fresh, MIRRORED), 4), "nothing painted mirrored")
        self.assertPixel(played, *at(BITE), CREAM)
        self.assertGreater(pixel(played, TOMATO_ASIDE)[0], 180, "the rest of the tomato stays")
        self.assertPixel(played, *at(DRUNK), CREAM)
        self.assertFalse(e2e.near(pixel(played, STILL_FULL), CREAM), "half of the cola is left")
        self.assertPixel(played, *at(ITEM_FROM), CREAM)
        self.assertFalse(e2e.near(pixel(played, ITEM_TO), CREAM), "the juice box is where it was dropped")

        # A lost context gives every picture back as it was.
        for point in PROBES:
            self.assertTrue(e2e.near(pixel(after, point), pixel(played, point), 3),
                            f"{point}: {pixel(after, point)} after the loss, {pixel(played, point)} before")

    def test_plays_at_1024x768(self):
        self.play((1024, 768))

    def test_plays_at_1920x1080(self):
        self.play((1920, 1080))


if __name__ == "__main__":
    e2e.main()
