"""Kept photos through ./picnic over data folders that a kill, a bad copy or a hostile app left
damaged: every photo on disk is in the gallery after one start, whatever the index says; no
file in the favorites folder can freeze the gallery or fill the memory; the highest number does
not stop saving; links planted at the temporary names send nothing outside; and an asset name
that climbs out of its folder opens nothing there."""
import os
import plistlib
import shutil
import subprocess
import time
import unittest

import e2e
from fitting import Screen, food_card, tap, to_food_selection
from test_burger_share import ADDED, DIALOG_OK, FAVORITE, SIZE
from test_burger_stations import SCRIPT as BURGER_CHAIN
from test_keepsakes import COLOURS, FAVORITES_BUTTON, PAGE_MIDDLE, folders, sanitized_build, solid_png

PEAK_LIMIT_MIB = 300
# A run past this is stopped at once: the test has failed, and the machine is shared.
RUNAWAY_MIB = 1200
GALLERY_WALL_SECONDS = 120

HEAD = b'<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
TAIL = b"</dict>\n</plist>\n"


def index_of(entries):
    """An index from (key, value XML) pairs, as a hand or a bad copy may have left it."""
    body = b"".join(b"\t<key>" + k.encode() + b"</key>\n\t" + v.encode() + b"\n" for k, v in entries)
    return HEAD + body + TAIL


def text(name):
    return f"<string>{name}</string>"


# Each case: the index's bytes and the photos on disk (fav_0.png, fav_1.png, fav_2.png).
UNUSABLE = {
    "keys that are no numbers": index_of([("a", text("fav_0.png")), ("b", text("fav_1.png")), ("c", text("fav_2.png"))]),
    "keys with a space, a leading zero, too many digits or an exponent": index_of(
        [(" 1", text("fav_0.png")), ("01", text("fav_1.png")), ("99999999999999999999", text("fav_2.png")),
         ("1e30", text("fav_2.png"))]),
    "values that are no text": index_of([("1", "<integer>0</integer>"), ("2", "<true/>"), ("3", text("fav_2.png"))]),
    "an index cut inside an entry": HEAD + b"\t<key>1</key>\n\t<string>fav_0.png</string>\n\t<key>2</key>\n\t<str",
    "a photo a kill left without its entry": index_of([("1", text("fav_0.png")), ("2", text("fav_1.png"))]),
}

# Open the gallery and look at each page in turn.
PAGES = f"""
wait 2.5
tap {FAVORITES_BUTTON[0]} {FAVORITES_BUTTON[1]}
wait 1.5
shot page-0.png
drag 700 344 400 344 0.17
wait 1.5
shot page-1.png
drag 700 344 400 344 0.17
wait 1.5
shot page-2.png
drag 700 344 400 344 0.17
wait 1.5
shot page-3.png
"""

OPEN_GALLERY = f"""
wait 2.5
tap {FAVORITES_BUTTON[0]} {FAVORITES_BUTTON[1]}
wait 1
shot open.png
drag 700 344 400 344 0.17
wait 1
shot next.png
"""

FAVORITE_AFTER_THE_BURGER = BURGER_CHAIN + f"""
wait 3
tap {FAVORITE[0]} {FAVORITE[1]}
wait 0.5
tap {DIALOG_OK[0]} {DIALOG_OK[1]}
wait 0.5
"""


def keep_photos(data_dir, index, count=3):
    photos, index_path = folders(data_dir)
    for i in range(count):
        with open(os.path.join(photos, f"fav_{i}.png"), "wb") as f:
            f.write(solid_png(530, 378, COLOURS[i]))
    with open(index_path, "wb") as f:
        f.write(index)
    return photos


def colour_at_middle(picture):
    return picture.pixel(int(PAGE_MIDDLE[0] * picture.width / 1024),
                         int(picture.height - 1 - PAGE_MIDDLE[1] * picture.height / 768))[:3]


def which_photo(pixel):
    """The index of the kept photo of that colour, or None."""
    for i, colour in enumerate(COLOURS):
        if e2e.near(pixel, colour, 16):
            return i
    return None


def rss_mib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
    except OSError:
        pass
    return 0


