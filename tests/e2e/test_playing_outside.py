"""Playing outside through ./picnic, reached as a child reaches it from the start: the main
menu's play button, the welcome screen, the scene selection's play card. The sand castle is
built, stands, sinks half into the ground and is gone again, on a 4:3, a wide and a tall frame;
the other toys play on the 4:3 one, and home leads back to the main menu. Two runs of the same
script look the same: the red ball and the pinwheel draw from a seeded source."""
import os
import sys
import unittest

import e2e

sys.path.insert(0, os.path.join(e2e.ROOT, "tools", "monkey"))
from screen import Screen  # noqa: E402

FOUR_THIRDS, WIDE, TALL = (1024, 768), (1280, 720), (1280, 1024)

# Design points of the scene (the same on every frame: none is placed against an edge).
SHOVEL, BUCKET, CASTLE = (348, 200), (480.5, 211), (601, 240)
TIPPED_BUCKET = (548, 318)
ROLLING_BALL, RED_BALL, PINWHEEL = (207.5, 153.5), (160.5, 245.5), (923, 283)
ROPE, BALLOON = (760, 145), (869, 491)

# Areas (left, bottom, right, top in design points) clear of the character and the bucket: the
# castle's towers (gone once it is half sunk) and its lower walls (still there then).
CASTLE_TOWERS = (545, 285, 610, 322)
CASTLE_WALLS = (545, 160, 610, 200)
SHOVEL_AREA = (320, 150, 380, 260)
ROLLING_BALL_AREA = (180, 125, 235, 180)
RED_BALL_AREA = (135, 220, 185, 270)
# A pixel counts as changed beyond this difference in a channel; an area has changed when more
# than CHANGED of its pixels have, and is unchanged below UNCHANGED (edges blend a little).
PIXEL_TOLERANCE = 24
CHANGED, UNCHANGED = 0.05, 0.005

START_OVER = "Are you sure you want to start over?"


def tap(point):
    return f"tap {point[0]:.1f} {point[1]:.1f}\n"


def road_to_playing(screen):
    """From the launch to playing outside: loading, main menu, welcome, the play card."""
    row = (screen.bottom + screen.offset_y + (screen.top - screen.bottom)) / 2 - screen.offset_y
    swipe_y = row - 200
    play = (screen.cx, screen.bottom + 0.4 * (screen.top - screen.bottom))
    return (
        "wait 2.2\n" + tap(play) + "wait 6.5\n"
        # Two swipes to the left bring the play card to the front.
        f"drag 700 {swipe_y:.1f} 400 {swipe_y:.1f} 0.2\nwait 0.6\n"
        f"drag 700 {swipe_y:.1f} 400 {swipe_y:.1f} 0.2\nwait 0.6\n"
        + tap((762, row)) + "wait 2\n"
    )


SAND = (
    "shot before_sand.png\n"
    + tap(SHOVEL) + "wait 2.5\nshot bucket_full.png\n"
    + tap(BUCKET) + "wait 3.2\nshot castle_standing.png\n"
    # Where the tipped bucket lies unseen, the castle takes the tap.
    + tap(TIPPED_BUCKET) + "wait 1.3\nshot castle_half_sunk.png\n"
    + "wait 1.5\nshot sand_back.png\n"
)

TOYS = (
    tap(ROLLING_BALL) + "wait 1.0\nshot ball_rolling.png\nwait 1.0\n"
    + tap(ROPE) + "wait 1.0\nshot skipping.png\nwait 2.2\n"
    + tap(BALLOON) + "wait 1.5\n"
    # Last: the red ball keeps the other toys off until it rests; the share bar still answers.
    + tap(PINWHEEL) + tap(RED_BALL) + "wait 0.8\nshot red_ball_up.png\n"
)


def home_then(screen, yes):
    home = (screen.right - 60, screen.top - 60)
    dialog_no, dialog_yes = (422, 249), (602, 249)
    return tap(home) + "wait 0.5\n" + tap(dialog_yes if yes else dialog_no) + "wait 0.5\n"


