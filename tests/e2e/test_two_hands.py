"""A child's two hands through ./picnic: one hand resting on the screen, the other playing, or
two hands on two things, in every station, the picnic basket, the food selection, eating and
playing outside, on the design's shape and on a wide phone.

Every case is one run: the road to the scene (the monkey's plans of the scenes before it, from
tools/monkey/scenes.py, so the points follow any frame size), then the scene's own plan with
one of its drags played with two fingers (`fdown` / `fmove` / `fup`), then the rest of the
plan. What a child expects is that the drag completes under its own finger and the scene gets
done: the next scene comes (or, where a scene's end is a sound, that sound is heard). The
cases:

  tap elsewhere   a second finger taps beside the item half-way through the drag
  palm            a palm rests first, twitches half-way and lifts before the drop
  other item      a second finger comes down on another item mid-drag and rests there
  both moving     that second finger moves too, all along the drag

The food selection: a thumb resting on the floor, the shelf or another card, the burger card
tapped: the patty mixing comes. Eating and playing outside: two fingers on two things, both
lifted, and one thing acts."""
import os
import plistlib
import sys
import unittest
from concurrent.futures import ThreadPoolExecutor

import e2e
import test_picnic_eating as picnic

sys.path.insert(0, os.path.join(e2e.ROOT, "tools", "monkey"))
import scenes  # noqa: E402
from screen import Pictures, Screen  # noqa: E402

PICTURES = Pictures(os.path.join(e2e.ROOT, "assets"))
SIZES = [(1024, 768), (2340, 1080)]
FPS = 60
DRAG_FRAMES = 30
# Runs at once per test; CTest runs the tests side by side too.
PARALLEL_RUNS = 3

# The scenes of each chain, from the food selection's card on.
BURGER = ["MakeMeat", "BakeMeat", "CutTomato", "MakeHamburger"]
HOTDOG = ["CutSingle", "BakeHotdog", "MakeHotdog"]
CHAIN_CARD = {"MakeMeat": "hamburger", "CutSingle": "hot dog", "MakeIcechest": "ice chest"}
# The hot dog's plan without its share bar: the bun's cut is what the runs look for.
PLAN = dict(scenes.PLANS)
PLAN["MakeHotdog"] = [200, "knife", 85, "sausage to the bun", 140, "mustard", 150]


def p(point):
    return f"{point[0]:.1f} {point[1]:.1f}"


def target(scene, name):
    return next(t for t in scenes.SCENES[scene] + scenes.DIALOG if t.name == name)


def step_name(step):
    if isinstance(step, tuple):
        step = step[0]
    return scenes.plan_step(step)[0]


def play_target(t, s):
    """The script lines of one finger playing a target as the plan means it."""
    if isinstance(t, scenes.Tap):
        return [f"tap {p(t.at(s, PICTURES))}"]
    if isinstance(t, scenes.Drag):
        return [f"drag {p(t.start(s, PICTURES))} {p(t.end(s, PICTURES))} {DRAG_FRAMES / FPS!r}"]
    points = t.points(s, PICTURES)
    return [f"down {p(points[0])}"] + [f"move {p(q)}" for q in points[1:]] + [f"up {p(points[-1])}"]


def play_plan(scene, s, replace=None):
    """The scene's plan as script lines; `replace` maps a step's target name to the lines that
    play it instead."""
    lines = [f"# {scene}"]
    for step in PLAN[scene]:
        if isinstance(step, int):
            lines.append(f"wait {step / FPS!r}")
            continue
        name = step_name(step)
        if not name:
            continue
        if replace and name in replace:
            lines += replace[name]
        else:
            lines += play_target(target(scene, name), s)
    return lines


def to_choose_level(s):
    return ["wait 2.2", f"tap {p(target('MainMenu', 'play').at(s, PICTURES))}", "wait 6.4"]


def to_food_selection(s):
    return to_choose_level(s) + [f"tap {p(target('ChooseLevel', 'make food').at(s, PICTURES))}", "wait 1.2"]


