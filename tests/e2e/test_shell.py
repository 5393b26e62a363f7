"""The shell through ./picnic as a child meets it: a double tap across two scenes, a notice
opened over a question, a drawing context lost under the gallery, and a data folder whose
name holds an emoji."""
import os
import struct

import e2e

ASSETS = os.path.join(e2e.ROOT, "assets")
NOTICE = "Sorry, you can continue the game after completing the previous step."
QUESTION = "Are you sure want to back to start page?"

# Design points of the 1024 x 768 screen.
PLAY_BUTTON = (512, 307)
MAKE_FOOD_CARD = (260, 384)
HOT_DOG_CARD = (470, 384)       # on the food selection once its strip rests
EAT_FOOD_CARD = (507, 384)
RIGHT_ARROW = (994, 384)
FAVORITES_BUTTON = (946, 705)
PREVIOUS_BUTTON = (55, 708)
TO_SCENE_SELECTION = f"wait 2.5\ntap {PLAY_BUTTON[0]} {PLAY_BUTTON[1]}\nwait 4.3\n"


def picture_size(name):
    with open(os.path.join(ASSETS, name), "rb") as f:
        header = f.read(24)
    return struct.unpack(">II", header[16:24])


def dialog_button(which):
    """The no, yes or OK button of a dialog in the middle of the screen."""
    _, frame_h = picture_size("dialog/frame.png")
    no_w, _ = picture_size("dialog/btn_no.png")
    offset = {"no": -(no_w / 2 + 10), "yes": no_w / 2 + 10, "ok": 0}[which]
    return 512 + offset, 384 - frame_h / 2 + 75


def tap(point):
    return f"tap {point[0]:.1f} {point[1]:.1f}\n"


class Shell(e2e.PicnicTestCase):
    def test_a_double_tap_on_make_food_takes_no_card_of_the_sliding_strip(self):
        script = TO_SCENE_SELECTION + tap(MAKE_FOOD_CARD) + "wait 0.15\n" + tap(MAKE_FOOD_CARD) + "wait 1\n"
        run = e2e.run_picnic("shell-double-tap", script)
        self.assertRanCleanly(run)
        self.assertEqual(run.lines("scene")[-2:], ["ChooseLevel", "ChooseFood"])
        self.assertEqual(run.lines("dialog"), [], "the second tap opened nothing")

    def test_back_right_after_a_tap_on_a_closed_food_asks_only_and_yes_leads_home(self):
        script = (TO_SCENE_SELECTION + tap(MAKE_FOOD_CARD) + "wait 1\n" + tap(HOT_DOG_CARD)
                  + "wait 0.1\nback\nwait 0.5\n" + tap(dialog_button("yes")) + "wait 0.5\n")
        run = e2e.run_picnic("shell-back-after-tap", script)
        self.assertRanCleanly(run)
        self.assertEqual(run.lines("dialog"), [QUESTION], "the paused food selection opened no notice")
        self.assertEqual(run.lines("button"), ["123 1"])
        self.assertEqual(run.lines("scene")[-2:], ["ChooseFood", "MainMenu"])

    def test_a_card_held_when_back_asks_does_not_fire_beneath_the_question(self):
        # The eat-food card is held down while back opens the question: the question cancels
        # the held card, so its lift brings no notice, and yes still leads home.
        script = (TO_SCENE_SELECTION + tap(RIGHT_ARROW) + "wait 0.7\n"
                  + f"down {EAT_FOOD_CARD[0]} {EAT_FOOD_CARD[1]}\nback\nup {EAT_FOOD_CARD[0]} {EAT_FOOD_CARD[1]}\n"
                  + "wait 0.5\n"
                  + tap(dialog_button("yes")) + "wait 0.5\n")
        run = e2e.run_picnic("shell-held-card-under-question", script)
        self.assertRanCleanly(run)
        self.assertEqual(run.lines("dialog"), [QUESTION], "the held card opened no notice")
        self.assertEqual(run.lines("button"), ["123 1"])
        self.assertEqual(run.lines("scene")[-1], "MainMenu")

    def test_the_main_menu_under_the_gallery_comes_back_whole_after_a_lost_context(self):
        script = ("wait 2.5\nshot before.png\n" + tap(FAVORITES_BUTTON) + "wait 1\ncontext-lost\nwait 0.5\n"
                  + tap(PREVIOUS_BUTTON) + "wait 1\nshot after.png\n")
        run = e2e.run_picnic("shell-context-under-gallery", script)
        self.assertRanCleanly(run)
        self.assertEqual(run.lines("scene"), ["LoadingPage", "MainMenu", "FavoriteLayer", "MainMenu"])
        before, after = run.shot("before.png"), run.shot("after.png")
        # The title, the play button, the character, the corner buttons and the grass.
        for x, y in [(64, 304), (128, 229), (96, 150), (116, 98), (30, 350), (440, 350), (490, 30), (400, 200)]:
            self.assertPixel(after, x, y, before.pixel(x, y)[:3])

    def test_a_data_folder_named_with_an_emoji_keeps_its_name_in_the_library(self):
        # The run's folder, and so its data folder, carries a character beyond U+FFFF.
        name = "shell-emoji-\U0001F354"
        run = e2e.run_picnic(name, "wait 2.5\nbackground\nwait 0.2\nforeground\nwait 0.2\n")
        self.assertRanCleanly(run)
        self.assertIn(name, run.data_dir)
        index = os.path.join(run.data_dir, "writable", "favadata.plist")
        self.assertIn(f"file {index}", run.trace)
        self.assertTrue(os.path.isfile(index), "written where the host said")
        self.assertEqual(sorted(os.listdir(run.workdir)), ["data", "script.txt"], "no folder of another name")
        self.assertEqual([n for n in os.listdir(e2e.WORK) if n.startswith("shell-emoji")], [name])

if __name__ == "__main__":
    e2e.main()
