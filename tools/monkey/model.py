"""The monkey's navigation model: what it has learnt of the game from the runs so far.

After every run it is told the commands, the frames each drew and the scene of every frame
(from the run's --stats). From those it learns where each aimed press led (`leads`), which
scenes pass by themselves and after how long (`auto`), and the shortest commands that brought a
run to each scene (`routes`), which later runs replay to start there.
"""
import collections

from commands import RANDOM_DRAG, RANDOM_TAP

# After a tap that may change the scene, this long a look often follows, so the model sees
# where the tap led without other input in between.
LOOK_FRAMES = 75
QUIET_BEFORE = 20
MIN_LOOK_FRAMES = 30
# A route longer than this is not worth replaying at the start of a run (a whole burger takes
# about 4,000 frames from the loading screen).
ROUTE_MAX_FRAMES = 6000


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
