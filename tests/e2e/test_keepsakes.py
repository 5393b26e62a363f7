"""Kept photos through ./picnic: a damaged index loses nothing across a background and a new
favorite, the gallery pages one photo per gesture and rests on a page after every touch, and
its memory stays bounded whatever the favorites folder holds."""
import os
import plistlib
import struct
import subprocess
import unittest
import zlib

import e2e
from test_burger_share import FAVORITE, DIALOG_OK, SIZE
from test_burger_stations import SCRIPT as BURGER_CHAIN

FAVORITES_BUTTON = (946, 705)
DELETE_BUTTON = (757, 513)
YES_BUTTON = (602, 249)
PAGE_MIDDLE = (512, 344)
PEAK_LIMIT_MIB = 300


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def solid_png(width, height, rgb):
    row = b"\x00" + bytes(rgb) * width
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(row * height, 9)) + chunk(b"IEND", b""))


def bilevel_png(width, height):
    """A valid one-bit picture of any size in a few kilobytes: its header is what a reader
    must judge before it allocates."""
    packer = zlib.compressobj(9)
    row = b"\x00" + b"\xff" * ((width + 7) // 8)
    body = b"".join(packer.compress(row) for _ in range(height)) + packer.flush()
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 1, 0, 0, 0, 0))
            + chunk(b"IDAT", body) + chunk(b"IEND", b""))


COLOURS = [(230, 60, 60), (60, 170, 70), (50, 90, 220), (240, 200, 40), (150, 60, 200)]


def folders(data_dir):
    photos = os.path.join(data_dir, "storage", "velpinox", "favorite")
    writable = os.path.join(data_dir, "writable")
    os.makedirs(photos, exist_ok=True)
    os.makedirs(writable, exist_ok=True)
    return photos, os.path.join(writable, "favadata.plist")


def keep(data_dir, pictures):
    """fav_0.png, fav_1.png ... holding `pictures` (bytes), listed with tags 1, 2 ..."""
    photos, index = folders(data_dir)
    for i, picture in enumerate(pictures):
        with open(os.path.join(photos, f"fav_{i}.png"), "wb") as f:
            f.write(picture)
    with open(index, "wb") as f:
        plistlib.dump({str(i + 1): f"fav_{i}.png" for i in range(len(pictures))}, f, sort_keys=False)


def sanitized_build():
    cache = os.path.join(e2e.BUILD, "CMakeCache.txt")
    return os.path.exists(cache) and "PICNIC_SANITIZE:BOOL=ON" in open(cache).read()


def peak_of_gallery_run(name, prepare):
    """Opens the gallery, turns a few pages and quits; returns (exit status, peak RSS in MiB)."""
    workdir = os.path.join(e2e.WORK, name)
    data_dir = os.path.join(workdir, "data")
    os.makedirs(workdir, exist_ok=True)
    prepare(data_dir)
    script = os.path.join(workdir, "script.txt")
    with open(script, "w") as f:
        f.write(f"wait 2.5\ntap {FAVORITES_BUTTON[0]} {FAVORITES_BUTTON[1]}\nwait 2\n"
                + "drag 700 344 400 344 0.17\nwait 1.5\n" * 3 + "drag 400 344 700 344 0.17\nwait 1.5\n")
    command = [os.path.join(e2e.ROOT, "picnic"), "--headless", "--data-dir", data_dir, "--script", script]
    child = subprocess.Popen(command, cwd=workdir, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             env=dict(os.environ, PICNIC_BUILD_DIR=e2e.BUILD))
    _, status, usage = os.wait4(child.pid, 0)
    return os.waitstatus_to_exitcode(status), usage.ru_maxrss / 1024


