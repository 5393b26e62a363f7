"""The monkey's event maker: the script lines of one run, for the scene the model believes the
game is in.

A child presses everything: the scene's buttons and items (scenes.py, weighted toward what
leads somewhere seen little), its plan (the steps that get it done) with fidgeting between the
steps, random taps and drags, fingers that never lift, up to ten fingers at once, the device's
keys, going away and back, lost drawing contexts and action-sheet answers; and, on a clock of
its own, a resting palm.
"""
import random

from commands import FPS, RANDOM_DRAG, RANDOM_TAP, Command, drag, finger, key, note, nth_finger, tap, wait
from model import LOOK_FRAMES
import scenes as table

# How often a scene's plan (scenes.PLANS) is played on entering it, and how often a step of the
# plan gives way to the monkey's usual random input.
PLAN_CHANCE = 0.5
PLAN_STRAY = 0.1
# The palm: after a pause of PALM_PAUSE_FRAMES it comes down with PALM_CHANCE at each step, rests
# PALM_REST_FRAMES (2 to 10 s of game time), and twitches every PALM_TWITCH_FRAMES in
# PALM_TWITCHING of its spells.
PALM_CHANCE = 0.5
PALM_PAUSE_FRAMES = (60, 420)
PALM_REST_FRAMES = (120, 600)
PALM_TWITCH_FRAMES = (20, 90)
PALM_TWITCHING = 0.5


