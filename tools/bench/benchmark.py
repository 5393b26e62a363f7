#!/usr/bin/env python3
"""Frame, start-up and memory figures of the game, headless.

    tools/bench/benchmark.py SCRIPT [--size WxH] [--runs N] [--setting KEY=VALUE ...] [--max-peak-mib MIB]
                                    [--redraw partial|whole] [--favorites N] [--first-second SCENE]
                                                              plays SCRIPT through ./picnic
    tools/bench/benchmark.py --sprites                        the engine's sprite stress scenes (100 to
                                                              10,000 sprites), against SFML's drawing the same
    tools/bench/benchmark.py --painting                       the kit painter at 2048x1536
    tools/bench/benchmark.py --road [SCRIPT] [--size WxH] [--runs N]
                                                              SCRIPT (default the whole road) with partial and
                                                              whole redraw in turn, as ratios to the floor

A script run reports, per scene: median and 99th-percentile time of a frame as a player feels
it (from one frame's end to the next: the touches handled between frames, update, draw and the
present, where the rasteriser's cost lands), the same as a ratio to the floor (a clear and one
full-screen blended quad at the same size, measured in the same run by floor_bench), the
thread's CPU time of update and draw, draw calls with the texture / program / blend changes
between them, the fill (quad area over screen area), texture bytes resident and the share of the
frame's pixels redrawn (mean; 1 = whole frames, less where only what changed is redrawn); then the time
from start to the first drawn frame, the time of each scene change (the switching frame and the
one before it, taps included) and the peak memory of the process. With --runs N the frames of
all runs are pooled and the start-up figures are medians; each --setting starts the runs with that
setting kept (true/false or a number), so a script can begin where progress has been made
(canEatFood=true opens the picnic); --max-peak-mib makes a run whose peak memory passes the limit
a failure (the whole road's guard). --redraw is handed to the runner, to compare redrawing only
what changed (its default) with whole frames. --favorites N keeps N photos (and their index) in
the run's data folder before it starts; --first-second SCENE reports the time of SCENE's opening
frame and the CPU of its first second of game time: the rendering thread's (update and draw) and
the whole process's (every thread, the background worker and the rasteriser's included, sampled
from /proc while the run plays). The machine is shared and noisy: quote medians and ratios, not
single numbers.
"""
import argparse
import glob
import json
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = os.path.abspath(os.environ.get("PICNIC_BUILD_DIR", os.path.join(ROOT, "build")))


def percentile(values, p):
    """Nearest-rank percentile; 0 for no values."""
    if not values:
        return 0
    ordered = sorted(values)
    rank = max(1, -(-len(ordered) * p // 100))
    return ordered[int(rank) - 1]


def parse_fields(words):
    fields = {}
    for word in words:
        key, _, value = word.partition("=")
        try:
            fields[key] = int(value)
        except ValueError:
            try:
                fields[key] = float(value)
            except ValueError:
                fields[key] = value
    return fields


def read_stats(path):
    """The runner's --stats file: (kind, fields) per line."""
    events = []
    with open(path) as f:
        for line in f:
            words = line.split()
            if words:
                events.append((words[0], parse_fields(words[1:])))
    return events


def ensure_build():
    needed = ["picnic-host.jar", "libpicnic.so", "libpicnic_desktop.so"]
    if not all(os.path.exists(os.path.join(BUILD, n)) for n in needed):
        # Built apart from the measured run, so the build's memory is not counted.
        subprocess.run([os.path.join(ROOT, "scripts", "build.sh")], check=True,
                       env=dict(os.environ, PICNIC_BUILD_DIR=BUILD), stdout=sys.stderr)


def setting_value(text):
    """A --setting value as the settings file keeps it: true/false, an integer, or text."""
    if text in ("true", "false"):
        return text == "true"
    return int(text) if text.lstrip("-").isdigit() else text


def keep_settings(settings, data_dir):
    """The settings file the game reads at launch, holding KEY=VALUE pairs."""
    if not settings:
        return
    writable = os.path.join(data_dir, "writable")
    os.makedirs(writable, exist_ok=True)
    values = {key: setting_value(value) for key, _, value in (s.partition("=") for s in settings)}
    with open(os.path.join(writable, "settings.xml"), "wb") as f:
        plistlib.dump(values, f)


def keep_favorites(count, data_dir):
    """`count` photos of page size in the favorites folder, listed in their index."""
    if not count:
        return
    photos = os.path.join(data_dir, "storage", "velpinox", "favorite")
    writable = os.path.join(data_dir, "writable")
    os.makedirs(photos, exist_ok=True)
    os.makedirs(writable, exist_ok=True)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    width, height = 530, 378
    for i in range(count):
        rgb = bytes(((i * 53) % 256, (i * 97 + 80) % 256, (i * 31 + 160) % 256))
        rows = (b"\x00" + rgb * width) * height
        png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
               + chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))
        with open(os.path.join(photos, f"fav_{i}.png"), "wb") as f:
            f.write(png)
    with open(os.path.join(writable, "favadata.plist"), "wb") as f:
        plistlib.dump({str(i + 1): f"fav_{i}.png" for i in range(count)}, f, sort_keys=False)


