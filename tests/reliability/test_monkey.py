"""The monkey's own assumptions: that it counts frames as the runner draws them (it learns where
it is from that), that its scene table stays on screen, that its file checks catch what they
are for, and that a seed replays."""
import json
import os
import plistlib
import random
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = os.environ.get("PICNIC_BUILD_DIR", os.path.join(ROOT, "build"))
sys.path.insert(0, os.path.join(ROOT, "tools", "monkey"))

import commands as lines  # noqa: E402
import events  # noqa: E402
import keepsakes  # noqa: E402
import model  # noqa: E402
import runner  # noqa: E402
import scenes  # noqa: E402
from screen import Pictures, Screen  # noqa: E402

PICTURES = Pictures(os.path.join(ROOT, "assets"))


class MonkeyAssumptions(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="picnic-monkey-test-")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def test_frames_are_counted_as_the_runner_draws_them(self):
        m = lines
        commands = [m.wait(7), m.tap(100, 100), m.drag((10, 10), (300, 300), 11), m.finger("down", 5, 5),
                    m.finger("move", 50, 50), m.finger("up", 50, 50), m.key("back"), m.key("menu"),
                    m.key("background"), m.tap(1, 1), m.wait(30), m.key("context-lost"), m.key("foreground"),
                    m.key("foreground"), m.key("context-lost"), m.wait(1), m.Command("sheet 1", 1, "sheet"),
                    m.key("background"), m.key("background"), m.key("foreground"), m.wait(3)]
        script = os.path.join(self.dir, "script.txt")
        stats = os.path.join(self.dir, "stats.txt")
        with open(script, "w") as f:
            f.write("\n".join(c.text for c in commands) + "\n")
        env = dict(os.environ, PICNIC_BUILD_DIR=BUILD, SDL_DISKAUDIOFILE="/dev/null")
        done = subprocess.run([os.path.join(ROOT, "picnic"), "--headless", "--size", "256x192", "--data-dir",
                               os.path.join(self.dir, "data"), "--script", script, "--stats", stats],
                              env=env, capture_output=True, text=True, timeout=300)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(stats) as f:
            drawn = sum(1 for line in f if line.startswith("frame "))
        self.assertEqual(drawn, 1 + sum(m.rendered_frames(commands)))

    def test_every_position_in_the_scene_table_is_on_screen(self):
        for size in sorted(set(runner.SIZES)):
            s = Screen(*size)
            for scene, targets in list(scenes.SCENES.items()) + [("any", scenes.DIALOG)]:
                for t in targets:
                    if isinstance(t, scenes.Tap):
                        points = [t.at(s, PICTURES)]
                    elif isinstance(t, scenes.Drag):
                        points = [t.start(s, PICTURES), t.end(s, PICTURES)]
                    else:
                        points = t.points(s, PICTURES)
                    for x, y in points:
                        with self.subTest(scene=scene, target=t.name, size=size):
                            self.assertTrue(s.contains(x, y), f"({x:.0f}, {y:.0f}) is off the visible area "
                                            f"({s.left:.0f}..{s.right:.0f}, {s.bottom:.0f}..{s.top:.0f})")

    def test_the_visible_area_follows_the_frame_shape(self):
        for size, want in [((1024, 768), (0, 1024, 0, 768)), ((512, 384), (0, 1024, 0, 768)),
                           ((1920, 1080), (-170.7, 1194.7, 0, 768)), ((1024, 1024), (0, 1024, -128, 896))]:
            s = Screen(*size)
            with self.subTest(size=size):
                for got, expected in zip((s.left, s.right, s.bottom, s.top), want):
                    self.assertAlmostEqual(got, expected, delta=0.1)

    def _keep(self, settings=None, index=None, photos=()):
        writable = os.path.join(self.dir, "data", "writable")
        folder = os.path.join(self.dir, "data", "storage", "velpinox", "favorite")
        os.makedirs(writable, exist_ok=True)
        os.makedirs(folder, exist_ok=True)
        for name, value in (("settings.xml", settings), ("favadata.plist", index)):
            path = os.path.join(writable, name)
            if value is None:
                if os.path.exists(path):
                    os.remove(path)
            elif isinstance(value, bytes):
                with open(path, "wb") as f:
                    f.write(value)
            else:
                with open(path, "wb") as f:
                    plistlib.dump(value, f)
        with open(os.path.join(ROOT, "tools", "fuzz", "corpus", "image", "rgba.png"), "rb") as f:
            png = f.read()
        for name in photos:
            with open(os.path.join(folder, name), "wb") as f:
                f.write(png)

    def test_the_file_checks_catch_broken_or_lost_keepsakes(self):
        good_settings = {"foodLevel": 2, "canEatFood": True, "isMusicOpen": False, "isSoundOpen": True}
        cases = [
            ("a settings file cut short", dict(settings=b"<?xml version='1.0'?><plist><dict><key>foo")),
            ("a number where a switch belongs", dict(settings=dict(good_settings, isMusicOpen=1))),
            ("a food level out of range", dict(settings=dict(good_settings, foodLevel=9))),
            ("the food level lowered", dict(settings=dict(good_settings, foodLevel=1))),
            ("eating taken back", dict(settings=dict(good_settings, canEatFood=False))),
            ("an index that names no photo", dict(settings=good_settings,
                                                  index={"1": "fav_0.png", "2": "fav_7.png"})),
            ("an index with a foreign name", dict(settings=good_settings, index={"1": "../x.png"},
                                                  photos=["fav_0.png"])),
            ("a favorite lost", dict(settings=good_settings, index={})),
        ]
        for what, files in cases:
            with self.subTest(what):
                self._keep(settings=good_settings, index={"1": "fav_0.png"}, photos=["fav_0.png"])
                keep = keepsakes.Keepsakes(os.path.join(self.dir, "data"))
                keep.check_after(set())
                self._keep(**files)
                with self.assertRaises(keepsakes.Failure):
                    keep.check_after(set())
        self._keep(settings=good_settings, index={"1": "fav_0.png", "2": "fav_1.png"},
                   photos=["fav_0.png", "fav_1.png"])
        keepsakes.Keepsakes(os.path.join(self.dir, "data")).check_after(set())

    def test_gallery_runs_may_lose_only_as_many_favorites_as_deletions_were_confirmed(self):
        two = {"1": "fav_0.png", "2": "fav_1.png"}
        cases = [
            ("one deletion confirmed", {"1": "fav_0.png"}, ["fav_0.png"], ["button 11113 1"], True),
            ("a no is no deletion", {"1": "fav_0.png"}, ["fav_0.png"], ["button 11113 0"], False),
            ("the start-over yes is no deletion", {"1": "fav_0.png"}, ["fav_0.png"], ["button 15987 1"], False),
            ("two lost for one yes", {}, [], ["button 11112 1"], False),
            ("two yeses", {}, [], ["button 11112 1", "button 11112 1"], True),
            ("a photo gone without its entry", two, ["fav_1.png"], [], False),
        ]
        for what, index, photos, trace, fine in cases:
            with self.subTest(what):
                shutil.rmtree(os.path.join(self.dir, "data"), ignore_errors=True)
                self._keep(index=two, photos=["fav_0.png", "fav_1.png"])
                keep = keepsakes.Keepsakes(os.path.join(self.dir, "data"))
                keep.check_after()
                keep.before_run()
                self._keep(index=index)
                folder = os.path.join(self.dir, "data", "storage", "velpinox", "favorite")
                for name in set(two.values()) - set(photos):
                    os.remove(os.path.join(folder, name))
                if fine:
                    keep.check_after(trace)
                else:
                    with self.assertRaises(keepsakes.Failure):
                        keep.check_after(trace)

    def test_a_deleted_photos_number_may_hold_a_photo_saved_after_the_deletion(self):
        saved = "file {folder}/fav_1.png"
        cases = [
            ("saved after the deletion", ["button 11113 1", saved], True),
            ("saved after a new photo", ["button 11113 1", "file {folder}/fav_9.png", saved], True),
            ("saved before the deletion", [saved, "button 11113 1"], False),
            ("saved with no deletion", [saved], False),
            ("a no is no deletion", ["button 11113 0", saved], False),
            ("one deletion, a photo saved anew and another gone", ["button 11113 1", saved], "fav_0.png"),
        ]
        for what, trace, fine in cases:
            with self.subTest(what):
                shutil.rmtree(os.path.join(self.dir, "data"), ignore_errors=True)
                self._keep(index={"1": "fav_0.png", "2": "fav_1.png"}, photos=["fav_0.png", "fav_1.png"])
                keep = keepsakes.Keepsakes(os.path.join(self.dir, "data"))
                keep.check_after()
                keep.before_run()
                with open(os.path.join(keep.photos, "fav_1.png"), "ab") as f:
                    f.write(b"another picture")
                if isinstance(fine, str):
                    os.remove(os.path.join(keep.photos, fine))
                    self._keep(index={"2": "fav_1.png"})
                trace = [line.format(folder=keep.photos) for line in trace]
                if fine is True:
                    keep.check_after(trace)
                else:
                    with self.assertRaises(keepsakes.Failure):
                        keep.check_after(trace)

    def test_an_index_is_read_as_the_game_reads_it(self):
        whole = plistlib.dumps({"1": "fav_0.png"})
        cut = whole.index(b"</dict>")
        cases = [
            ("a NUL after </plist>", whole + b"\0", True),
            ("a NUL and more after </plist>", whole + b"\0<junk>", True),
            ("a NUL inside the dictionary", whole[:cut] + b"\0" + whole[cut:], False),
            ("junk after </plist>", whole + b"<junk/>", False),
        ]
        for what, index, fine in cases:
            with self.subTest(what):
                shutil.rmtree(os.path.join(self.dir, "data"), ignore_errors=True)
                self._keep(index=index, photos=["fav_0.png"])
                keep = keepsakes.Keepsakes(os.path.join(self.dir, "data"))
                if fine:
                    self.assertEqual(keep.read()[1], {"1": "fav_0.png"})
                else:
                    with self.assertRaises(keepsakes.Failure):
                        keep.read()

    def test_a_kept_photo_written_over_fails_the_run(self):
        self._keep(index={"1": "fav_0.png"}, photos=["fav_0.png"])
        keep = keepsakes.Keepsakes(os.path.join(self.dir, "data"))
        keep.check_after()
        keep.before_run()
        with open(os.path.join(keep.photos, "fav_0.png"), "ab") as f:
            f.write(b"more")
        with self.assertRaises(keepsakes.Failure):
            keep.check_after(["button 11112 1"])

    def test_a_damaged_index_must_keep_what_it_still_holds_listed_or_aside(self):
        for seed in range(12):
            with self.subTest(seed=seed):
                shutil.rmtree(os.path.join(self.dir, "data"), ignore_errors=True)
                self._keep(index={"1": "fav_0.png", "2": "fav_1.png"}, photos=["fav_0.png", "fav_1.png"])
                keep = keepsakes.Keepsakes(os.path.join(self.dir, "data"))
                keep.check_after()
                keep.before_run()
                how = keep.damage(random.Random(seed))
                index = os.path.join(keep.writable, "favadata.plist")
                with open(index, "rb") as f:
                    damaged = f.read()
                still = dict(keep.favorites)
                # The game keeps a copy and lists nothing: that is allowed...
                with open(index + ".broken-1", "wb") as f:
                    f.write(damaged)
                with open(index, "wb") as f:
                    plistlib.dump({}, f)
                keep.check_after()
                # ...but listing nothing without a copy loses what the damaged file held.
                keep.favorites = still
                os.remove(index + ".broken-1")
                if still:
                    with self.assertRaises(keepsakes.Failure, msg=how):
                        keep.check_after()

    def test_a_killed_run_reports_its_kill_and_its_peak_memory(self):
        # 2^31 frames of waiting: no machine plays them before the kill, which comes on the
        # main menu's trace line rather than after so many seconds.
        script = os.path.join(self.dir, "script.txt")
        with open(script, "w") as f:
            f.write("wait 1e9\n")
        env = dict(os.environ, PICNIC_BUILD_DIR=BUILD, SDL_DISKAUDIOFILE="/dev/null")
        command = [os.path.join(ROOT, "picnic"), "--headless", "--size", "256x192", "--data-dir",
                   os.path.join(self.dir, "data"), "--script", script, "--trace"]
        ran = runner.launch(command, env, self.dir, 300, kill_after=0.2, kill_on="scene MainMenu")
        self.assertTrue(ran.killed, ran.err)
        self.assertEqual(ran.status, -9)
        self.assertIn("scene LoadingPage", ran.out)
        self.assertIn("scene MainMenu", ran.out)
        self.assertGreater(ran.peak_mib, 20)
        self.assertGreaterEqual(ran.seconds, 0.2)

    def test_several_fingers_rest_and_lift_as_one_gesture(self):
        m = events.EventMaker(random.Random(3), model.Model(), PICTURES, {})
        m.screen = Screen(512, 384)
        for _ in range(20):
            out = m.fingers()
            downs = [c for c in out if c.kind == "fdown"]
            self.assertGreaterEqual(len(downs), 2)
            self.assertEqual(len({c.text.split()[1] for c in downs}), len(downs), "a finger went down twice")
            self.assertTrue(all(0 <= int(c.text.split()[1]) <= 9 for c in out))
            self.assertEqual(sum(c.is_input for c in out), 2)

    def test_a_palm_rests_for_seconds_while_other_fingers_play_in_every_scene(self):
        twitched = 0
        for scene in sorted(scenes.SCENES):
            with self.subTest(scene=scene):
                m = events.EventMaker(random.Random(scene), model.Model(), PICTURES, {})
                out = m.chunk(300, Screen(512, 384), scene)
                drawn = lines.rendered_frames(out)
                spells = []
                down = None
                for i, c in enumerate(out):
                    if c.kind == "palm down":
                        self.assertIsNone(down, "a second palm came down")
                        down = (i, c.text.split()[1])
                    elif c.kind == "palm up":
                        self.assertEqual(c.text.split()[1], down[1], "another finger lifted the palm")
                        spells.append((down[0], i))
                        down = None
                    elif down and c.text.split()[:2] in (["fdown", down[1]], ["fup", down[1]]):
                        self.fail(f"a gesture took the palm's finger {down[1]}: {c.text}")
                self.assertIsNone(down, "the chunk ended with the palm down")
                # The last spell may be cut short by the chunk's end, where the palm lifts.
                if spells and spells[-1][1] == len(out) - 1:
                    spells.pop()
                self.assertGreaterEqual(len(spells), 2)
                for first, last in spells:
                    between = out[first + 1:last]
                    self.assertNotIn(out[first].text.split()[1], ("0",), "the palm is finger 0")
                    self.assertGreaterEqual(sum(drawn[first:last]), 120, "a palm rested less than 2 s")
                    self.assertTrue(any(c.is_input and c.kind != "fmove" for c in between),
                                    "nothing else played while the palm rested")
                    twitched += any(c.kind == "fmove" and c.text.split()[1] == out[first].text.split()[1]
                                    for c in between)
        self.assertGreater(twitched, 0, "no palm ever twitched")

    def test_a_scene_change_is_credited_to_the_press_just_before_it(self):
        m = lines
        commands = [m.wait(40), m.tap(1, 1, target="play"), m.wait(40), m.tap(2, 2, target="hamburger"),
                    m.tap(3, 3, target="stir"), m.wait(40)]
        drawn = m.rendered_frames(commands)
        # The loading screen, the menu for 40 + 2 + 40 frames (play leads nowhere), then the
        # hamburger tap and the stir tap come together and the scene changes 10 frames later.
        frames = ["Menu"] * (1 + 40 + 2 + 40 + 2) + ["Menu"] * 2 + ["Station"] * 40
        learnt = model.Model()
        learnt.learn(commands, drawn, frames)
        self.assertEqual(dict(learnt.leads[("Menu", "play")]), {"Menu": 1})
        self.assertEqual(dict(learnt.leads[("Menu", "hamburger")]), {})
        # The stir came right after another press: which of them did it cannot be told.
        self.assertEqual(dict(learnt.leads[("Menu", "stir")]), {})
        commands[4] = m.wait(2)
        learnt = model.Model()
        learnt.learn(commands, m.rendered_frames(commands), frames)
        self.assertEqual(dict(learnt.leads[("Menu", "hamburger")]), {"Station": 1})

    def test_every_plan_names_what_its_scene_offers(self):
        for scene, plan in scenes.PLANS.items():
            names = {t.name for t in scenes.SCENES[scene] + scenes.DIALOG}
            for step in plan:
                for choice in step if isinstance(step, tuple) else (step,):
                    with self.subTest(scene=scene, step=choice):
                        if isinstance(choice, int):
                            self.assertGreater(choice, 0)
                            continue
                        target, leads_to = scenes.plan_step(choice)
                        self.assertTrue(not target or target in names, f"{scene} has no \"{target}\"")
                        self.assertTrue(not leads_to or leads_to in scenes.SCENES, leads_to)

    def plans_reach(self, seed, data_dir=None, events=50, chunk=None, extra=()):
        """The scenes a monkey playing only its plans enters."""
        summary = os.path.join(self.dir, "summary.json")
        # No palm: these check the scene table's positions and the plans' waits, which a finger
        # resting on a card or a button would cloud.
        command = [sys.executable, os.path.join(ROOT, "tools", "monkey", "monkey.py"), "--seed", str(seed),
                   "--events", str(events), "--plan-chance", "1", "--plan-stray", "0", "--palm-chance", "0",
                   "--size", "512x384",
                   "--no-kill", "--build", BUILD, "--work", os.path.join(self.dir, "work"), "--summary", summary]
        if data_dir:
            command += ["--data-dir", data_dir]
        if chunk:
            command += ["--chunk", str(chunk)]
        done = subprocess.run(command + list(extra), capture_output=True, text=True, timeout=600)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        with open(summary) as f:
            return json.load(f)["scenes"], done.stdout

    def test_a_monkey_without_the_jvm_plays_as_one_through_it(self):
        # The same seed writes the same scripts, and the game answers them frame for frame the
        # same whichever host runs it: the lane that is checked for leaks plays the real game.
        through, out = self.plans_reach(5, events=40)
        shutil.rmtree(os.path.join(self.dir, "work"), ignore_errors=True)
        without, out_without = self.plans_reach(5, events=40, extra=["--no-jvm"])
        self.assertIn("runs without the JVM", out_without)
        self.assertEqual(without, through, out + out_without)

    def test_a_monkey_playing_only_its_plans_reaches_every_scene(self):
        # The scene table's positions, played in the game itself: a layout that moves a button
        # away from where the table says shows here, before the monkey stops travelling.
        reached, out = self.plans_reach(5, events=70)
        behind = set(scenes.BEHIND_FOOD_LEVEL) | scenes.BEHIND_EATING
        self.assertEqual(sorted(set(scenes.PLANS) - behind - set(reached)), [], out)

    def keep_settings(self, settings, name="data"):
        data = os.path.join(self.dir, name)
        os.makedirs(os.path.join(data, "writable"))
        with open(os.path.join(data, "writable", "settings.xml"), "wb") as f:
            plistlib.dump(settings, f)
        return data

    def test_with_eating_open_the_plans_lay_the_picnic_and_go_on_to_eat(self):
        # The eat food card is in front once eating is open, so the scene selection's plan leads
        # to the basket until the monkey has learnt so between its runs; the basket's plan lays
        # whatever the data marks as packed.
        data = self.keep_settings({"canEatFood": True, "foodLevel": 4})
        reached, out = self.plans_reach(5, data, events=160, chunk=40)
        self.assertEqual(sorted(scenes.BEHIND_EATING - set(reached)), [], out)

    def test_with_every_food_open_its_plans_reach_the_foods_behind_the_others(self):
        # The food selection's plan picks a card at random: two seeds share the foods.
        reached = set()
        outs = []
        for seed in (1, 2):
            data = self.keep_settings({"foodLevel": max(scenes.BEHIND_FOOD_LEVEL.values())}, f"data-{seed}")
            scenes_reached, out = self.plans_reach(seed, data, events=60)
            reached |= set(scenes_reached)
            outs.append(out)
        self.assertEqual(sorted(set(scenes.BEHIND_FOOD_LEVEL) - reached), [], "\n".join(outs))

    def fake_runner(self, events, played):
        """A runner whose runs play `played` events each in turn instead of starting the game."""
        import argparse
        args = argparse.Namespace(seed=1, events=events, chunk=10, data_dir=None, build=BUILD, size=(512, 384),
                                  work=os.path.join(self.dir, "work"), plan_chance=0, plan_stray=0,
                                  palm_chance=0, peak_mib=0, no_kill=True, no_jvm=False, verbose=False)
        r = runner.Runner(args)
        turns = iter(played)

        def play(n, size, commands, prefix=0, start="LoadingPage"):
            r.totals["events"] += next(turns)
            r.totals["runs"] += 1
        r.play = play
        return r

    def test_runs_that_play_no_event_leave_the_total_to_the_runs_after_them(self):
        # A run killed before its first event counts nothing, so the events asked for are played
        # whole (a million asked once gave 999,589 played); a game that takes no input at all
        # ends the monkey instead of looping.
        r = self.fake_runner(40, [10, 0, 10, 0, 0, 10, 10])
        self.assertEqual(r.run()["totals"]["events"], 40)
        stuck = self.fake_runner(40, [10] + [0] * runner.MAX_IDLE_RUNS)
        with self.assertRaises(keepsakes.Failure):
            stuck.run()

    def test_a_seed_writes_the_same_chunks(self):
        def chunk(seed):
            m = events.EventMaker(random.Random(seed), model.Model(), PICTURES, {})
            return [c.text for c in m.chunk(300, Screen(512, 384))]
        self.assertEqual(chunk(5), chunk(5))
        self.assertNotEqual(chunk(5), chunk(6))


if __name__ == "__main__":
    unittest.main()