def watched_run(name, script, prepare, wall_seconds=GALLERY_WALL_SECONDS):
    """Runs `script` headless like e2e.run_picnic, but stops a run that hangs past
    `wall_seconds` or grows past RUNAWAY_MIB. Returns (run, peak MiB, what stopped it or None)."""
    workdir = os.path.join(e2e.WORK, name)
    shutil.rmtree(workdir, ignore_errors=True)
    os.makedirs(workdir)
    data_dir = os.path.join(workdir, "data")
    prepare(data_dir)
    script_path = os.path.join(workdir, "script.txt")
    with open(script_path, "w") as f:
        f.write(script)
    command = [os.path.join(e2e.ROOT, "picnic"), "--headless", "--size", "1024x768", "--data-dir", data_dir,
               "--script", script_path, "--trace"]
    out, err = open(os.path.join(workdir, "stdout.txt"), "w+"), open(os.path.join(workdir, "stderr.txt"), "w+")
    child = subprocess.Popen(command, cwd=workdir, stdout=out, stderr=err,
                             env=dict(os.environ, PICNIC_BUILD_DIR=e2e.BUILD))
    stopped = None
    started = time.monotonic()
    while True:
        pid, status, usage = os.wait4(child.pid, os.WNOHANG)
        if pid == child.pid:
            break
        if not stopped:
            if rss_mib(child.pid) > RUNAWAY_MIB:
                stopped = f"its memory grew past {RUNAWAY_MIB} MiB"
            elif time.monotonic() - started > wall_seconds:
                stopped = f"it was still running after {wall_seconds} s"
            if stopped:
                child.kill()
        time.sleep(0.05)
    out.seek(0)
    err.seek(0)
    run = e2e.Run(os.waitstatus_to_exitcode(status), out.read(), err.read(), workdir, data_dir)
    out.close()
    err.close()
    return run, usage.ru_maxrss / 1024, stopped


