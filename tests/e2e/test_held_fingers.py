"""Fingers a child leaves on the screen, played through ./picnic: a button held while the game
goes away and comes back, a thumb resting on the scene selection while the other hand taps the
grass, a thumb resting on the favorites gallery while the other hand flings."""
import os
import sys

import e2e
import test_favorites_gallery as gallery
import test_two_hands as hands

sys.path.insert(0, os.path.join(e2e.ROOT, "tools", "monkey"))
from screen import Screen  # noqa: E402

SIZE = (1024, 768)


def at(scene, name):
    return hands.p(hands.target(scene, name).at(Screen(*SIZE), hands.PICTURES))


class HeldFingers(e2e.PicnicTestCase):
    def test_a_button_held_while_the_game_is_away_does_not_fire_when_lifted_after_its_return(self):
        play = at("MainMenu", "play")
        script = f"wait 3\ndown {play}\nbackground\nwait 0.5\nforeground\nwait 0.5\nup {play}\nwait 1\n"
        run = e2e.run_picnic("held-fingers-away", script, size=SIZE)
        self.assertRanCleanly(run)
        self.assertEqual(run.lines("scene")[-1], "MainMenu", "the play button fired after the return")
        # The menu still answers a fresh tap.
        again = e2e.run_picnic("held-fingers-away-then-tap", script + f"tap {play}\nwait 1\n", size=SIZE)
        self.assertRanCleanly(again)
        self.assertEqual(again.lines("scene")[-1], "WelcomeLayer")

    def test_a_thumb_resting_on_the_scene_selection_turns_no_card_when_it_lifts(self):
        # The thumb rests on the grass at the left; the other finger taps the grass at the right.
        script = "\n".join(hands.to_choose_level(Screen(*SIZE)) + [
            "fdown 1 120 150", "wait 0.3", "tap 700 150", "wait 0.3", "fup 1 120 150", "wait 1",
            f"tap {at('ChooseLevel', 'make food')}", "wait 1"]) + "\n"
        run = e2e.run_picnic("held-fingers-scene-selection", script, size=SIZE)
        self.assertRanCleanly(run)
        self.assertEqual(run.lines("scene")[-1], "ChooseFood", "the make food card lost the focus")
        self.assertEqual(run.lines("dialog"), [])

    def test_a_thumb_resting_on_the_gallery_leaves_the_delete_button_there_after_a_fling(self):
        cx, cy = gallery.PAGE_MIDDLE
        fling = "".join(f"fmove 0 {cx + 150 - 35 * k} {cy}\n" for k in range(1, 11))
        script = (f"wait 2.5\ntap {gallery.FAVORITES_BUTTON[0]} {gallery.FAVORITES_BUTTON[1]}\nwait 2\n"
                  f"fdown 1 {cx - 300} {cy - 150}\nwait 0.3\nfdown 0 {cx + 150} {cy}\n{fling}"
                  f"fup 0 {cx - 200} {cy}\nwait 1.5\nfup 1 {cx - 300} {cy - 150}\nwait 1\nshot rest.png\n"
                  f"tap {gallery.DELETE_BUTTON[0]} {gallery.DELETE_BUTTON[1]}\nwait 0.6\n")
        run, _ = gallery.run_with_favorites("held-fingers-gallery", script)
        self.assertRanCleanly(run)
        self.assertEqual(run.lines("dialog"), ["Are you sure you want to delete your picture ?"],
                         "the delete button did not come back")
        # The first photo still rests in the middle.
        probe = gallery.FavoritesGallery.probe
        probe(self, run.shot("rest.png"), gallery.PHOTO_SKY, gallery.SKY)


if __name__ == "__main__":
    e2e.main()