GLIDES = f"""
wait 2.5
tap {FAVORITES_BUTTON[0]} {FAVORITES_BUTTON[1]}
wait 2
# a long fast flick turns one page, not five
drag 1000 344 100 344 0.3
wait 2
shot flick.png
# a slow drag past half a page turns, a slow one of 200 points does not
drag 800 344 500 344 2
wait 1.5
shot slow-past-half.png
drag 800 344 600 344 2
wait 1.5
shot slow-short.png
# a flick, then a finger that lands during its glide and rests there
drag 700 344 550 344 0.1
wait 0.05
down 512 344
wait 0.3
up 512 344
wait 1.5
shot touched-glide.png
"""

FINGERS = f"""
wait 2.5
# finger 7 presses the favorites button
fdown 7 {FAVORITES_BUTTON[0]} {FAVORITES_BUTTON[1]}
fup 7 {FAVORITES_BUTTON[0]} {FAVORITES_BUTTON[1]}
wait 2
# a pinch on the strip (its zoom is fixed), then a third finger, all lifted: still the first page
fdown 0 600 344
fdown 1 400 344
fmove 0 700 344
fmove 1 300 344
fdown 2 512 300
fup 0 700 344
fup 1 300 344
fup 2 512 300
wait 1
shot pinched.png
"""

FAVORITE_AFTER_A_BACKGROUND = f"""
wait 3
background
foreground
wait 0.5
tap {FAVORITE[0]} {FAVORITE[1]}
wait 0.5
tap {DIALOG_OK[0]} {DIALOG_OK[1]}
wait 0.5
background
"""

DAMAGED_INDEX = b"""<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
\t<key>1</key>
\t<string>fav_0.png</string>
\t<key>2</key>
\t<integer>abc</integer>
\t<key>3</key>
\t<string>fav_1.png</string>
</dict>
</plist>
"""

DELETE_ON_A_FULL_DISK = f"""
wait 2.5
tap {FAVORITES_BUTTON[0]} {FAVORITES_BUTTON[1]}
wait 2
tap {DELETE_BUTTON[0]} {DELETE_BUTTON[1]}
wait 0.5
tap {YES_BUTTON[0]} {YES_BUTTON[1]}
wait 1
shot notice.png
"""

FAILED_TEXT = "This picture could not be removed. It is still kept."


