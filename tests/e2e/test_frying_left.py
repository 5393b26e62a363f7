"""Leaving the frying station while the patty sizzles, as a child might: back, "yes", and then
the game goes to the background and comes back three times. The sizzle stops with the station
and no return from the background starts it again."""
import unittest

import e2e

import test_burger_stations as stations

DIALOG_YES = (602, 249)
FRY = "sound/fry.m4a"

SCRIPT = stations.TO_THE_FLAME + f"""
# Back to the start while the patty sizzles, then away and back three times.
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
        run = e2e.run_picnic("frying-left", SCRIPT, size=stations.SIZE)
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
