"""The road played as a child who cannot read plays it, through ./picnic at 1024x768 and
2340x1080: on every scene that waits for a move, no touch for 7 s brings the pointing hand
(shot, pixel-checked), its way ends on the target, and the first touch hides it; a photo taken
while the hand shows leaves it out; the burger's and the hot dog's presentations and the packed
shelves end with the celebration (shot and applause), once.

Each chain is the script of that chain's own test, with a stop on each waiting scene: a quiet
touch where nothing answers, 7.6 s without a touch, a shot with the hand, a finger down, a
shot without it."""
import math
import os
import unittest

import e2e
import fitting
import test_burger_stations as burger
import test_hotdog_chain as hotdog
import test_icechest_and_packing as icechest
import test_picnic_eating as picnic
from test_screen_shapes import stacking_script

SIZES = [(1024, 768), (2340, 1080)]
HINT_WAIT = 7.3          # after the quiet touch and 0.3 s: 7.6 s without a touch
APPLAUSE = "sound sound/applaud.mp3"
ASSETS = os.path.join(e2e.ROOT, "assets")


def picture_size(name):
    import struct
    with open(os.path.join(ASSETS, name), "rb") as f:
        header = f.read(24)
    return struct.unpack(">II", header[16:24])


def around(centre, size):
    """The box (left, bottom, right, top) of that size around a centre."""
    return (centre[0] - size[0] / 2, centre[1] - size[1] / 2, centre[0] + size[0] / 2, centre[1] + size[1] / 2)


def inside(point, box):
    return box[0] <= point[0] <= box[2] and box[1] <= point[1] <= box[3]


def stop(name, quiet):
    q = f"{quiet[0]:.2f} {quiet[1]:.2f}"
    return (f"# {name}: no touch for 7 s shows the hand, the first touch hides it.\n"
            f"tap {q}\nwait 0.3\nshot {name}-before.png\nwait {HINT_WAIT}\nshot {name}-hint.png\n"
            f"down {q}\nwait 0.4\nshot {name}-gone.png\nup {q}\n")


def insert(script, anchor, block):
    """`block` right after the first `anchor` in `script`."""
    if anchor not in script:
        raise AssertionError(f"no {anchor!r} in the script")
    i = script.index(anchor) + len(anchor)
    return script[:i] + block + script[i:]


class Stop:
    """A waiting scene: where the stop goes in the chain's script, where a touch does nothing,
    and whether the hand's way (start, rest: script points) ends on the target."""

    def __init__(self, scene, anchor, quiet, ends_on_target):
        self.scene, self.anchor, self.quiet, self.ends_on_target = scene, anchor, quiet, ends_on_target


# --- the chains -------------------------------------------------------------------------------

def corner(fit):
    """A point near the visible area's lower-left corner, where no scene has anything."""
    return fit.visible_design(24, 24)


