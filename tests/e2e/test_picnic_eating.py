"""The picnic through ./picnic as a child plays it: from the main menu to the scene selection's
eat food card, the things laid on the cloth one by one until the finale, then the character
fed, given a drink poured into the cup and dressed from the clothes table. Played at 4:3, on a
wide (16:9) and on a tall (5:4) screen.

The packed things come from the food position file: the run uses an assets folder of its own
(PICNIC_ASSETS) whose file marks the fork, the cups, the bottles and the rattle as taken, and a
settings file in which eating is already open."""
import json
import os
import plistlib
import shutil
import unittest

import e2e

PACKED = ("fork.png", "cups.png", "bottles.png", "rattle.png")
# The taken things in the file's order and their places on the cloth (design points).
PLACES = [(318, 530), (492, 530), (664, 530), (836, 530), (318, 400), (492, 400), (664, 400),
          (492, 270), (836, 270), (492, 140)]
HAMBURGER, COLA, CUP, BOTTLE = (728.5, 212), (443.5, 371), (437, 219), (651.5, 278.5)
MOUTH = (714, 475)
DRESS = 2   # the clothes table's third cloth


class Screen:
    """The game's screen fitting for a frame size: where the runner's design points land."""

    def __init__(self, width, height):
        self.size = (width, height)
        sx, sy = width / 1024, height / 768
        ratio = max(sx, sy) / min(sx, sy)
        real = (1024 * ratio, 768 * ratio)
        self.offset = ((real[0] - 1024) / 2, (real[1] - 768) / 2)
        scale = max(width / real[0], height / real[1])
        self.visible = (width / scale, height / scale)
        self.origin = ((real[0] - self.visible[0]) / 2, (real[1] - self.visible[1]) / 2)

    def from_world(self, x, y):
        """The runner's point for a world point."""
        return x - self.offset[0], y - self.offset[1]

    def slot(self, k=0):
        """The toolbar's k-th resting place, counted from the lowest."""
        return self.from_world(self.origin[0] + 115, self.origin[1] + self.visible[1] - 600 + 120 * k)

    def next_button(self):
        return self.from_world(self.origin[0] + self.visible[0] - 55, self.origin[1] + self.visible[1] / 2)

    def play_button(self):
        return self.from_world(self.origin[0] + self.visible[0] / 2, self.origin[1] + self.visible[1] * 0.4)

    def clothes_cell(self, index):
        """The centre of a cell once the table has scrolled its first cells in."""
        return self.from_world(self.origin[0] + 65, self.origin[1] + 657 - 122 * index)

    def pixel(self, design):
        """The shot's pixel (from its top-left) of a runner's design point."""
        wx, wy = design[0] + self.offset[0], design[1] + self.offset[1]
        w, h = self.size
        return ((wx - self.origin[0]) * w / self.visible[0],
                h - (wy - self.origin[1]) * h / self.visible[1])


def at(point):
    return f"{point[0]:.2f} {point[1]:.2f}"


def script(screen):
    lines = ["# Main menu, welcome, scene selection: the eat food card is in focus.",
             "wait 2", f"tap {at(screen.play_button())}", "wait 6", "tap 507 384"]
    return "\n".join(lines) + "\n" + picnic_steps(screen)


def picnic_steps(screen, places=PLACES):
    """From the picnic basket's arrival to eating's next: the cloth laid (`places`, the taken
    things' places in order), the character fed, given a drink and dressed."""
    lines = ["# The basket drops, the toolbar comes down; then each lowest icon onto its place.",
             "wait 2.5", "shot basket.png"]
    for n, place in enumerate(places):
        lines += [f"drag {at(screen.slot())} {at(place)} 0.4", "wait 1.5"]
        if n == 4:
            lines.append("shot half_laid.png")
    lines += ["wait 1", "shot finale.png", f"tap {at(screen.next_button())}",
              "# Eating outside: the menus answer after 1.5 s.",
              "wait 3.2", "shot eating_start.png",
              f"tap {at(HAMBURGER)}", "wait 0.35", "shot eating.png", "wait 1.8",
              f"tap {at(COLA)}", "wait 2.9", "shot cup_full.png",
              f"tap {at(CUP)}", "wait 2.1",
              f"tap {at(BOTTLE)}", "wait 1.2",
              f"tap {at(screen.clothes_cell(DRESS))}", "wait 0.3", "shot dressed.png",
              f"tap {at(screen.next_button())}", "wait 0.5"]
    return "\n".join(lines) + "\n"