class EventMaker:
    """Writes one chunk at a time for the scene it believes the game is in, with a palm that
    comes and goes on its own clock (see `palm_commands`)."""

    def __init__(self, rng, model, pictures, seen, plan_chance=PLAN_CHANCE, plan_stray=PLAN_STRAY,
                 palm_chance=PALM_CHANCE, palm_rng=None):
        self.rng = rng
        self.model = model
        self.pictures = pictures
        self.seen = seen    # frames shown per scene so far: the less seen, the more wanted
        self.plan_chance = plan_chance
        self.plan_stray = plan_stray
        self.plan = []
        self.palm_chance = palm_chance
        # The palm draws from its own sequence, so that without it the rest plays as before.
        self.palm_rng = palm_rng or random.Random(rng.random())
        self.palm = None
        self.palm_gap = 0
        self.stuck = set()   # fingers (1 to 9) a gesture left down

    def weight(self, target):
        """A target known to lead to a scene seen less than this one is worth more: that is
        how the monkey gets deeper into the game."""
        leads = self.model.leads.get((self.scene, target.name), {})
        here = self.seen.get(self.scene, 0)
        if any(s != self.scene and s != "-" and self.seen.get(s, 0) < here for s in leads):
            return target.weight * 3
        return target.weight

    def chunk(self, events, screen, scene="LoadingPage"):
        """`events` inputs for a game that is in `scene` (a run starts at the loading screen,
        or where a route has taken it)."""
        self.screen = screen
        self.scene = scene
        self.frames_in_scene = 1
        self.dialog = False
        self.background = False
        self.settling = False
        self.choose_plan()
        self.noted = None
        self.palm = None
        self.palm_gap = self.palm_pause()
        self.stuck = set()
        out = []
        inputs = 0
        while inputs < events:
            if self.noted != self.scene:
                self.noted = self.scene
                out.append(note(f"in {self.scene}" + (" (plan)" if self.plan else "")))
            for c in self.palm_commands() + self.step():
                out.append(c)
                inputs += c.is_input
                self.advance(c)
        if self.background:
            out.append(key("foreground"))
        if self.palm:
            out.append(self.lift_palm())
        return out

    def advance(self, c):
        c.palm = self.palm is not None
        if c.kind == "background":
            self.background = True
        elif c.kind == "foreground":
            self.background = False
        if self.background:
            return
        self.frames_in_scene += c.frames
        if self.palm:
            self.palm["left"] -= c.frames
            self.palm["twitch"] -= c.frames
        else:
            self.palm_gap -= c.frames
        auto = self.model.auto.get(self.scene)
        if not auto and self.scene in table.PASSING:
            auto = (table.PASSING[self.scene], table.PASSING_FRAMES)
        if auto and self.frames_in_scene >= auto[1]:
            self.enter(auto[0])

    def enter(self, scene):
        if scene and scene != self.scene:
            self.scene = scene
            self.frames_in_scene = 0
            self.dialog = False
            # A new scene slides its things in; a child mostly looks before pressing.
            self.settling = self.rng.random() < 0.6
            self.choose_plan()

    def choose_plan(self):
        plan = table.PLANS.get(self.scene)
        self.plan = list(plan) if plan and self.rng.random() < self.plan_chance else []

    def follow_plan(self):
        """The commands of the plan's next step."""
        step = self.plan.pop(0)
        if isinstance(step, int):
            return [wait(step)]
        if isinstance(step, tuple):
            step = self.rng.choice(step)
        step, leads_to = table.plan_step(step)
        if not step:
            self.enter(leads_to)
            return []
        target = next((t for t in table.SCENES.get(self.scene, []) + table.DIALOG if t.name == step), None)
        if target is None:
            raise ValueError(f"the plan of {self.scene} names no target \"{step}\"")
        known = (self.scene, target.name) in self.model.leads
        out = self.aim(target)
        if target in table.DIALOG:
            self.dialog = False
        if leads_to and not known:
            # Until the model has seen where the step leads, the plan says it.
            self.enter(leads_to)
        return out

    def jitter(self, p, spread=8):
        return (p[0] + self.rng.uniform(-spread, spread), p[1] + self.rng.uniform(-spread, spread))

    def anywhere(self):
        s = self.screen
        return (self.rng.uniform(s.left, s.right), self.rng.uniform(s.bottom, s.top))

    def look(self):
        return wait(LOOK_FRAMES + self.rng.choice([1, 5, 15]))

    def after_aimed(self, target_name, asks=False):
        """What a tap or drop at a known target changed, as far as the model knows."""
        follow = []
        going = self.model.next_scene(self.rng, self.scene, target_name)
        known = (self.scene, target_name) in self.model.leads
        if self.rng.random() < (0.4 if not known else 0.08):
            follow.append(self.look())
        if going and going != self.scene:
            self.enter(going)
        elif asks:
            self.dialog = True
        return follow

    def step(self):
        r = self.rng.random
        s, p = self.screen, self.pictures
        if self.background:
            if r() < 0.15:
                return [tap(*self.anywhere())]
            return [key("foreground")]

        if self.plan:
            return self.follow_plan() if r() >= self.plan_stray else self.random_input(leaving=False)
        if self.dialog and r() < 0.75:
            quits = self.scene in table.QUITS_ON_YES
            choice = self.rng.choices(["dialog:no", "dialog:yes", "dialog:ok"],
                                      weights=[0.5, 0.03 if quits else 0.2, 0.3])[0]
            target = next(t for t in table.DIALOG if t.name == choice)
            # The dialog grows in for 0.3 s; a finger may come before it is ready.
            out = [tap(*self.jitter(target.at(s, p), 12), target=choice)]
            if r() < 0.5:
                out.insert(0, wait(self.rng.randint(1, 20)))
            out += self.after_aimed(choice)
            self.dialog = False
            return out

        if self.settling:
            self.settling = False
            return [wait(self.rng.randint(20, 50))]
        targets = table.SCENES.get(self.scene, [])
        if self.scene in table.PASSING and r() < 0.5:
            return [wait(self.rng.choice([10, 20, 30]))]
        roll = r()
        if targets and roll < 0.55:
            target = self.rng.choices(targets, weights=[self.weight(t) for t in targets])[0]
            return self.aim(target)
        return self.random_input()

    def random_input(self, leaving=True):
        """Input aimed at nothing in particular, and the phone's interruptions. Random input may
        press something too; the model learns how often it leads away. Between a plan's steps
        (`leaving` False) no back key: a child fidgets, but does not leave on purpose."""
        r = self.rng.random
        kinds = [
            (0.30, lambda: self.unaimed([tap(*self.anywhere(), target=RANDOM_TAP)])),
            (0.15, lambda: self.unaimed([drag(self.anywhere(), self.anywhere(), self.rng.randint(1, 60),
                                              target=RANDOM_DRAG)])),
            (0.10, self.finger),
            (0.05, self.fingers),
            (0.03, lambda: [key("menu")]),
            (0.08, lambda: [key("background")] + ([wait(self.rng.randint(1, 30))] if r() < 0.5 else [])),
            (0.04, lambda: [key("context-lost")]),
            (0.04, lambda: [self.sheet_answer()]),
            (0.16, lambda: [wait(self.rng.choice([1, 2, 5, 10, 20, 40]))]),
        ]
        if leaving:
            kinds.append((0.10, self.back_key))
        weights, actions = zip(*kinds)
        return self.rng.choices(actions, weights=weights)[0]()

    def back_key(self):
        going = self.model.next_scene(self.rng, self.scene, "back")
        if going and going != self.scene:
            self.enter(going)
        elif self.scene not in table.BACK_CLOSES:
            self.dialog = True
        return [key("back")]

    def sheet_answer(self):
        return Command(f"sheet {self.rng.randint(0, 2)}", 1, "sheet")

    def unaimed(self, out):
        going = self.model.next_scene(self.rng, self.scene, out[0].target)
        if going and going != self.scene and going != "-":
            self.enter(going)
        return out

    def aim(self, target):
        s, p = self.screen, self.pictures
        if isinstance(target, table.Tap):
            x, y = self.jitter(target.at(s, p))
            out = [tap(x, y, target=target.name)]
            if target.sheet and self.rng.random() < 0.8:
                out.append(wait(self.rng.randint(5, 40)))
                out.append(self.sheet_answer())
            return out + self.after_aimed(target.name, target.asks)
        if isinstance(target, table.Drag):
            lo, hi = target.seconds
            frames = int(self.rng.uniform(lo, hi) * FPS)
            out = [drag(self.jitter(target.start(s, p), 6), self.jitter(target.end(s, p), 10), frames,
                        target=target.name)]
            return out + self.after_aimed(target.name)
        points = target.points(s, p)
        out = [finger("down", *points[0], target=target.name)]
        out += [finger("move", *pt) for pt in points[1:]]
        out.append(finger("up", *points[-1]))
        # One path is many commands but one gesture: count it as its down and up.
        for c in out[1:-1]:
            c.is_input = False
        return out + self.after_aimed(target.name)

    def fingers(self):
        """Two to ten fingers at once: a pinch, a hand flat on the screen, a second finger
        while the first drags. Most lift; one may stay (its next down comes anyway). A resting
        palm keeps its own finger."""
        free = [n for n in range(10) if not self.palm or n != self.palm["id"]]
        ids = self.rng.sample(free, self.rng.randint(2, len(free)))
        at = {n: self.anywhere() for n in ids}
        out = [nth_finger("fdown", n, *at[n]) for n in ids]
        for _ in range(self.rng.randint(0, 10)):
            n = self.rng.choice(ids)
            at[n] = (at[n][0] + self.rng.uniform(-80, 80), at[n][1] + self.rng.uniform(-80, 80))
            out.append(nth_finger("fmove", n, *at[n]))
        lifting = ids if self.rng.random() < 0.8 else ids[:-1]
        self.stuck = (self.stuck | set(ids)) - set(lifting)
        self.rng.shuffle(lifting)
        out += [nth_finger("fup", n, *at[n]) for n in lifting]
        # One gesture: counted as its first finger down and its last up.
        out[0].is_input = True
        out[-1].is_input = True
        return out

    def finger(self):
        """A finger that goes down, wanders, and may never lift (the next touch comes anyway)."""
        out = [finger("down", *self.anywhere())]
        x, y = self.anywhere()
        for _ in range(self.rng.randint(0, 8)):
            x, y = x + self.rng.uniform(-60, 60), y + self.rng.uniform(-60, 60)
            out.append(finger("move", x, y))
        if self.rng.random() < 0.8:
            out.append(finger("up", x, y))
        return out



    # --- the resting palm ---------------------------------------------------------------
    # A child holding a tablet rests the heel of a hand on it for seconds at a time, mostly
    # near an edge, sometimes on a card or an item, and it twitches now and then while the
    # other hand plays. The palm is a finger of its own (1 to 9, never finger 0, which taps and
    # drags), with its own clock in frames: it comes down after a pause, rests, and lifts.

    def palm_pause(self):
        return self.palm_rng.randint(*PALM_PAUSE_FRAMES)

    def palm_commands(self):
        """What the palm does before the next step: come down, twitch or lift."""
        if self.background:
            return []
        if self.palm is None:
            if self.palm_gap > 0 or self.palm_chance <= 0 or self.palm_rng.random() >= self.palm_chance:
                return []
            return [self.rest_palm()]
        if self.palm["left"] <= 0:
            return [self.lift_palm()]
        if self.palm["twitch"] <= 0:
            self.palm["twitch"] = self.twitch_pause()
            x, y = self.palm["at"]
            # Mostly a shiver of a few points; now and then the hand shifts.
            reach = 4 if self.palm_rng.random() < 0.8 else 30
            self.palm["at"] = self.on_screen((x + self.palm_rng.uniform(-reach, reach), y + self.palm_rng.uniform(-reach, reach)))
            return [nth_finger("fmove", self.palm["id"], *self.palm["at"])]
        return []

    def rest_palm(self):
        s = self.screen
        free = [n for n in range(1, 10) if n not in self.stuck]
        n = self.palm_rng.choice(free or list(range(1, 10)))
        if self.palm_rng.random() < 0.6:
            # The heel of a hand near an edge: a bottom corner or a side.
            edge = self.palm_rng.choice(["left", "right", "bottom-left", "bottom-right"])
            inset = self.palm_rng.uniform(5, 70)
            x = s.left + inset if "left" in edge else s.right - inset
            y = s.bottom + self.palm_rng.uniform(5, 90) if edge.startswith("bottom") else \
                self.palm_rng.uniform(s.bottom + 40, s.top - 40)
            at = (x, y)
        else:
            at = self.anywhere()
        twitching = self.palm_rng.random() < PALM_TWITCHING
        self.palm = {"id": n, "at": at, "left": self.palm_rng.randint(*PALM_REST_FRAMES),
                     "twitch": self.twitch_pause() if twitching else float("inf")}
        self.stuck.discard(n)
        c = nth_finger("fdown", n, *at)
        c.is_input = True
        c.kind = "palm down"
        return c

    def twitch_pause(self):
        return self.palm_rng.randint(*PALM_TWITCH_FRAMES)

    def lift_palm(self):
        c = nth_finger("fup", self.palm["id"], *self.palm["at"])
        c.is_input = True
        c.kind = "palm up"
        self.palm = None
        self.palm_gap = self.palm_pause()
        return c

    def on_screen(self, p):
        s = self.screen
        return (min(max(p[0], s.left + 1), s.right - 1), min(max(p[1], s.bottom + 1), s.top - 1))
