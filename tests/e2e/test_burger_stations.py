"""The burger stations played through ./picnic as a child plays them: from the food choice
through the patty mixing, then frying (with a trip to the background while the patty sizzles),
slicing and stacking, on to the presentation, with shots that show the patty on the flame, the
flip, the sliced tomato and the finished burger."""
import unittest

import e2e

SIZE = (1024, 768)

# Design points of the stations (1024 x 768, origin bottom-left).
NEXT = (969, 384)
PLATE_SPOT = (180, 614)            # frying: the plate at the upper left
STOVE = (622.5, 400.5)             # frying: the flame's centre
SPATULA_REST = (747.5, 259)
SPATULA_ON_PATTY = (680.5, 326)    # its blade square centred on the patty
BOARD_SPOT = (504.5, 332.5)        # slicing: where the tomato is cut
KNIFE_HOME = (690.5, 323)
TOMATO_PLATE = (527, 614)
BUN = (528, 315)                   # stacking

# From the start to the patty on the flame (other scripts begin with it too).
TO_THE_FLAME = f"""
# Loading, main menu, welcome, scene selection, food selection: the burger.
wait 2
tap 512 307
wait 6
tap 260 384
wait 1
tap 150 384
# Patty mixing: soy sauce, salt and egg onto the plate, stir, next twice.
wait 1.5
drag 693 559.5 370 434.5 0.4
wait 0.2
drag 832 561.5 370 434.5 0.4
wait 0.2
drag 766 300.5 370 434.5 0.4
wait 1.5
drag 600 500 600 520 7
wait 0.5
tap {NEXT[0]} {NEXT[1]}
wait 0.3
tap {NEXT[0]} {NEXT[1]}
# Patty frying: the hop, then onto the flame.
wait 1.8
drag {PLATE_SPOT[0]} {PLATE_SPOT[1]} {STOVE[0]} {STOVE[1]} 0.5
"""

SCRIPT = TO_THE_FLAME + f"""
# Away and back while it sizzles.
wait 1
shot on_the_flame.png
background
wait 1
foreground
wait 5.2
drag {SPATULA_REST[0]} {SPATULA_REST[1]} {SPATULA_ON_PATTY[0]} {SPATULA_ON_PATTY[1]} 0.5
wait 0.6
shot the_flip.png
wait 5.4
drag {STOVE[0]} {STOVE[1]} {PLATE_SPOT[0]} {PLATE_SPOT[1]} 0.5
wait 1
shot served_patty.png
tap {NEXT[0]} {NEXT[1]}
# Tomato slicing: onto the board, two cuts, back to the plate.
wait 2
drag {TOMATO_PLATE[0]} {TOMATO_PLATE[1]} {BOARD_SPOT[0]} {BOARD_SPOT[1]} 0.4
wait 1
drag {KNIFE_HOME[0]} {KNIFE_HOME[1]} {BOARD_SPOT[0]} {BOARD_SPOT[1]} 0.4
wait 0.5
drag {KNIFE_HOME[0]} {KNIFE_HOME[1]} {BOARD_SPOT[0]} {BOARD_SPOT[1]} 0.4
wait 0.5
shot sliced_tomato.png
wait 1
drag {BOARD_SPOT[0]} {BOARD_SPOT[1]} {TOMATO_PLATE[0]} {TOMATO_PLATE[1]} 0.4
wait 1
shot served_tomato.png
tap {NEXT[0]} {NEXT[1]}
# Burger stacking: lettuce, patty, tomato and top bun, each from where its plate has moved.
wait 2.8
drag 172 614 {BUN[0]} {BUN[1]} 0.4
wait 1.6
drag 266.5 614 {BUN[0]} {BUN[1]} 0.4
wait 1.3
drag 394.5 614 {BUN[0]} {BUN[1]} 0.4
wait 1.6
drag 512 614 {BUN[0]} {BUN[1]} 0.4
wait 1
shot the_stack.png
wait 2
"""

