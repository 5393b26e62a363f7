"""The monkey's runner: plays the event maker's chunks through ./picnic --headless, one traced
run each, and after each run hands what the frames showed to the model and the files to the
keepsake checker.

Every DAMAGE_EVERY-th run starts from a favorites index the checker has damaged, and every
KILL_EVERY-th is killed with SIGKILL part way, so the next starts from what a killed run left.
A run fails on a non-zero exit, a sanitizer report or an OpenGL error on standard error
(PICNIC_GL_CHECK=1 makes the renderer check every frame), a game that ends without being asked,
a peak memory over the limit, or the checker's verdict; its script, logs and starting data
folder are kept with the command that replays it. `run_jobs` runs several monkeys side by side.
"""
import collections
import glob
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import threading
import time

from commands import rendered_frames, wait
from events import EventMaker
from keepsakes import Failure, Keepsakes
from model import LOOK_FRAMES, Model
import scenes as table
from screen import Pictures, Screen

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "LeakSanitizer", "runtime error:",
                   "ERROR: UndefinedBehaviorSanitizer")
JVM_MARKS = ("A fatal error has been detected by the Java Runtime Environment",
             "Exception in thread \"main\"")
GL_MARK = "OpenGL error"
# Mostly the design's shape at half size (Mesa's software rasteriser costs by the pixel), and
# a few other shapes and sizes.
SIZES = [(512, 384)] * 5 + [(640, 360), (400, 300), (568, 320), (480, 360), (384, 512), (720, 540)]
# Every so many runs, one starts from a damaged index and one is killed part way (SIGKILL), so
# that even a short monkey meets both. The kill lands at a random share of what the last whole
# runs took from their first scene on, so it falls inside the play on a fast machine as on a
# slow one; KILL_SECONDS until a run has been timed.
DAMAGE_EVERY, DAMAGE_FIRST = 6, 2
KILL_EVERY, KILL_FIRST = 6, 4
KILL_SECONDS = (1.5, 10.0)
KILL_SHARE = (0.05, 0.95)
LSAN_SUPPRESSIONS = os.path.join(ROOT, "tests", "reliability", "lsan.supp")
# Peak memory (MiB) a run may take; a sanitizer's shadow memory comes on top.
PEAK_MIB = 400
# Runs in a row that played no event before the monkey gives up (a kill before the first event,
# a quit at once: a few in a row are chance, fifty are a game that no longer takes input).
MAX_IDLE_RUNS = 50
PEAK_MIB_SANITIZED = 1500


