"""The game's sounds with an audio device open: the sizzle of the frying station is AAC, which
the mixer cannot read, so the engine has it decoded by its decoder program. It must play, also
after the drawing context was lost and the game went away and came back."""
import unittest

import e2e

import test_burger_stations as stations

FRY = "sound/fry.m4a"

SCRIPT = stations.TO_THE_FLAME + """
wait 1
context-lost
wait 0.5
background
wait 0.5
foreground
wait 1
"""


class Sounds(e2e.PicnicTestCase):
    def test_the_sizzle_plays_through_a_lost_context(self):
        run = e2e.run_picnic("sounds", SCRIPT, size=stations.SIZE, env={"SDL_AUDIODRIVER": "dummy"})
        self.assertRanCleanly(run)
        self.assertIn("audio: dummy driver", run.stderr, "no audio device opened:\n" + run.stderr)
        self.assertIn(f"sound {FRY}", run.trace, "the patty never reached the flame")
        failures = [line for line in run.stderr.splitlines()
                    if "cannot play" in line or "cannot decode" in line or "PcmDecoder" in line]
        self.assertEqual(failures, [], run.describe())
        self.assertEqual(run.lines("scene")[-1], "BakeMeat")


if __name__ == "__main__":
    e2e.main()
