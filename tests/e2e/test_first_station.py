"""A child's first road: from the main menu through the welcome screen, the scene selection
and the food selection into the patty mixing, which ends with the pulsing next button and
leads on to the patty frying. The shots of every step are kept in the run's folder for
people to look at."""
import math
import unittest

import e2e

SIZE = (1024, 768)
NOTICE = "Sorry, you can continue the game after completing the previous step."

# Design points the child touches.
PLAY = (512, 307)
SWIPE_Y = 100                 # below the cards: a swipe there presses nothing
EAT_CARD = (507, 384)
DIALOG_OK = (512, 249)        # the OK button of a notice centred on the screen
MAKE_CARD = (200, 384)
HAMBURGER = (150, 384)
SOY, SALT, EGG = (693, 559.5), (832, 561.5), (766, 300.5)
PLATE_AT_WORK = (370, 434.5)
PLATE_CENTRED = (512, 434.5)
SPOON_GRIP = (85, 135)        # the spoon is held at its centre; its corner stirs
STIR_RADIUS = 80
MOVES_PER_TURN = 60
NEXT = (1024 - 55, 384)

# What a child should see at chosen points of the shots (design points, colours).
BIG_CARD_CORNER = (15, 250)   # inside the make-food card only while it is full size
SCENE_BACKGROUND = (255, 242, 233)
DIM_CORNER = (100, 700)       # the sky of the scene selection, dimmed under a dialog
SKY, DIMMED_SKY = (255, 232, 238), (105, 96, 98)
LOCK = (507, 380)             # the lock on the eat-food card, once it is in front
LOCK_GOLD = (127, 105, 31)
# On the cards' ribbons, beside their names (whose dark halo lies round the letters); after the
# strip's swipe of 250 the hot dog card's ribbon begins at 100.
BURGER_CARD, HOTDOG_CARD, SWIPED_HOTDOG_CARD = (55, 240), (360, 240), (110, 240)
BURGER_ORANGE, MASKED_HOTDOG = (255, 159, 67), (133, 66, 85)
SOY_LABEL = (693, 559.5)      # the soy bottle at home
SOY_BROWN, WORKTOP_WALL = (107, 58, 34), (234, 246, 255)   # the wall behind the soy's home
YOLK = (370, 400)             # the egg poured on the beef
YOLK_YELLOW = (255, 194, 26)
SPOON_BOWL = (590, 408)       # where the spoon rests when the next button comes up
SPOON_WOOD, PATTY_PINK = (194, 142, 89), (238, 123, 130)
NEXT_RING = (946, 384)        # the next button's green ring
NEXT_GREEN, BEHIND_NEXT = (101, 197, 114), (225, 185, 136)


def stirring(moves):
    """The spoon picked up and circled counter-clockwise round the plate's centre."""
    cx, cy = PLATE_CENTRED[0] + SPOON_GRIP[0], PLATE_CENTRED[1] + SPOON_GRIP[1]
    lines = [f"down {PLATE_CENTRED[0] + SPOON_GRIP[0]} {PLATE_CENTRED[1] + 1 + SPOON_GRIP[1]}",
             f"move {cx + STIR_RADIUS} {cy}"]
    for k in range(1, moves + 1):
        a = 2 * math.pi * k / MOVES_PER_TURN
        lines.append(f"move {cx + STIR_RADIUS * math.cos(a):.3f} {cy + STIR_RADIUS * math.sin(a):.3f}")
    return lines