def burger_chain(fit):
    row = (fit.origin[1] + fit.visible[1]) / 2 - fit.offset[1]
    card = fitting.food_card(fit, 0)
    stops = [
        Stop("ChooseLevel", "wait 6\n", corner(fit),
             lambda start, rest: inside(rest, around((260, row), picture_size("3select_sence/scene_box.png")))),
        Stop("ChooseFood", "wait 1.2\n", corner(fit),
             lambda start, rest: inside(rest, (card[0] - 150, card[1] - 210, card[0] + 150, card[1] + 210))),
        Stop("MakeMeat", "# Patty mixing: soy sauce, salt and egg onto the plate, stir, next twice.\nwait 1.5\n",
             corner(fit), lambda start, rest: inside(rest, around((370, 434.5), picture_size("hamburger_images/plate0.png")))),
        Stop("BakeMeat", "# Patty frying: the hop, then onto the flame.\nwait 1.8\n", corner(fit),
             lambda start, rest: inside(rest, burger.STOVE_BOX)),
        Stop("CutTomato", "# Tomato slicing: onto the board, two cuts, back to the plate.\nwait 2\n", corner(fit),
             lambda start, rest: inside(rest, around((527.5, 311), picture_size("hamburger_images/chopping board.png")))),
        Stop("MakeHamburger", "wait 2.8\nshot plates.png\n", corner(fit),
             lambda start, rest: inside(rest, around(burger.BUN, picture_size("hamburger_images/bun1_board.png")))),
        # After its celebration, which holds the hand off while it lasts.
        Stop("HamburgerShare", "shot presentation-party.png\nwait 4\n", corner(fit),
             lambda start, rest: inside(rest, around(fit.next_button(), (90, 90)))),
    ]
    favorite = fit.visible_design(fit.visible[0] - 160, fit.visible[1] - 60)
    tick = fit.visible_design(fit.visible[0] / 2, fit.visible[1] / 2 - 210 + 75)
    f = lambda p: f"{p[0]:.2f} {p[1]:.2f}"   # noqa: E731
    script = stacking_script(fit) + (
        # The presentation comes on show and celebrates.
        "wait 2.5\nshot presentation-party.png\nwait 4\n"
        # The hand shows again; a favorite taken now, the hand still fading on the screen...
        f"wait 7.6\nshot with-hand.png\ntap {f(favorite)}\nshot photo-moment.png\nwait 1.5\ntap {f(tick)}\nwait 1\n"
        # ...and one taken with no hand anywhere: the two photos are the same.
        f"tap {f(favorite)}\nwait 1.5\ntap {f(tick)}\nwait 1\n")
    return script, stops


