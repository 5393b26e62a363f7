"""The ice chest and the other things played through ./picnic as a child plays them, on a 4:3,
a wide and a tall screen: one fruit dropped on the wrong spot goes home, then all nine go into
the chest, the celebration follows and next opens the other things; there three things fly into
the basket and next leads on to the picnic. Shots show the half-filled chest, the celebration,
a thing in flight and the basket."""
import json
import os
import plistlib
import unittest

import e2e
from fitting import Screen, drag, food_card, tap, to_food_selection

SIZES = [(1024, 768), (2340, 1080), (1280, 1024)]
RIGHT, WRONG, APPLAUSE = "sound/game_right.mp3", "sound/game_wrong.mp3", "sound/applaud.mp3"
SELECT = "sound/select.mp3"

# The items by tag (311 on), their homes (design points) and the order they are offered a
# touch; filled in that order, each is the first under the finger at its home.
ITEMS = ["grape", "milk", "strawberry", "banana", "orange", "apple", "juice", "cola", "soda"]
HOMES = {"grape": (602.94, 171.34), "milk": (395.73, 220.09), "strawberry": (466, 183.5),
         "banana": (521.5, 216), "orange": (380.5, 195.5), "apple": (429.33, 162.5),
         "juice": (631.1, 214.17), "cola": (474, 228.5), "soda": (555.33, 192.55)}
TOUCH_ORDER = ["apple", "strawberry", "grape", "orange", "banana", "juice", "soda", "cola", "milk"]


def data_entries(name):
    with open(os.path.join(e2e.ROOT, "assets", "configs", name)) as f:
        root = json.load(f)
    groups = root.values() if isinstance(root, dict) else root
    return [entry for group in groups if isinstance(group, (list, dict)) for entry in
            (group.values() if isinstance(group, dict) else group)]


SPOTS = {name: (e["x"], e["y"]) for name, e in zip(ITEMS, data_entries("icechestItems.json"))}
THINGS = {e["id"]: (e["x1"], e["y1"]) for e in data_entries("otherthingsConfigs.json")}


def with_food_level(level):
    def prepare(data_dir):
        os.makedirs(os.path.join(data_dir, "writable"), exist_ok=True)
        with open(os.path.join(data_dir, "writable", "settings.xml"), "wb") as f:
            plistlib.dump({"foodLevel": level}, f)
    return prepare


def icechest_script(screen):
    return to_food_selection(screen) + icechest_steps(screen)


def icechest_steps(screen):
    """From the food selection's ice chest card to the food selection again."""
    spot = lambda name: screen.background(SPOTS[name])
    s = tap(food_card(screen, 2))
    s += "wait 1.6\n"                                  # the basket drops in (1.2 s)
    s += drag(HOMES["apple"], spot("grape"))           # the wrong spot: home again
    s += "wait 0.5\n"
    for i, name in enumerate(TOUCH_ORDER):
        s += drag(HOMES[name], spot(name)) + "wait 0.7\n"
        if i == 4:
            s += "shot half_filled.png\n"
    s += "wait 1.2\nshot celebration.png\nwait 1.2\n"
    s += tap(screen.next_button()) + "wait 0.5\nshot food_selection.png\n"
    return s


def packing_script(screen):
    return to_food_selection(screen) + packing_steps(screen, ("fork.png", "cups.png", "bowl.png"))


def packing_steps(screen, things):
    """From the food selection's other things card: `things` packed one after the other (a
    shot of the first in flight, one of the basket), then next."""
    thing = lambda name: screen.background(THINGS[name])
    s = tap(food_card(screen, 3)) + "wait 1.5\n"
    s += tap(thing(things[0])) + "wait 0.25\nshot in_flight.png\nwait 1.2\n"
    for name in things[1:-1]:
        s += tap(thing(name)) + "wait 1.2\n"
    s += tap(thing(things[-1])) + "wait 1.2\nshot basket.png\n"
    s += tap(screen.next_button()) + "wait 0.5\n"
    return s


