"""The whole picnic road, as a child plays it through ./picnic in one run from a fresh data
folder: the main menu, the burger, the hot dog, the ice chest, the other things (the fork, the
cups, the bottles and the rattle packed), the picnic basket, eating outside and playing outside,
then home. Each stretch is the script of that scene's own test, joined at the food selection;
the checks are theirs too. Played by test_whole_road (a wide frame, and the benchmark's copy of
the road) and by test_partial_redraw (the design's 4:3 and a tall frame, both ways)."""
import os
import sys

import e2e
import fitting
import test_hotdog_chain as hotdog
import test_icechest_and_packing as icechest
import test_picnic_eating as picnic
import test_playing_outside as playing
import test_screen_shapes as shapes

sys.path.insert(0, os.path.join(e2e.ROOT, "tools", "monkey"))
import screen as monkey_screen  # noqa: E402

PACKED = ("fork.png", "cups.png", "bottles.png", "rattle.png")
# Packing the fork brings the spoon too: its place follows the fork's.
PLACES = picnic.PLACES[:7] + [(836, 400)] + picnic.PLACES[7:]
ROAD = ["MainMenu", "ChooseLevel", "ChooseFood",
        "MakeMeat", "BakeMeat", "CutTomato", "MakeHamburger", "HamburgerShare", "ChooseFood",
        "CutSingle", "BakeHotdog", "MakeHotdog", "ChooseFood",
        "MakeIcechest", "ChooseFood", "MakeOtherPoint",
        "ChooseEatFood", "EatFoodOutside", "PlayingOutside", "MainMenu"]
# The presentation's bar and burger come in before its next button answers.
BURGER_ON_SHOW = 4.5
# Some 10,000 frames: several times an ordinary e2e run.
RUN_SECONDS = 900


def road_stretches(size):
    """The script for a frame `size`, stretch by stretch: the burger, the hot dog, the ice
    chest, the other things, the picnic, playing outside and home."""
    fit = fitting.Screen(*size)
    edges = monkey_screen.Screen(*size)
    return [
        shapes.stacking_script(fit) + f"wait {BURGER_ON_SHOW}\n" + fitting.tap(fit.next_button()) + "wait 1.2\n",
        hotdog.from_the_card(edges) + "wait 0.5\n",
        icechest.icechest_steps(fit),
        icechest.packing_steps(fit, PACKED),
        picnic.picnic_steps(picnic.Screen(*size), PLACES) + "wait 1.5\n",
        playing.SAND + playing.home_then(edges, True),
    ]


def road(size):
    """The script for a frame `size`."""
    return "".join(road_stretches(size))


BENCH_SCRIPT = os.path.join(e2e.ROOT, "tools", "bench", "whole_road.txt")
BENCH_HEAD = """# The whole road from a fresh data folder: the burger, the hot dog, the ice chest, the other
# things (fork, cups, bottles, rattle), the picnic basket, eating outside, playing outside's
# sand castle, home. The steps of tests/e2e/test_whole_road.py on the design's shape (4:3).
"""


def bench_script():
    """The benchmark's script: the same road on the design's shape, without the shots."""
    steps = [line for line in road((2048, 1536)).splitlines() if line.strip() and not line.startswith("shot ")]
    return BENCH_HEAD + "\n".join(steps) + "\n"


class RoadChecks(picnic.PicnicChecks, playing.SandChecks):
    """What a child must have met on the road: every scene in order, the progress kept, the
    sounds of each step, the shots of the picnic and the sand castle. Shared with the
    partial-redraw proof, which plays the road on the design's shape and on a tall screen (with a
    lost context and a trip to the background on the way) and checks it the same way."""

    def check(self, size, run):
        story = [s for s in run.lines("scene") if s not in ("LoadingPage", "WelcomeLayer")]
        self.assertEqual(story, ROAD, run.describe())
        settings = run.lines("setting")
        levels = [line for line in settings if line.startswith("foodLevel ")]
        self.assertEqual(levels, ["foodLevel 2", "foodLevel 3", "foodLevel 4"], settings)
        self.assertIn("canEatFood true", settings)
        self.assertGreater(settings.index("canEatFood true"), settings.index("foodLevel 4"))

        sounds = run.lines("sound")
        basket = run.trace.index("scene ChooseEatFood")
        before, after = e2e.lines_of(run.trace[:basket], "sound"), e2e.lines_of(run.trace[basket:], "sound")
        self.assertEqual(len(before) + len(after), len(sounds))
        self.assertEqual(before.count("sound/fry.m4a"), 4, "the patty and the sausage, each again after the background")
        self.assertEqual(before.count("sound/cut.mp3"), 5, "two tomato cuts, two sausage cuts, the bun")
        self.assertEqual(before.count("sound/jump.mp3"), 2, "the left and the middle piece hop")
        self.assertEqual(before.count(icechest.WRONG), 1)
        self.assertEqual(before.count(icechest.RIGHT), 9 + 4,
                         "the nine in the chest; the tomato on its board and on its plate, the patty and the sausage served")
        self.assertEqual(before.count(icechest.APPLAUSE), 3, "the burger's, the hot dog's and the chest's celebrations")
        self.assertEqual(before.count("sound/flip.mp3"), 2, "the patty and the sausage turned over")
        self.check_picnic_sounds(after, PLACES)
        self.assertEqual(after.count("sound/shovel.mp3"), 1, "the shovel digs")
        self.assertEqual(after.count("sound/sand.mp3"), 2, "the bucket tipped out, the castle sinking")
        self.assertEqual(run.lines("dialog"), [playing.START_OVER])

        self.check_shots(picnic.Screen(*size), run)
        self.check_sand(run, monkey_screen.Screen(*size))
