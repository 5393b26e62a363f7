"""Long headless runs: the monkey and the long end-to-end scripts play minutes of game time, and
a phone keeps a game open for hours. Memory must stay flat while the game idles."""
import os
import shutil
import subprocess
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = os.environ.get("PICNIC_BUILD_DIR", os.path.join(ROOT, "build"))
# Growth allowed between a short and a long idle run: far less than the frames would leak if
# each one kept its buffers (about 10 MB per second of game time at 512 x 384).
ALLOWED_GROWTH_KB = 40 * 1024


def peak_rss_kb(script, work):
    path = os.path.join(work, "script.txt")
    with open(path, "w") as f:
        f.write(script)
    # A small quarantine keeps a sanitizer build's freed memory from counting as growth.
    env = dict(os.environ, PICNIC_BUILD_DIR=BUILD, SDL_DISKAUDIOFILE="/dev/null", LP_NUM_THREADS="1",
               ASAN_OPTIONS="quarantine_size_mb=4")
    proc = subprocess.Popen([os.path.join(ROOT, "picnic"), "--headless", "--size", "512x384",
                             "--data-dir", os.path.join(work, "data"), "--script", path],
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        raise AssertionError(f"./picnic exited with {proc.returncode}")
    return usage.ru_maxrss


class LongRuns(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="picnic-long-run-")

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def test_memory_stays_flat_while_the_main_menu_idles_headless(self):
        short = peak_rss_kb("wait 4\n", self.work)
        long = peak_rss_kb("wait 44\n", self.work)
        self.assertLess(long - short, ALLOWED_GROWTH_KB,
                        f"peak memory {short} KB after 4 s of game time, {long} KB after 44 s")


if __name__ == "__main__":
    unittest.main()