def brightness(pixel):
    return sum(pixel[:3]) / 3


class IcechestAndPacking(e2e.PicnicTestCase):
    def play(self, kind, size, level, script):
        screen = Screen(*size)
        run = e2e.run_picnic(f"{kind}-{size[0]}x{size[1]}", script(screen), size=size,
                             prepare=with_food_level(level))
        self.assertRanCleanly(run)
        return screen, run

    def at(self, run, screen, shot, point):
        x, y = screen.pixel(point)
        return run.shot(shot).pixel(x, y)

    def test_the_ice_chest_is_filled_after_one_wrong_drop_and_opens_the_other_things(self):
        for size in SIZES:
            with self.subTest(size=size):
                screen, run = self.play("icechest", size, 3, icechest_script)
                self.assertEqual(run.lines("scene")[-2:], ["MakeIcechest", "ChooseFood"])
                sounds = run.lines("sound")
                self.assertEqual(sounds.count(WRONG), 1, sounds)
                self.assertEqual(sounds.count(RIGHT), 9, sounds)
                self.assertEqual(sounds.count(APPLAUSE), 1, sounds)
                self.assertLess(sounds.index(WRONG), sounds.index(RIGHT), "the wrong drop came first")
                self.assertIn("foodLevel 4", run.lines("setting"))
                # Half filled: the apple sits red on its spot; the milk still waits at home
                # and its spot shows only its pale shadow.
                apple = self.at(run, screen, "half_filled.png", screen.background(SPOTS["apple"]))
                self.assertTrue(apple[0] > 170 and apple[1] < 120, apple)
                milk_spot = self.at(run, screen, "half_filled.png", screen.background(SPOTS["milk"]))
                milk_home = self.at(run, screen, "half_filled.png", HOMES["milk"])
                self.assertGreater(brightness(milk_home), 200, "the milk carton is white")
                self.assertLess(milk_spot[0], 200, "the milk's spot is still empty, shadow blue")
                # The celebration: the chest darkened, the next button bright over the dark.
                grass = (screen.visible[0] * 0.05, 40)
                grass = screen.visible_design(*grass)
                before = self.at(run, screen, "half_filled.png", grass)
                after = self.at(run, screen, "celebration.png", grass)
                self.assertLess(brightness(after), brightness(before) * 0.5, (before, after))
                nx, ny = screen.next_button()
                button = self.at(run, screen, "celebration.png", (nx - 22, ny))
                self.assertGreater(button[1], 140, "the next button shows over the dark layer")

    def test_three_things_fly_into_the_basket_and_next_leads_on_to_the_picnic(self):
        for size in SIZES:
            with self.subTest(size=size):
                screen, run = self.play("packing", size, 4, packing_script)
                scenes = run.lines("scene")
                self.assertIn("MakeOtherPoint", scenes)
                self.assertEqual(run.lines("sound").count(SELECT) - 2, 3, "one sound per thing after two choices")
                self.assertIn("canEatFood true", run.lines("setting"))
                # Next leads on to the picnic basket (or says it is not there yet).
                after = scenes[scenes.index("MakeOtherPoint") + 1:]
                self.assertTrue(after == ["ChooseEatFood"] or
                                (not after and "the picnic basket is not available yet" in run.stderr), after)
                # The fork has left its shelf place; in the basket shot all three places are
                # bare wall.
                fork_place = screen.background(THINGS["fork.png"])
                empty = self.at(run, screen, "in_flight.png", fork_place)
                self.assertGreater(brightness(empty), 200, f"the wall shows where the fork stood: {empty}")
                for name in ("fork.png", "cups.png", "bowl.png"):
                    wall = self.at(run, screen, "basket.png", screen.background(THINGS[name]))
                    self.assertGreater(brightness(wall), 180, f"{name} has gone: {wall}")
                rattle = self.at(run, screen, "basket.png", screen.background(THINGS["rattle.png"]))
                self.assertLess(brightness(rattle), 200, "the rattle still stands on its shelf")


if __name__ == "__main__":
    e2e.main()
