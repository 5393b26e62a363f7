"""A child's first road: from the main menu through the welcome screen, the scene selection
and the food selection into the patty mixing, which ends with the pulsing next button. The
shots of every step are kept in the run's folder for people to look at."""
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

# What the shots show at chosen points.
CARD_EDGE = (15, 384)         # the make-food card's frame, only while it is full size
MASKED_CARD = (240, 300)      # a point on the hot dog card, grey under its mask at level 1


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
        f"tap {NEXT[0]} {NEXT[1]}",
        "wait 0.2",
    ]
    return "\n".join(lines) + "\n"


class FirstStation(e2e.PicnicTestCase):
    def test_a_child_goes_from_the_main_menu_to_the_patty_and_its_next_button(self):
        run = e2e.run_picnic("first-station", script(), size=SIZE)
        self.assertRanCleanly(run)
        self.assertEqual(run.lines("scene"),
                         ["LoadingPage", "MainMenu", "WelcomeLayer", "ChooseLevel", "ChooseFood", "MakeMeat"])
        self.assertEqual(run.lines("dialog"), [NOTICE])
        self.assertEqual(run.lines("button"), ["1 0"])
        sounds = run.lines("sound")
        self.assertEqual(sounds.count("sound/addIngredient.mp3"), 2)
        self.assertEqual(sounds.count("sound/addegg.mp3"), 1)
        self.assertEqual(sounds.count("sound/stir the batter.mp3"), 1)
        self.assertEqual(sounds.count("sound/next.mp3"), 2)
        self.assertIn("burger step 12 is not available yet", run.stderr)


if __name__ == "__main__":
    unittest.main()
