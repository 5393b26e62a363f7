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
starts from what a killed run left (the kill lands at a random share of the time the last
whole runs took, so it falls inside the play whatever the machine's speed). Fingers: besides
finger 0, several fingers (up to ten) rest and move at once, and in every scene a palm rests
for seconds at a time (2 to 10 s of game time, sometimes twitching) while the other fingers
play; the report gives, per scene, the frames shown with a palm resting.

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

The parts, one job each: commands.py (the script lines and the frames each draws), model.py
(what the monkey has learnt of the game: where presses lead, the scenes that pass by
themselves, routes), events.py (the event maker), keepsakes.py (the checker of the kept
files), runner.py (the runs, their failures, several monkeys at once); scenes.py and screen.py
hold what it knows of each scene and where things stand on a frame of a given size.
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

from events import PALM_CHANCE, PLAN_CHANCE, PLAN_STRAY  # noqa: E402
from keepsakes import Failure  # noqa: E402
from runner import PEAK_MIB, PEAK_MIB_SANITIZED, Runner, report, run_jobs  # noqa: E402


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
    parser.add_argument("--palm-chance", type=float, default=PALM_CHANCE,
                        help="how often a resting palm comes down once its pause is over, at each step (0..1; 0: never)")
    parser.add_argument("--peak-mib", type=int, default=0,
                        help=f"peak memory a run may take (default {PEAK_MIB}, {PEAK_MIB_SANITIZED} on a sanitizer build)")
    parser.add_argument("--no-kill", action="store_true",
                        help="never kill a run part way (for runs whose reach must not depend on timing)")
    parser.add_argument("--no-jvm", action="store_true",
                        help="play through BUILD/picnic_direct, the runner with the game linked in and no JVM; "
                             "a sanitizer build then checks every run that ends for leaks")
    parser.add_argument("--no-jvm-lanes", type=int, default=1,
                        help="with --jobs, how many of the monkeys play without the JVM (default 1)")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args(argv)
    args.build = os.path.abspath(args.build)
    if not os.path.exists(os.path.join(args.build, "libpicnic.so")):
        print(f"monkey: no build in {args.build} (scripts/build.sh makes one)", file=sys.stderr)
        return 2
    if (args.no_jvm or (args.jobs > 1 and args.no_jvm_lanes > 0)) and \
            not os.path.exists(os.path.join(args.build, "picnic_direct")):
        print(f"monkey: no {args.build}/picnic_direct to play without the JVM", file=sys.stderr)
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