def road_to(scene, s):
    """From the launch to `scene`, each scene before it played by its plan."""
    lines = to_food_selection(s)
    chain = next((c for c in (BURGER, HOTDOG, ["MakeIcechest"]) if scene in c), None)
    if chain is None:
        return lines
    lines += [f"tap {p(target('ChooseFood', CHAIN_CARD[chain[0]]).at(s, PICTURES))}"]
    for before in chain[:chain.index(scene)]:
        lines += play_plan(before, s)
    return lines


def line_between(a, b, frames):
    return [(a[0] + (b[0] - a[0]) * k / frames, a[1] + (b[1] - a[1]) * k / frames) for k in range(1, frames + 1)]


def two_fingers(case, start, end, beside, other):
    """Finger 0 drags from `start` to `end` in DRAG_FRAMES frames; finger 1 plays the case:
    `beside` is a point on nothing, `other` a point on another item."""
    path = line_between(start, end, DRAG_FRAMES)
    half = DRAG_FRAMES // 2
    out = []
    if case == "palm":
        out.append(f"fdown 1 {p(beside)}")
    out.append(f"fdown 0 {p(start)}")
    if case in ("other item", "both moving"):
        out.append(f"fdown 1 {p(other)}")
    palm = beside
    for k, q in enumerate(path):
        out.append(f"fmove 0 {p(q)}")
        if k == half and case == "tap elsewhere":
            out += [f"fdown 1 {p(beside)}", f"fup 1 {p(beside)}"]
        if k == half and case == "palm":
            palm = (beside[0] + 14, beside[1] + 9)
            out += [f"fmove 1 {p(palm)}", f"fmove 1 {p((palm[0] + 9, palm[1] + 12))}",
                    f"fup 1 {p((palm[0] + 9, palm[1] + 12))}"]
        if case == "both moving":
            out.append(f"fmove 1 {p((other[0] - 3 * (k + 1), other[1] - 4 * (k + 1)))}")
    out.append(f"fup 0 {p(end)}")
    if case == "other item":
        out.append(f"fup 1 {p(other)}")
    if case == "both moving":
        out.append(f"fup 1 {p((other[0] - 3 * DRAG_FRAMES, other[1] - 4 * DRAG_FRAMES))}")
    return out


DRAG_CASES = ["tap elsewhere", "palm", "other item", "both moving"]

# Each station: the drag played with two fingers, a point beside every item, another item
# (a target of the scene, where its drag starts), and what shows the scene done: trace lines
# after the scene's own, each at least as often as listed.
STATIONS = {
    "MakeMeat": ("salt", (150, 150), "egg", ["sound sound/addIngredient.mp3"] * 2 + ["scene BakeMeat"]),
    "BakeMeat": ("patty to the flame", (880, 600), "spatula", ["scene CutTomato"]),
    "CutTomato": ("tomato to the board", (200, 200), "knife", ["scene MakeHamburger"]),
    "MakeHamburger": ("lettuce", (850, 250), "top bun", ["scene HamburgerShare"]),
    "CutSingle": ("knife", (200, 200), None, ["scene BakeHotdog"]),
    "BakeHotdog": ("sausage to the oil", (880, 650), "spatula", ["scene MakeHotdog"]),
    "MakeHotdog": ("knife", (200, 600), "sausage to the bun", ["sound sound/cut.mp3"]),
    "MakeIcechest": ("grape", (150, 600), "strawberry", ["scene ChooseFood"]),
}


def station_script(scene, case, size):
    s = Screen(*size)
    name, beside, other, _ = STATIONS[scene]
    drag = target(scene, name)
    start, end = drag.start(s, PICTURES), drag.end(s, PICTURES)
    other_at = target(scene, other).start(s, PICTURES) if other else beside
    lines = road_to(scene, s) + play_plan(scene, s, {name: two_fingers(case, start, end, beside, other_at)})
    return "\n".join(lines + ["wait 2"]) + "\n"