class Runner:
    def __init__(self, args):
        self.args = args
        self.rng = random.Random(args.seed)
        self.model = Model()
        self.pictures = Pictures(os.path.join(ROOT, "assets"))
        self.scene_frames = collections.Counter()
        self.palm_frames = collections.Counter()    # frames drawn with a palm resting, per scene
        self.monkey = EventMaker(self.rng, self.model, self.pictures, self.scene_frames, args.plan_chance,
                                 args.plan_stray, args.palm_chance, random.Random(f"palm {args.seed}"))
        self.work = os.path.abspath(args.work or os.path.join(args.build, f"monkey-{args.seed}"))
        self.data = os.path.abspath(args.data_dir or os.path.join(self.work, "data"))
        if not args.data_dir and os.path.exists(self.data):
            shutil.rmtree(self.data)
        os.makedirs(self.work, exist_ok=True)
        os.makedirs(self.data, exist_ok=True)
        self.keepsakes = Keepsakes(self.data)
        self.keepsakes.settings, self.keepsakes.favorites = self.keepsakes.read()
        self.sanitized = sanitized(args.build)
        self.peak_limit = args.peak_mib or (PEAK_MIB_SANITIZED if self.sanitized else PEAK_MIB)
        self.scene_entries = collections.Counter()
        self.totals = collections.Counter()
        self.run_seconds = []   # wall time of the last whole runs, from their first scene

    def run(self):
        started = time.time()
        events = 0
        n = 0
        # Runs that played no event (a quit at once, say) count nothing, so the total asked for
        # is played whole; a monkey that stops playing at all ends instead of looping.
        idle_runs = 0
        while events < self.args.events and idle_runs < MAX_IDLE_RUNS:
            n += 1
            size = tuple(self.args.size) if self.args.size else self.rng.choice(SIZES)
            count = min(self.args.chunk, self.args.events - events)
            start, route = self.choose_route(size)
            if route:
                size = route[0]
            prefix = list(route[1]) + [wait(LOOK_FRAMES)] if route else []
            commands = prefix + self.monkey.chunk(count, Screen(*size), start)
            # What the totals counted is what counts here, so the report and the loop agree.
            before = self.totals["events"]
            self.play(n, size, commands, len(prefix), start)
            used = self.totals["events"] - before
            events += used
            idle_runs = 0 if used else idle_runs + 1
            if self.args.verbose or n % 10 == 0:
                self.progress(n, events, started)
        if idle_runs >= MAX_IDLE_RUNS:
            raise Failure(f"seed {self.args.seed}: {MAX_IDLE_RUNS} runs in a row played no event "
                          f"(stopped at {events} of {self.args.events})")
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

    def game(self):
        """The environment and the program of a run: ./picnic (the game behind the JVM host), or
        without the JVM the runner with the game linked in, where a sanitizer build checks for
        leaks as well (a JVM's process cannot be leak-checked)."""
        # One rasteriser thread: parallel monkeys (--jobs) use the cores better than Mesa does.
        env = dict(os.environ, PICNIC_BUILD_DIR=self.args.build, PICNIC_GL_CHECK="1",
                   SDL_DISKAUDIOFILE="/dev/null", LP_NUM_THREADS=os.environ.get("LP_NUM_THREADS", "1"))
        if not self.args.no_jvm:
            return env, os.path.join(ROOT, "picnic")
        # intercept_tls_get_addr=0 as in scripts/test-sanitize.sh: the GL driver's dynamic TLS
        # can crash the leak checker's own tracer at exit.
        env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=1",
                                                     "intercept_tls_get_addr=0"]))
        env["LSAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("LSAN_OPTIONS"), f"suppressions={LSAN_SUPPRESSIONS}",
                                                     "print_suppressions=0"]))
        env["PICNIC_ASSETS"] = os.environ.get("PICNIC_ASSETS", os.path.join(ROOT, "assets"))
        return env, os.path.join(self.args.build, "picnic_direct")

    def kill_moment(self):
        if not self.run_seconds:
            return self.rng.uniform(*KILL_SECONDS)
        typical = sorted(self.run_seconds)[len(self.run_seconds) // 2]
        return self.rng.uniform(*KILL_SHARE) * typical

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
        kill_after = self.kill_moment() if n % KILL_EVERY == KILL_FIRST else None
        if self.args.no_kill:
            # A kill lands after so many seconds of wall time, so what the run reached depends
            # on the machine's speed; a travel test must not.
            kill_after = None
        if damaged:
            self.totals["runs from a damaged index"] += 1
            self.totals[f"damage: {damaged}"] += 1

        drawn = rendered_frames(commands)
        env, program = self.game()
        command = [program, "--headless", "--size", f"{size[0]}x{size[1]}",
                   "--data-dir", self.data, "--script", script, "--trace", "--stats", stats]
        timeout = 120 + sum(drawn) * 0.02
        # The kill's seconds count from the first scene, so the JVM's start-up is not among them.
        ran = launch(command, env, self.work, timeout, kill_after, kill_on="scene ")
        status, out, err, peak, killed = ran.status, ran.out, ran.err, ran.peak_mib, ran.killed
        if not killed and status == 0:
            self.run_seconds = (self.run_seconds + [ran.seconds])[-10:]
        self.totals["peak MiB"] = max(self.totals["peak MiB"], round(peak))
        if killed:
            self.totals["runs killed"] += 1
        if self.args.no_jvm:
            self.totals["runs without the JVM"] += 1
            if not killed and self.sanitized:
                self.totals["runs leak-checked"] += 1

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
            return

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
        at = 1
        for c, n in zip(commands, drawn):
            if c.palm:
                for name in frames[at:at + n]:
                    if name != "-":
                        self.palm_frames[name] += 1
            at += n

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
        program = os.path.join(self.args.build, "picnic_direct") if self.args.no_jvm else f"{ROOT}/picnic"
        leaks = f"LSAN_OPTIONS=suppressions={LSAN_SUPPRESSIONS} " if self.args.no_jvm else ""
        replay = (f"D=$(mktemp -d) && cp -r {keep}/data-before/. $D && PICNIC_BUILD_DIR={self.args.build} "
                  f"{leaks}PICNIC_GL_CHECK=1 {program} --headless --size {size[0]}x{size[1]} --data-dir $D "
                  f"--script {keep}/script.txt --trace")
        # A sanitizer's report in full (its stacks), else the end of standard error.
        lines = err.splitlines()
        start = next((i for i, line in enumerate(lines) if any(m in line for m in SANITIZER_MARKS)), None)
        tail = "\n".join(lines[max(0, start - 5):start + 80] if start is not None else lines[-40:])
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
            "scenes": {s: {"entered": self.scene_entries[s], "frames": self.scene_frames[s],
                           "palm frames": self.palm_frames[s]}
                       for s in sorted(set(self.scene_entries) | set(self.scene_frames))},
            "model": self.model.to_json(),
        }


def sanitized(build):
    cache = os.path.join(build, "CMakeCache.txt")
    return os.path.exists(cache) and "PICNIC_SANITIZE:BOOL=ON" in open(cache, errors="replace").read()


