"""Pictures that speak to a child who cannot read yet: the pointing hand of the idle hint, the
house and the door that the start-over and quit questions show, the tick that answers a notice,
the blank answer buttons of the grown-ups' gate and the rating star.

The hand points straight up: its fingertip is at the top centre of the picture (HAND_TIP from
the picture's lower-left corner, as the game anchors it), and everything else of it lies below
the fingertip, so a hand whose tip rests on the edge of a thing, turned to come from outside,
never covers that thing's middle.
"""
import layout as L
from art import buttons as B
from art import palette as pal
from registry import picture

HAND = (104, 140)
HAND_TIP = (52, 136)          # from the lower-left corner, y up
GLOVE = pal.WHITE
GLOVE_LINE = pal.INK


@picture("guide/hand.png", *HAND, group="guides")
def _(c):
    w, h = HAND
    tip_x, tip_y = HAND_TIP[0], h - HAND_TIP[1]
    line = 5
    # A soft shadow behind, so the white glove shows on white plates and pale skies too.
    with c.alpha(0.25):
        c.blob([(tip_x - 16, tip_y + 8), (tip_x + 16, tip_y + 8), (w - 2, 58), (w - 2, 112),
                (w - 20, h - 2), (12, h - 2), (2, 96)], pal.INK, outline=None)
    # The palm, from the base of the index finger down to the cuff.
    c.blob([(tip_x - 12, 64), (w - 16, 62), (w - 8, 100), (w - 22, h - 22), (30, h - 22), (16, 104),
            (tip_x - 16, 80)], GLOVE, outline=GLOVE_LINE, lw=line)
    # The three curled fingers, stacked on the right like knuckles.
    for i, (y, right) in enumerate(((58, w - 8), (78, w - 6), (98, w - 10))):
        c.rrect(tip_x + 4, y, right - tip_x - 4, 22, 11, GLOVE, outline=GLOVE_LINE, lw=line - 1)
    # The thumb, folded across the palm from the left.
    c.blob([(10, 86), (26, 78), (tip_x + 14, 100), (tip_x + 10, 112), (26, 110), (10, 100)], GLOVE,
           outline=GLOVE_LINE, lw=line - 1)
    # The index finger, pointing up to the tip.
    c.rrect(tip_x - 13, tip_y, 26, 84, 13, GLOVE, outline=GLOVE_LINE, lw=line)
    c.curve([(tip_x - 7, tip_y + 20), (tip_x, tip_y + 17), (tip_x + 7, tip_y + 20)],
            pal.with_alpha(GLOVE_LINE, 0.45), 2.5)
    c.gloss(tip_x - 4, tip_y + 28, 5, 16, 0.5)
    # The cuff.
    c.rrect(24, h - 28, w - 44, 22, 10, pal.SKY, lw=4)


@picture("guide/house.png", 170, 140, group="guides")
def _(c):
    w, h = 170, 140
    c.shadow(w / 2, h - 10, 70, 8)
    c.rrect(30, 62, 110, 70, 8, pal.YELLOW, lw=5)
    c.poly([(14, 70), (85, 10), (156, 70)], pal.RED, lw=5)
    c.rrect(112, 20, 18, 34, 4, pal.BROWN, lw=4)
    c.rrect(70, 88, 30, 44, 10, pal.BROWN, lw=4)
    c.circle(93, 112, 3, pal.YELLOW, outline=None)
    c.rrect(40, 78, 22, 22, 5, pal.SKY, lw=4)
    c.rrect(108, 78, 22, 22, 5, pal.SKY, lw=4)


@picture("guide/door.png", 150, 150, group="guides")
def _(c):
    w, h = 150, 150
    c.shadow(70, h - 10, 60, 8)
    # The frame, dark inside where the door has opened.
    c.rrect(22, 14, 78, 126, 12, pal.INK_SOFT, lw=5)
    c.rrect(32, 24, 58, 112, 6, "#3A3550", outline=None)
    # The door, swung open towards the viewer.
    c.poly([(90, 24), (126, 12), (126, 146), (90, 136)], pal.BROWN, lw=5)
    c.circle(100, 82, 4.5, pal.YELLOW, lw=2)
    # The arrow out, through the doorway.
    with c.at(61, 80):
        B.arrow_right(c, 0, 0, 26, pal.GREEN)


def _pill(name, color, icon=None):
    @picture(name, *L.DIALOG_BUTTON, group="guides")
    def _(c):
        w, h = L.DIALOG_BUTTON
        B.pill_button(c, 0, 0, w, h, color, icon)


# The notice's answer: the same pill as OK was, the word replaced by a tick.
_pill("dialog/btn_tick.png", pal.SKY, B.check)
# The gate's answers: a plain pill; the game writes the number on it.
_pill("dialog/btn_answer.png", pal.CREAM)


@picture("ui/btn_rate.png", 96, 96, group="guides")
def _(c):
    size = 96

    def star(c, cx, cy, s, color):
        c.star(cx, cy + s * 0.06, s * 0.95, s * 0.42, color, outline=pal.with_alpha(pal.INK, 0.35),
               lw=max(2, s * 0.08))

    B.round_button(c, size / 2, size / 2 - 2, size / 2 - 3, pal.YELLOW, star)

