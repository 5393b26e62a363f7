"""The hot dog chain played through ./picnic as a child plays it, from the food selection's hot
dog card (opened by a finished burger, kept in the settings) to the food selection again: two
cuts of the sausage, frying it with tongs and spatula (with a trip to the background while it
sizzles), and the hot dog with its mustard line. Played on the design's shape, a wide and a
tall screen; the shots show the pieces, the pan, the plate and the finished hot dog."""
import os
import plistlib
import sys
import unittest

import e2e

sys.path.insert(0, os.path.join(e2e.ROOT, "tools", "monkey"))
import scenes  # noqa: E402
from screen import Pictures, Screen  # noqa: E402

PICTURES = Pictures(os.path.join(e2e.ROOT, "assets"))

# Design points (script coordinates) of what the scenes place by the design area.
KNIFE_FIRST, KNIFE_SECOND = (562, 426), (781, 426)
OIL = (573, 373)
SPATULA_REST = (793.5, 231)
SPATULA_TIP_REST = (793.5 - 125 + 80, 231 - 141.5 + 222)   # its turning edge, (80, 222) in it
BUN_KNIFE = (769.5, 182)
SERVING_SAUSAGE = (144.5, 355.5)
IN_BUN = (559.5, 287)
SWEEP_START = (445, 409)
# From the tongs' centre to their grip point, and to the sausage they hold.
GRIP = (-150 + 60, -100 + 139)
HELD = (GRIP[0], GRIP[1] + 47)


def add(p, q):
    return (p[0] + q[0], p[1] + q[1])


def sub(p, q):
    return (p[0] - q[0], p[1] - q[1])


def tap_of(scene, name, s):
    target = next(t for t in scenes.SCENES[scene] if t.name == name)
    return target.at(s, PICTURES)


def plate_of_frying(s):
    """The frying plate's centre: 174 in from the visible left, 146.5 down from the top."""
    return (s.left + 174, s.top - 146.5)


def chain(s):
    """The script for a screen `s`."""
    play = tap_of("MainMenu", "play", s)
    make_food = tap_of("ChooseLevel", "make food", s)
    p = lambda point: f"{point[0]:.1f} {point[1]:.1f}"   # noqa: E731
    return f"""
# Loading, main menu, welcome, scene selection, food selection: the hot dog card.
wait 2
tap {p(play)}
wait 6
tap {p(make_food)}
wait 1
""" + from_the_card(s)


def from_the_card(s):
    """From the food selection's hot dog card to the food selection again."""
    hot_dog = tap_of("ChooseFood", "hot dog", s)
    tongs = (s.cx, s.cy)
    plate = plate_of_frying(s)
    tongs_on_plate = sub(plate, GRIP)
    tongs_over_oil = sub(OIL, HELD)
    tongs_over_plate = sub(plate, HELD)
    spatula_on_sausage = add(SPATULA_REST, sub(OIL, SPATULA_TIP_REST))
    nxt = (s.right - 55, s.cy)
    p = lambda point: f"{point[0]:.1f} {point[1]:.1f}"   # noqa: E731
    return f"""tap {p(hot_dog)}
# Sausage cutting: the sausage grows, the fingers blink, it shows in three parts.
wait 3
shot three_pieces.png
wait 1.8
drag {p(KNIFE_FIRST)} {p(add(KNIFE_FIRST, (0, -130)))} 0.4
wait 2.6
drag {p(KNIFE_SECOND)} {p(add(KNIFE_SECOND, (0, -130)))} 0.4
wait 1.8
shot standing_pieces.png
wait 1.2
tap {p(nxt)}
# Sausage frying: grip it on the plate, into the oil, away and back while it sizzles.
wait 2.6
drag {p(tongs)} {p(tongs_on_plate)} 0.4
drag {p(tongs_on_plate)} {p(tongs_over_oil)} 0.5
wait 1
shot in_the_oil.png
background
wait 0.5
foreground
wait 4
drag {p(SPATULA_REST)} {p(spatula_on_sausage)} 0.4
wait 3.4
drag {p(tongs_over_oil)} {p(tongs_over_plate)} 0.5
wait 1
shot on_the_plate.png
wait 0.8
tap {p(nxt)}
# Hot dog assembly: cut the bun, lay the sausage in, sweep the mustard.
wait 3.2
drag {p(BUN_KNIFE)} {p(add(BUN_KNIFE, (-330, 0)))} 0.4
wait 1.4
drag {p(SERVING_SAUSAGE)} {p(IN_BUN)} 0.5
wait 0.45
shot in_the_bun.png
wait 1.75
drag {p(SWEEP_START)} {p(add(SWEEP_START, (365, 0)))} 0.6
wait 2.6
shot mustard_line.png
tap {p(nxt)}
wait 1
"""


