#!/usr/bin/env python3
"""A seeded monkey: a child pressing everything, everywhere, while the phone sends the game away
and back, loses its drawing context and answers action sheets.

    tools/monkey/monkey.py --seed N --events M [--data-dir D] [--build DIR] [--jobs J]

It writes ./picnic scripts in chunks (one headless run each, traced, with per-frame statistics),
and after every run reads which scene each frame showed, so that it learns where it is and
where each button leads; its next chunks then tap the buttons and drag the items of the scene
it is in (scenes.py), so it travels through the game rather than staying on the first screen.
Quitting through the main menu's question ends a run early; the next run starts on the same
data directory, so what one run kept, the next one loads.

Some runs start from a damaged data folder (the monkey breaks the favorites index first: a
bad entry, a cut, garbage, an array), and some are killed part way (SIGKILL), so the next run
starts from what a killed run left. Fingers: besides finger 0, several fingers (up to ten) rest
and move at once.

A run fails the monkey when the process crashes or exits with an error, when standard error
carries a sanitizer report or an OpenGL error (PICNIC_GL_CHECK=1 makes the renderer check every
frame), when the game ends without being asked to, when its peak memory passes the limit, or
when the settings file or the favorites index no longer parse (Python's plistlib), lower the
progress or lose a favorite: every favorite listed before a run is still listed after it, or
kept in a set-aside copy of a damaged index, except as many as the trace shows deletions
confirmed in the gallery; and every photo in the folder before a run is there byte for byte
after it, but for those deleted. The failing run's script, logs and the data directory it
started from are kept for a replay.

Events are the commands that touch, press or change the game; the waits between them are
counted apart.
"""
import argparse
import collections
import glob
import hashlib
import json
import os
import plistlib
import random
import re
import shutil
import signal
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

import pngread  # noqa: E402
import scenes as table  # noqa: E402
from screen import Pictures, Screen  # noqa: E402

FPS = 60
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "LeakSanitizer", "runtime error:",
                   "ERROR: UndefinedBehaviorSanitizer")
JVM_MARKS = ("A fatal error has been detected by the Java Runtime Environment",
             "Exception in thread \"main\"")
GL_MARK = "OpenGL error"
# Mostly the design's shape at half size (Mesa's software rasteriser costs by the pixel), and
# a few other shapes and sizes.
SIZES = [(512, 384)] * 5 + [(640, 360), (400, 300), (568, 320), (480, 360), (384, 512), (720, 540)]
# After a tap that may change the scene, this long a look often follows, so the model sees
# where the tap led without other input in between.
LOOK_FRAMES = 75
QUIET_BEFORE = 20
MIN_LOOK_FRAMES = 30
# What the model calls input aimed at nothing in particular.
RANDOM_TAP, RANDOM_DRAG = "~tap", "~drag"
# A route longer than this is not worth replaying at the start of a run (a whole burger takes
# about 4,000 frames from the loading screen).
ROUTE_MAX_FRAMES = 6000
# How often a scene's plan (scenes.PLANS) is played on entering it, and how often a step of the
# plan gives way to the monkey's usual random input.
PLAN_CHANCE = 0.5
PLAN_STRAY = 0.1
PHOTO_NAME = re.compile(r"^fav_[0-9]+\.png$")
# The gallery's delete button: tag 11112 + the page; a dialog's yes is button 1.
DELETE_TAG = 11112
CONFIRMED = re.compile(r"^button (\d+) 1$")
# Every so many runs, one starts from a damaged index and one is killed part way (SIGKILL
# after KILL_SECONDS), so that even a short monkey meets both.
DAMAGE_EVERY, DAMAGE_FIRST = 6, 2
KILL_EVERY, KILL_FIRST = 6, 4
KILL_SECONDS = (1.5, 10.0)
# A good photo to plant where a damaged folder has none of its own.
PLANTED_PHOTO = os.path.join(ROOT, "tools", "fuzz", "corpus", "image", "rgba.png")
# Peak memory (MiB) a run may take; a sanitizer's shadow memory comes on top.
PEAK_MIB = 400
PEAK_MIB_SANITIZED = 1500
SETTING_TYPES = {"canEatFood": bool, "foodLevel": int, "isMusicOpen": bool, "isSoundOpen": bool}


class Failure(Exception):
    pass


# --- commands -----------------------------------------------------------------------------

class Command:
    """One script line, with what the monkey meant by it."""

    def __init__(self, text, frames, kind, target=None, is_input=True):
        self.text = text
        self.frames = frames          # frames it draws in the foreground
        self.kind = kind
        self.target = target          # the table's name for what it aims at, if anything
        self.is_input = is_input


def seconds_for(frames):
    # repr keeps every digit, so the runner's frame count comes back exactly.
    return repr(frames / FPS)


def fmt(v):
    return f"{v:.1f}"


def wait(frames):
    return Command(f"wait {seconds_for(frames)}", frames, "wait", is_input=False)