class DamagedFolders(e2e.PicnicTestCase):
    """One class: CTest runs each method on its own."""

    def test_every_photo_on_disk_is_in_the_gallery_after_one_start(self):
        for what, index in UNUSABLE.items():
            with self.subTest(what):
                name = "damaged-" + "-".join(what.split()[:4])
                run = e2e.run_picnic(name, PAGES, size=(1024, 768), prepare=lambda d, i=index: keep_photos(d, i))
                self.assertRanCleanly(run)
                shown = [which_photo(colour_at_middle(run.shot(f"page-{p}.png"))) for p in range(4)]
                self.assertEqual(sorted(set(p for p in shown if p is not None)), [0, 1, 2],
                                 f"the pages showed photos {shown}")
                self.assertEqual(shown[2], shown[3], "a fourth page")
                # The index now lists them all, so the next start shows them too.
                photos, index_path = folders(run.data_dir)
                with open(index_path, "rb") as f:
                    listed = plistlib.load(f)
                self.assertEqual(sorted(listed.values()), ["fav_0.png", "fav_1.png", "fav_2.png"])

    def test_a_fifo_a_link_to_dev_zero_or_a_gigabyte_as_a_photo_cannot_freeze_or_fill_the_gallery(self):
        def fifo(path):
            os.mkfifo(path)

        def dev_zero(path):
            os.symlink("/dev/zero", path)

        def gigabyte(path):
            with open(path, "wb") as f:
                f.truncate(1 << 30)   # sparse: a gigabyte to read, nothing on the disk

        for what, plant in {"a FIFO": fifo, "a link to /dev/zero": dev_zero, "a 1 GiB file": gigabyte}.items():
            with self.subTest(what):
                def prepare(data_dir, plant=plant):
                    photos = keep_photos(data_dir, index_of([("1", text("fav_0.png")), ("2", text("fav_1.png")),
                                                             ("3", text("fav_2.png"))]), count=3)
                    os.remove(os.path.join(photos, "fav_1.png"))
                    plant(os.path.join(photos, "fav_1.png"))

                run, peak, stopped = watched_run("bad-photo-" + what.split()[-1].replace("/", ""), OPEN_GALLERY,
                                                 prepare)
                self.assertIsNone(stopped, f"the run was stopped: {stopped}\n{run.describe()}")
                self.assertRanCleanly(run)
                self.assertEqual(run.lines("scene"), ["LoadingPage", "MainMenu", "FavoriteLayer"])
                # A second of game time after the tap the gallery shows its first photo.
                self.assertEqual(which_photo(colour_at_middle(run.shot("open.png"))), 0)
                self.assertIn(which_photo(colour_at_middle(run.shot("next.png"))), (2, None))
                if not sanitized_build():
                    print(f"peak memory with {what} as a photo: {peak:.0f} MiB")
                    self.assertLess(peak, PEAK_LIMIT_MIB)

    def test_an_entry_at_the_highest_number_does_not_stop_the_next_favorite(self):
        def prepare(data_dir):
            keep_photos(data_dir, index_of([("2147483647", text("fav_0.png"))]), count=1)

        run = e2e.run_picnic("highest-number", FAVORITE_AFTER_THE_BURGER, size=SIZE, prepare=prepare)
        self.assertRanCleanly(run)
        self.assertEqual(run.lines("dialog"), [ADDED])
        photos, index_path = folders(run.data_dir)
        with open(index_path, "rb") as f:
            listed = plistlib.load(f)
        self.assertEqual(len(listed), 2, listed)
        self.assertEqual(listed["2147483647"], "fav_0.png")
        new = [name for key, name in listed.items() if key != "2147483647"]
        self.assertTrue(os.path.isfile(os.path.join(photos, new[0])), new)

    def test_links_planted_at_the_temporary_names_leave_their_targets_untouched(self):
        outside = {}

        def prepare(data_dir):
            photos, index_path = folders(data_dir)
            elsewhere = os.path.join(os.path.dirname(data_dir), "elsewhere")
            os.makedirs(elsewhere, exist_ok=True)
            plants = {index_path + ".tmp": "index", os.path.join(data_dir, "writable", "settings.xml.tmp"): "settings",
                      os.path.join(photos, "fav_0.png.tmp"): "photo"}
            for link, what in plants.items():
                target = os.path.join(elsewhere, what + ".txt")
                with open(target, "w") as f:
                    f.write(f"the {what} link's target")
                os.symlink(target, link)
                outside[target] = f"the {what} link's target"

        run = e2e.run_picnic("planted-links", FAVORITE_AFTER_THE_BURGER, size=SIZE, prepare=prepare)
        self.assertRanCleanly(run)
        self.assertEqual(run.lines("dialog"), [ADDED])
        for target, contents in outside.items():
            with open(target) as f:
                self.assertEqual(f.read(), contents, f"{target} was written through its link")
        # What the game wrote are files of its own, whole.
        photos, index_path = folders(run.data_dir)
        settings_path = os.path.join(run.data_dir, "writable", "settings.xml")
        for path in (index_path, settings_path, os.path.join(photos, "fav_0.png")):
            self.assertTrue(os.path.isfile(path) and not os.path.islink(path), path)
        with open(index_path, "rb") as f:
            self.assertEqual(plistlib.load(f), {"1": "fav_0.png"})
        with open(settings_path, "rb") as f:
            self.assertEqual(plistlib.load(f).get("foodLevel"), 2)

    def test_an_asset_name_that_climbs_out_of_its_folder_opens_nothing_outside(self):
        strace = shutil.which("strace")
        self.assertIsNotNone(strace, "strace is missing: scripts/setup.sh installs it")
        screen = Screen(1024, 768)
        name = "climbing-asset"
        workdir = os.path.join(e2e.WORK, name)
        # The assets the run plays with lie four folders deep, so that the name below, read
        # from the data file, would land on a real file beside them.
        assets = os.path.join(workdir, "a", "b", "c", "assets")
        outside = os.path.join(workdir, "a", "outside.png")

        def prepare(data_dir):
            real = os.path.join(e2e.ROOT, "assets")
            os.makedirs(assets)
            for entry in os.listdir(real):
                if entry not in ("configs", "6choose_cloth"):
                    os.symlink(os.path.join(real, entry), os.path.join(assets, entry))
            # Folders of their own (a ".." in them goes up from here, not from the real one).
            for folder in ("configs", "6choose_cloth"):
                os.makedirs(os.path.join(assets, folder))
                for entry in os.listdir(os.path.join(real, folder)):
                    os.symlink(os.path.join(real, folder, entry), os.path.join(assets, folder, entry))
            things = os.path.join(assets, "configs", "otherthingsConfigs.json")
            with open(os.path.join(real, "configs", "otherthingsConfigs.json")) as f:
                data = f.read()
            os.remove(things)
            with open(things, "w") as f:
                f.write(data.replace('"fork.png"', '"../../../../outside.png"', 1))
            shutil.copy(os.path.join(real, "6choose_cloth", "fork.png"), outside)
            os.makedirs(os.path.join(data_dir, "writable"), exist_ok=True)
            with open(os.path.join(data_dir, "writable", "settings.xml"), "wb") as f:
                plistlib.dump({"foodLevel": 4}, f)

        opens = os.path.join(workdir, "opens.txt")
        script = to_food_selection(screen) + tap(food_card(screen, 3)) + "wait 1.5\nshot things.png\n"
        run = e2e.run_picnic(name, script, size=screen.size(), prepare=prepare,
                             args=(), env={"PICNIC_ASSETS": assets},
                             wrapper=[strace, "-f", "-qq", "-e", "trace=open,openat,openat2", "-o", opens])
        self.assertRanCleanly(run)
        self.assertIn("MakeOtherPoint", run.lines("scene"))
        with open(opens) as f:
            calls = f.read()
        self.assertIn("otherthingsConfigs.json", calls, "the trace of opens missed the data file")
        outside_opens = [line for line in calls.splitlines() if "outside.png" in line]
        self.assertEqual(outside_opens, [], "a file outside the assets was opened")
        # The data store skips the entry before any scene asks for the picture.
        self.assertIn('skipping the entry named "../../../../outside.png"', run.stderr)


if __name__ == "__main__":
    e2e.main()