Launched = collections.namedtuple("Launched", "status out err peak_mib killed seconds")


def launch(command, env, cwd, timeout, kill_after=None, kill_on=None):
    """Runs one game; returns a Launched: the exit status ("timeout" when it took too long),
    standard output and error, the peak resident memory in MiB, whether it was killed, and the
    wall seconds it ran from its first `kill_on` line (from its start without one). `kill_after`
    seconds, if given, end it with SIGKILL, as a phone ends an app it needs the memory of;
    with `kill_on` (the start of a trace line) they count from the first such line, so that a
    kill lands at a point of the run, however fast the machine plays."""
    child = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    streams = {}
    clock = {"from": time.monotonic(), "why": None}
    timers = []

    def end(why):
        if clock["why"] is None and child.returncode is None:
            clock["why"] = why
            try:
                os.kill(child.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

    def start_clock():
        clock["from"] = time.monotonic()
        if kill_after is not None:
            timers.append(threading.Timer(kill_after, end, ["killed"]))
            timers[-1].start()

    def drain(name, pipe):
        streams[name] = pipe.read()

    def drain_watching(pipe):
        lines = []
        mark = kill_on.encode()
        for line in iter(pipe.readline, b""):
            if mark and line.startswith(mark):
                mark = None
                start_clock()
            lines.append(line)
        streams["out"] = b"".join(lines)

    readers = [threading.Thread(target=drain_watching, args=(child.stdout,)) if kill_on else
               threading.Thread(target=drain, args=("out", child.stdout)),
               threading.Thread(target=drain, args=("err", child.stderr))]
    for r in readers:
        r.start()
    timers.append(threading.Timer(timeout, end, ["timeout"]))
    timers[-1].start()
    if not kill_on:
        start_clock()
    _, wait_status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(wait_status)
    seconds = time.monotonic() - clock["from"]
    for r in readers:
        r.join()
    for t in list(timers):
        t.cancel()
    child.stdout.close()
    child.stderr.close()
    out, err = _text(streams.get("out")), _text(streams.get("err"))
    status = "timeout" if clock["why"] == "timeout" else child.returncode
    return Launched(status, out, err, usage.ru_maxrss / 1024, clock["why"] == "killed", seconds)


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
          f"{t.get('runs killed', 0)} killed part way; {t.get('command fdown', 0)} extra fingers down, "
          f"{t.get('command palm down', 0)} palms rested; "
          f"peak memory of a run {t.get('peak MiB', 0)} MiB", file=out)
    if t.get("runs without the JVM"):
        print(f"monkey: {t['runs without the JVM']} runs without the JVM, {t.get('runs leak-checked', 0)} of them "
              f"checked for leaks at their end", file=out)
    print(f"monkey: {t.get('routes taken', 0)} runs started from a scene reached before "
          f"({t.get('route commands', 0)} commands replayed, {t.get('routes lost', 0)} routes no longer led there)",
          file=out)
    print("monkey: scenes reached (times entered, frames shown, of those with a palm resting):", file=out)
    for name, s in sorted(summary["scenes"].items(), key=lambda kv: -kv[1]["frames"]):
        print(f"  {name:24} {s['entered']:6} {s['frames']:9} {s.get('palm frames', 0):9}", file=out)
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
            into = total["scenes"].setdefault(name, {"entered": 0, "frames": 0, "palm frames": 0})
            for key in into:
                into[key] += v.get(key, 0)
    total["totals"]["seconds"] = max(s["totals"].get("seconds", 0) for s in summaries)
    total["totals"]["peak MiB"] = max(s["totals"].get("peak MiB", 0) for s in summaries)
    total["totals"] = dict(total["totals"])
    return total


def run_jobs(args):
    """J monkeys at once, seeds N..N+J-1, each with its own data directory; the last
    `--no-jvm-lanes` of them play without the JVM."""
    work = os.path.abspath(args.work or os.path.join(args.build, f"monkey-{args.seed}"))
    os.makedirs(work, exist_ok=True)
    share = (args.events + args.jobs - 1) // args.jobs
    jobs = []
    for j in range(args.jobs):
        sub = [sys.executable, os.path.join(HERE, "monkey.py"), "--seed", str(args.seed + j), "--events", str(share),
               "--chunk", str(args.chunk), "--build", args.build, "--work", os.path.join(work, f"job-{j}"),
               "--summary", os.path.join(work, f"job-{j}.json"), "--plan-chance", str(args.plan_chance),
               "--plan-stray", str(args.plan_stray), "--palm-chance", str(args.palm_chance)]
        if args.no_kill:
            sub.append("--no-kill")
        if args.no_jvm or j >= args.jobs - args.no_jvm_lanes:
            sub.append("--no-jvm")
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
