"""The favorites gallery driven through ./picnic: two kept photos, the main menu's favorites
button, a fling to the second photo, deleting it, and back to a main menu that works again."""
import os
import plistlib
import struct
import zlib

import e2e
import pngread
from fitting import Screen

SKY = (110, 190, 240)
GRASS = (120, 200, 90)
BUN = (205, 140, 60)
SAUSAGE = (200, 70, 50)
PHOTOS = [("fav_0.png", SKY, BUN), ("fav_1.png", GRASS, SAUSAGE)]

# Design points of the 1024 x 768 screen.
FAVORITES_BUTTON = (946, 705)   # 96 x 96, its top-right corner 30 and 15 in from the screen's
PREVIOUS_BUTTON = (55, 708)     # 90 x 90, 10 and 15 in from the top-left corner
DELETE_BUTTON = (757, 513)      # on the middle page's top-right corner, 20 in
YES_BUTTON = (602, 249)         # right of the panel's middle, 75 up from its bottom
PAGE_MIDDLE = (512, 344)        # pages stand 40 below the screen's centre
PHOTO_SKY = (512 - 170, 344 + 90)   # inside the page's frame, beside the picture's subject
PAGE_FRAME = (512 - 265 + 8, 344)   # on the pink frame at the page's left edge
PLAY_ROW = 307                  # the play button's centre line (0.4 of the height)
ORANGE = (245, 160, 80)


def write_png(path, width, height, pixels):
    """An RGBA PNG from a list of rows of (r, g, b, a)."""
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in pixels)

    def chunk(kind, data):
        crc = zlib.crc32(kind + data) & 0xFFFFFFFF
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def framed_photo(path, sky, subject):
    """A kept photo as the share bar makes it: a scene (a sky and a round subject) showing
    through the window of the mask, the favorites box around it."""
    box = pngread.read(os.path.join(e2e.ROOT, "assets", "myfav", "myfav_box.png"))
    mask = pngread.read(os.path.join(e2e.ROOT, "assets", "myfav", "mask.png"))
    width, height = mask.width, mask.height
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            dx, dy = (x - width / 2) / 120, (y - height / 2) / 80
            scene = subject if dx * dx + dy * dy <= 1 else sky
            m = mask.pixel(x, y)[3] / 255
            b = box.pixel(x, y)
            colour = tuple(round(b[i] * m + scene[i] * (1 - m)) for i in range(3))
            row.append(colour + (round(b[3] * m + 255 * (1 - m)),))
        rows.append(row)
    write_png(path, width, height, rows)


def orange_width(picture, design_y):
    """How many pixels of the play button's orange lie on one row of the shot."""
    y = int(design_y * picture.height / 768)
    row = picture.height - 1 - y
    return sum(1 for x in range(picture.width) if e2e.near(picture.pixel(x, row), ORANGE, 40))


def keep_two_photos(data_dir):
    """Two photos kept beforehand, with their index."""
    folder = os.path.join(data_dir, "storage", "velpinox", "favorite")
    os.makedirs(folder)
    os.makedirs(os.path.join(data_dir, "writable"))
    for file_name, sky, subject in PHOTOS:
        framed_photo(os.path.join(folder, file_name), sky, subject)
    with open(os.path.join(data_dir, "writable", "favadata.plist"), "wb") as f:
        plistlib.dump({"1": "fav_0.png", "2": "fav_1.png"}, f, fmt=plistlib.FMT_XML, sort_keys=False)


def run_with_favorites(name, script):
    """Like e2e.run_picnic, with two photos kept beforehand; also returns the photos' folder."""
    run = e2e.run_picnic(name, script, prepare=keep_two_photos)
    return run, os.path.join(run.data_dir, "storage", "velpinox", "favorite")


SCRIPT = f"""
# the loading screen hands over to the main menu
wait 2.5
tap {FAVORITES_BUTTON[0]} {FAVORITES_BUTTON[1]}
wait 1.5
shot first.png
# one fling to the left pages on to the second photo
drag 700 344 400 344 0.17
wait 1.5
shot second.png
tap {DELETE_BUTTON[0]} {DELETE_BUTTON[1]}
wait 0.5
shot question.png
tap {YES_BUTTON[0]} {YES_BUTTON[1]}
wait 1.5
shot after.png
tap {PREVIOUS_BUTTON[0]} {PREVIOUS_BUTTON[1]}
# the play button pops up (1.1, then 1.0 at 0.3 s) and pulses: 0.8 at 0.8 s
wait 0.3
shot menu-full.png
wait 0.5
shot menu-small.png
wait 0.5
tap 512 {PLAY_ROW}
wait 0.5
"""