class ChildRoad(e2e.PicnicTestCase):
    def play(self, name, size, script, stops, **kw):
        for s in stops:
            script = insert(script, s.anchor, stop(s.scene, s.quiet))
        run = e2e.run_picnic(f"child-{name}-{size[0]}x{size[1]}", script, size=size, **kw)
        self.assertRanCleanly(run)
        return run

    # --- the hand -----------------------------------------------------------------------------

    def hint_of(self, run, scene):
        """The first hint line shown while `scene` runs: (kind, start, rest, turn), world points."""
        current = None
        for line in run.trace:
            if line.startswith("scene "):
                current = line[len("scene "):]
            elif line.startswith("hint ") and current == scene:
                kind, *numbers = line[len("hint "):].split()
                x0, y0, x1, y1, turn = (float(n) for n in numbers)
                return kind, (x0, y0), (x1, y1), turn
        self.fail(f"no hand in {scene}")

    @staticmethod
    def difference(a, b):
        return sum(abs(p - q) for p, q in zip(a[:3], b[:3]))

    def check_stops(self, run, fit, stops):
        for s in stops:
            with self.subTest(s.scene):
                kind, start, rest, turn = self.hint_of(run, s.scene)
                self.assertTrue(s.ends_on_target(fit.script(start), fit.script(rest)),
                                f"{s.scene}: the {kind} from {fit.script(start)} ends at {fit.script(rest)}")
                # Points of the finger and palm behind the fingertip (clear of the target, which may
                # pulse), and either side of them.
                d = (math.sin(math.radians(turn)), math.cos(math.radians(turn)))
                n = (d[1], -d[0])
                samples = [(rest[0] - d[0] * k + n[0] * side, rest[1] - d[1] * k + n[1] * side)
                           for k in (30, 50, 70) for side in (-9, 0, 9)]
                before, hint, gone = (run.shot(f"{s.scene}-{shot}.png") for shot in ("before", "hint", "gone"))
                changed = back = 0
                for world in samples:
                    x, y = fit.pixel(fit.script(world))
                    # The white glove on a cream wall differs by some 50; its outline by far more.
                    changed += self.difference(hint.pixel(x, y), before.pixel(x, y)) > 40
                    back += self.difference(gone.pixel(x, y), before.pixel(x, y)) <= 60
                self.assertGreaterEqual(changed, 4, f"{s.scene}: the hand is not in the shot")
                self.assertGreaterEqual(back, len(samples) - 1, f"{s.scene}: the hand stays after the touch")

    def check_celebration(self, run, fit, scene, party, after):
        """Once in the scene's visit: the applause, and sparkles in the middle of its shot."""
        lines, current = [], None
        for line in run.trace:
            if line.startswith("scene "):
                current = line[len("scene "):]
            elif current == scene:
                lines.append(line)
        self.assertEqual(lines.count(APPLAUSE), 1, f"{scene} celebrates once")
        sparkling = 0
        for dx in range(-200, 201, 10):
            for dy in range(-150, 151, 10):
                x, y = fit.pixel(fit.visible_design(fit.visible[0] / 2 + dx, fit.visible[1] / 2 + dy))
                sparkling += self.difference(run.shot(party).pixel(x, y), run.shot(after).pixel(x, y)) > 90
        self.assertGreater(sparkling, 20, f"no sparkles in {scene}'s {party}")

    # --- the chains -----------------------------------------------------------------------------

    def burger(self, size):
        fit = fitting.Screen(*size)
        script, stops = burger_chain(fit)
        run = self.play("burger", size, script, stops)
        self.check_stops(run, fit, stops)
        with self.subTest("the photo leaves the hand out"):
            kind, start, rest, turn = self.hint_of(run, "HamburgerShare")
            x, y = fit.pixel(fit.script((rest[0] - 30 * math.sin(math.radians(turn)),
                                         rest[1] - 30 * math.cos(math.radians(turn)))))
            self.assertGreater(self.difference(run.shot("photo-moment.png").pixel(x, y),
                                               run.shot("HamburgerShare-before.png").pixel(x, y)), 60,
                               "the hand is still on the screen as the photo is taken")
            favorites = os.path.join(run.data_dir, "storage", "velpinox", "favorite")
            first, second = (e2e.pngread.read(os.path.join(favorites, f"fav_{i}.png")) for i in (0, 1))
            differing = sum(1 for y in range(0, first.height, 3) for x in range(0, first.width, 3)
                            if self.difference(first.pixel(x, y), second.pixel(x, y)) > 24)
            self.assertLess(differing, 10, "the photo taken with the hand showing differs from one without")
        with self.subTest("the presentation's celebration"):
            self.check_celebration(run, fit, "HamburgerShare", "presentation-party.png", "with-hand.png")

    def test_the_burger_road_on_the_designs_shape(self):
        self.burger(SIZES[0])

    def test_the_burger_road_on_a_wide_phone(self):
        self.burger(SIZES[1])

    def hot_dog(self, size):
        fit = fitting.Screen(*size)
        s = hotdog.Screen(*size)
        script = hotdog.chain(s)
        stops = [
            Stop("CutSingle", "shot three_pieces.png\nwait 1.8\n", corner(fit),
                 lambda start, rest: rest[1] < start[1] - 70 and abs(rest[0] - start[0]) < 2),
            Stop("BakeHotdog", "# Sausage frying: grip it on the plate, into the oil, away and back while it sizzles.\n"
                 "wait 2.6\n", corner(fit),
                 lambda start, rest: inside((rest[0], rest[1] + 47), around(hotdog.OIL, picture_size("hotdog_image/oil.png")))),
            Stop("MakeHotdog", "# Hot dog assembly: cut the bun, lay the sausage in, sweep the mustard.\nwait 3.2\n",
                 corner(fit), lambda start, rest: start[0] - rest[0] > 250),
        ]
        sweep = "drag {0:.1f} {1:.1f} {2:.1f} {3:.1f} 0.6\n".format(*hotdog.SWEEP_START,
                                                                  *hotdog.add(hotdog.SWEEP_START, (365, 0)))
        script = insert(script, sweep, "wait 0.8\nshot hotdog-party.png\n")
        script = insert(script, "shot mustard_line.png\n", "wait 2\nshot hotdog-after.png\n")
        run = self.play("hotdog", size, script, stops, prepare=hotdog.opened_hot_dog)
        self.check_stops(run, fit, stops)
        with self.subTest("the hot dog's celebration"):
            self.check_celebration(run, fit, "MakeHotdog", "hotdog-party.png", "hotdog-after.png")

    def test_the_hot_dog_road_on_the_designs_shape(self):
        self.hot_dog(SIZES[0])

    def test_the_hot_dog_road_on_a_wide_phone(self):
        self.hot_dog(SIZES[1])

    def packing(self, size):
        fit = fitting.Screen(*size)
        every_thing = list(icechest.THINGS)
        script = icechest.icechest_script(fit) + icechest.packing_steps(fit, every_thing)
        apple = fit.background(icechest.SPOTS["apple"])
        first = fit.background(icechest.THINGS[every_thing[0]])
        stops = [
            Stop("MakeIcechest", fitting.tap(fitting.food_card(fit, 2)) + "wait 1.6\n", corner(fit),
                 lambda start, rest: inside(rest, around(apple, (100, 100)))),
            Stop("MakeOtherPoint", fitting.tap(fitting.food_card(fit, 3)) + "wait 1.5\n", corner(fit),
                 lambda start, rest: inside(rest, around(first, (160, 160)))),
        ]
        last = fitting.tap(fit.background(icechest.THINGS[every_thing[-1]])) + "wait 1.2\nshot basket.png\n"
        script = insert(script, last, "wait 0.8\nshot shelves-party.png\nwait 3.5\nshot shelves-after.png\n")
        run = self.play("packing", size, script, stops, prepare=icechest.with_food_level(4))
        self.check_stops(run, fit, stops)
        with self.subTest("the packed shelves' celebration"):
            self.check_celebration(run, fit, "MakeOtherPoint", "shelves-party.png", "shelves-after.png")
            corner_px = fit.pixel(fit.visible_design(30, 30))
            dark, lit = run.shot("basket.png").pixel(*corner_px), run.shot("MakeOtherPoint-before.png").pixel(*corner_px)
            self.assertLess(sum(dark[:3]), 0.6 * sum(lit[:3]), "the screen darkens")

    def test_the_ice_chest_and_the_other_things_on_the_designs_shape(self):
        self.packing(SIZES[0])

    def test_the_ice_chest_and_the_other_things_on_a_wide_phone(self):
        self.packing(SIZES[1])

    def picnic(self, size):
        fit = fitting.Screen(*size)
        screen = picnic.Screen(*size)
        script = picnic.script(screen) + "wait 1.5\n"
        quiet_right = fit.visible_design(fit.visible[0] - 24, 24)
        stops = [
            Stop("ChooseEatFood", "wait 2.5\nshot basket.png\n", corner(fit),
                 lambda start, rest: inside(rest, around(picnic.PLACES[0], (50, 50)))),
            Stop("EatFoodOutside", "wait 3.2\nshot eating_start.png\n", quiet_right,
                 lambda start, rest: inside(rest, around(picnic.HAMBURGER, (180, 180)))),
        ]
        script += stop("PlayingOutside", corner(fit))
        name = f"child-picnic-{size[0]}x{size[1]}"
        run = self.play("picnic", size, script, stops, prepare=picnic.prepare_packed,
                        env={"PICNIC_ASSETS": os.path.join(e2e.WORK, name, "assets")})
        stops.append(Stop("PlayingOutside", "", corner(fit),
                          lambda start, rest: inside(rest, around((923, 283), (200, 200)))))
        self.check_stops(run, fit, stops)

    def test_the_picnic_on_the_designs_shape(self):
        self.picnic(SIZES[0])

    def test_the_picnic_on_a_wide_phone(self):
        self.picnic(SIZES[1])


if __name__ == "__main__":
    e2e.main()