def with_every_food(data_dir):
    """Settings in which every food card is open (eating is not yet: the scene selection then
    stands on its make food card)."""
    os.makedirs(os.path.join(data_dir, "writable"), exist_ok=True)
    with open(os.path.join(data_dir, "writable", "settings.xml"), "wb") as f:
        plistlib.dump({"foodLevel": 4}, f)


# --- the picnic basket, eating and playing outside --------------------------------------------

def basket_road(ps):
    return ["wait 2", f"tap {p(ps.play_button())}", "wait 6", "tap 507 384", "wait 2.5"]


def basket_script(case, size):
    """The lowest toolbar icon onto its place with two fingers; then the rest laid as usual."""
    ps = picnic.Screen(*size)
    lines = basket_road(ps)
    icon, place = ps.slot(), picnic.PLACES[0]
    lines += two_fingers(case, icon, place, (900, 120), ps.slot(1))
    lines.append("wait 1.5")
    for other in picnic.PLACES[1:]:
        lines += [f"drag {p(ps.slot())} {p(other)} 0.4", "wait 1.5"]
    lines += ["wait 1", f"tap {p(ps.next_button())}", "wait 1"]
    return "\n".join(lines) + "\n"


def eating_script(size):
    """Two fingers on the cola and the burger, lifted one after the other."""
    ps = picnic.Screen(*size)
    lines = basket_road(ps)
    for place in picnic.PLACES:
        lines += [f"drag {p(ps.slot())} {p(place)} 0.4", "wait 1.5"]
    lines += ["wait 1", f"tap {p(ps.next_button())}", "wait 5",
              f"fdown 0 {p(picnic.COLA)}", f"fdown 1 {p(picnic.HAMBURGER)}",
              f"fup 0 {p(picnic.COLA)}", "wait 0.1", f"fup 1 {p(picnic.HAMBURGER)}", "wait 3"]
    return "\n".join(lines) + "\n"


def playing_script(size):
    """Two fingers on the red ball and the balloon, lifted one after the other."""
    s = Screen(*size)
    level = scenes.SCENES["ChooseLevel"]
    swipe = next(t for t in level if t.name == "swipe left")
    card = next(t for t in level if t.name == "play outside")
    ball = target("PlayingOutside", "red ball").at(s, PICTURES)
    balloon = target("PlayingOutside", "balloon").at(s, PICTURES)
    lines = to_choose_level(s) + [f"drag {p(swipe.start(s, PICTURES))} {p(swipe.end(s, PICTURES))} 0.25",
                                  "wait 0.7", f"drag {p(swipe.start(s, PICTURES))} {p(swipe.end(s, PICTURES))} 0.25",
                                  "wait 0.7", f"tap {p(card.at(s, PICTURES))}", "wait 5",
                                  f"fdown 0 {p(ball)}", f"fdown 1 {p(balloon)}", f"fup 0 {p(ball)}", "wait 0.1",
                                  f"fup 1 {p(balloon)}", "wait 3"]
    return "\n".join(lines) + "\n"


def food_selection_script(rest, size):
    """A thumb resting at `rest` (a name: floor, shelf, another card) while the burger card is
    tapped."""
    s = Screen(*size)
    cards = {name: target("ChooseFood", name).at(s, PICTURES) for name in ("hamburger", "hot dog")}
    thumb = {"floor": (cards["hot dog"][0], s.bottom + 40), "shelf": (cards["hot dog"][0] + 160, cards["hot dog"][1] + 170),
             "another card": cards["hot dog"]}[rest]
    lines = to_food_selection(s) + [f"fdown 1 {p(thumb)}", "wait 0.3", f"fdown 0 {p(cards['hamburger'])}",
                                    f"fup 0 {p(cards['hamburger'])}", "wait 1", f"fup 1 {p(thumb)}", "wait 0.5"]
    return "\n".join(lines) + "\n"


