"""Faults found in play, each played through ./picnic as a child meets it: the hot dog's mustard
line and a favorite taken after the drawing context was lost; the bun's knife on wide screens;
a button held down when the back key opens a question; the back key over the settings panel."""
import os
import sys
import unittest

import e2e
import pngread
import test_front_door as front
import test_two_hands as hands

sys.path.insert(0, os.path.join(e2e.ROOT, "tools", "monkey"))
from screen import Screen  # noqa: E402

# The mustard line's design box (left, bottom, right, top), as the hot dog chain's test reads it.
LINE_BOX = (360, 270, 700, 300)
QUIT = "Are you sure you want to quit the game?"
ADDED = "Your image has been added to your favorites."
KNIFE_REST = (769.5, 182)


def mustard(c):
    return c[0] > 200 and c[1] > 160 and c[2] < 170


def count(picture, to_pixel, box, test):
    """Pixels of the design box, every 4 points, passing `test`; `to_pixel` maps a design point
    to the picture's (column, row from the top)."""
    left, bottom, right, top = box
    n = 0
    for y in range(int(bottom), int(top), 4):
        for x in range(int(left), int(right), 4):
            px, py = to_pixel((x, y))
            n += test(picture.pixel(int(px), int(py)))
    return n


def to_hot_dog_assembly(size):
    """The road to the hot dog assembly, the hot dog chain played by its plan before it."""
    return "\n".join(hands.road_to("MakeHotdog", Screen(*size))) + "\n"


class TouchFaults(e2e.PicnicTestCase):
    def test_the_mustard_line_and_a_favorite_outlive_a_lost_context(self):
        s = Screen(1024, 768)
        favorite = hands.target("MakeHotdog", "favorite").at(s, hands.PICTURES)
        ok = hands.target("MakeHotdog", "dialog:ok").at(s, hands.PICTURES)
        script = (to_hot_dog_assembly((1024, 768)) + "\n".join(hands.play_plan("MakeHotdog", s)) + "\n"
                  "wait 1\nshot line.png\ncontext-lost\nwait 0.3\nshot line_after_loss.png\n"
                  f"tap {hands.p(favorite)}\nwait 1.5\ntap {hands.p(ok)}\nwait 0.5\n")
        run = e2e.run_picnic("touch-faults-mustard", script, size=(1024, 768), prepare=hands.with_every_food)
        self.assertRanCleanly(run)
        on_screen = lambda point: (point[0], 768 - point[1])   # noqa: E731
        before = count(run.shot("line.png"), on_screen, LINE_BOX, mustard)
        after = count(run.shot("line_after_loss.png"), on_screen, LINE_BOX, mustard)
        self.assertGreater(before, 60, "the line is drawn")
        self.assertGreater(after, before * 0.9, "the line vanished with the context")

        self.assertIn(ADDED, run.lines("dialog"))
        photo = os.path.join(os.path.realpath(run.data_dir), "storage", "velpinox", "favorite", "fav_0.png")
        framed = pngread.read(photo)
        # The scene shrunk to a height of 502 around its centre, in the middle of the frame.
        shrink = 502 / 768
        cx, cy = framed.width / 2, framed.height / 2
        in_photo = lambda point: (cx + (point[0] - 512) * shrink, cy + (384 - point[1]) * shrink)  # noqa: E731
        self.assertGreater(count(framed, in_photo, LINE_BOX, mustard), 25, "the favorite has the line")

    def test_the_bun_knife_follows_the_finger_and_cuts_only_on_a_real_stroke(self):
        for size in [(1280, 720), (2340, 1080)]:
            short = (KNIFE_REST[0] - 150, KNIFE_REST[1])
            # A short stroke (150 points, one move a frame from the first) does not cut; a long
            # one from where it left the knife (another 130) does.
            stroke = (to_hot_dog_assembly(size) + "wait 3.4\n"
                      f"down {hands.p(KNIFE_REST)}\n"
                      + "".join(f"move {hands.p((KNIFE_REST[0] - 10 * k, KNIFE_REST[1]))}\n" for k in range(1, 16))
                      + f"up {hands.p(short)}\nwait 1\n")
            for what, script, cuts in [
                ("a short stroke", stroke, 0),
                ("then a long one", stroke + f"drag {hands.p(short)} {hands.p((short[0] - 130, short[1]))} 0.4\nwait 1\n", 1),
            ]:
                with self.subTest(size=size, stroke=what):
                    run = e2e.run_picnic(f"touch-faults-knife-{size[0]}x{size[1]}-{cuts}", script, size=size,
                                         prepare=hands.with_every_food)
                    self.assertRanCleanly(run)
                    trace = run.trace[run.trace.index("scene MakeHotdog"):]
                    self.assertEqual(e2e.lines_of(trace, "sound").count("sound/cut.mp3"), cuts)

    def test_a_button_held_when_back_opens_a_question_does_not_fire_on_its_lift(self):
        s = Screen(1024, 768)
        play = hands.target("MainMenu", "play").at(s, hands.PICTURES)
        no = hands.target("MainMenu", "dialog:no").at(s, hands.PICTURES)
        script = (f"wait 3.5\ndown {hands.p(play)}\nwait 0.2\nback\nwait 0.5\nup {hands.p(play)}\nwait 1\n"
                  f"tap {hands.p(no)}\nwait 0.6\ntap {hands.p(play)}\nwait 0.5\n")
        run = e2e.run_picnic("touch-faults-held-button", script, size=(1024, 768))
        self.assertRanCleanly(run)
        self.assertEqual(run.lines("dialog"), [QUIT])
        self.assertEqual(run.lines("scene").count("WelcomeLayer"), 1, "only the tap after the answer plays")
        answers = [i for i, line in enumerate(run.trace) if line.startswith("button ")]
        self.assertTrue(answers, "the question was answered")
        answered = answers[0]
        self.assertGreater(run.trace.index("scene WelcomeLayer"), answered, "the held button fired beneath the question")

    def test_back_over_the_settings_panel_closes_it_then_asks_to_quit(self):
        # Three presses: the panel closes, the menu asks, the question closes. Had the first
        # press asked, the third would ask again.
        script = (f"wait 3.5\n{front.tap(front.settings_button())}wait 0.5\n"
                  "back\nwait 0.5\nshot closed.png\nback\nwait 0.5\nback\nwait 0.5\n")
        run = e2e.run_picnic("touch-faults-settings-back", script, size=(1024, 768))
        self.assertRanCleanly(run)
        self.assertEqual(run.lines("scene")[-1], "MainMenu")
        self.assertEqual(run.lines("dialog"), [QUIT], "the first back closes the panel, the second asks")
        # The panel's dimming is gone: the menu's sky shows at full brightness again.
        open_panel = e2e.run_picnic("touch-faults-settings-open", f"wait 3.5\n{front.tap(front.settings_button())}"
                                    "wait 0.5\nshot open.png\n", size=(1024, 768))
        self.assertRanCleanly(open_panel)
        corner = (40, 400)
        dimmed, closed = open_panel.shot("open.png").pixel(*corner), run.shot("closed.png").pixel(*corner)
        self.assertGreater(sum(closed[:3]), sum(dimmed[:3]) + 60, "the panel still dims the menu")


if __name__ == "__main__":
    e2e.main()