class FavoritesGallery(e2e.PicnicTestCase):
    def probe(self, picture, point, want, tolerance=24):
        x, y = point
        px, py = x * picture.width / 1024, picture.height - 1 - y * picture.height / 768
        self.assertPixel(picture, px, py, want, tolerance)

    def test_the_gallery_pages_deletes_after_yes_and_returns_to_a_working_main_menu(self):
        run, folder = run_with_favorites("favorites-gallery", SCRIPT)
        self.assertRanCleanly(run)
        self.assertEqual(run.lines("scene"),
                         ["LoadingPage", "MainMenu", "FavoriteLayer", "MainMenu", "WelcomeLayer"])

        first = run.shot("first.png")
        self.probe(first, PHOTO_SKY, SKY)
        self.probe(first, PAGE_MIDDLE, BUN)
        self.probe(first, PAGE_FRAME, (240, 130, 170), tolerance=60)

        second = run.shot("second.png")
        self.probe(second, PHOTO_SKY, GRASS)
        self.probe(second, PAGE_MIDDLE, SAUSAGE)

        self.assertEqual(run.lines("dialog"), ["Are you sure you want to delete your picture ?"])
        self.assertEqual(run.lines("button"), ["11113 1"])
        self.assertFalse(os.path.exists(os.path.join(folder, "fav_1.png")), "the second photo is still there")
        self.assertTrue(os.path.exists(os.path.join(folder, "fav_0.png")), "the first photo went too")
        index_path = os.path.join(run.data_dir, "writable", "favadata.plist")
        self.assertIn(index_path, [os.path.normpath(p) for p in run.lines("file")])
        with open(index_path, "rb") as f:
            self.assertEqual(plistlib.load(f), {"1": "fav_0.png"})

        after = run.shot("after.png")
        self.probe(after, PHOTO_SKY, SKY)
        self.probe(after, PAGE_MIDDLE, BUN)

        full = orange_width(run.shot("menu-full.png"), PLAY_ROW)
        small = orange_width(run.shot("menu-small.png"), PLAY_ROW)
        self.assertGreater(full, 0, "no play button on the main menu")
        self.assertLess(small, full * 0.9, f"the play button does not pulse ({small} vs {full} pixels)")


    def test_with_no_photos_the_gallery_shows_an_empty_frame_and_the_button_that_fills_it(self):
        for size in [(1024, 768), (2340, 1080)]:
            with self.subTest(size=size):
                screen = Screen(*size)
                vw, vh = screen.visible
                at = screen.visible_design
                favorites = at(vw - 78, vh - 63)
                run = e2e.run_picnic(f"empty-gallery-{size[0]}", f"wait 2.5\ntap {favorites[0]} {favorites[1]}\n"
                                     "wait 1.5\nshot empty.png\n", size=size)
                self.assertRanCleanly(run)
                self.assertEqual(run.lines("scene"), ["LoadingPage", "MainMenu", "FavoriteLayer"])
                shot = run.shot("empty.png")

                def colour(x, y):
                    px, py = screen.pixel(at(x, y))
                    return shot.pixel(int(px), int(py))[:3]

                middle = (vw / 2, vh / 2 - 40)
                # The empty frame: white inside its pink border, where the first photo would be.
                self.assertTrue(e2e.near(colour(middle[0] - 200, middle[1]), (255, 255, 255), 8))
                self.assertTrue(e2e.near(colour(middle[0] - 257, middle[1]), (255, 143, 199), 40))
                # The favorite button in it, and the same button on a share bar in the corner.
                self.assertTrue(e2e.near(colour(middle[0], middle[1] - 24), (237, 142, 189), 40))
                self.assertTrue(e2e.near(colour(vw - 160, vh - 78), (241, 144, 193), 40))
                # The back arrow is still there to leave.
                self.assertTrue(e2e.near(colour(25, vh - 60), ORANGE, 60))


if __name__ == "__main__":
    e2e.main()
