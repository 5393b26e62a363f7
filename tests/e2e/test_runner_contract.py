"""The runner contract of ./picnic, whatever scene the game shows: options, script commands,
exit statuses, trace and shots."""
import os
import shutil
import subprocess

import e2e


class RunnerContract(e2e.PicnicTestCase):
    def test_a_malformed_line_stops_the_run_with_status_2_naming_the_line(self):
        run = e2e.run_picnic("malformed", "shot before.png\n# comment\n\ntap 10\nquit\n")
        self.assertEqual(run.status, 2, run.describe())
        self.assertIn("line 4", run.stderr)
        self.assertIn('"tap 10"', run.stderr)
        self.assertFalse(os.path.exists(run.path("before.png")), "the script ran before it was checked")

    def test_an_unknown_command_is_malformed_too(self):
        run = e2e.run_picnic("unknown-command", "wait 0.1\nswipe 1 2 3 4\n")
        self.assertEqual(run.status, 2, run.describe())
        self.assertIn("line 2", run.stderr)
        self.assertIn("swipe", run.stderr)

    def test_a_bad_size_is_refused_with_status_2(self):
        run = e2e.run_picnic("bad-size", "quit\n", args=["--size", "big"])
        self.assertEqual(run.status, 2, run.describe())
        self.assertIn("--size", run.stderr)

    def test_without_a_data_dir_the_runner_and_the_game_share_the_xdg_default(self):
        home = os.path.join(e2e.WORK, "xdg-default")
        shutil.rmtree(home, ignore_errors=True)
        os.makedirs(home)
        script = os.path.join(home, "script.txt")
        with open(script, "w") as f:
            f.write("wait 0.1\n")
        env = dict(os.environ, PICNIC_BUILD_DIR=e2e.BUILD, XDG_DATA_HOME=os.path.join(home, "xdg"))
        env.pop("SDL_DISKAUDIOFILE", None)
        done = subprocess.run([os.path.join(e2e.ROOT, "picnic"), "--headless", "--size", "320x240",
                               "--script", script], cwd=home, env=env, capture_output=True, text=True,
                              timeout=e2e.TIMEOUT)
        self.assertEqual(done.returncode, 0, done.stderr)
        data = os.path.join(home, "xdg", "picnic-kitchen")
        self.assertTrue(os.path.isdir(os.path.join(data, "writable")), "the game's folder")
        self.assertTrue(os.path.isfile(os.path.join(data, "audio.raw")), "the runner's headless sound")

    def test_the_first_scene_is_traced(self):
        run = e2e.run_picnic("trace-scene", "wait 0.1\n")
        self.assertRanCleanly(run)
        scenes = run.lines("scene")
        self.assertTrue(scenes and scenes[0], f"no scene line in the trace:\n{run.stdout}")

    def test_without_trace_standard_output_stays_empty(self):
        run = e2e.run_picnic("no-trace", "wait 0.1\n", trace=False)
        self.assertRanCleanly(run)
        self.assertEqual(run.stdout, "")

    def test_a_shot_is_a_png_of_the_frame_size_in_folders_made_for_it(self):
        run = e2e.run_picnic("shot-size", "wait 0.1\nshot out/deeper/frame.png\n", size=(320, 200))
        self.assertRanCleanly(run)
        picture = run.shot("out/deeper/frame.png")
        self.assertEqual((picture.width, picture.height), (320, 200))
        self.assertEqual(picture.pixel(0, 0)[3], 255, "a shot is opaque")

    def test_every_command_runs_in_one_script(self):
        script = """
            wait 0.2
            down 500 400
            move 510 410
            up 520 420
            tap 100 100
            drag 100 100 300 300 0.25
            menu
            background
            wait 0.5
            foreground
            context-lost
            sheet 1
            wait 0.1
            shot last.png
        """
        run = e2e.run_picnic("all-commands", script)
        self.assertRanCleanly(run)
        self.assertTrue(os.path.exists(run.path("last.png")))

    def test_quit_ends_the_run_before_the_rest_of_the_script(self):
        run = e2e.run_picnic("quit", "wait 0.1\nquit\nshot never.png\n")
        self.assertRanCleanly(run)
        self.assertFalse(os.path.exists(run.path("never.png")))
    def test_headless_game_time_runs_in_sixtieths_and_stops_in_the_background(self):
        script = "wait 0.5\nbackground\nwait 1\nforeground\nwait 0.1\n"
        run = e2e.run_picnic("frame-count", script, args=["--stats", "stats.txt"])
        self.assertRanCleanly(run)
        with open(run.path("stats.txt")) as f:
            kinds = [line.split()[0] for line in f if line.strip()]
        self.assertEqual(kinds[:3], ["start", "launch", "ready"])
        background = kinds.index("background")
        foreground = kinds.index("foreground")
        # The first frame after the start, 30 for half a second, none while in the
        # background, one after returning and 6 for a tenth of a second.
        self.assertEqual(kinds[3:background].count("frame"), 1 + 30)
        self.assertEqual(foreground, background + 1, "frames ran in the background")
        self.assertEqual(kinds[foreground + 1:].count("frame"), 1 + 6)

    def frame_stats(self, name, args=()):
        run = e2e.run_picnic(name, "wait 0.1\n", args=["--stats", "stats.txt", *args])
        self.assertRanCleanly(run)
        with open(run.path("stats.txt")) as f:
            frames = [dict(w.split("=", 1) for w in line.split()[1:]) for line in f if line.startswith("frame ")]
        self.assertTrue(frames)
        return run, frames

    def test_frame_statistics_name_the_scene_and_count_draw_calls_and_texture_bytes(self):
        # Whole frames: every frame draws, so the last one's draw calls count.
        run, frames = self.frame_stats("frame-stats", ["--redraw", "whole"])
        last = frames[-1]
        for key in ["mono_us", "cpu_us", "wall_us", "draws", "quads", "tex_bytes", "redrawn", "scene_serial",
                    "scene"]:
            self.assertIn(key, last)
        self.assertGreater(int(last["draws"]), 0)
        self.assertGreater(int(last["tex_bytes"]), 0)
        self.assertEqual(float(last["redrawn"]), 1.0)
        self.assertEqual(last["scene"], run.lines("scene")[-1])

    def test_a_frame_that_changed_nothing_draws_nothing_by_default(self):
        _, frames = self.frame_stats("frame-stats-partial")
        self.assertGreater(int(frames[0]["draws"]), 0)
        self.assertEqual(float(frames[0]["redrawn"]), 1.0, "the first frame is drawn whole")
        still = [f for f in frames[1:] if float(f["redrawn"]) == 0.0]
        self.assertTrue(still, "the loading screen stands still for some frames")
        self.assertEqual({int(f["draws"]) for f in still}, {0})


if __name__ == "__main__":
    e2e.main()
