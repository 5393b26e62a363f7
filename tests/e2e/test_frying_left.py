"""Leaving the frying station while the patty sizzles, as a child might: back, "yes", and then
the game goes to the background and comes back three times. The sizzle stops with the station
and no return from the background starts it again."""
import unittest

import e2e

SIZE = (1024, 768)
NEXT = (969, 384)
PLATE_SPOT = (180, 614)
STOVE = (622.5, 400.5)
DIALOG_YES = (602, 249)
FRY = "sound/fry.m4a"

SCRIPT = f"""
# Main menu, welcome, scene and food selection: the burger.
wait 2
tap 512 307
wait 6
tap 260 384
wait 1
tap 150 384
# Patty mixing, done quickly.
wait 1.5
drag 693 559.5 370 434.5 0.4
wait 0.2
drag 832 561.5 370 434.5 0.4
wait 0.2
drag 766 300.5 370 434.5 0.4
wait 1.5
drag 600 500 600 520 7
wait 0.5
tap {NEXT[0]} {NEXT[1]}
wait 0.3
tap {NEXT[0]} {NEXT[1]}
# Frying: onto the flame, then back to the start while it sizzles.
wait 1.8
drag {PLATE_SPOT[0]} {PLATE_SPOT[1]} {STOVE[0]} {STOVE[1]} 0.5
wait 1
back
wait 0.5
tap {DIALOG_YES[0]} {DIALOG_YES[1]}
wait 1
background
wait 0.5
foreground
wait 0.5
background
wait 0.5
foreground
wait 0.5
background
wait 0.5
foreground
wait 1
"""


class FryingLeft(e2e.PicnicTestCase):
    def test_no_sizzle_after_the_main_menu_whatever_the_trips_to_the_background(self):
        run = e2e.run_picnic("frying-left", SCRIPT, size=SIZE)
        self.assertRanCleanly(run)
        trace = run.trace
        fried = [i for i, line in enumerate(trace) if line == f"sound {FRY}"]
        self.assertTrue(fried, "the patty never reached the flame:\n" + "\n".join(trace))
        menus = [i for i, line in enumerate(trace) if line == "scene MainMenu"]
        self.assertTrue(menus and menus[-1] > fried[0], "the back key did not lead to the main menu")
        after = trace[menus[-1]:]
        self.assertNotIn(f"sound {FRY}", after, "\n".join(after))
        self.assertEqual(run.lines("scene")[-1], "MainMenu")


if __name__ == "__main__":
    e2e.main()
