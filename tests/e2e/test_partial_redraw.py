"""Redrawing only what changed shows exactly what whole frames show. The road is played twice,
once with --redraw partial and once with --redraw whole, each writing a hash of every drawn
frame's pixels (--frame-hashes), with the drawing context lost and the game sent to the
background and back on the way: the two lists must be equal frame for frame, and the partial run
must really have redrawn less (so switching partial redraw off cannot pass), with whole frames
right after the context came back and after the foreground. The whole road on the design's
shape and on a tall screen; the partial run is also checked as the whole-road test checks its
road (every scene, the progress, the sounds, the shots), so the road is played once per shape."""
import concurrent.futures
import os
import sys
import unittest

import e2e
import whole_road

sys.path.insert(0, os.path.join(e2e.ROOT, "tools", "bench"))
from benchmark import read_stats  # noqa: E402  the reader of the runner's --stats file

AWAY = "background\nwait 0.5\nforeground\n"
LOST = "context-lost\n"


def road_with_interruptions(size):
    burger, hotdog, icechest, packing, picnic, playing = whole_road.road_stretches(size)
    return burger + AWAY + hotdog + icechest + LOST + packing + picnic + playing


def read_hashes(path):
    with open(path) as f:
        return [line.split() for line in f if line.strip()]


class PartialRedraw(e2e.PicnicTestCase, whole_road.RoadChecks):
    def play_both_ways(self, name, script, size):
        def play(redraw):
            return e2e.run_picnic(f"{name}-{redraw}", script, size=size, timeout=whole_road.RUN_SECONDS,
                                  args=("--redraw", redraw, "--frame-hashes", "hashes.txt",
                                        "--stats", "stats.txt"))
        # Side by side: the proof costs the time of the slower run, not of both.
        with concurrent.futures.ThreadPoolExecutor(2) as pool:
            partial, whole = pool.map(play, ("partial", "whole"))
        for run in (partial, whole):
            self.assertRanCleanly(run)
        return partial, whole

    def check_both_ways(self, partial, whole, story):
        self.assertEqual(partial.lines("scene"), whole.lines("scene"))
        scenes = [s for s in partial.lines("scene") if s not in ("LoadingPage", "WelcomeLayer")]
        self.assertEqual(scenes, story, "the whole stretch was played")

        hashes = read_hashes(partial.path("hashes.txt"))
        self.assertEqual(len(hashes), len(read_hashes(whole.path("hashes.txt"))), "as many frames both ways")
        self.assertGreater(len(hashes), 1000)
        self.assertNotIn("unreadable", [h for _, h in hashes])
        for mine, theirs in zip(hashes, read_hashes(whole.path("hashes.txt"))):
            self.assertEqual(mine, theirs, f"frame {mine[0]} differs between partial and whole redraw")

        events = read_stats(partial.path("stats.txt"))
        redrawn = [float(f["redrawn"]) for kind, f in events if kind == "frame"]
        self.assertEqual(len(redrawn), len(hashes))
        whole_redrawn = [float(f["redrawn"]) for kind, f in read_stats(whole.path("stats.txt")) if kind == "frame"]
        self.assertEqual(set(whole_redrawn), {1.0})
        self.assertLess(sum(redrawn) / len(redrawn), 0.5, "partial redraw redrew most of every frame")
        self.assertGreater(redrawn.count(0.0), len(redrawn) // 10, "frames where nothing changed drew nothing")
        # The first frame after the context came back, and after the foreground, is drawn whole.
        kinds = [kind for kind, _ in events]
        for moment in ("context-lost", "foreground"):
            self.assertIn(moment, kinds)
            after = next(f for kind, f in events[kinds.index(moment):] if kind == "frame")
            self.assertEqual(float(after["redrawn"]), 1.0, f"the frame after {moment}")

    def test_the_whole_road_on_the_designs_shape(self):
        size = (1024, 768)
        partial, whole = self.play_both_ways("partial-redraw-road", road_with_interruptions(size), size)
        self.check_both_ways(partial, whole, whole_road.ROAD)
        self.check(size, partial)

    def test_the_whole_road_on_a_tall_screen(self):
        size = (768, 1024)
        partial, whole = self.play_both_ways("partial-redraw-tall", road_with_interruptions(size), size)
        self.check_both_ways(partial, whole, whole_road.ROAD)
        self.check(size, partial)


if __name__ == "__main__":
    e2e.main()