def tap(x, y, target=None):
    return Command(f"tap {fmt(x)} {fmt(y)}", 2, "tap", target)


def drag(a, b, frames, target=None):
    frames = max(1, frames)
    return Command(f"drag {fmt(a[0])} {fmt(a[1])} {fmt(b[0])} {fmt(b[1])} {seconds_for(frames)}",
                   frames + 2, "drag", target)


def finger(kind, x, y, target=None):
    return Command(f"{kind} {fmt(x)} {fmt(y)}", 1, kind, target)


def nth_finger(kind, n, x, y):
    """fdown, fmove or fup of finger n (0..9)."""
    return Command(f"{kind} {n} {fmt(x)} {fmt(y)}", 1, kind, is_input=False)


def key(kind):
    # Only the back key is aimed: it may ask a question or close the scene.
    return Command(kind, 1, kind, "back" if kind == "back" else None)


def note(text):
    """A comment in the script: where the monkey believes the game is, for whoever reads a
    failing run's script."""
    return Command(f"# {text}", 0, "note", is_input=False)


def rendered_frames(commands):
    """Frames each command draws, as the runner does it: none while in the background."""
    background = False
    out = []
    for c in commands:
        if c.kind == "background":
            background = True
            out.append(0)
        elif c.kind == "foreground":
            background = False
            out.append(1)
        elif c.kind in ("shot", "quit", "note"):
            out.append(0)
        else:
            out.append(0 if background else c.frames)
    return out


# --- what the monkey has learned ----------------------------------------------------------