class Keepsakes(e2e.PicnicTestCase):
    """One class: CTest runs each method on its own."""

    def probe(self, picture, point, want, tolerance=16):
        x, y = point
        self.assertPixel(picture, x * picture.width / 1024, picture.height - 1 - y * picture.height / 768,
                         want, tolerance)

    @unittest.skipIf(sanitized_build(), "a sanitizer's shadow memory is not the game's")
    def test_a_huge_photo_and_a_thousand_photos_keep_the_gallery_under_300_mib(self):
        cases = {
            "huge": lambda d: keep(d, [bilevel_png(16384, 16384), solid_png(530, 378, COLOURS[2])]),
            "thousand": lambda d: keep(d, [solid_png(530, 378, COLOURS[i % 5]) for i in range(1000)]),
        }
        for name, prepare in cases.items():
            with self.subTest(name):
                status, peak = peak_of_gallery_run("gallery-memory-" + name, prepare)
                self.assertEqual(status, 0)
                print(f"peak memory with the gallery open over {name}: {peak:.0f} MiB")
                self.assertLess(peak, PEAK_LIMIT_MIB)


    def test_every_gesture_rests_on_a_page_and_turns_one_at_most(self):
        run = e2e.run_picnic("gallery-glide", GLIDES, size=(1024, 768),
                             prepare=lambda d: keep(d, [solid_png(530, 378, c) for c in COLOURS]))
        self.assertRanCleanly(run)
        for shot, page in [("flick.png", 1), ("slow-past-half.png", 2), ("slow-short.png", 2),
                           ("touched-glide.png", 3)]:
            with self.subTest(shot):
                picture = run.shot(shot)
                self.probe(picture, PAGE_MIDDLE, COLOURS[page])
                # Half a pitch to either side lies the gap between pages: the strip is on a page.
                self.probe(picture, (PAGE_MIDDLE[0] - 250, PAGE_MIDDLE[1]), COLOURS[page])
                self.probe(picture, (PAGE_MIDDLE[0] + 250, PAGE_MIDDLE[1]), COLOURS[page])
                x, y = DELETE_BUTTON
                corner = picture.pixel(int(x), int(picture.height - 1 - y))
                self.assertFalse(e2e.near(corner, COLOURS[page], 30), f"no delete button on {shot}")


    def test_any_of_ten_fingers_presses_and_several_rest_at_once(self):
        run = e2e.run_picnic("fingers", FINGERS, size=(1024, 768),
                             prepare=lambda d: keep(d, [solid_png(530, 378, c) for c in COLOURS[:3]]))
        self.assertRanCleanly(run)
        self.assertEqual(run.lines("scene"), ["LoadingPage", "MainMenu", "FavoriteLayer"])
        self.probe(run.shot("pinched.png"), PAGE_MIDDLE, COLOURS[0])


    def test_one_bad_entry_a_background_and_a_new_favorite_keep_both_earlier_photos(self):
        pictures = [solid_png(530, 378, COLOURS[0]), solid_png(530, 378, COLOURS[1])]

        def prepare(data_dir):
            keep(data_dir, pictures)
            with open(folders(data_dir)[1], "wb") as f:
                f.write(DAMAGED_INDEX)

        run = e2e.run_picnic("damaged-index", BURGER_CHAIN + FAVORITE_AFTER_A_BACKGROUND, size=SIZE,
                             prepare=prepare)
        self.assertRanCleanly(run)
        photos, index = folders(run.data_dir)
        for i, picture in enumerate(pictures):
            with open(os.path.join(photos, f"fav_{i}.png"), "rb") as f:
                self.assertEqual(f.read(), picture, f"fav_{i}.png was written over")
        with open(index, "rb") as f:
            listed = plistlib.load(f)
        self.assertEqual(list(listed.items()), [("1", "fav_0.png"), ("3", "fav_1.png"), ("4", "fav_3.png")])
        self.assertTrue(os.path.exists(os.path.join(photos, "fav_3.png")))
        with open(index + ".broken-1", "rb") as f:
            self.assertEqual(f.read(), DAMAGED_INDEX, "the damaged index was not kept aside")


    def test_a_deletion_on_a_full_private_folder_keeps_the_photo_and_its_entry(self):
        pictures = [solid_png(530, 378, COLOURS[0]), solid_png(530, 378, COLOURS[1])]
        mounted = []

        def prepare(data_dir):
            writable = os.path.join(data_dir, "writable")
            os.makedirs(writable)
            # A filesystem of its own for the private folder, filled to the last byte.
            done = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", writable],
                                  capture_output=True, text=True)
            if done.returncode != 0:
                return
            mounted.append(writable)
            keep(data_dir, pictures)
            try:
                with open(os.path.join(writable, "filler"), "wb") as f:
                    while True:
                        f.write(b"\0" * 4096)
                        f.flush()
            except OSError:
                pass

        def unmount():
            for path in mounted:
                subprocess.run(["umount", path], capture_output=True)

        self.addCleanup(unmount)
        run = e2e.run_picnic("full-disk-delete", DELETE_ON_A_FULL_DISK, size=(1024, 768), prepare=prepare)
        if not mounted:
            self.skipTest("no tmpfs can be mounted here (not root); the scene tests inject the failure instead")
        self.assertRanCleanly(run)
        photos, index = folders(run.data_dir)
        self.assertEqual(run.lines("dialog"), ["Are you sure you want to delete your picture ?", FAILED_TEXT])
        with open(os.path.join(photos, "fav_0.png"), "rb") as f:
            self.assertEqual(f.read(), pictures[0], "the photo went although its entry could not")
        with open(index, "rb") as f:
            self.assertEqual(plistlib.load(f), {"1": "fav_0.png", "2": "fav_1.png"})
        # The notice's panel covers the middle of the screen.
        self.probe(run.shot("notice.png"), (300, 270), (255, 246, 228), tolerance=20)


if __name__ == "__main__":
    e2e.main()