def script():
    lines = [
        "wait 2",                                    # loading screen, then the main menu
        "shot 01-main-menu.png",
        f"tap {PLAY[0]} {PLAY[1]}",
        "wait 1.5",
        "shot 02-welcome.png",
        "wait 5",                                    # the welcome screen hands over; arrows blink
        "shot 03-scene-selection.png",
        f"drag 600 {SWIPE_Y} 500 {SWIPE_Y} 0.3",     # exactly 100 points: nothing moves
        "wait 0.6",
        "shot 04-swipe-of-100.png",
        f"drag 600 {SWIPE_Y} 499 {SWIPE_Y} 0.3",     # 101 points: the eat-food card comes forward
        "wait 0.6",
        "shot 05-swipe-of-101.png",
        f"tap {EAT_CARD[0]} {EAT_CARD[1]}",          # eating is not open yet
        "wait 0.4",
        "shot 06-notice.png",
        f"tap {DIALOG_OK[0]} {DIALOG_OK[1]}",
        "wait 0.5",
        f"drag 400 {SWIPE_Y} 600 {SWIPE_Y} 0.3",     # back to make food
        "wait 0.6",
        f"tap {MAKE_CARD[0]} {MAKE_CARD[1]}",
        "wait 0.8",
        "shot 07-food-selection.png",
        "drag 700 384 450 384 0.3",                  # a swipe of the strip starts nothing
        "wait 0.5",
        "shot 08-strip-swiped.png",
        "drag 450 384 700 384 0.3",
        "wait 0.5",
        f"tap {HAMBURGER[0]} {HAMBURGER[1]}",        # starts 0.2 s after the lift
        "wait 1.5",
        "shot 09-patty-mixing.png",
        f"drag {SOY[0]} {SOY[1]} {PLATE_AT_WORK[0]} {PLATE_AT_WORK[1]} 0.4",
        "wait 0.1",
        "shot 10-soy-sauce-poured.png",
        f"drag {EGG[0]} {EGG[1]} {PLATE_AT_WORK[0]} {PLATE_AT_WORK[1]} 0.4",
        f"drag {SALT[0]} {SALT[1]} {PLATE_AT_WORK[0]} {PLATE_AT_WORK[1]} 0.4",
        "wait 0.1",
        "shot 11-all-three-in.png",
        "wait 1.4",
        "shot 12-spoon-ready.png",
    ]
    stir = stirring(410)
    # The count starts at 3 (the three ingredients); each stirring move inside the plate adds
    # one, the first one too, so the looks change after 97, 197 and 297 lines beyond the grip.
    done = 0
    for shot, upto in (("13-first-look.png", 1 + 100), ("14-second-look.png", 1 + 200),
                       ("15-third-look.png", 1 + 300)):
        lines += stir[done:upto]
        done = upto
        lines.append(f"shot {shot}")
    lines += stir[done:]
    last = stir[-1].split()
    lines += [
        f"up {last[1]} {last[2]}",
        "wait 0.6",
        "shot 16-next-button.png",
        f"tap {NEXT[0]} {NEXT[1]}",
        "wait 0.6",
        "shot 17-patty.png",
        f"tap {NEXT[0]} {NEXT[1]}",                  # on to the patty frying
        "wait 0.2",
    ]
    return "\n".join(lines) + "\n"


class FirstStation(e2e.PicnicTestCase):
    def test_a_child_goes_from_the_main_menu_to_the_patty_and_its_next_button(self):
        run = e2e.run_picnic("first-station", script(), size=SIZE)
        self.assertRanCleanly(run)
        self.assertEqual(run.lines("scene"),
                         ["LoadingPage", "MainMenu", "WelcomeLayer", "ChooseLevel", "ChooseFood", "MakeMeat",
                          "BakeMeat"])
        self.assertEqual(run.lines("dialog"), [NOTICE])
        self.assertEqual(run.lines("button"), ["1 0"])
        sounds = run.lines("sound")
        self.assertEqual(sounds.count("sound/addIngredient.mp3"), 2)
        self.assertEqual(sounds.count("sound/addegg.mp3"), 1)
        self.assertEqual(sounds.count("sound/stir the batter.mp3"), 1)
        self.assertEqual(sounds.count("sound/next.mp3"), 2)

        checks = [
            ("03-scene-selection.png", BIG_CARD_CORNER, None),
            ("04-swipe-of-100.png", BIG_CARD_CORNER, None),
            ("05-swipe-of-101.png", BIG_CARD_CORNER, SCENE_BACKGROUND),
            ("05-swipe-of-101.png", LOCK, LOCK_GOLD),
            ("05-swipe-of-101.png", DIM_CORNER, SKY),
            ("06-notice.png", DIM_CORNER, DIMMED_SKY),
            ("07-food-selection.png", BURGER_CARD, BURGER_ORANGE),
            ("07-food-selection.png", HOTDOG_CARD, MASKED_HOTDOG),
            ("08-strip-swiped.png", SWIPED_HOTDOG_CARD, MASKED_HOTDOG),
            ("09-patty-mixing.png", SOY_LABEL, SOY_BROWN),
            ("11-all-three-in.png", YOLK, YOLK_YELLOW),
            ("12-spoon-ready.png", SOY_LABEL, WORKTOP_WALL),
            ("15-third-look.png", NEXT_RING, BEHIND_NEXT),
            ("16-next-button.png", NEXT_RING, NEXT_GREEN),
            ("16-next-button.png", SPOON_BOWL, SPOON_WOOD),
            ("17-patty.png", SPOON_BOWL, PATTY_PINK),
            ("17-patty.png", NEXT_RING, NEXT_GREEN),
        ]
        big_card = self.at(run, "03-scene-selection.png", BIG_CARD_CORNER)
        self.assertFalse(e2e.near(big_card, SCENE_BACKGROUND), "the make-food card is not in front")
        for shot, point, want in checks:
            with self.subTest(shot=shot, point=point):
                self.assertTrue(e2e.near(self.at(run, shot, point), want or big_card),
                                f"{shot} at {point}: {self.at(run, shot, point)[:3]}, expected about {want or big_card}")

    def at(self, run, shot, point):
        """The colour at a design point of a 1024 x 768 shot (its rows count from the top)."""
        x, y = point
        return run.shot(shot).pixel(int(x), int(SIZE[1] - y))


if __name__ == "__main__":
    unittest.main()