RAW_PATTY = (239, 126, 132)
COOKED_PATTY = (150, 82, 46)
EMPTY_PLATE = (227, 238, 247)
STOVE_BOX = (460, 235, 790, 565)  # the flame's box: left, bottom, right, top
SPATULA_BLADE = (735, 408)         # where the turned blade stands during the flip
BLADE = (211, 220, 228)
SLICED = (255, 142, 124)
SERVED_SLICES = (253, 132, 115)
BOARD = (221, 162, 102)
NEXT_GREEN = (102, 198, 116)
TOP_BUN = (243, 183, 97)
LETTUCE = (124, 203, 78)
WALL = (233, 246, 255)       # the worktop's wall behind the plates

class BurgerStations(e2e.PicnicTestCase):
    # CTest runs each test method in a process of its own, in parallel: each plays the script
    # once, in a folder of its own.
    def setUp(self):
        self.run_ = e2e.run_picnic(f"burger-stations-{self._testMethodName}", SCRIPT, size=SIZE)
        self.assertRanCleanly(self.run_)

    def probe(self, shot, point, want, tolerance=16):
        x, y = point
        self.assertPixel(self.run_.shot(shot), x, SIZE[1] - y, want, tolerance)

    def shows_flame(self, shot):
        """Flame orange covers a good part of the stove (either frame of its flicker)."""
        picture = self.run_.shot(shot)
        left, bottom, right, top = STOVE_BOX
        orange = 0
        for y in range(bottom, top, 5):
            for x in range(left, right, 5):
                r, g, b, _ = picture.pixel(x, SIZE[1] - y)
                orange += r > 215 and 110 < g < 200 and b < 90
        return orange > 150

    def test_the_stations_follow_one_another_to_the_stacked_burger(self):
        run = self.run_
        scenes = run.lines("scene")
        self.assertEqual(scenes[-5:], ["MakeMeat", "BakeMeat", "CutTomato", "MakeHamburger",
                                       "HamburgerShare"])
        sounds = run.lines("sound")
        self.assertEqual(sounds.count("sound/fry.m4a"), 2, "on the flame, and again after the background")
        self.assertEqual(sounds.count("sound/cut.mp3"), 2, sounds)
        self.assertEqual(sounds.count("sound/select.mp3") - 2, 4, "four stacked, after two choices")

    def test_the_patty_fries_is_flipped_and_served_while_the_fire_goes_out(self):
        with self.subTest("on the flame"):
            self.probe("on_the_flame.png", STOVE, RAW_PATTY)
            self.probe("on_the_flame.png", PLATE_SPOT, EMPTY_PLATE)
            self.assertTrue(self.shows_flame("on_the_flame.png"))
        with self.subTest("the flip"):
            self.probe("the_flip.png", STOVE, COOKED_PATTY)
            self.probe("the_flip.png", SPATULA_BLADE, BLADE)
            self.assertTrue(self.shows_flame("the_flip.png"))
        with self.subTest("served"):
            self.probe("served_patty.png", PLATE_SPOT, COOKED_PATTY)
            self.assertFalse(self.shows_flame("served_patty.png"))
            self.probe("served_patty.png", (NEXT[0] - 22, NEXT[1]), NEXT_GREEN, 24)

    def test_the_tomato_is_sliced_and_the_burger_stands_stacked(self):
        with self.subTest("sliced"):
            self.probe("sliced_tomato.png", BOARD_SPOT, SLICED)
            self.probe("sliced_tomato.png", KNIFE_HOME, BOARD)
        with self.subTest("served"):
            self.probe("served_tomato.png", TOMATO_PLATE, SERVED_SLICES)
            self.probe("served_tomato.png", BOARD_SPOT, BOARD)
        with self.subTest("stacked"):
            self.probe("the_stack.png", (540, 390), TOP_BUN)
            self.probe("the_stack.png", (420, 317), LETTUCE)   # its frill, out beyond the buns
            self.probe("the_stack.png", (172, 614), WALL)
            self.probe("the_stack.png", (850, 614), WALL)

if __name__ == "__main__":
    e2e.main()