class TwoHands(e2e.PicnicTestCase):
    def play_all(self, jobs):
        """Runs (label, script, size, prepare) jobs side by side; returns (label, run) pairs."""
        def one(job):
            label, script, size, prepare = job
            folder = "two-hands-" + label.replace(" ", "-")
            # The packed things come from an assets folder of the run's own (picnic.prepare_packed).
            env = {"PICNIC_ASSETS": os.path.join(e2e.WORK, folder, "assets")} if prepare is picnic.prepare_packed else None
            return label, e2e.run_picnic(folder, script, size=size, prepare=prepare, env=env)
        with ThreadPoolExecutor(PARALLEL_RUNS) as pool:
            return list(pool.map(one, jobs))

    def check_station(self, scene):
        done = STATIONS[scene][3]
        jobs = [(f"{scene} {case} {w}x{h}", station_script(scene, case, (w, h)), (w, h), with_every_food)
                for case in DRAG_CASES for (w, h) in SIZES]
        for label, run in self.play_all(jobs):
            with self.subTest(label):
                self.assertRanCleanly(run)
                entered = f"scene {scene}"
                self.assertIn(entered, run.trace)
                after = run.trace[run.trace.index(entered) + 1:]
                for line in set(done):
                    self.assertGreaterEqual(after.count(line), done.count(line),
                                            f"{label}: the drag did not complete under its finger ({line})\n"
                                            + "\n".join(after))

    def test_patty_mixing(self):
        self.check_station("MakeMeat")

    def test_patty_frying(self):
        self.check_station("BakeMeat")

    def test_tomato_slicing(self):
        self.check_station("CutTomato")

    def test_burger_stacking(self):
        self.check_station("MakeHamburger")

    def test_sausage_cutting(self):
        self.check_station("CutSingle")

    def test_sausage_frying(self):
        self.check_station("BakeHotdog")

    def test_hot_dog_assembly(self):
        self.check_station("MakeHotdog")

    def test_ice_chest(self):
        self.check_station("MakeIcechest")

    def test_picnic_basket(self):
        jobs = [(f"basket {case} {w}x{h}", basket_script(case, (w, h)), (w, h), picnic.prepare_packed)
                for case in DRAG_CASES for (w, h) in SIZES]
        for label, run in self.play_all(jobs):
            with self.subTest(label):
                self.assertRanCleanly(run)
                self.assertIn("scene EatFoodOutside", run.trace, "\n".join(run.trace))

    def test_food_selection_with_a_resting_thumb(self):
        jobs = [(f"food selection {rest} {w}x{h}", food_selection_script(rest, (w, h)), (w, h), with_every_food)
                for rest in ("floor", "shelf", "another card") for (w, h) in SIZES]
        for label, run in self.play_all(jobs):
            with self.subTest(label):
                self.assertRanCleanly(run)
                self.assertIn("scene MakeMeat", run.trace, "the burger card did not open")

    def test_eating_outside_one_thing_at_a_time(self):
        jobs = [(f"eating {w}x{h}", eating_script((w, h)), (w, h), picnic.prepare_packed) for (w, h) in SIZES]
        for label, run in self.play_all(jobs):
            with self.subTest(label):
                self.assertRanCleanly(run)
                after = run.trace[run.trace.index("scene EatFoodOutside"):]
                sounds = e2e.lines_of(after, "sound")
                self.assertIn("sound/addmilk.mp3", sounds, "the cola pours")
                self.assertNotIn("sound/eat.m4a", sounds, "the burger was eaten while the cola poured")

    def test_playing_outside_one_thing_at_a_time(self):
        jobs = [(f"playing {w}x{h}", playing_script((w, h)), (w, h), with_every_food) for (w, h) in SIZES]
        for label, run in self.play_all(jobs):
            with self.subTest(label):
                self.assertRanCleanly(run)
                sounds = e2e.lines_of(run.trace, "sound")
                self.assertIn("sound/ball.mp3", sounds, "the red ball flies")
                self.assertNotIn("sound/ballon.mp3", sounds, "the balloon flew while the red ball was up")


if __name__ == "__main__":
    e2e.main()