class ProcessCpu(threading.Thread):
    """Samples the CPU time of every thread of a process (ns, from /proc) against the
    monotonic clock until the process ends."""

    def __init__(self, pid):
        super().__init__(daemon=True)
        self.pid = pid
        self.samples = []   # (mono µs, cpu µs)

    def run(self):
        while os.path.exists(f"/proc/{self.pid}"):
            total = 0
            for path in glob.glob(f"/proc/{self.pid}/task/*/schedstat"):
                try:
                    with open(path) as f:
                        total += int(f.read().split()[0])
                except (OSError, ValueError, IndexError):
                    pass
            self.samples.append((time.monotonic_ns() // 1000, total // 1000))
            time.sleep(0.002)

    def at(self, mono_us):
        """The process's CPU µs at a moment, between the samples around it."""
        before = [s for s in self.samples if s[0] <= mono_us]
        after = [s for s in self.samples if s[0] >= mono_us]
        if not before or not after:
            return None
        (t0, c0), (t1, c1) = before[-1], after[0]
        return c0 if t1 == t0 else c0 + (c1 - c0) * (mono_us - t0) / (t1 - t0)


def play(script, size, workdir, settings=(), redraw=None, favorites=0):
    """One headless run; returns (status, start time µs, peak RSS KiB, events, CPU sampler)."""
    stats = os.path.join(workdir, "stats.txt")
    keep_settings(settings, os.path.join(workdir, "data"))
    keep_favorites(favorites, os.path.join(workdir, "data"))
    command = [os.path.join(ROOT, "picnic"), "--headless", "--size", size,
               "--data-dir", os.path.join(workdir, "data"), "--script", os.path.abspath(script),
               "--stats", stats]
    if redraw:
        command += ["--redraw", redraw]
    env = dict(os.environ, PICNIC_BUILD_DIR=BUILD)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    with open(os.path.join(workdir, "stderr.txt"), "w") as log:
        start = time.monotonic_ns() // 1000   # CLOCK_MONOTONIC, the runner's clock too
        child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=log, env=env, cwd=workdir)
        sampler = ProcessCpu(child.pid)
        sampler.start()
        _, wait_status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(wait_status)
        sampler.join()
    events = read_stats(stats) if os.path.exists(stats) else []
    return child.returncode, start, usage.ru_maxrss, events, sampler


def first_second(events, scene, sampler):
    """(opening frame ms, its update and draw's CPU ms, rendering thread CPU ms, process CPU ms)
    of the first 60 frames of the first visit to `scene`; None when it never runs."""
    frames = [f for kind, f in events if kind == "frame"]
    start = next((i for i, f in enumerate(frames) if f.get("scene") == scene), None)
    if start is None or start == 0:
        return None
    second = frames[start:start + 60]
    opening = (frames[start]["mono_us"] - frames[start - 1]["mono_us"]) / 1000
    thread = sum(f["cpu_us"] for f in second) / 1000
    begin, end = sampler.at(frames[start - 1]["mono_us"]), sampler.at(second[-1]["mono_us"])
    process = (end - begin) / 1000 if begin is not None and end is not None else float("nan")
    return opening, frames[start]["cpu_us"] / 1000, thread, process


class Figures:
    def __init__(self):
        self.frames = {}          # scene -> list of frame fields, in order of first appearance
        self.to_start = []        # ms from spawn to the runner's start: JVM, libraries, host objects
        self.start_to_launch = [] # the drawing surface
        self.launch_to_ready = [] # renderer start and the game's launch
        self.to_first_frame = []  # ms from spawn to the end of the first frame that drew
        self.changes = {}         # "A -> B" -> list of (switch frame ms, frame before ms)
        self.peak_kib = 0
        self.frame_count = 0

    def add_run(self, start, peak_kib, events):
        self.peak_kib = max(self.peak_kib, peak_kib)
        marks = {kind: f["mono_us"] for kind, f in events if kind in ("start", "launch", "ready")}
        if "start" in marks:
            self.to_start.append((marks["start"] - start) / 1000)
        if "start" in marks and "launch" in marks:
            self.start_to_launch.append((marks["launch"] - marks["start"]) / 1000)
        if "launch" in marks and "ready" in marks:
            self.launch_to_ready.append((marks["ready"] - marks["launch"]) / 1000)
        frames = [f for kind, f in events if kind == "frame"]
        self.frame_count += len(frames)
        first_drawn = next((f for f in frames if f.get("draws", 0) > 0), None)
        if first_drawn:
            self.to_first_frame.append((first_drawn["mono_us"] - start) / 1000)
        # A frame's time is from the end of the frame before it, unless the run left the
        # screen in between (background, a lost context): then only its own wall time counts.
        previous = None
        previous_interval = 0
        for kind, f in events:
            if kind != "frame":
                if kind in ("background", "foreground", "context-lost"):
                    previous = None
                continue
            scene = f.get("scene", "-")
            interval = f["mono_us"] - previous["mono_us"] if previous is not None else f.get("wall_us", 0)
            f["interval_us"] = interval
            self.frames.setdefault(scene, []).append(f)
            if previous is not None and previous.get("scene_serial") != f.get("scene_serial"):
                key = f"{previous.get('scene', '-')} -> {scene}"
                self.changes.setdefault(key, []).append((interval / 1000, previous_interval / 1000))
            previous = f
            previous_interval = interval

    def report_slowest(self, out, n):
        """Each scene's n slowest frames: its frame number within the scene and its time."""
        for scene, frames in self.frames.items():
            slow = sorted(enumerate(frames), key=lambda p: -p[1]["interval_us"])[:n]
            listed = ", ".join(f"#{i}: {f['interval_us'] / 1000:.1f} ms" for i, f in sorted(slow, key=lambda p: p[0]))
            out.write(f"slowest frames of {scene}: {listed}\n")

    def report(self, out, floor=None):
        ms = lambda us: f"{us / 1000:8.2f}"
        ratio = lambda us, base: f"{us / base:6.2f}x" if base else "    n/a"
        out.write(f"{self.frame_count} frames\n")
        if floor:
            out.write(f"floor (clear and one full-screen blended quad): median {floor[0] / 1000:.2f} ms,"
                      f" p99 {floor[1] / 1000:.2f} ms\n")
        out.write("\n")
        out.write(f"{'scene':22} {'frames':>6} {'frame med':>9} {'frame p99':>9} {'x floor':>7} {'x fl p99':>8}"
                  f" {'cpu med':>8} {'draws':>5} {'tex/prog/blend':>14} {'fill':>5} {'tex MiB':>7} {'redrawn':>7}\n")
        for scene, frames in self.frames.items():
            interval = [f["interval_us"] for f in frames]
            cpu = [f["cpu_us"] for f in frames]
            draws = [f["draws"] for f in frames]
            med = lambda key: statistics.median(f.get(key, 0) for f in frames)
            changes = f"{med('tex_changes'):.0f}/{med('prog_changes'):.0f}/{med('blend_changes'):.0f}"
            tex = max(f["tex_bytes"] for f in frames) / (1 << 20)
            redrawn = statistics.mean(f.get("redrawn", 1) for f in frames)
            frame_med, frame_p99 = statistics.median(interval), percentile(interval, 99)
            out.write(f"{scene:22} {len(frames):6} {ms(frame_med):>9} {ms(frame_p99):>9}"
                      f" {ratio(frame_med, floor[0] if floor else 0):>7} {ratio(frame_p99, floor[1] if floor else 0):>8}"
                      f" {ms(statistics.median(cpu))} {statistics.median(draws):5.0f} {changes:>14}"
                      f" {med('fill'):5.2f} {tex:7.2f} {redrawn:7.2f}\n")
        out.write("(ms; frame: from the end of one frame to the end of the next, present and touches included;"
                  " cpu: update and draw; draws and changes per frame: medians; fill: screens covered;"
                  " redrawn: mean share of the frame drawn again)\n\n")
        med = lambda xs: f"{statistics.median(xs):.0f} ms" if xs else "n/a"
        out.write(f"start to first drawn frame: {med(self.to_first_frame)}"
                  f" (JVM, libraries and host {med(self.to_start)}, drawing surface"
                  f" {med(self.start_to_launch)}, renderer start and launch {med(self.launch_to_ready)})\n")
        for change, times in self.changes.items():
            switch = statistics.median(t[0] for t in times)
            both = statistics.median(t[0] + t[1] for t in times)
            out.write(f"scene change {change}: {switch:.2f} ms for the switching frame,"
                      f" {both:.2f} ms with the frame before it (x{len(times)})\n")
        out.write(f"peak memory (max RSS of the process): {self.peak_kib / 1024:.1f} MiB\n")


def measure_floor(size, runs):
    """(median µs, p99 µs) of the floor frame at `size`, the medians over `runs` runs."""
    tool = os.path.join(BUILD, "tools", "bench", "floor_bench")
    if not os.path.exists(tool):
        subprocess.run(["cmake", "--build", BUILD, "--target", "floor_bench"], check=True, stdout=sys.stderr)
    medians, p99s = [], []
    for _ in range(runs):
        done = subprocess.run([tool, size], capture_output=True, text=True)
        fields = parse_fields(done.stdout.split()[1:]) if done.returncode == 0 else {}
        if "median_us" in fields:
            medians.append(fields["median_us"])
            p99s.append(fields["p99_us"])
    if not medians:
        sys.stderr.write("benchmark: the floor could not be measured\n")
        return None
    return statistics.median(medians), statistics.median(p99s)


def bench_script(args):
    ensure_build()
    figures = Figures()
    firsts = []
    for i in range(args.runs):
        workdir = tempfile.mkdtemp(prefix="picnic-bench-")
        try:
            status, start, peak, events, sampler = play(args.script, args.size, workdir, args.setting, args.redraw,
                                                        args.favorites)
            if status != 0:
                with open(os.path.join(workdir, "stderr.txt")) as f:
                    sys.stderr.write(f.read())
                sys.exit(f"benchmark: run {i + 1} ended with status {status}")
            figures.add_run(start, peak, events)
            if args.first_second:
                first = first_second(events, args.first_second, sampler)
                if first:
                    firsts.append(first)
        finally:
            shutil.rmtree(workdir, ignore_errors=True)
    floor = measure_floor(args.size, max(1, args.runs))
    redraw = args.redraw or "partial (the runner's default)"
    print(f"{args.script} at {args.size}, {args.runs} run(s), {redraw} redraw")
    figures.report(sys.stdout, floor)
    if args.slowest:
        figures.report_slowest(sys.stdout, args.slowest)
    if args.first_second:
        if not firsts:
            sys.exit(f"benchmark: {args.first_second} never ran")
        opening, opening_cpu, thread, process = (statistics.median(f[i] for f in firsts) for i in range(4))
        kept = f" over {args.favorites} favorites" if args.favorites else ""
        print(f"first second of {args.first_second}{kept}: opening frame {opening:.2f} ms ({opening_cpu:.2f} ms of"
              f" update and draw), CPU {thread:.1f} ms on the rendering thread, {process:.1f} ms in the whole"
              f" process (medians of {len(firsts)} run(s))")
    peak_mib = figures.peak_kib / 1024
    if args.max_peak_mib and peak_mib > args.max_peak_mib:
        sys.exit(f"benchmark: peak memory {peak_mib:.1f} MiB is over the limit of {args.max_peak_mib:g} MiB")


SPRITE_SCENES = {"BM_SpritesOneTextureStill": "one texture, still",
                 "BM_SpritesOneTextureMoving": "one texture, moving",
                 "BM_SpritesTwoTexturesAlternating": "two textures alternating"}
SPRITE_COUNTS = (100, 1000, 10000)
# How many times faster than SFML ours must be: twice on the scene that mixes textures.
SPRITE_GOALS = {"BM_SpritesOneTextureStill": 1.5, "BM_SpritesOneTextureMoving": 1.5,
                "BM_SpritesTwoTexturesAlternating": 2.0}


def sprite_key(name):
    """(scene, count) of a benchmark name: "BM_SpritesOneTextureStill/100/manual_time"."""
    parts = name.split("/")
    return parts[0], int(parts[1]) if len(parts) > 1 and parts[1].isdigit() else 500


def sprite_runs(tool, under_x):
    """The GL renderer and the per-(scene, count) figures of one run of a Google Benchmark sprite tool."""
    command = [tool, "--benchmark_format=json"]
    if under_x:
        command = ["xvfb-run", "-a"] + command
    done = subprocess.run(command, capture_output=True, text=True, check=True)
    report = json.loads(done.stdout)
    results = {}
    for b in report["benchmarks"]:
        if b.get("run_type") == "iteration":
            results[sprite_key(b["name"])] = b
    return report["context"].get("gl_renderer", "?"), results


def plain_runs(tool):
    """The per-(scene, count) figures of one run of the plain SFML program."""
    done = subprocess.run(["xvfb-run", "-a", tool], capture_output=True, text=True, check=True)
    results = {}
    for line in done.stdout.splitlines():
        words = line.split()
        if words and words[0].startswith("BM_"):
            results[sprite_key(words[0])] = parse_fields(words[1:])
    return results


def bench_sprites(args):
    tools = {side: os.path.join(BUILD, "tools", "bench", name) for side, name in
             (("ours", "sprite_bench"), ("sfml", "sfml_sprite_bench"), ("plain", "sfml_plain_sprites"))}
    if not os.path.exists(tools["ours"]):
        subprocess.run(["cmake", "--build", BUILD, "--target", "sprite_bench"], check=True, stdout=sys.stderr)
    with_sfml = all(os.path.exists(tools[s]) for s in ("sfml", "plain")) and shutil.which("xvfb-run") is not None
    if not with_sfml:
        print("(no SFML comparison: build sfml_sprite_bench and sfml_plain_sprites, which need libsfml-dev,"
              " and install xvfb)")
    # All three under the same X server and in turn, run by run, so they meet the same GL and
    # the same load; SFML's context needs the X server, ours ignores it.
    figures = {"ours": [], "sfml": [], "plain": []}
    renderers = set()
    for _ in range(max(1, args.runs)):
        renderer, results = sprite_runs(tools["ours"], with_sfml)
        renderers.add(renderer)
        figures["ours"].append(results)
        if with_sfml:
            renderer, results = sprite_runs(tools["sfml"], True)
            renderers.add(renderer)
            figures["sfml"].append(results)
            figures["plain"].append(plain_runs(tools["plain"]))

    def median(side, key, counter):
        values = [run[key][counter] for run in figures[side] if key in run and counter in run[key]]
        return statistics.median(values) if values else None

    print(f"sprites at 1024x768, {args.runs} run(s) each; GL: {', '.join(sorted(renderers))}")
    print(f"{'stress scene':26} {'sprites':>7} {'cpu med':>8} {'cpu p99':>8} {'finished':>9} {'draws':>6}"
          + (f" {'SFML cpu':>9} {'plain cpu':>9} {'SFML fin':>9} {'SFML/ours':>9} {'plain/ours':>10} {'goal':>5}"
             if with_sfml else ""))
    missed = []
    for name, label in SPRITE_SCENES.items():
        for count in SPRITE_COUNTS:
            key = (name, count)
            cpu = median("ours", key, "cpu_median_us")
            if cpu is None:
                continue
            line = (f"{label:26} {count:7} {cpu / 1000:8.3f} {median('ours', key, 'cpu_p99_us') / 1000:8.3f}"
                    f" {median('ours', key, 'finished_median_us') / 1000:9.3f} {median('ours', key, 'draws'):6.0f}")
            theirs = median("sfml", key, "cpu_median_us") if with_sfml else None
            plain = median("plain", key, "cpu_median_us") if with_sfml else None
            if theirs is not None and plain is not None:
                goal = SPRITE_GOALS[name]
                met = min(theirs, plain) / cpu >= goal
                if not met:
                    missed.append(f"{label} at {count}")
                line += (f" {theirs / 1000:9.3f} {plain / 1000:9.3f} {median('sfml', key, 'finished_median_us') / 1000:9.3f}"
                         f" {theirs / cpu:8.2f}x {plain / cpu:9.2f}x {goal:4.1f}{'' if met else '!'}")
            print(line)
    print("(ms; cpu: the thread's CPU time to submit one frame, update and draw calls, the GPU work finished"
          " outside it; finished: wall time until glFinish returns; SFML: the yardstick, plain: a plain SFML"
          " program drawing the same; above 1 means ours is faster; goal: how many times faster ours must be"
          " than both, '!' where it is not)")
    if missed:
        print("goals missed: " + ", ".join(missed))


ROAD_GOALS = {"worst": 4.0, "whole": 1.3, "partial": 0.5}


def worst_frame(events, run):
    """(interval µs, scene, run, frame number in the run) of a run's slowest frame after its first
    (the first is the start-up, reported apart); add_run has given each frame its interval."""
    frames = [f for kind, f in events if kind == "frame"]
    worst = (0, "-", run, 0)
    for i, f in enumerate(frames[1:], start=1):
        if f.get("interval_us", 0) > worst[0]:
            worst = (f["interval_us"], f.get("scene", "-"), run, i)
    return worst


def bench_road(args):
    """The whole road, redrawing only what changed and whole, in turn, as ratios to the floor."""
    ensure_build()
    script = args.script or os.path.join(ROOT, "tools", "bench", "whole_road.txt")
    figures = {"partial": Figures(), "whole": Figures()}
    worst = {"partial": (0, "-", 0, 0), "whole": (0, "-", 0, 0)}
    floors = []
    for i in range(args.runs):
        # The floor between the runs, so it meets the load they meet.
        floor = measure_floor(args.size, 1)
        if floor:
            floors.append(floor[0])
        for redraw in ("partial", "whole"):
            workdir = tempfile.mkdtemp(prefix="picnic-bench-")
            try:
                status, start, peak, events, _ = play(script, args.size, workdir, args.setting, redraw)
                if status != 0:
                    with open(os.path.join(workdir, "stderr.txt")) as f:
                        sys.stderr.write(f.read())
                    sys.exit(f"benchmark: {redraw} run {i + 1} ended with status {status}")
                figures[redraw].add_run(start, peak, events)
                worst[redraw] = max(worst[redraw], worst_frame(events, i + 1))
            finally:
                shutil.rmtree(workdir, ignore_errors=True)
    floor = measure_floor(args.size, 1)
    if floor:
        floors.append(floor[0])
    if not floors:
        sys.exit("benchmark: the floor could not be measured")
    base = statistics.median(floors)
    print(f"{os.path.relpath(script, ROOT)} at {args.size}, {args.runs} run(s) of each redraw in turn;"
          f" floor median {base / 1000:.2f} ms (median of {len(floors)}, between the runs)")
    missed = []
    for redraw in ("partial", "whole"):
        us, scene, run, index = worst[redraw]
        ratio = us / base
        if ratio > ROAD_GOALS["worst"]:
            missed.append(f"worst {redraw} frame")
        print(f"worst frame, {redraw}: {ratio:5.2f}x the floor ({us / 1000:.1f} ms, {scene}, run {run} frame {index})"
              f"  goal {ROAD_GOALS['worst']:g}x{'' if ratio <= ROAD_GOALS['worst'] else ' !'}")
    print()
    print(f"{'scene':22} {'frames':>6} {'partial':>8} {'x floor':>8} {'whole':>8} {'x floor':>8}"
          f" {'whole p99':>9} {'fill':>5} {'draws':>5}")
    scenes = list(figures["whole"].frames) + [s for s in figures["partial"].frames if s not in figures["whole"].frames]
    for scene in scenes:
        partial = [f["interval_us"] for f in figures["partial"].frames.get(scene, [])]
        whole_frames = figures["whole"].frames.get(scene, [])
        whole = [f["interval_us"] for f in whole_frames]
        cells = []
        for values, goal, name in ((partial, ROAD_GOALS["partial"], "partial"), (whole, ROAD_GOALS["whole"], "whole")):
            if not values:
                cells.append(f"{'-':>8} {'-':>8}")
                continue
            med = statistics.median(values)
            met = med / base <= goal
            if not met:
                missed.append(f"{scene} {name}")
            cells.append(f"{med / 1000:8.2f} {med / base:7.2f}x{'' if met else '!'}")
        p99 = percentile(whole, 99)
        fill = statistics.median(f.get("fill", 0) for f in whole_frames) if whole_frames else 0
        draws = statistics.median(f.get("draws", 0) for f in whole_frames) if whole_frames else 0
        print(f"{scene:22} {len(whole):6} {cells[0]} {cells[1]} {p99 / 1000:9.2f} {fill:5.2f} {draws:5.0f}")
    print(f"(ms; a frame: from the end of one frame to the end of the next, touches and the present included;"
          f" worst frame: any but a run's first (the start-up); x floor: the median over the floor's median; goals: partial medians {ROAD_GOALS['partial']:g}x,"
          f" whole medians {ROAD_GOALS['whole']:g}x, the worst frame {ROAD_GOALS['worst']:g}x; '!' where missed;"
          f" fill and draws: whole frames' medians)")
    if missed:
        print("goals missed: " + ", ".join(missed))


def bench_painting(args):
    tool = os.path.join(BUILD, "tools", "bench", "painting_bench")
    if not os.path.exists(tool):
        subprocess.run(["cmake", "--build", BUILD, "--target", "painting_bench"], check=True, stdout=sys.stderr)
    done = subprocess.run([tool, "--benchmark_format=json", f"--benchmark_repetitions={args.runs}"],
                          capture_output=True, text=True, check=True)
    results = [b for b in json.loads(done.stdout)["benchmarks"] if b.get("run_type") == "iteration"]
    names = {"BM_PaintingMove": "one finger move on the painter",
             "BM_FrameWithPaintingMove": "a frame with a painting move",
             "BM_FrameWithoutPainting": "a frame without one",
             "BM_PainterReadBack": "the 370 x 370 read-back alone"}
    print(f"{'kit showcase at 2048x1536':36} {'wall med':>9} {'cpu med':>8}")
    for name, label in names.items():
        runs = [b for b in results if b["name"].split("/")[0] == name]
        if runs:
            wall = statistics.median(b["real_time"] for b in runs) / 1000
            cpu = statistics.median(b["cpu_median_us"] for b in runs) / 1000
            print(f"{label:36} {wall:9.3f} {cpu:8.3f}")
    print("(ms; wall with the GPU work finished, cpu of the game's own thread)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("script", nargs="?", help="a runner script to play")
    parser.add_argument("--size", default="1024x768", help="frame size in pixels (default 1024x768)")
    parser.add_argument("--runs", type=int, default=1, help="repeat and pool the figures")
    parser.add_argument("--slowest", type=int, default=0, metavar="N",
                        help="also list each scene's N slowest frames")
    parser.add_argument("--redraw", choices=("partial", "whole"),
                        help="hand --redraw to the runner (default: its own, partial)")
    parser.add_argument("--sprites", action="store_true", help="the engine's sprite stress scenes, against SFML's")
    parser.add_argument("--painting", action="store_true", help="the kit painter at 2048x1536")
    parser.add_argument("--road", action="store_true",
                        help="SCRIPT (default the whole road) redrawn partly and whole in turn, as ratios to the floor,"
                             " with the goals")
    parser.add_argument("--setting", action="append", default=[], metavar="KEY=VALUE",
                        help="a setting kept before the runs (repeatable)")
    parser.add_argument("--favorites", type=int, default=0, metavar="N",
                        help="keep N photos in the favorites before each run")
    parser.add_argument("--first-second", metavar="SCENE",
                        help="report SCENE's opening frame and the CPU of its first second")
    parser.add_argument("--max-peak-mib", type=float, default=0, metavar="MIB",
                        help="fail (status 1) when the peak memory of a run passes MIB")
    args = parser.parse_args()
    if args.road:
        bench_road(args)
    elif args.sprites:
        bench_sprites(args)
    elif args.painting:
        bench_painting(args)
    elif args.script:
        bench_script(args)
    else:
        parser.error("give a SCRIPT, --sprites or --painting")


if __name__ == "__main__":
    main()
