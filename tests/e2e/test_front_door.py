"""The game's front door through ./picnic: launch, loading screen, main menu, settings panel,
the quit confirmation, and the way to the background and back."""
import os
import plistlib
import struct
import unittest

import e2e

ASSETS = os.path.join(e2e.ROOT, "assets")
MUSIC = "sound/bg_plimo033.mp3"
QUIT = "Are you sure you want to quit the game?"
FRAMES_PER_SECOND = 60


def picture_size(name):
    """Width and height of a PNG among the game's pictures."""
    with open(os.path.join(ASSETS, name), "rb") as f:
        header = f.read(24)
    return struct.unpack(">II", header[16:24])


# Where the main menu and its panels put their buttons on a 4:3 screen (design points: the
# visible area is the design area, 1024 x 768, with its centre at 512, 384).
def settings_button():
    fav_w, _ = picture_size("ui/btn_fav.png")
    w, h = picture_size("ui/btn_setting.png")
    right = 1024 - 30 - fav_w - 15
    return right - w / 2, 768 - 15 - h / 2


def more_games_button():
    w, h = picture_size("ui/btn_more.png")
    return 15 + w / 2, 768 - 15 - h / 2


def panel_point(x, y):
    w, h = picture_size("ui/setting_bg.png")
    return 512 - w / 2 + x, 384 - h / 2 + y


MUSIC_SWITCH = (325.5, 136)
SOUND_SWITCH = (325.5, 59)


def dialog_button(yes):
    _, frame_h = picture_size("dialog/frame.png")
    no_w, _ = picture_size("dialog/btn_no.png")
    offset = no_w / 2 + 10
    return 512 + (offset if yes else -offset), 384 - frame_h / 2 + 75


def tap(point):
    return f"tap {point[0]:.1f} {point[1]:.1f}\n"


class FrontDoor(e2e.PicnicTestCase):
    def test_launch_plays_the_music_then_the_loading_screen_hands_over_to_the_main_menu_after_1_5_s(self):
        run = e2e.run_picnic("front-launch", "wait 2\n", args=["--stats", "stats.txt"])
        self.assertRanCleanly(run)
        story = [line for line in run.trace
                 if line in (f"music {MUSIC}", "scene LoadingPage", "host newsBlast", "scene MainMenu")]
        self.assertEqual(story, [f"music {MUSIC}", "scene LoadingPage", "host newsBlast", "scene MainMenu"])
        self.assertEqual(run.lines("host").count("newsBlast"), 1)
        with open(run.path("stats.txt")) as f:
            scenes = [line.split("scene=")[1].strip() for line in f if line.startswith("frame ")]
        self.assertEqual(scenes.count("LoadingPage"), int(1.5 * FRAMES_PER_SECOND),
                         "the loading screen stays exactly 1.5 s of game time")
        self.assertEqual(scenes[-1], "MainMenu")

    def test_the_settings_switches_write_and_flush_their_settings(self):
        script = ("wait 2\n" + tap(settings_button()) + "wait 0.5\n" +
                  tap(panel_point(*MUSIC_SWITCH)) + tap(panel_point(*SOUND_SWITCH)))
        run = e2e.run_picnic("front-settings", script)
        self.assertRanCleanly(run)
        self.assertEqual(run.lines("setting"), ["isMusicOpen false", "isSoundOpen false"])
        with open(os.path.join(run.data_dir, "writable", "settings.xml"), "rb") as f:
            settings = plistlib.load(f)
        self.assertIs(settings["isMusicOpen"], False)
        self.assertIs(settings["isSoundOpen"], False)

    def test_the_switches_are_remembered_by_the_next_run(self):
        script = "wait 2\n" + tap(settings_button()) + "wait 0.5\n" + tap(panel_point(*MUSIC_SWITCH))
        first = e2e.run_picnic("front-remember", script)
        self.assertRanCleanly(first)
        again = e2e.run_picnic("front-remember-again", script,
                               args=["--data-dir", first.data_dir])   # the later option wins
        self.assertRanCleanly(again)
        self.assertEqual(again.lines("setting"), ["isMusicOpen true"])

    def test_back_on_the_main_menu_asks_to_quit_no_stays_and_yes_ends_the_game(self):
        # After no, more games still answers (with the grown-ups' gate, which back closes).
        script = ("wait 2\nback\nwait 0.5\n" + tap(dialog_button(yes=False)) + "wait 0.5\n" +
                  tap(more_games_button()) + "wait 0.5\nback\nwait 0.2\n" +
                  "back\nwait 0.5\n" + tap(dialog_button(yes=True)) + "wait 1\nshot never.png\n")
        run = e2e.run_picnic("front-quit", script)
        self.assertRanCleanly(run)
        dialogs = run.lines("dialog")
        self.assertEqual([dialogs[0], dialogs[-1]], [QUIT, QUIT], dialogs)
        self.assertEqual(len(run.lines("gate")), 1, "after no the menu's buttons still answer")
        self.assertEqual(run.lines("button"), ["357 0", "357 1"])
        hosts = run.lines("host")
        self.assertNotIn("showMoreGame", hosts, "back closed the gate: nothing left")
        self.assertEqual(run.trace[-1], "host endSession")
        self.assertEqual(run.lines("scene"), ["LoadingPage", "MainMenu"])
        self.assertFalse(os.path.exists(run.path("never.png")), "the game ended at yes")

    def test_background_saves_the_favorites_index_and_foreground_starts_the_music_over(self):
        run = e2e.run_picnic("front-background", "wait 2\nbackground\nwait 1\nforeground\nwait 0.5\n")
        self.assertRanCleanly(run)
        index = os.path.join(run.data_dir, "writable", "favadata.plist")
        self.assertEqual(run.lines("file"), [index])
        with open(index, "rb") as f:
            self.assertEqual(plistlib.load(f), {})
        music_at = [i for i, line in enumerate(run.trace) if line == f"music {MUSIC}"]
        self.assertEqual(len(music_at), 2, "started at launch and again on return")
        self.assertTrue(music_at[0] < run.trace.index(f"file {index}") < music_at[1])

    def test_a_recreated_drawing_context_keeps_the_main_menu_as_it_is(self):
        script = "wait 2\ncontext-lost\nwait 0.5\n" + tap(more_games_button())
        run = e2e.run_picnic("front-context-lost", script)
        self.assertRanCleanly(run)
        self.assertEqual(run.lines("scene"), ["LoadingPage", "MainMenu"], "nothing was rebuilt")
        self.assertEqual(len(run.lines("gate")), 1, "more games answers, with the grown-ups' gate")


if __name__ == "__main__":
    e2e.main()
