"""The grown-ups' gate through ./picnic: more games, rating and the e-mail each open it first;
a wrong answer, the back key and a child's random tapping never reach the host (no "host
METHOD" line), and the right answer held does, once."""
import os
import random
import sys
import unittest

import e2e
import fitting
import gate
import test_playing_outside as playing

sys.path.insert(0, os.path.join(e2e.ROOT, "tools", "monkey"))
from screen import Screen as EdgeScreen  # noqa: E402

SIZE = (1024, 768)
FIT = fitting.Screen(*SIZE)
EDGES = EdgeScreen(*SIZE)
# The main menu's top-left buttons (96 points square, 15 in from the corner, 15 apart).
MORE_GAMES = (EDGES.left + 15 + 48, EDGES.top - 15 - 48)
RATING = (MORE_GAMES[0] + 96 + 15, MORE_GAMES[1])
MENU = "wait 2.2\n"
SHARE = (EDGES.right - 260, EDGES.top - 60)
MAIL = playing.road_to_playing(EDGES) + "wait 1\n" + fitting.tap(SHARE) + "wait 0.2\nsheet 1\n"

WAYS_OUT = [
    ("more games", MENU + fitting.tap(MORE_GAMES), "showMoreGame"),
    ("rating", MENU + fitting.tap(RATING), "rating"),
    ("the e-mail", MAIL, "sendEmailAndFilePic"),
]


def host_calls(run, method):
    return [line for line in run.lines("host") if line == method or line.startswith(method + " ")]


def random_tapping(seed, gates, reopen):
    """A child's input over the gate: taps anywhere and on the answers, presses up to 0.8 s,
    drags and two fingers at once, the gate opened again (`reopen`) after each. Each begins
    while the gate is open, so every touch of it is the gate's."""
    rng = random.Random(seed)
    answers = [gate.answer_point(FIT, i) for i in range(3)]
    close = FIT.script((FIT.origin[0] + FIT.visible[0] / 2 + 350, FIT.origin[1] + FIT.visible[1] / 2 + 210))
    anywhere = lambda: (rng.uniform(EDGES.left, EDGES.right), rng.uniform(EDGES.bottom, EDGES.top))  # noqa: E731
    p = lambda point: f"{point[0]:.1f} {point[1]:.1f}"   # noqa: E731
    script = ""
    for _ in range(gates):
        script += reopen + f"wait {gate.OPENS + 0.05}\n"
        roll = rng.random()
        at = rng.choice(answers) if roll < 0.35 else anywhere()
        if roll < 0.6:
            script += f"tap {p(at)}\n"
        elif roll < 0.8:
            script += f"down {p(at)}\nwait {rng.uniform(0.05, 0.8):.2f}\nup {p(at)}\n"
        elif roll < 0.9:
            script += f"drag {p(at)} {p(anywhere())} {rng.uniform(0.1, 0.5):.2f}\n"
        else:
            # A second finger on the panel's words, where the menu beneath has nothing to press
            # once the first finger has shut the gate.
            other = (rng.uniform(300, 720), rng.uniform(FIT.script((0, FIT.origin[1] + FIT.visible[1] / 2 + 120))[1],
                                                   FIT.script((0, FIT.origin[1] + FIT.visible[1] / 2 + 200))[1]))
            script += f"fdown 0 {p(at)}\nfdown 1 {p(other)}\nwait 0.3\nfup 1 {p(other)}\nfup 0 {p(at)}\n"
        # The gate, if still open, closed by its close button (where the menu has nothing).
        script += "wait 0.1\n" + fitting.tap(close) + "wait 0.35\n"
    return script


class ParentalGate(e2e.PicnicTestCase):
    def test_each_way_out_opens_the_gate_first_and_only_the_right_answer_held_goes_out_once(self):
        for what, opening, method in WAYS_OUT:
            with self.subTest(what):
                name = "gate-right-" + what.replace(" ", "-")
                run, asked = gate.through(name, opening, "wait 1.5\n", size=SIZE)
                self.assertRanCleanly(run)
                a, b, answers = gate.question(asked)
                self.assertTrue(5 <= a <= 15 and 5 <= b <= 15, asked)
                self.assertEqual(len(set(answers)), 3)
                self.assertEqual(answers.count(a + b), 1)
                self.assertEqual(len(host_calls(run, method)), 1, run.lines("host"))
                first_gate = next(i for i, line in enumerate(run.trace) if line.startswith("gate "))
                call = next(i for i, line in enumerate(run.trace) if line.startswith("host " + method))
                self.assertLess(first_gate, call, "the gate comes first")
                dialogs = run.lines("dialog")
                self.assertTrue(dialogs and dialogs[-1].startswith(gate.WORDS_START), dialogs)

    def test_a_wrong_answer_or_back_closes_the_gate_and_nothing_leaves(self):
        for what, opening, method in WAYS_OUT:
            with self.subTest(what + ", a wrong answer"):
                name = "gate-wrong-" + what.replace(" ", "-")
                run, _ = gate.through(name, opening, "wait 1.5\n", size=SIZE, pick=gate.wrong_index)
                self.assertRanCleanly(run)
                self.assertEqual(host_calls(run, method), [])
            with self.subTest(what + ", back"):
                run = e2e.run_picnic("gate-back-" + what.replace(" ", "-"),
                                     opening + f"wait {gate.OPENS + gate.SHEET_ANSWER}\nback\nwait 1.5\n", size=SIZE)
                self.assertRanCleanly(run)
                self.assertEqual(len(run.lines("gate")), 1)
                self.assertEqual(host_calls(run, method), [])

    def test_a_childs_random_tapping_never_reaches_the_host(self):
        for what, opening, method, seed in (("more games", MORE_GAMES, "showMoreGame", 1), ("rating", RATING, "rating", 2)):
            with self.subTest(what):
                script = MENU + random_tapping(seed, 150, fitting.tap(opening))
                run = e2e.run_picnic("gate-monkey-" + what.replace(" ", "-"), script, size=SIZE)
                self.assertRanCleanly(run)
                self.assertGreaterEqual(len(run.lines("gate")), 140, "the gate opened each time")
                self.assertEqual(host_calls(run, method), [])
                self.assertEqual(run.lines("scene")[-1], "MainMenu")


if __name__ == "__main__":
    e2e.main()
