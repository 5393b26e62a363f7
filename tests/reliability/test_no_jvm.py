"""The runner without a JVM (build/picnic_direct): the game linked into the runner and driven
through the engine's host facade, the device services answered by a stand-in. It must play a
script as ./picnic does, to the trace line, so that what a leak-checked run of it shows holds
for the game behind the JVM host too."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

import fitting  # noqa: E402
import gate  # noqa: E402

BUILD = os.environ.get("PICNIC_BUILD_DIR", os.path.join(ROOT, "build"))
# The burger to its presentation and the share bar's three photos, with time for the e-mail's.
SHARE_BAR = os.path.join(ROOT, "tools", "bench", "share_bar.txt")
# The album names its photos by the clock.
ALBUM_PHOTO = re.compile(r"TAVROK/-?[0-9]+\.jpg")


def play(program, script, work, name):
    data = os.path.join(work, name)
    env = dict(os.environ, PICNIC_BUILD_DIR=BUILD, SDL_DISKAUDIOFILE="/dev/null", SDL_AUDIODRIVER="dummy")
    done = subprocess.run([program, "--headless", "--size", "512x384", "--data-dir", data, "--script", script,
                           "--trace"], env=env, capture_output=True, text=True, timeout=600)
    trace = [ALBUM_PHOTO.sub("TAVROK/N.jpg", line.replace(data, "DATA")) for line in done.stdout.splitlines()]
    return done, trace


class NoJvm(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="picnic-no-jvm-")

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def test_a_script_plays_as_through_the_jvm_host_to_the_trace_line(self):
        script = os.path.join(self.work, "script.txt")
        with open(SHARE_BAR) as f:
            text = f.read()
        # The e-mail waits for a grown-up: a first run reads the gate's question, the second
        # holds its right answer.
        with open(script, "w") as f:
            f.write(text)
        _, asked = play(os.path.join(ROOT, "picnic"), script, self.work, "question")
        question = [line[5:] for line in asked if line.startswith("gate ")]
        self.assertTrue(question, asked)
        answer = gate.answer_point(fitting.Screen(512, 384), gate.right_index(question[-1]))
        with open(script, "w") as f:
            f.write(text + gate.hold(answer) + "wait 3\nshot " + os.path.join(self.work, "end.png") + "\n")
        jvm, expected = play(os.path.join(ROOT, "picnic"), script, self.work, "jvm")
        direct, trace = play(os.path.join(BUILD, "picnic_direct"), script, self.work, "direct")
        self.assertEqual(jvm.returncode, 0, jvm.stderr[-3000:])
        self.assertEqual(direct.returncode, 0, direct.stderr[-3000:])
        # The services the run asked for, each answered: the favorite, the album, the e-mail.
        for line in ['host getSdCardPath', 'host ShowActionSheetWithTow "Save to Photos" "Send via E-mail"',
                     'sheet', 'host popAlertDialog "Your image was saved to your Camera Roll!"',
                     'host refreshDCIM "DATA/storage/TAVROK/N.jpg"']:
            self.assertIn(line, trace)
        self.assertTrue(any(line.startswith("host sendEmailAndFilePic ") for line in trace), trace)
        self.assertEqual(trace, expected)

    def test_bad_options_and_script_lines_exit_with_the_usage_status(self):
        bad = os.path.join(self.work, "bad.txt")
        with open(bad, "w") as f:
            f.write("wait 1\nfdown 12 1 1\n")
        for args in (["--size", "0x5"], ["--script", bad], ["--no-such-option"]):
            with self.subTest(args=args):
                done = subprocess.run([os.path.join(BUILD, "picnic_direct"), "--headless", "--data-dir",
                                       os.path.join(self.work, "data")] + args,
                                      capture_output=True, text=True, timeout=120)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertIn("picnic: ", done.stderr)


if __name__ == "__main__":
    unittest.main()
