"""The whole picnic road (whole_road.py) through ./picnic in one run, on a wide frame, checked
as a child would find it; the design's 4:3 and a tall frame are played by test_partial_redraw,
both ways, with the same checks. And the benchmark plays the same road."""
import re

import e2e
from whole_road import BENCH_SCRIPT, RUN_SECONDS, RoadChecks, bench_script, road, road_stretches  # noqa: F401


class WholeRoad(e2e.PicnicTestCase, RoadChecks):
    def play(self, size):
        run = e2e.run_picnic(f"whole-road-{size[0]}x{size[1]}", road(size), size=size, timeout=RUN_SECONDS)
        self.assertRanCleanly(run)
        return run

    def test_on_a_wide_screen(self):
        size = (1024, 576)
        run = self.play(size)
        self.check(size, run)
        # Every picture the road shows was on a list kept ahead but those a tap brings that would
        # crowd the memory: the clothes tapped on the picnic cloth (twenty) and the dialogs.
        off_list = [name for name in run.lines("picture")
                    if not re.fullmatch(r"8eat/cloth/cloth\d+\.png|dialog/\w+\.png|guide/house\.png", name)]
        self.assertEqual(off_list, [], "shown but not kept ahead")

    def test_the_benchmark_plays_the_same_road(self):
        with open(BENCH_SCRIPT) as f:
            self.assertEqual(f.read(), bench_script(),
                             "tools/bench/whole_road.txt differs from this road: write bench_script() to it")


if __name__ == "__main__":
    e2e.main()