def opened_hot_dog(data_dir):
    """Settings as a finished burger leaves them: the hot dog is open."""
    os.makedirs(os.path.join(data_dir, "writable"))
    with open(os.path.join(data_dir, "writable", "settings.xml"), "wb") as f:
        plistlib.dump({"foodLevel": 2}, f, fmt=plistlib.FMT_XML)


RAW = (244, 145, 132)
BROWN = (217, 99, 58)
BOARD = (240, 192, 138)


class HotdogChain(e2e.PicnicTestCase):
    def play(self, size):
        self.size = size
        self.screen = Screen(*size)
        run = e2e.run_picnic(f"hotdog-chain-{size[0]}x{size[1]}", chain(self.screen), size=size,
                             prepare=opened_hot_dog)
        self.assertRanCleanly(run)
        return run

    def pixel_of(self, point):
        s = self.screen
        scale = self.size[0] / (s.right - s.left)
        return ((point[0] - s.left) * scale, self.size[1] - (point[1] - s.bottom) * scale)

    def probe(self, run, shot, point, want, tolerance=20):
        x, y = self.pixel_of(point)
        self.assertPixel(run.shot(shot), x, y, want, tolerance)

    def count(self, run, shot, box, test):
        """Pixels of the design box (left, bottom, right, top), every 4 points, passing `test`."""
        picture = run.shot(shot)
        left, bottom, right, top = box
        n = 0
        for y in range(int(bottom), int(top), 4):
            for x in range(int(left), int(right), 4):
                px, py = self.pixel_of((x, y))
                n += test(picture.pixel(int(px), int(py)))
        return n

    @staticmethod
    def orange(c):
        return c[0] > 215 and 100 < c[1] < 200 and c[2] < 90

    @staticmethod
    def mustard(c):
        return c[0] > 200 and c[1] > 160 and c[2] < 170

    def check(self, run):
        scenes_seen = run.lines("scene")
        self.assertEqual(scenes_seen[-5:], ["ChooseFood", "CutSingle", "BakeHotdog", "MakeHotdog", "ChooseFood"])
        self.assertIn("foodLevel 3", run.lines("setting"))
        sounds = run.lines("sound")
        self.assertEqual(sounds.count("sound/cut.mp3"), 3, "two cuts of the sausage, one of the bun")
        self.assertEqual(sounds.count("sound/jump.mp3"), 2, "the left and the middle piece hop")
        self.assertEqual(sounds.count("sound/fry.m4a"), 2, "in the oil, and again after the background")

        with self.subTest("three pieces"):
            for piece in ((297.5, 238.5), (512.5, 238.5), (724.5, 236.5)):
                self.probe(run, "three_pieces.png", piece, RAW)
            self.probe(run, "three_pieces.png", (405, 238.5), BOARD)
        with self.subTest("standing pieces"):
            for piece in ((299.5, 370), (512.5, 370), (724.5, 368)):
                self.probe(run, "standing_pieces.png", piece, RAW)
            self.probe(run, "standing_pieces.png", (405, 238.5), BOARD)
            self.probe(run, "standing_pieces.png", (230, 238.5), BOARD)
        with self.subTest("in the oil"):
            self.probe(run, "in_the_oil.png", OIL, RAW)
            self.assertGreater(self.count(run, "in_the_oil.png", (370, 180, 790, 560), self.orange), 80)
        with self.subTest("on the plate"):
            self.probe(run, "on_the_plate.png", plate_of_frying(self.screen), (204, 91, 54))
            self.assertLess(self.count(run, "on_the_plate.png", (370, 180, 790, 560), self.orange), 5,
                            "the fire is out")
        with self.subTest("in the bun"):
            sausage = self.count(run, "in_the_bun.png", (360, 270, 760, 300),
                                 lambda c: e2e.near(c, BROWN, 20))
            self.assertGreater(sausage, 60)
            self.assertEqual(self.count(run, "in_the_bun.png", (360, 270, 760, 300), self.mustard), 0)
        with self.subTest("mustard line"):
            self.assertGreater(self.count(run, "mustard_line.png", (360, 270, 700, 300), self.mustard), 60)
            self.assertLess(self.count(run, "mustard_line.png", (715, 270, 760, 300), self.mustard), 3,
                            "the line ends where the sweep ended")

    def test_the_hot_dog_is_made_on_the_designs_shape(self):
        self.check(self.play((1024, 768)))

    def test_the_hot_dog_is_made_on_a_wide_screen(self):
        self.check(self.play((1280, 720)))

    def test_the_hot_dog_is_made_on_a_tall_screen(self):
        self.check(self.play((1024, 1366)))


if __name__ == "__main__":
    e2e.main()