class SandChecks:
    """The sand cycle's checks, for any test case that plays SAND."""

    def changed(self, run, shot, reference, screen, area):
        """The share of an area's pixels that differ between two shots of one run."""
        a, b = run.shot(shot), run.shot(reference)
        sx = a.width / (screen.right - screen.left)
        sy = a.height / (screen.top - screen.bottom)
        left, bottom, right, top = area
        xs = range(int((left - screen.left) * sx), int((right - screen.left) * sx))
        ys = range(int((screen.top - top) * sy), int((screen.top - bottom) * sy))
        differing = sum(1 for x in xs for y in ys
                        if any(abs(p - q) > PIXEL_TOLERANCE for p, q in zip(a.pixel(x, y)[:3], b.pixel(x, y)[:3])))
        return differing / (len(xs) * len(ys))

    def assertShows(self, run, screen, shot, area, what, changed=True):
        share = self.changed(run, shot, "before_sand.png", screen, area)
        if changed:
            self.assertGreater(share, CHANGED, f"{what} ({shot})")
        else:
            self.assertLess(share, UNCHANGED, f"{what} ({shot})")

    def check_sand(self, run, screen):
        sounds = run.lines("sound")
        self.assertEqual(sounds.count("sound/shovel.mp3"), 1, "the shovel digs")
        self.assertEqual(sounds.count("sound/sand.mp3"), 2, "the bucket tipped out, the castle sinking")
        self.assertShows(run, screen, "bucket_full.png", SHOVEL_AREA, "the shovel has gone digging")
        self.assertShows(run, screen, "castle_standing.png", CASTLE_TOWERS, "the castle's towers stand")
        self.assertShows(run, screen, "castle_standing.png", CASTLE_WALLS, "the castle's walls stand")
        self.assertShows(run, screen, "castle_half_sunk.png", CASTLE_TOWERS, "the towers have sunk", changed=False)
        self.assertShows(run, screen, "castle_half_sunk.png", CASTLE_WALLS, "half the castle is still there")
        for area, what in ((CASTLE_TOWERS, "no castle"), (CASTLE_WALLS, "no castle"), (SHOVEL_AREA, "the shovel is back")):
            self.assertShows(run, screen, "sand_back.png", area, what, changed=False)


class PlayingOutside(e2e.PicnicTestCase, SandChecks):
    def play(self, name, size, middle, ending=""):
        screen = Screen(*size)
        run = e2e.run_picnic(name, road_to_playing(screen) + middle + ending, size=size)
        self.assertRanCleanly(run)
        self.assertIn("scene PlayingOutside", run.trace, run.describe())
        return run, screen

    def test_on_a_four_thirds_frame_every_toy_plays_and_home_leads_to_the_main_menu(self):
        run, screen = self.play("playing-4-3", FOUR_THIRDS, SAND + TOYS, home_then(Screen(*FOUR_THIRDS), True))
        self.check_sand(run, screen)
        sounds = run.lines("sound")
        for effect in ("sound/ball.mp3", "sound/ballon.mp3", "sound/smile.mp3"):
            self.assertIn(effect, sounds)
        self.assertEqual(run.lines("dialog"), [START_OVER])
        self.assertEqual(run.lines("scene")[-2:], ["PlayingOutside", "MainMenu"])
        self.assertShows(run, screen, "ball_rolling.png", ROLLING_BALL_AREA, "the ball has rolled away")
        self.assertShows(run, screen, "red_ball_up.png", RED_BALL_AREA, "the red ball has left the ground")

    def test_on_a_wide_frame_the_castle_stands_and_sinks_in_its_place(self):
        run, screen = self.play("playing-wide", WIDE, SAND)
        self.check_sand(run, screen)

    def test_on_a_tall_frame_the_castle_stands_and_sinks_in_its_place(self):
        run, screen = self.play("playing-tall", TALL, SAND)
        self.check_sand(run, screen)

    def test_two_runs_of_one_script_throw_the_ball_and_spin_the_wheel_alike(self):
        toys = tap(RED_BALL) + tap(PINWHEEL) + "wait 1.3\nshot toys.png\n"
        first, _ = self.play("playing-again-1", FOUR_THIRDS, toys)
        second, _ = self.play("playing-again-2", FOUR_THIRDS, toys)
        a, b = first.shot("toys.png"), second.shot("toys.png")
        same = all(a.pixel(x, y) == b.pixel(x, y) for x in range(0, a.width, 4) for y in range(0, a.height, 4))
        self.assertTrue(same, "the two runs differ")


if __name__ == "__main__":
    e2e.main()
