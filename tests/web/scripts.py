#!/usr/bin/env python3
"""Prints a runner script of the end-to-end tests for a frame size, so that the browser tests
play exactly what the desktop's tests play:  scripts.py NAME WIDTH HEIGHT
  road         the whole road (tests/e2e/whole_road.py), shots included
  road-scenes  the scenes the whole road passes, in order, one a line (the size is not used)
  flame        from the start to the patty on the flame (tests/e2e/test_burger_stations.py)
  presentation from the start to the burger's presentation, its bar in (test_screen_shapes.py)
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import fitting  # noqa: E402
import test_burger_stations as burger  # noqa: E402
import test_screen_shapes as shapes  # noqa: E402
import whole_road  # noqa: E402


def main():
    name, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    if name == "road":
        print(whole_road.road((width, height)), end="")
    elif name == "road-scenes":
        print("\n".join(whole_road.ROAD))
    elif name == "flame":
        print(burger.TO_THE_FLAME, end="")
    elif name == "presentation":
        script = shapes.stacking_script(fitting.Screen(width, height))
        print("\n".join(l for l in script.splitlines() if not l.startswith("shot ")))
        print(f"wait {whole_road.BURGER_ON_SHOW}")
    else:
        sys.exit("scripts.py: no script " + name)


if __name__ == "__main__":
    main()
