"""The grown-ups' gate in the end-to-end scripts: where its answers stand, which one is right,
and a run that answers it as a grown-up does.

The gate draws a fresh sum each time it opens; headless runs start the game's random numbers
from one seed, so a script's first part asks the same question each time it is played. A run
through the gate therefore plays its first part once to read the question (the "gate A B X Y Z"
trace line), then plays it again with the right answer held."""
import e2e
import fitting

WORDS_START = "For grown-ups: what is "
# The panel is the dialog's frame at the screen's centre; its three answers stand 75 up from
# its bottom edge, 160 wide and 30 apart.
FRAME_HEIGHT = 420
ANSWER_Y = 75
ANSWER_STEP = 160 + 30
HOLD = 1.0
# The gate pops in this long after the press that opened it (a sheet's answer comes 0.5 s
# after the host gives it).
OPENS = 0.3
SHEET_ANSWER = 0.5


def question(details):
    """(a, b, answers left to right) from a "gate" trace line's details."""
    numbers = [int(n) for n in details.split()]
    return numbers[0], numbers[1], numbers[2:]


def right_index(details):
    a, b, answers = question(details)
    return answers.index(a + b)


def wrong_index(details):
    a, b, answers = question(details)
    return next(i for i, n in enumerate(answers) if n != a + b)


def answer_point(screen, index):
    """The design point of answer `index` (0 to 2) on `screen` (a fitting.Screen)."""
    cx = screen.origin[0] + screen.visible[0] / 2
    cy = screen.origin[1] + screen.visible[1] / 2
    return screen.script((cx + (index - 1) * ANSWER_STEP, cy - FRAME_HEIGHT / 2 + ANSWER_Y))


def hold(point, seconds=HOLD + 0.2):
    return f"down {point[0]:.2f} {point[1]:.2f}\nwait {seconds}\nup {point[0]:.2f} {point[1]:.2f}\n"


def through(name, before, after, size=(1024, 768), pick=right_index, **kw):
    """Plays `before` (which opens the gate) once to read the question, then `before`, the
    answer `pick` chooses held down, and `after`. Returns (run, the gate's trace details)."""
    probe = e2e.run_picnic(name + "-question", before + f"wait {OPENS + SHEET_ANSWER}\n", size=size, **kw)
    asked = probe.lines("gate")
    if not asked:
        raise AssertionError("the gate did not open:\n" + probe.describe())
    screen = fitting.Screen(*size)
    point = answer_point(screen, pick(asked[-1]))
    run = e2e.run_picnic(name, before + f"wait {OPENS + SHEET_ANSWER}\n" + hold(point) + after, size=size, **kw)
    return run, asked[-1]
