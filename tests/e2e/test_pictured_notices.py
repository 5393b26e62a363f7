"""The notices and questions as a child who cannot read meets them, through ./picnic at
1024x768 and 2340x1080: each shows a picture that says it (the locked card under its padlock
beside the card that comes first with the hand tapping it, the kept photo flying into the
favorite button, the house of "start over?" and of "back to the start page?", the door of
"quit?") and a tick for OK; the words are still there for the parents, in the trace and on the
panel."""
import os
import sys
import unittest

import e2e
import fitting
import test_playing_outside as playing

sys.path.insert(0, os.path.join(e2e.ROOT, "tools", "monkey"))
from screen import Screen as EdgeScreen  # noqa: E402

SIZES = [(1024, 768), (2340, 1080)]
# Shots 0.15 s apart from 0.75 s after the favorite's tap: the kept photo's flight lies among them.
FLIGHT_SHOTS = 10
LOCKED = "Sorry, you can continue the game after completing the previous step."
ADDED = "Your image has been added to your favorites."
START_OVER = "Are you sure you want to start over?"
BACK_TO_START = "Are you sure want to back to start page?"
QUIT = "Are you sure you want to quit the game?"

WORDS = (92, 58, 38)
PADLOCK = (0xFF, 0xD2, 0x3F)
GLOVE_CUFF = (0x5C, 0xB8, 0xFF)
ROOF = (0xFF, 0x5A, 0x5F)
DOORWAY = (0x3A, 0x35, 0x50)
ARROW = (0x5C, 0xCB, 0x6B)
TICK_BUTTON = GLOVE_CUFF           # the notice's tick is on the blue of the former OK
NO_BUTTON, YES_BUTTON = ROOF, ARROW   # the cross on red, the tick on green
PHOTO_FRAME = (0xFF, 0x8F, 0xC7)   # the favorites box is pink


class Panel:
    """Where a dialog's parts stand on a screen: the panel (700 x 420) at the visible centre,
    its picture band over its words, its buttons 75 up from its bottom edge."""

    def __init__(self, fit):
        self.fit = fit
        self.cx = fit.origin[0] + fit.visible[0] / 2
        self.cy = fit.origin[1] + fit.visible[1] / 2

    def design(self, dx, dy):
        """A point of the panel, from its centre, in script coordinates."""
        return self.fit.script((self.cx + dx, self.cy + dy))

    def picture_box(self):
        return (-297, 229 - 210, 297, 342 - 210)

    def words_box(self):
        return (-297, 130 - 210, 297, 222 - 210)

    def button(self, offset=0):
        return self.design(offset, -210 + 75)


def tap(point):
    return f"tap {point[0]:.2f} {point[1]:.2f}\n"