def prepare_packed(data_dir):
    """Eating open in the settings; an assets folder beside the data whose food position file
    marks the packed things as taken."""
    writable = os.path.join(data_dir, "writable")
    os.makedirs(writable, exist_ok=True)
    with open(os.path.join(writable, "settings.xml"), "wb") as f:
        plistlib.dump({"canEatFood": True, "foodLevel": 4}, f)
    assets = os.path.join(os.path.dirname(data_dir), "assets")
    source = os.path.join(e2e.ROOT, "assets")
    os.makedirs(os.path.join(assets, "configs"))
    for entry in os.listdir(source):
        if entry != "configs":
            os.symlink(os.path.join(source, entry), os.path.join(assets, entry))
    for entry in os.listdir(os.path.join(source, "configs")):
        shutil.copy(os.path.join(source, "configs", entry), os.path.join(assets, "configs", entry))
    path = os.path.join(assets, "configs", "foodpositionConfig.json")
    with open(path) as f:
        positions = json.load(f)
    for group in positions.values():
        for entry in group:
            if entry["id"] in PACKED:
                entry["hasTaken"] = True
    with open(path, "w") as f:
        json.dump(positions, f)


def difference(a, b):
    return sum(abs(x - y) for x, y in zip(a[:3], b[:3]))


def brightness(p):
    return sum(p[:3]) / 3


EATING_SOUNDS = ("sound/eat.m4a", "sound/addmilk.mp3", "sound/drinking.mp3", "sound/smile.mp3")


class PicnicChecks:
    """The picnic's checks, for any test case that plays `picnic_steps`."""

    def check_picnic_sounds(self, sounds, places=PLACES):
        """`sounds`: the sound lines from the basket's arrival on."""
        self.assertEqual(sounds.count("sound/game_right.mp3"), len(places), "every thing lies on the cloth")
        self.assertEqual(sounds.count("sound/applaud.mp3"), 1)
        for effect in EATING_SOUNDS:
            self.assertIn(effect, sounds)
        self.assertEqual(sounds.count("sound/next.mp3"), 2, "the basket's next and eating's next")

    def check_shots(self, screen, run):
        def px(shot, design):
            x, y = screen.pixel(design)
            return run.shot(shot).pixel(int(x), int(y))

        # The first thing's picture has replaced its pale marker.
        self.assertGreater(difference(px("basket.png", PLACES[0]), px("half_laid.png", PLACES[0])), 60)
        # The finale dims the whole screen.
        corner = screen.from_world(screen.origin[0] + 30, screen.origin[1] + 30)
        self.assertLess(brightness(px("finale.png", corner)), 0.5 * brightness(px("half_laid.png", corner)))
        # The hamburger at the mouth, the cola in the cup, the chosen cloth worn.
        self.assertGreater(difference(px("eating_start.png", MOUTH), px("eating.png", MOUTH)), 60)
        cup_top = (CUP[0], CUP[1] + 33)
        self.assertGreater(difference(px("eating_start.png", cup_top), px("cup_full.png", cup_top)), 60)
        chest = (715, 330)
        self.assertGreater(difference(px("eating_start.png", chest), px("dressed.png", chest)), 60)


class PicnicEating(e2e.PicnicTestCase, PicnicChecks):
    def play(self, width, height):
        screen = Screen(width, height)
        name = f"picnic-eating-{width}x{height}"
        run = e2e.run_picnic(name, script(screen), size=screen.size, prepare=prepare_packed,
                             env={"PICNIC_ASSETS": os.path.join(e2e.WORK, name, "assets")})
        self.assertRanCleanly(run)
        story = [s for s in run.lines("scene") if s not in ("LoadingPage", "MainMenu", "WelcomeLayer")]
        self.assertEqual(story[:3], ["ChooseLevel", "ChooseEatFood", "EatFoodOutside"], run.describe())
        # Eating's next leads to playing outside, where that scene is built.
        self.assertIn(story[3:], ([], ["PlayingOutside"]), run.describe())
        self.check_picnic_sounds(run.lines("sound"))
        return screen, run

    def test_4_3(self):
        self.check_shots(*self.play(1024, 768))

    def test_wide(self):
        self.check_shots(*self.play(1024, 576))

    def test_tall(self):
        self.check_shots(*self.play(960, 768))


if __name__ == "__main__":
    unittest.main()