class Model:
    def __init__(self):
        self.leads = collections.defaultdict(collections.Counter)   # (scene, target) -> next scenes
        self.dwell = collections.defaultdict(list)                  # (scene, next) -> frames shown
        self.routes = {}                                            # scene -> (size, commands, frames)
        self.auto = {}                                              # scene -> (next, frames, samples)

    def learn(self, commands, drawn, frames):
        """`frames`: the scene of every frame drawn, the first one (before any command) too."""
        starts = []
        at = 1
        for n in drawn:
            starts.append(at)
            at += n
        next_input = len(frames)
        following = [len(frames)] * len(commands)
        for i in range(len(commands) - 1, -1, -1):
            following[i] = next_input
            if commands[i].is_input:
                next_input = starts[i]
        for i, c in enumerate(commands):
            if not c.target or c.kind == "wait" or starts[i] - 1 >= len(frames):
                continue
            # What this command changed: the first other scene shown before the next input
            # (and within a look). Nothing pressed just before either, as some buttons act a
            # moment after the finger lifts. Staying counts only after a long enough look.
            if not self._quiet_before(commands, starts, drawn, i):
                continue
            before = frames[starts[i] - 1]
            end = min(starts[i] + LOOK_FRAMES, following[i], len(frames))
            after = next((f for f in frames[starts[i]:end] if f != before), None)
            if after is None and end - starts[i] < MIN_LOOK_FRAMES:
                continue
            self.leads[(before, c.target)][after or before] += 1
        # Scenes left without anything aimed at them move on by themselves after a while
        # (random taps on a loading screen change nothing).
        aimed = [False] * len(frames)
        for i, c in enumerate(commands):
            if c.target and c.target not in (RANDOM_TAP, RANDOM_DRAG) and starts[i] < len(frames):
                aimed[starts[i]] = True
        entry = 0
        for f in range(1, len(frames)):
            if frames[f] != frames[f - 1]:
                if not any(aimed[entry:f]):
                    dwell = self.dwell[(frames[f - 1], frames[f])]
                    dwell.append(f - entry)
                    del dwell[:-20]
                entry = f
        self.auto = {}
        for (scene, going), dwell in self.dwell.items():
            if len(dwell) >= 2 and (scene not in self.auto or len(dwell) > self.auto[scene][2]):
                # The lower quartile: an early way out (a random back key) is rarer than a
                # quiet passing.
                self.auto[scene] = (going, sorted(dwell)[len(dwell) // 4], len(dwell))

    @staticmethod
    def _quiet_before(commands, starts, drawn, i):
        j = i - 1
        while j >= 0 and starts[j] + drawn[j] > starts[i] - QUIET_BEFORE:
            if commands[j].is_input:
                return False
            j -= 1
        return True

    def learn_routes(self, commands, drawn, frames, size):
        """The commands that first brought this run to each scene become that scene's route,
        when they are shorter than the one known: a later run replays them to start there."""
        at, background = 1, False
        for i, c in enumerate(commands):
            at += drawn[i]
            if c.kind == "background":
                background = True
            elif c.kind == "foreground":
                background = False
            if at - 1 >= len(frames):
                break
            scene = frames[at - 1]
            if background or scene == "-" or scene in ("LoadingPage",):
                continue
            cost = at
            known = self.routes.get(scene)
            if cost <= ROUTE_MAX_FRAMES and (known is None or cost < known[2]):
                self.routes[scene] = (size, commands[:i + 1], cost)

    def forget_route(self, scene):
        self.routes.pop(scene, None)

    def next_scene(self, rng, scene, target):
        counts = self.leads.get((scene, target))
        if not counts:
            return None
        pick = rng.random() * sum(counts.values())
        for name, n in counts.items():
            pick -= n
            if pick < 0:
                return name
        return None

    def to_json(self):
        return {"leads": {f"{s} / {t}": dict(c) for (s, t), c in sorted(self.leads.items())},
                "auto": {s: {"next": n, "frames": f, "samples": k} for s, (n, f, k) in sorted(self.auto.items())},
                "routes": {s: {"size": f"{z[0]}x{z[1]}", "commands": len(c), "frames": f}
                           for s, (z, c, f) in sorted(self.routes.items())}}


# --- writing chunks -----------------------------------------------------------------------

class Monkey:
    """Writes one chunk at a time for the scene it believes the game is in."""

    def __init__(self, rng, model, pictures, seen, plan_chance=PLAN_CHANCE, plan_stray=PLAN_STRAY):
        self.rng = rng
        self.model = model
        self.pictures = pictures
        self.seen = seen    # frames shown per scene so far: the less seen, the more wanted
        self.plan_chance = plan_chance
        self.plan_stray = plan_stray
        self.plan = []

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
        out = []
        inputs = 0
        while inputs < events:
            if self.noted != self.scene:
                self.noted = self.scene
                out.append(note(f"in {self.scene}" + (" (plan)" if self.plan else "")))
            for c in self.step():
                out.append(c)
                inputs += c.is_input
                self.advance(c)
        if self.background:
            out.append(key("foreground"))
        return out

    def advance(self, c):
        if c.kind == "background":
            self.background = True
        elif c.kind == "foreground":
            self.background = False
        if self.background:
            return
        self.frames_in_scene += c.frames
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
        while the first drags. Most lift; one may stay (its next down comes anyway)."""
        ids = self.rng.sample(range(10), self.rng.randint(2, 10))
        at = {n: self.anywhere() for n in ids}
        out = [nth_finger("fdown", n, *at[n]) for n in ids]
        for _ in range(self.rng.randint(0, 10)):
            n = self.rng.choice(ids)
            at[n] = (at[n][0] + self.rng.uniform(-80, 80), at[n][1] + self.rng.uniform(-80, 80))
            out.append(nth_finger("fmove", n, *at[n]))
        lifting = ids if self.rng.random() < 0.8 else ids[:-1]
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


# --- the files a run keeps ----------------------------------------------------------------

def entry_in(text, tag, name):
    """Whether index bytes hold the entry tag -> name as the game writes it."""
    entry = re.compile(rb"<key>" + re.escape(tag.encode()) + rb"</key>\s*<string>" +
                       re.escape(name.encode()) + rb"</string>")
    return entry.search(text) is not None


class Keepsakes:
    """The settings and favorites on disk, checked after every run against the run before."""

    def __init__(self, data_dir):
        self.data_dir = data_dir
        self.writable = os.path.join(data_dir, "writable")
        self.photos = os.path.join(data_dir, "storage", "velpinox", "favorite")
        self.checked_photos = {}
        self.settings = {}
        self.favorites = {}
        self.prints = {}
        self.expected_aside = set()

    def read(self):
        settings = self._plist(os.path.join(self.writable, "settings.xml"), "settings file")
        for key, kind in SETTING_TYPES.items():
            if key in settings and type(settings[key]) is not kind:
                raise Failure(f"the setting {key} is {settings[key]!r}, not a {kind.__name__}")
        level = settings.get("foodLevel")
        if level is not None and not 1 <= level <= 4:
            raise Failure(f"foodLevel is {level}")
        favorites = self._plist(os.path.join(self.writable, "favadata.plist"), "favorites index")
        for tag, name in favorites.items():
            if not tag.lstrip("-").isdigit() or not isinstance(name, str) or not PHOTO_NAME.match(name):
                raise Failure(f"the favorites index holds {tag!r}: {name!r}")
            self._photo(os.path.join(self.photos, name))
        broken = self.set_aside()
        unexpected = sorted(set(broken) - self.expected_aside)
        if unexpected:
            raise Failure(f"the game set aside {', '.join(unexpected)} as unreadable")
        return settings, favorites

    def set_aside(self):
        """Set-aside copies of damaged files in the writable folder, by name."""
        if not os.path.isdir(self.writable):
            return []
        return [n for n in os.listdir(self.writable) if ".broken" in n]

    def photo_prints(self):
        """Every photo file in the favorites folder, by name, with a digest of its bytes."""
        prints = {}
        if os.path.isdir(self.photos):
            for name in os.listdir(self.photos):
                if PHOTO_NAME.match(name):
                    with open(os.path.join(self.photos, name), "rb") as f:
                        prints[name] = hashlib.sha1(f.read()).hexdigest()
        return prints

    def kept_aside(self, tag, name):
        """Whether a set-aside copy of the index still holds this entry."""
        for aside in self.set_aside():
            with open(os.path.join(self.writable, aside), "rb") as f:
                if entry_in(f.read(), tag, name):
                    return True
        return False

    def plant(self, count):
        """Keeps `count` more photos (a good picture, not the game's) with index entries."""
        os.makedirs(self.photos, exist_ok=True)
        os.makedirs(self.writable, exist_ok=True)
        with open(PLANTED_PHOTO, "rb") as f:
            picture = f.read()
        tags = [int(t) for t in self.favorites if t.lstrip("-").isdigit()]
        top = max(tags + [0])
        for i in range(count):
            number = top + i
            while os.path.exists(os.path.join(self.photos, f"fav_{number}.png")):
                number += 1
            name = f"fav_{number}.png"
            with open(os.path.join(self.photos, name), "wb") as f:
                f.write(picture)
            self.favorites[str(top + 1 + i)] = name
        with open(os.path.join(self.writable, "favadata.plist"), "wb") as f:
            plistlib.dump(self.favorites, f, sort_keys=False)
        self.prints = self.photo_prints()

    def damage(self, rng):
        """Breaks the favorites index the way disks and editors do; returns how."""
        index = os.path.join(self.writable, "favadata.plist")
        if len(self.favorites) < 2:
            self.plant(2)
        with open(index, "rb") as f:
            text = f.read()
        how = rng.choice(["bad value", "cut", "garbage", "array", "nul", "unknown element"])
        if how == "bad value":
            text = text.replace(b"<dict>", b"<dict>\n\t<key>77777</key>\n\t<integer>abc</integer>", 1)
        elif how == "cut":
            text = text[:rng.randint(0, len(text))]
        elif how == "garbage":
            text = bytes(rng.randrange(256) for _ in range(rng.randint(1, 200)))
        elif how == "array":
            text = text.replace(b"<dict>", b"<array>").replace(b"</dict>", b"</array>")
        elif how == "nul":
            at = rng.randint(0, len(text))
            text = text[:at] + b"\0" + text[at:]
        else:
            text = text.replace(b"<dict>", b"<dict>\n\t<key>5</key>\n\t<photo/>", 1)
        with open(index, "wb") as f:
            f.write(text)
        self.expected_aside = None   # any copy the game makes of it is expected
        # What the monkey cut or garbled is its own loss; the game must keep the rest.
        self.favorites = {t: n for t, n in self.favorites.items() if entry_in(text, t, n)}
        return how

    def _plist(self, path, what):
        if not os.path.exists(path):
            return {}
        try:
            with open(path, "rb") as f:
                value = plistlib.load(f)
        except Exception as e:  # plistlib raises several kinds
            raise Failure(f"the {what} {path} does not parse: {e}")
        if not isinstance(value, dict):
            raise Failure(f"the {what} {path} is not a dictionary")
        return value

    def _photo(self, path):
        try:
            st = os.stat(path)
        except OSError:
            raise Failure(f"the favorite photo {path} is missing")
        stamp = (st.st_size, st.st_mtime_ns)
        if self.checked_photos.get(path) == stamp:
            return
        try:
            picture = pngread.read(path)
        except Exception as e:
            raise Failure(f"the favorite photo {path} does not decode: {e}")
        if picture.width <= 0 or picture.height <= 0:
            raise Failure(f"the favorite photo {path} is empty")
        self.checked_photos[path] = stamp

    def before_run(self):
        """What the next run starts from: the photos' bytes and the set-aside copies so far."""
        self.prints = self.photo_prints()
        if self.expected_aside is not None:
            self.expected_aside = set(self.set_aside())

    def check_after(self, trace=()):
        """`trace`: the run's trace lines (a killed run's as far as it got)."""
        if self.expected_aside is None:
            self.expected_aside = set(self.set_aside())
        settings, favorites = self.read()
        before_level = self.settings.get("foodLevel", 1)
        if settings.get("foodLevel", 1) < before_level:
            raise Failure(f"foodLevel went down from {before_level} to {settings.get('foodLevel', 1)}")
        if self.settings.get("canEatFood") and not settings.get("canEatFood"):
            raise Failure("canEatFood was taken back")
        # Only the gallery deletes favorites, each after its own confirmation.
        # A page's delete button is 11112 + its index; other dialogs use other tags.
        pages = max(len(self.favorites), len(self.prints))
        deletions = sum(1 for line in trace
                        if (m := CONFIRMED.match(line)) and DELETE_TAG <= int(m.group(1)) < DELETE_TAG + pages)
        lost = [f"{t}: {n}" for t, n in self.favorites.items()
                if favorites.get(t) != n and not self.kept_aside(t, n)]
        if len(lost) > deletions:
            raise Failure(f"favorites were lost: {', '.join(lost)} ({deletions} deletions confirmed)")
        prints = self.photo_prints()
        changed = [n for n, p in self.prints.items() if n in prints and prints[n] != p]
        if changed:
            raise Failure(f"kept photos were written over: {', '.join(sorted(changed))}")
        gone = [n for n in self.prints if n not in prints]
        if len(gone) > deletions:
            raise Failure(f"kept photos vanished: {', '.join(sorted(gone))} ({deletions} deletions confirmed)")
        self.settings, self.favorites, self.prints = settings, favorites, prints


# --- running ------------------------------------------------------------------------------

class Runner:
    def __init__(self, args):
        self.args = args
        self.rng = random.Random(args.seed)
        self.model = Model()
        self.pictures = Pictures(os.path.join(ROOT, "assets"))
        self.scene_frames = collections.Counter()
        self.monkey = Monkey(self.rng, self.model, self.pictures, self.scene_frames, args.plan_chance,
                             args.plan_stray)
        self.work = os.path.abspath(args.work or os.path.join(args.build, f"monkey-{args.seed}"))
        self.data = os.path.abspath(args.data_dir or os.path.join(self.work, "data"))
        if not args.data_dir and os.path.exists(self.data):
            shutil.rmtree(self.data)
        os.makedirs(self.work, exist_ok=True)
        os.makedirs(self.data, exist_ok=True)
        self.keepsakes = Keepsakes(self.data)
        self.keepsakes.settings, self.keepsakes.favorites = self.keepsakes.read()
        self.peak_limit = args.peak_mib or (PEAK_MIB_SANITIZED if sanitized(args.build) else PEAK_MIB)
        self.scene_entries = collections.Counter()
        self.totals = collections.Counter()

    def run(self):
        started = time.time()
        events = 0
        n = 0
        while events < self.args.events:
            n += 1
            size = tuple(self.args.size) if self.args.size else self.rng.choice(SIZES)
            count = min(self.args.chunk, self.args.events - events)
            start, route = self.choose_route(size)
            if route:
                size = route[0]
            prefix = list(route[1]) + [wait(LOOK_FRAMES)] if route else []
            commands = prefix + self.monkey.chunk(count, Screen(*size), start)
            used = self.play(n, size, commands, len(prefix), start)
            events += used
            if self.args.verbose or n % 10 == 0:
                self.progress(n, events, started)
        self.totals["seconds"] = round(time.time() - started, 1)
        return self.summary()

    def choose_route(self, size):
        """Where the next run starts: mostly at a scene seen little so far, by the route that
        reached it first; sometimes from the start, so the launch is played too."""
        routes = self.model.routes
        if self.args.size:
            routes = {s: r for s, r in routes.items() if r[0] == tuple(self.args.size)}
        if not routes or self.rng.random() < 0.2:
            return "LoadingPage", None
        names = sorted(routes)
        weights = [1 / (1 + self.scene_frames.get(s, 0)) ** 0.5 for s in names]
        scene = self.rng.choices(names, weights=weights)[0]
        return scene, routes[scene]

    def play(self, n, size, commands, prefix=0, start="LoadingPage"):
        shot = os.path.join(self.work, "end.png")
        if os.path.exists(shot):
            os.remove(shot)
        script = os.path.join(self.work, "script.txt")
        with open(script, "w") as f:
            f.write(f"# monkey seed {self.args.seed}, run {n}, {size[0]}x{size[1]}\n")
            for c in commands:
                f.write(c.text + "\n")
            f.write(f"shot {shot}\n")
        before = os.path.join(self.work, "data-before")
        shutil.rmtree(before, ignore_errors=True)
        shutil.copytree(self.data, before)
        stats = os.path.join(self.work, "stats.txt")
        if os.path.exists(stats):
            os.remove(stats)

        self.keepsakes.before_run()
        damaged = self.keepsakes.damage(self.rng) if n % DAMAGE_EVERY == DAMAGE_FIRST else None
        kill_after = self.rng.uniform(*KILL_SECONDS) if n % KILL_EVERY == KILL_FIRST else None
        if self.args.no_kill:
            # A kill lands after so many seconds of wall time, so what the run reached depends
            # on the machine's speed; a travel test must not.
            kill_after = None
        if damaged:
            self.totals["runs from a damaged index"] += 1
            self.totals[f"damage: {damaged}"] += 1

        drawn = rendered_frames(commands)
        # One rasteriser thread: parallel monkeys (--jobs) use the cores better than Mesa does.
        env = dict(os.environ, PICNIC_BUILD_DIR=self.args.build, PICNIC_GL_CHECK="1",
                   SDL_DISKAUDIOFILE="/dev/null", LP_NUM_THREADS=os.environ.get("LP_NUM_THREADS", "1"))
        command = [os.path.join(ROOT, "picnic"), "--headless", "--size", f"{size[0]}x{size[1]}",
                   "--data-dir", self.data, "--script", script, "--trace", "--stats", stats]
        timeout = 120 + sum(drawn) * 0.02
        # The kill's seconds count from the first scene, so the JVM's start-up is not among them.
        status, out, err, peak, killed = launch(command, env, self.work, timeout, kill_after, kill_on="scene ")
        self.totals["peak MiB"] = max(self.totals["peak MiB"], round(peak))
        if killed:
            self.totals["runs killed"] += 1

        frames = []
        if os.path.exists(stats):
            with open(stats, errors="replace") as f:
                for line in f:
                    if line.startswith("frame "):
                        # "-": no scene is running (the last frame of a quit).
                        frames.append(line.rsplit("scene=", 1)[-1].strip())
        trace = out.splitlines()
        entered = [line[6:] for line in trace if line.startswith("scene ")]
        quit_asked = any(line.startswith("host endSession") for line in trace)

        problem = None
        if status != 0 and not killed:
            problem = f"exit status {status}"
            # A JVM that met a fatal signal in native code writes its report where it ran.
            for crash in sorted(glob.glob(os.path.join(self.work, "hs_err_pid*.log"))):
                with open(crash, errors="replace") as f:
                    frames_line = [line.strip() for line in f if line.startswith("# ") and "frame" in line.lower()]
                problem += f" (JVM report {crash}: {' / '.join(frames_line[:3])})"
        else:
            problem = next((f"standard error says \"{m}\"" for m in SANITIZER_MARKS + JVM_MARKS if m in err), None)
            if not problem and GL_MARK in err:
                problem = "an OpenGL error: " + next(l for l in err.splitlines() if GL_MARK in l)
            if not problem and not killed and not os.path.exists(shot) and not quit_asked:
                problem = "the game ended without being asked to quit"
        if not problem and peak > self.peak_limit:
            problem = f"peak memory {peak:.0f} MiB, more than {self.peak_limit} MiB"
        if not problem:
            try:
                self.keepsakes.check_after(trace)
            except Failure as e:
                problem = str(e)
        if problem:
            how = (f" (started from an index damaged by {damaged})" if damaged else "") + \
                  (f" (killed after {kill_after:.1f} s)" if killed else "")
            self.fail(n, problem + how, script, out, err, before, size)
        if killed:
            # What a killed run drew is cut off mid-frame: nothing to learn from it.
            for name in entered:
                self.scene_entries[name] += 1
            self.totals["runs"] += 1
            return 1

        complete = os.path.exists(shot)
        if complete and len(frames) != 1 + sum(drawn):
            print(f"monkey: run {n}: {len(frames)} frames drawn, {1 + sum(drawn)} expected; not learning from it",
                  file=sys.stderr)
        else:
            self.model.learn(commands, drawn, frames)
            self.model.learn_routes(commands, drawn, frames, size)
            if prefix:
                # The route may no longer lead there (progress and settings change what the
                # scenes do): then it is forgotten.
                end = sum(drawn[:prefix])
                arrived = frames[end] if end < len(frames) else None
                self.totals["routes taken"] += 1
                if arrived != start:
                    self.totals["routes lost"] += 1
                    self.model.forget_route(start)
        for name in entered:
            self.scene_entries[name] += 1
        for name in frames:
            if name != "-":
                self.scene_frames[name] += 1

        # Only the commands that ran count.
        ran = len(commands)
        if not complete:
            at = 1
            ran = 0
            for d in drawn:
                if at >= len(frames):
                    break
                at += d
                ran += 1
        used = sum(1 for c in commands[prefix:ran] if c.is_input)
        self.totals["runs"] += 1
        self.totals["events"] += used
        self.totals["route commands"] += min(prefix, ran)
        self.totals["waits"] += sum(1 for c in commands[prefix:ran] if c.kind == "wait")
        self.totals["frames"] += len(frames)
        self.totals["quits"] += 0 if complete else 1
        for c in commands[prefix:ran]:
            self.totals[f"command {c.kind}"] += 1
        return max(used, 1)

    def fail(self, n, problem, script, out, err, before, size):
        keep = os.path.join(self.work, f"failure-run-{n}")
        shutil.rmtree(keep, ignore_errors=True)
        os.makedirs(keep)
        shutil.copy(script, os.path.join(keep, "script.txt"))
        for crash in glob.glob(os.path.join(self.work, "hs_err_pid*.log")):
            shutil.move(crash, keep)
        shutil.copytree(before, os.path.join(keep, "data-before"))
        with open(os.path.join(keep, "stdout.txt"), "w") as f:
            f.write(out)
        with open(os.path.join(keep, "stderr.txt"), "w") as f:
            f.write(err)
        # The run's own frame size (the table's positions follow the screen's edges), from a
        # fresh copy of the data it started with.
        replay = (f"D=$(mktemp -d) && cp -r {keep}/data-before/. $D && PICNIC_BUILD_DIR={self.args.build} "
                  f"PICNIC_GL_CHECK=1 {ROOT}/picnic --headless --size {size[0]}x{size[1]} --data-dir $D "
                  f"--script {keep}/script.txt --trace")
        tail = "\n".join(err.splitlines()[-40:])
        raise Failure(f"run {n} (seed {self.args.seed}): {problem}\n"
                      f"kept in {keep}; replay: {replay}\n--- end of standard error\n{tail}")

    def progress(self, n, events, started):
        reached = ", ".join(f"{s} {c}" for s, c in self.scene_entries.most_common())
        print(f"monkey: run {n}, {events} events, {self.totals['frames']} frames, "
              f"{time.time() - started:.0f}s; scenes entered: {reached}", flush=True)

    def summary(self):
        return {
            "seed": self.args.seed,
            "totals": dict(self.totals),
            "scenes": {s: {"entered": self.scene_entries[s], "frames": self.scene_frames[s]}
                       for s in sorted(set(self.scene_entries) | set(self.scene_frames))},
            "model": self.model.to_json(),
        }


def sanitized(build):
    cache = os.path.join(build, "CMakeCache.txt")
    return os.path.exists(cache) and "PICNIC_SANITIZE:BOOL=ON" in open(cache, errors="replace").read()


def launch(command, env, cwd, timeout, kill_after=None, kill_on=None):
    """Runs one game; returns (status, stdout, stderr, peak RSS in MiB, killed). `kill_after`
    seconds, if given, ends it with SIGKILL, as a phone ends an app it needs the memory of;
    with `kill_on` (the start of a trace line) those seconds count from the first such line,
    so that a test can kill a run at a point of its own, however fast the machine plays."""
    child = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    streams = {}
    ended = {"why": None}
    timers = []

    def end(why):
        if ended["why"] is None and child.returncode is None:
            ended["why"] = why
            try:
                os.kill(child.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

    def arm_kill():
        if kill_after is not None:
            timer = threading.Timer(kill_after, end, ["killed"])
            timers.append(timer)
            timer.start()

    def drain(name, pipe):
        streams[name] = pipe.read()

    def drain_watching(pipe):
        lines = []
        armed = False
        for line in iter(pipe.readline, b""):
            lines.append(line)
            if not armed and line.startswith(kill_on):
                armed = True
                arm_kill()
        streams["out"] = b"".join(lines)

    watch = kill_on.encode() if kill_on else None
    if watch:
        kill_on = watch
        readers = [threading.Thread(target=drain_watching, args=(child.stdout,)),
                   threading.Thread(target=drain, args=("err", child.stderr))]
    else:
        readers = [threading.Thread(target=drain, args=(n, p)) for n, p in (("out", child.stdout),
                                                                          ("err", child.stderr))]
    for r in readers:
        r.start()
    timers.append(threading.Timer(timeout, end, ["timeout"]))
    timers[-1].start()
    if not watch:
        arm_kill()
    _, wait_status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(wait_status)
    for r in readers:
        r.join()
    for t in list(timers):
        t.cancel()
    child.stdout.close()
    child.stderr.close()
    out, err = _text(streams.get("out")), _text(streams.get("err"))
    status = "timeout" if ended["why"] == "timeout" else child.returncode
    return status, out, err, usage.ru_maxrss / 1024, ended["why"] == "killed"


def _text(b):
    if b is None:
        return ""
    return b.decode(errors="replace") if isinstance(b, bytes) else b


def report(summary, out=sys.stdout):
    t = summary["totals"]
    print(f"monkey: clean: {t.get('events', 0)} events ({t.get('waits', 0)} waits between), "
          f"{t.get('frames', 0)} frames, {t.get('runs', 0)} runs ({t.get('quits', 0)} ended by quitting), "
          f"{t.get('seconds', 0)}s", file=out)
    print(f"monkey: {t.get('runs from a damaged index', 0)} runs started from a damaged index, "
          f"{t.get('runs killed', 0)} killed part way; {t.get('command fdown', 0)} extra fingers down; "
          f"peak memory of a run {t.get('peak MiB', 0)} MiB", file=out)
    print(f"monkey: {t.get('routes taken', 0)} runs started from a scene reached before "
          f"({t.get('route commands', 0)} commands replayed, {t.get('routes lost', 0)} routes no longer led there)",
          file=out)
    print("monkey: scenes reached (times entered, frames shown):", file=out)
    for name, s in sorted(summary["scenes"].items(), key=lambda kv: -kv[1]["frames"]):
        print(f"  {name:24} {s['entered']:6} {s['frames']:9}", file=out)
    missed = sorted(set(table.SCENES) - {n for n, v in summary["scenes"].items() if v["entered"]})
    if missed:
        print(f"monkey: scenes in the table never entered: {', '.join(missed)}", file=out)
    unknown = sorted(set(summary["scenes"]) - set(table.SCENES))
    if unknown:
        print(f"monkey: scenes without a table entry (random input only): {', '.join(unknown)}", file=out)


def merge(summaries):
    total = {"seed": [s["seed"] for s in summaries], "totals": collections.Counter(), "scenes": {}}
    for s in summaries:
        total["totals"].update(s["totals"])
        for name, v in s["scenes"].items():
            into = total["scenes"].setdefault(name, {"entered": 0, "frames": 0})
            into["entered"] += v["entered"]
            into["frames"] += v["frames"]
    total["totals"]["seconds"] = max(s["totals"].get("seconds", 0) for s in summaries)
    total["totals"]["peak MiB"] = max(s["totals"].get("peak MiB", 0) for s in summaries)
    total["totals"] = dict(total["totals"])
    return total


def run_jobs(args):
    """J monkeys at once, seeds N..N+J-1, each with its own data directory."""
    work = os.path.abspath(args.work or os.path.join(args.build, f"monkey-{args.seed}"))
    os.makedirs(work, exist_ok=True)
    share = (args.events + args.jobs - 1) // args.jobs
    jobs = []
    for j in range(args.jobs):
        sub = [sys.executable, os.path.abspath(__file__), "--seed", str(args.seed + j), "--events", str(share),
               "--chunk", str(args.chunk), "--build", args.build, "--work", os.path.join(work, f"job-{j}"),
               "--summary", os.path.join(work, f"job-{j}.json"), "--plan-chance", str(args.plan_chance),
               "--plan-stray", str(args.plan_stray)]
        if args.no_kill:
            sub.append("--no-kill")
        if args.size:
            sub += ["--size", f"{args.size[0]}x{args.size[1]}"]
        if args.data_dir:
            sub += ["--data-dir", os.path.join(args.data_dir, f"job-{j}")]
        log = open(os.path.join(work, f"job-{j}.log"), "w")
        jobs.append((subprocess.Popen(sub, stdout=log, stderr=subprocess.STDOUT), log, j))
    failed = []
    for proc, log, j in jobs:
        proc.wait()
        log.close()
        if proc.returncode != 0:
            failed.append(j)
    if failed:
        for j in failed:
            with open(os.path.join(work, f"job-{j}.log")) as f:
                print(f"--- job {j} (seed {args.seed + j})\n" + "".join(f.readlines()[-60:]), file=sys.stderr)
        return 1
    summaries = []
    for j in range(args.jobs):
        with open(os.path.join(work, f"job-{j}.json")) as f:
            summaries.append(json.load(f))
    total = merge(summaries)
    with open(args.summary or os.path.join(work, "summary.json"), "w") as f:
        json.dump(total, f, indent=1)
    report(total)
    return 0


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--events", type=int, default=2000)
    parser.add_argument("--chunk", type=int, default=100,
                        help="events per run of ./picnic: the monkey learns where it is between runs")
    parser.add_argument("--data-dir", help="kept between runs (default: a fresh one in the work folder)")
    parser.add_argument("--build", default=os.environ.get("PICNIC_BUILD_DIR", os.path.join(ROOT, "build")))
    parser.add_argument("--work", help="scripts, logs and failures (default: BUILD/monkey-SEED)")
    parser.add_argument("--size", type=lambda v: tuple(int(x) for x in v.split("x")),
                        help="one frame size WxH for every run (default: a mix)")
    parser.add_argument("--jobs", type=int, default=1, help="monkeys at once, seeds SEED.. SEED+J-1")
    parser.add_argument("--summary", help="where to write the JSON summary")
    parser.add_argument("--plan-chance", type=float, default=PLAN_CHANCE,
                        help="how often a scene's plan is played on entering it (0..1)")
    parser.add_argument("--plan-stray", type=float, default=PLAN_STRAY,
                        help="how often a plan's step gives way to random input (0..1)")
    parser.add_argument("--peak-mib", type=int, default=0,
                        help=f"peak memory a run may take (default {PEAK_MIB}, {PEAK_MIB_SANITIZED} on a sanitizer build)")
    parser.add_argument("--no-kill", action="store_true",
                        help="never kill a run part way (for runs whose reach must not depend on timing)")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args(argv)
    args.build = os.path.abspath(args.build)
    if not os.path.exists(os.path.join(args.build, "libpicnic.so")):
        print(f"monkey: no build in {args.build} (scripts/build.sh makes one)", file=sys.stderr)
        return 2
    if args.jobs > 1:
        return run_jobs(args)
    runner = Runner(args)
    try:
        summary = runner.run()
    except Failure as e:
        print(f"monkey: FAILED: {e}", file=sys.stderr)
        if runner.args.summary:
            with open(runner.args.summary, "w") as f:
                json.dump(runner.summary(), f, indent=1)
        return 1
    with open(args.summary or os.path.join(runner.work, "summary.json"), "w") as f:
        json.dump(summary, f, indent=1)
    report(summary)
    return 0


if __name__ == "__main__":
    sys.exit(main())