class PicturedNotices(e2e.PicnicTestCase):
    @staticmethod
    def differs(run, shot, other, x, y):
        a, b = run.shot(shot).pixel(x, y), run.shot(other).pixel(x, y)
        return sum(abs(p - q) for p, q in zip(a[:3], b[:3])) > 60

    def count(self, run, shot, panel, box, colour, tolerance=40):
        """Pixels of the panel box (from its centre: left, bottom, right, top) near `colour`,
        every 3 points."""
        picture = run.shot(shot)
        n = 0
        for dy in range(int(box[1]), int(box[3]), 3):
            for dx in range(int(box[0]), int(box[2]), 3):
                x, y = panel.fit.pixel(panel.design(dx, dy))
                n += e2e.near(picture.pixel(x, y), colour, tolerance)
        return n

    def check_notice(self, run, panel, shot, text, pictures, button_colours):
        """The words in the trace and on the panel; each of the picture's colours in its band;
        the buttons' faces."""
        self.assertIn(text, run.lines("dialog"))
        self.assertGreater(self.count(run, shot, panel, panel.words_box(), WORDS, 30), 100, f"no words in {shot}")
        for colour, least in pictures:
            self.assertGreater(self.count(run, shot, panel, panel.picture_box(), colour), least,
                               f"{shot}: no {colour} in the picture")
        for offset, colour in button_colours:
            picture = run.shot(shot)
            found = 0
            for dx in (-58, -46, 46, 58):   # the face beside the sign
                for dy in (-10, 10):
                    x, y = panel.fit.pixel(panel.button(offset + dx))
                    found += e2e.near(picture.pixel(x, y - round(dy * panel.fit.scale)), colour, 50)
            self.assertGreaterEqual(found, 3, f"{shot}: the button at {offset} is not {colour}")

    def front(self, size):
        fit = fitting.Screen(*size)
        panel = Panel(fit)
        script = ("wait 2\nback\nwait 0.6\nshot quit.png\n" + tap(panel.button(-90)) + "wait 0.5\n"
                  + fitting.to_food_selection(fit)[len("wait 2\n"):]
                  + tap(fitting.food_card(fit, 1)) + "wait 0.8\nshot locked.png\n" + tap(panel.button()) + "wait 0.5\n"
                  + "back\nwait 0.6\nshot back_to_start.png\n" + tap(panel.button(-90)) + "wait 0.5\n")
        run = e2e.run_picnic(f"notices-front-{size[0]}x{size[1]}", script, size=size)
        self.assertRanCleanly(run)
        with self.subTest("quit: a door, a cross and a tick"):
            self.check_notice(run, panel, "quit.png", QUIT, [(DOORWAY, 30), (ARROW, 10)],
                              [(-90, NO_BUTTON), (90, YES_BUTTON)])
        with self.subTest("the locked card: its padlock, and the hand tapping the card that comes first"):
            self.check_notice(run, panel, "locked.png", LOCKED, [(PADLOCK, 3), (GLOVE_CUFF, 3)], [(0, TICK_BUTTON)])
        with self.subTest("back to the start page: the house"):
            self.check_notice(run, panel, "back_to_start.png", BACK_TO_START, [(ROOF, 30)],
                              [(-90, NO_BUTTON), (90, YES_BUTTON)])
        self.assertEqual(run.lines("button"), ["357 0", "1 0", "123 0"], "each answered once, with no")

    def test_the_front_screens_notices_on_the_designs_shape(self):
        self.front(SIZES[0])

    def test_the_front_screens_notices_on_a_wide_phone(self):
        self.front(SIZES[1])

    def share_bar(self, size):
        fit = fitting.Screen(*size)
        panel = Panel(fit)
        edges = EdgeScreen(*size)
        favorite = (edges.right - 160, edges.top - 60)
        home = (edges.right - 60, edges.top - 60)
        script = (playing.road_to_playing(edges) + "wait 1\nshot play.png\n"
                  + tap(favorite) + "wait 0.6\nshot added.png\n"
                  + "".join(f"wait 0.15\nshot flight-{i}.png\n" for i in range(FLIGHT_SHOTS))
                  + tap(panel.button()) + "wait 0.6\n"
                  + tap(home) + "wait 0.6\nshot start_over.png\n" + tap(panel.button(-90)) + "wait 0.5\n")
        run = e2e.run_picnic(f"notices-share-{size[0]}x{size[1]}", script, size=size)
        self.assertRanCleanly(run)
        with self.subTest("added to the favorites: the photo, flying into the favorite button"):
            self.check_notice(run, panel, "added.png", ADDED, [(PHOTO_FRAME, 20)], [(0, TICK_BUTTON)])
            # Halfway, the copy is between the panel's band and the button; at the end, on the button.
            band = fit.script((panel.cx, panel.cy + 75.6))
            seen = []
            for point in (((band[0] + favorite[0]) / 2, (band[1] + favorite[1]) / 2), favorite):
                x, y = fit.pixel(point)
                shots = [i for i in range(FLIGHT_SHOTS)
                         if sum(self.differs(run, f"flight-{i}.png", "added.png", x + dx, y + dy)
                                for dx in range(-12, 13, 4) for dy in range(-12, 13, 4)) > 10]
                self.assertTrue(shots, f"no copy of the photo passes {point}")
                seen.append(shots[0])
            self.assertLess(seen[0], seen[1], "it passes halfway before it reaches the button")
        with self.subTest("start over: the house"):
            self.check_notice(run, panel, "start_over.png", START_OVER, [(ROOF, 30)], [(-90, NO_BUTTON), (90, YES_BUTTON)])

    def test_the_share_bar_notices_on_the_designs_shape(self):
        self.share_bar(SIZES[0])

    def test_the_share_bar_notices_on_a_wide_phone(self):
        self.share_bar(SIZES[1])


if __name__ == "__main__":
    e2e.main()
