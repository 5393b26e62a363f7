"""The labels-over-art rule (label_contrast.py): today's white card names failed it, every label
the game ships now passes, and the rule tells a wide halo or a darker ribbon from a thin outline."""
import os
import sys
import unittest

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "assets"))

import label_contrast as L  # noqa: E402


def ribbon(colour, outline, width):
    """A ribbon with a white word, drawn as the generator draws its card names."""
    from art import palette as pal
    from art.canvas import Canvas
    c = Canvas(240, 60)
    c.rrect(2, 2, 236, 56, 28, colour, lw=4)
    if outline:
        c.text(120, 40, "Burger", 30, pal.WHITE, outline=outline, lw=width)
    c.text(120, 40, "Burger", 30, pal.WHITE)
    return np.asarray(c.image())


class LabelContrast(unittest.TestCase):
    def test_the_white_card_names_of_before_fell_below_three_to_one(self):
        for name, want in (("burger_ribbon_before.png", 2.04), ("play_ribbon_before.png", 2.15)):
            with self.subTest(name):
                picture = np.asarray(Image.open(os.path.join(HERE, "fixtures", name)).convert("RGBA"))
                measured = L.label_contrast(picture, L.WHITE)
                self.assertAlmostEqual(measured, want, delta=0.02)
                self.assertLess(measured, L.FLOOR)

    def test_every_label_over_the_game_s_art_reaches_three_to_one(self):
        results = L.measure(os.path.join(HERE, "..", "..", "assets"))
        self.assertEqual(len(results), len(L.LABELS) + len(L.DRAWN))
        for what, name, value in results:
            with self.subTest(what):
                self.assertIsNotNone(value, f"no text of its colour in {name}")
                self.assertGreaterEqual(value, L.FLOOR, f"{what} in {name}")

    def test_a_wide_halo_or_a_darker_ribbon_passes_and_a_thin_outline_does_not(self):
        from art import palette as pal
        cases = [
            ("a thin outline on orange", ribbon(pal.ORANGE, pal.darker(pal.ORANGE, 0.4), 4), False),
            ("no outline on orange", ribbon(pal.ORANGE, None, 0), False),
            ("a halo a tenth of the letters wide", ribbon(pal.ORANGE, pal.darker(pal.ORANGE, 0.4), 10), True),
            ("a darker ribbon", ribbon(pal.darker(pal.ORANGE, 0.45), None, 0), True),
        ]
        for what, picture, passes in cases:
            with self.subTest(what):
                self.assertEqual(L.label_contrast(picture, L.WHITE) >= L.FLOOR, passes)

    def test_a_box_without_its_words_is_reported_not_passed(self):
        orange = np.zeros((40, 200, 4), np.uint8)
        orange[...] = (255, 159, 67, 255)
        self.assertIsNone(L.label_contrast(orange, L.WHITE))


if __name__ == "__main__":
    unittest.main()
