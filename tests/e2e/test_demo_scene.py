"""The launch demo driven through ./picnic: shapes where the design puts them on any screen,
touches that land where the script says, and a scene that survives a lost drawing context."""
import os
import unittest

import e2e

SKY = (70, 160, 220)
DUSK = (40, 60, 120)
RED = (230, 60, 50)
GREEN = (60, 180, 80)
YELLOW = (250, 210, 60)

SQUARE = (256, 384)
DISC = (768, 384)


def design_to_pixel(width, height, x, y):
    """Where a design point of the 1024 x 768 area shows on a width x height frame (pixels,
    origin top-left): the design area is grown to the frame's aspect, centred, and shown with
    one uniform scale."""
    sx, sy = width / 1024, height / 768
    ratio = max(sx, sy) / min(sx, sy)
    real_w, real_h = 1024 * ratio, 768 * ratio
    scale = max(width / real_w, height / real_h)
    origin_x = (real_w - width / scale) / 2
    origin_y = (real_h - height / scale) / 2
    px = x + (real_w - 1024) / 2
    py = y + (real_h - 768) / 2
    return (px - origin_x) * scale, height - (py - origin_y) * scale


class DemoScene(e2e.PicnicTestCase):
    def probe(self, picture, x, y, want, size):
        self.assertPixel(picture, *design_to_pixel(size[0], size[1], x, y), want)

    def test_the_demo_names_its_scene_in_the_trace(self):
        run = e2e.run_picnic("demo-trace", "wait 0.1\n")
        self.assertRanCleanly(run)
        self.assertEqual(run.lines("scene"), ["DemoLayer"])

    def test_the_shapes_stand_at_their_design_points_on_every_screen(self):
        for size in [(512, 384), (960, 540), (600, 800)]:
            with self.subTest(size=size):
                run = e2e.run_picnic(f"demo-layout-{size[0]}x{size[1]}", "wait 0.1\nshot frame.png\n", size=size)
                self.assertRanCleanly(run)
                picture = run.shot("frame.png")
                self.probe(picture, *SQUARE, RED, size)
                self.probe(picture, *DISC, GREEN, size)
                self.probe(picture, 512, 600, SKY, size)
                self.probe(picture, 100, 700, SKY, size)

    def test_a_drag_on_a_wide_screen_moves_the_square_to_where_the_finger_stops(self):
        size = (960, 540)
        run = e2e.run_picnic("demo-drag-wide", "drag 256 384 420 220 0.5\nshot moved.png\n", size=size)
        self.assertRanCleanly(run)
        picture = run.shot("moved.png")
        self.probe(picture, 420, 220, RED, size)
        self.probe(picture, 256 - 60, 384 + 60, SKY, size)

    def test_the_scene_keeps_its_state_when_the_drawing_context_is_recreated(self):
        script = """
            drag 256 384 600 600 0.5
            tap 768 384
            shot before.png
            context-lost
            shot after.png
            wait 0.5
            shot later.png
        """
        run = e2e.run_picnic("demo-context-lost", script)
        self.assertRanCleanly(run)
        size = (512, 384)
        for name in ["before.png", "after.png", "later.png"]:
            with self.subTest(shot=name):
                picture = run.shot(name)
                self.probe(picture, 600, 600, RED, size)
                self.probe(picture, *SQUARE, SKY, size)
                self.probe(picture, *DISC, YELLOW, size)

    def test_a_tap_on_the_spinner_starts_the_demo_afresh(self):
        run = e2e.run_picnic("demo-restart", "drag 256 384 600 600 0.3\ntap 512 160\nwait 0.1\nshot fresh.png\n")
        self.assertRanCleanly(run)
        self.assertEqual(run.lines("scene"), ["DemoLayer", "DemoLayer"])
        picture = run.shot("fresh.png")
        self.probe(picture, *SQUARE, RED, (512, 384))
        self.probe(picture, 600, 600, SKY, (512, 384))

    def test_a_tap_on_the_disc_turns_it_yellow_and_a_second_tap_green_again(self):
        run = e2e.run_picnic("demo-tap", "tap 768 384\nshot one.png\ntap 768 384\nshot two.png\n")
        self.assertRanCleanly(run)
        self.probe(run.shot("one.png"), *DISC, YELLOW, (512, 384))
        self.probe(run.shot("two.png"), *DISC, GREEN, (512, 384))

    def test_single_touch_events_move_the_square_step_by_step(self):
        script = "down 256 384\nmove 300 384\nmove 350 420\nup 350 420\nshot moved.png\n"
        run = e2e.run_picnic("demo-touches", script)
        self.assertRanCleanly(run)
        picture = run.shot("moved.png")
        self.probe(picture, 350, 420, RED, (512, 384))
        self.probe(picture, 256 - 70, 384, SKY, (512, 384))

    def test_the_menu_key_turns_the_sky_to_dusk(self):
        run = e2e.run_picnic("demo-menu", "menu\nshot dusk.png\n")
        self.assertRanCleanly(run)
        self.probe(run.shot("dusk.png"), 512, 600, DUSK, (512, 384))

    def test_the_back_key_ends_the_demo_and_the_run_with_status_0(self):
        run = e2e.run_picnic("demo-back", "wait 0.1\nback\nwait 1\nshot never.png\n")
        self.assertRanCleanly(run)
        self.assertFalse(os.path.exists(run.path("never.png")), "the run went on after the game ended")

    def test_the_scene_is_unchanged_after_background_and_foreground(self):
        script = "drag 256 384 500 250 0.3\nbackground\nwait 1\nforeground\nwait 0.2\nshot back.png\n"
        run = e2e.run_picnic("demo-lifecycle", script)
        self.assertRanCleanly(run)
        self.probe(run.shot("back.png"), 500, 250, RED, (512, 384))

    @unittest.skipUnless(e2e.have_virtual_display(), "xvfb-run is not installed")
    def test_in_a_window_the_same_script_drives_the_same_scene(self):
        script = "drag 256 384 600 600 0.3\ntap 768 384\ncontext-lost\nwait 0.1\nshot window.png\n"
        run = e2e.run_picnic("demo-window", script, window=True)
        self.assertRanCleanly(run)
        self.assertEqual(run.lines("scene"), ["DemoLayer"])
        picture = run.shot("window.png")
        self.probe(picture, 600, 600, RED, (512, 384))
        self.probe(picture, *SQUARE, SKY, (512, 384))
        self.probe(picture, *DISC, YELLOW, (512, 384))


if __name__ == "__main__":
    e2e.main()
