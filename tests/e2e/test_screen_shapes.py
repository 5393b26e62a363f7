"""The pictures on a 4:3, a 16:9 and a 19.5:9 screen, through ./picnic: the main menu shows its
whole title, clear of the buttons, and in burger stacking every piece waits on its own plate
(nothing of it shows above the plate)."""
import unittest

import e2e
import test_burger_stations as burger
from fitting import Screen, food_card, tap, to_food_selection

SIZES = [(1024, 768), (1280, 720), (2340, 1080)]


# The title's letter colours but its green (the tree and the grass are green too).
LETTERS = [(0xFF, 0x5A, 0x5F), (0xFF, 0x9F, 0x43), (0xFF, 0xD2, 0x3F), (0x5C, 0xB8, 0xFF), (0xA7, 0x7B, 0xFF),
           (0xFF, 0x8F, 0xC7)]


def lettering(pixel):
    return any(e2e.near(pixel, colour, 30) for colour in LETTERS)


def title_box(shot, rows, cols):
    """The box (x0, y0, x1, y1) of the title's letters within the given pixel rows and
    columns, or None."""
    found = [(x, y) for y in range(rows[0], rows[1], 2) for x in range(cols[0], cols[1], 2)
             if lettering(shot.pixel(x, y))]
    if not found:
        return None
    xs, ys = [p[0] for p in found], [p[1] for p in found]
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def to_picture(screen, pixel):
    """The background picture's pixel (from its top-left) shown at a shot's pixel."""
    x = (pixel[0] / screen.scale + screen.origin[0] - screen.offset[0] - 512) / screen.r + 512
    y_up = ((screen.height - pixel[1]) / screen.scale + screen.origin[1] - screen.offset[1] - 384) / screen.r + 384
    return x, 768 - y_up


def to_shot(screen, picture):
    """The shot's pixel showing a pixel of the background picture (from its top-left)."""
    return screen.pixel(screen.background((picture[0], 768 - picture[1])))


def corner_buttons(screen):
    """The main menu's corner buttons (96 points square, 15 from the top; more games 15 from
    the left, favorites 30 and settings 30 + 96 + 15 from the right), as shot pixel boxes."""
    k = screen.scale
    top = 15 * k
    boxes = []
    for left in (15, screen.visible[0] - 30 - 96, screen.visible[0] - 30 - 96 - 15 - 96):
        boxes.append((left * k, top, (left + 96) * k, top + 96 * k))
    return boxes


def stacking_script(screen):
    """The burger road of the stations' test, with the points that follow the visible area's
    edges worked out for this screen, up to the stacking station with its plates in."""
    script = burger.SCRIPT.split("# Burger stacking")[0].split("tap 150 384\n", 1)[1]
    script = to_food_selection(screen) + tap(food_card(screen, 0)) + script
    next_x, next_y = screen.next_button()
    plate = screen.visible_design(180, 0)[0]
    script = script.replace(f"tap {burger.NEXT[0]} {burger.NEXT[1]}", f"tap {next_x:.2f} {next_y:.2f}")
    script = script.replace(f"{burger.PLATE_SPOT[0]} {burger.PLATE_SPOT[1]}", f"{plate:.2f} {burger.PLATE_SPOT[1]}")
    script += "wait 2.8\nshot plates.png\n"
    # The pieces one after the other from where their plates have moved, then the empty wall.
    for x in (172, 266.5, 394.5, 512):
        script += f"drag {x} 614 {burger.BUN[0]} {burger.BUN[1]} 0.4\nwait 1.6\n"
    return script + "shot wall.png\n"


class ScreenShapes(e2e.PicnicTestCase):
    def test_the_main_menu_shows_its_whole_title_clear_of_the_buttons(self):
        boxes = {}
        for size in SIZES:
            screen = Screen(*size)
            run = e2e.run_picnic(f"shapes-menu-{size[0]}x{size[1]}", "wait 2.2\nshot menu.png\n", size=size)
            self.assertRanCleanly(run)
            shot = run.shot("menu.png")
            k = screen.scale
            # Between the corner buttons' bottom and the play button's top.
            rows = (int((15 + 96) * k), int((screen.visible[1] * 0.6 - 110 - 10) * k))
            cols = (int(screen.width / 2 - 380 * k * screen.r), int(screen.width / 2 + 380 * k * screen.r))
            box = title_box(shot, rows, (max(cols[0], 0), min(cols[1], screen.width)))
            with self.subTest(size=size):
                self.assertIsNotNone(box, "no title")
                x0, y0, x1, y1 = box
                self.assertGreater(y0, rows[0] + 4, f"the title {box} runs up under the corner buttons or off the top")
                self.assertLess(y1, rows[1] - 4, f"the title {box} runs into the play button")
                self.assertTrue(x0 > 0 and x1 < screen.width, f"the title {box} runs off the sides")
                for bx0, by0, bx1, by1 in corner_buttons(screen):
                    apart = x1 <= bx0 or bx1 <= x0 or y1 <= by0 or by1 <= y0
                    self.assertTrue(apart, f"a corner button ({bx0:.0f}, {by0:.0f}, {bx1:.0f}, {by1:.0f}) covers "
                                           f"the title {box}")
                boxes[size] = (screen, box)
        # The same title everywhere: its box in the background picture's own pixels agrees.
        screen, box = boxes[(1024, 768)]
        for size in SIZES[1:]:
            with self.subTest(size=size):
                other, (x0, y0, x1, y1) = boxes[size]
                px0, py0 = to_picture(other, (x0, y0))
                px1, py1 = to_picture(other, (x1, y1))
                for got, want in zip((px0, py0, px1, py1), box):
                    self.assertAlmostEqual(got, want, delta=6, msg=f"{size}: the title is cut or moved")

    def test_the_burger_pieces_wait_on_their_plates(self):
        for size in SIZES:
            screen = Screen(*size)
            run = e2e.run_picnic(f"shapes-stack-{size[0]}x{size[1]}", stacking_script(screen), size=size)
            self.assertRanCleanly(run)
            with self.subTest(size=size):
                self.assertEqual(run.lines("scene")[-1], "MakeHamburger")
                self.assertEqual(run.lines("sound").count("sound/select.mp3") - 2, 4, "all four stacked")
                plates, wall = run.shot("plates.png"), run.shot("wall.png")
                # Above a plate's far rim (69 points over its centre) the wall shows, as after
                # the plates have gone; the top bun may stand a little higher than the rim.
                for x, above in ((172, 66), (411, 66), (649, 66), (884, 80)):
                    same = total = 0
                    for dy in range(above, above + 60, 4):
                        for dx in range(-60, 61, 8):
                            px, py = screen.pixel((x + dx, 614 + dy))
                            a, b = plates.pixel(px, py), wall.pixel(px, py)
                            same += e2e.near(a, b, 30)
                            total += 1
                    self.assertGreater(same / total, 0.95, f"something stands above the plate at {x}")


if __name__ == "__main__":
    e2e.main()
