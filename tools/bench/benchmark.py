#!/usr/bin/env python3
"""Frame, start-up and memory figures of the game, headless.

    tools/bench/benchmark.py SCRIPT [--size WxH] [--runs N] [--setting KEY=VALUE ...]
                                                              plays SCRIPT through ./picnic
    tools/bench/benchmark.py --sprites                        the engine's 500-sprite stress scene

A script run reports, per scene: median and 99th-percentile time of a frame (update and draw,
thread CPU time and wall time), draw calls per frame, texture bytes resident; then the time from
start to the first drawn frame, the time of each scene change and the peak memory of the process.
A --setting is kept in the run's settings before it starts (foodLevel=3 opens the ice chest).
With --runs N the frames of all runs are pooled and the start-up figures are medians. The
machine is shared and noisy: quote medians and ratios, not single numbers.
"""
import argparse
import json
import plistlib
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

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
        fields[key] = int(value) if value.lstrip("-").isdigit() else value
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


def keep_settings(settings, workdir):
    if not settings:
        return
    writable = os.path.join(workdir, "data", "writable")
    os.makedirs(writable, exist_ok=True)
    values = {}
    for pair in settings:
        key, _, value = pair.partition("=")
        values[key] = setting_value(value)
    with open(os.path.join(writable, "settings.xml"), "wb") as f:
        plistlib.dump(values, f)


def play(script, size, workdir):
    """One headless run; returns (status, start time µs, peak RSS KiB, events)."""
    stats = os.path.join(workdir, "stats.txt")
    command = [os.path.join(ROOT, "picnic"), "--headless", "--size", size,
               "--data-dir", os.path.join(workdir, "data"), "--script", os.path.abspath(script),
               "--stats", stats]
    env = dict(os.environ, PICNIC_BUILD_DIR=BUILD)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    with open(os.path.join(workdir, "stderr.txt"), "w") as log:
        start = time.monotonic_ns() // 1000   # CLOCK_MONOTONIC, the runner's clock too
        child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=log, env=env, cwd=workdir)
        _, wait_status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(wait_status)
    events = read_stats(stats) if os.path.exists(stats) else []
    return child.returncode, start, usage.ru_maxrss, events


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
        previous = None
        for f in frames:
            scene = f.get("scene", "-")
            self.frames.setdefault(scene, []).append(f)
            if previous is not None and previous.get("scene_serial") != f.get("scene_serial"):
                key = f"{previous.get('scene', '-')} -> {scene}"
                self.changes.setdefault(key, []).append((f["cpu_us"] / 1000, previous["cpu_us"] / 1000))
            previous = f

    def report(self, out):
        ms = lambda us: f"{us / 1000:8.2f}"
        out.write(f"{self.frame_count} frames\n\n")
        out.write(f"{'scene':28} {'frames':>6} {'cpu med':>8} {'cpu p99':>8} {'wall med':>8} {'wall p99':>8}"
                  f" {'draws med':>9} {'draws max':>9} {'tex MiB max':>11}\n")
        for scene, frames in self.frames.items():
            cpu = [f["cpu_us"] for f in frames]
            wall = [f["wall_us"] for f in frames]
            draws = [f["draws"] for f in frames]
            tex = max(f["tex_bytes"] for f in frames) / (1 << 20)
            out.write(f"{scene:28} {len(frames):6} {ms(statistics.median(cpu))} {ms(percentile(cpu, 99))}"
                      f" {ms(statistics.median(wall))} {ms(percentile(wall, 99))}"
                      f" {statistics.median(draws):9.0f} {max(draws):9} {tex:11.2f}\n")
        out.write("(frame times in ms: update and draw of one frame)\n\n")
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


def bench_script(args):
    ensure_build()
    figures = Figures()
    for i in range(args.runs):
        workdir = tempfile.mkdtemp(prefix="picnic-bench-")
        try:
            keep_settings(args.setting, workdir)
            status, start, peak, events = play(args.script, args.size, workdir)
            if status != 0:
                with open(os.path.join(workdir, "stderr.txt")) as f:
                    sys.stderr.write(f.read())
                sys.exit(f"benchmark: run {i + 1} ended with status {status}")
            figures.add_run(start, peak, events)
        finally:
            shutil.rmtree(workdir, ignore_errors=True)
    print(f"{args.script} at {args.size}, {args.runs} run(s)")
    figures.report(sys.stdout)


def bench_sprites(args):
    tool = os.path.join(BUILD, "tools", "bench", "sprite_bench")
    if not os.path.exists(tool):
        subprocess.run(["cmake", "--build", BUILD, "--target", "sprite_bench"], check=True, stdout=sys.stderr)
    done = subprocess.run([tool, "--benchmark_format=json", f"--benchmark_repetitions={args.runs}"],
                          capture_output=True, text=True, check=True)
    results = [b for b in json.loads(done.stdout)["benchmarks"] if b.get("run_type") == "iteration"]
    print(f"{'stress scene':36} {'cpu med':>8} {'cpu p99':>8} {'draws':>6} {'quads':>6} {'tex KiB':>8}")
    for b in results:
        print(f"{b['name'].split('/')[0]:36} {b['cpu_median_us'] / 1000:8.3f} {b['cpu_p99_us'] / 1000:8.3f}"
              f" {b['draws']:6.0f} {b['quads']:6.0f} {b['tex_bytes'] / 1024:8.1f}")
    print("(frame times in ms: update and draw of one frame)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("script", nargs="?", help="a runner script to play")
    parser.add_argument("--size", default="1024x768", help="frame size in pixels (default 1024x768)")
    parser.add_argument("--runs", type=int, default=1, help="repeat and pool the figures")
    parser.add_argument("--sprites", action="store_true", help="the engine's 500-sprite stress scene")
    parser.add_argument("--setting", action="append", default=[], metavar="KEY=VALUE",
                        help="a setting kept before the run starts (repeatable)")
    args = parser.parse_args()
    if args.sprites:
        bench_sprites(args)
    elif args.script:
        bench_script(args)
    else:
        parser.error("give a SCRIPT or --sprites")


if __name__ == "__main__":
    main()
