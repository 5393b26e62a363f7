"""Running ./picnic headless for the end-to-end tests: a fresh data directory per run, the trace
captured line by line, and pixel probes on the shots it saves."""
import os
import shutil
import subprocess
import sys
import unittest

import pngread

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = os.environ.get("PICNIC_BUILD_DIR", os.path.join(ROOT, "build"))
WORK = os.environ.get("PICNIC_E2E_WORK", os.path.join(BUILD, "e2e-work"))
TIMEOUT = 300
XVFB_RUN = ["xvfb-run", "--auto-servernum", "--server-args=-screen 0 1280x1024x24"]


def have_virtual_display():
    return shutil.which("xvfb-run") is not None and shutil.which("Xvfb") is not None


class Run:
    def __init__(self, status, stdout, stderr, workdir, data_dir):
        self.status = status
        self.stdout = stdout
        self.stderr = stderr
        self.workdir = workdir
        self.data_dir = data_dir
        self.trace = [line for line in stdout.splitlines() if line]
        self._shots = {}

    def lines(self, kind):
        """The details of every trace line of that kind, in order."""
        return lines_of(self.trace, kind)

    def path(self, name):
        return os.path.join(self.workdir, name)

    def shot(self, name):
        """The decoded shot (decoded once: the reader is plain Python)."""
        if name not in self._shots:
            self._shots[name] = pngread.read(self.path(name))
        return self._shots[name]

    def describe(self):
        return f"exit status {self.status}\n--- stdout\n{self.stdout}\n--- stderr\n{self.stderr}"


def lines_of(trace, kind):
    """The details of every line of that kind among trace lines, in order."""
    prefix = kind + " "
    return [line[len(prefix):] for line in trace if line.startswith(prefix) or line == kind]


def run_picnic(name, script, size=(512, 384), args=(), trace=True, window=False, prepare=None, env=None,
               timeout=TIMEOUT, wrapper=()):
    """Runs `script` (text) in a fresh folder WORK/name, where its shots land: headless, or
    with `window` in a window on a virtual X display. `prepare(data_dir)`, if given, puts
    files in the data directory before the run; `env` adds to the run's environment; `timeout`
    (seconds) ends a run that takes longer; `wrapper` is a command the run is started under
    (a tracer, say)."""
    workdir = os.path.join(WORK, name)
    shutil.rmtree(workdir, ignore_errors=True)
    os.makedirs(workdir)
    data_dir = os.path.join(workdir, "data")
    if prepare:
        prepare(data_dir)
    script_path = os.path.join(workdir, "script.txt")
    with open(script_path, "w") as f:
        f.write(script)
    command = [os.path.join(ROOT, "picnic"), "--size", f"{size[0]}x{size[1]}",
               "--data-dir", data_dir, "--script", script_path]
    if window:
        command = XVFB_RUN + command
    else:
        command.insert(1, "--headless")
    if trace:
        command.append("--trace")
    command = list(wrapper) + command + list(args)
    run_env = dict(os.environ, PICNIC_BUILD_DIR=BUILD, **(env or {}))
    done = subprocess.run(command, cwd=workdir, env=run_env, capture_output=True, text=True, timeout=timeout)
    return Run(done.returncode, done.stdout, done.stderr, workdir, data_dir)


def near(got, want, tolerance=12):
    return all(abs(g - w) <= tolerance for g, w in zip(got[:3], want[:3]))


class PicnicTestCase(unittest.TestCase):
    def assertRanCleanly(self, run):
        self.assertEqual(run.status, 0, run.describe())

    def assertPixel(self, picture, x, y, want, tolerance=12):
        got = picture.pixel(int(x), int(y))
        self.assertTrue(near(got, want, tolerance), f"pixel ({x}, {y}) is {got[:3]}, expected about {want}")


def main():
    unittest.main(argv=sys.argv, verbosity=2)
