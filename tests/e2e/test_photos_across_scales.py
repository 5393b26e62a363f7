"""Photos are kept one pixel per design point whatever the screen: on a 2048x1536 screen, drawn
with the 2x pictures, the share bar's favorite is the 530 x 378 of the box, the album photo and
the e-mail picture the 1024 x 768 of the screen's points; the gallery of a 1024x768 run shows
such a favorite on its page, and the gallery of a 2048x1536 run shows a 530 x 378 favorite at
that size in points (other runs, and older versions, read these files)."""
import os
import shutil

import e2e
import gate
import pngread
import test_burger_share as share
import test_favorites_gallery as gallery

LARGE = (2048, 1536)
DESIGN = (1024, 768)

FAVORITE_AND_ALBUM = f"""
wait 3
shot presentation.png
tap {share.FAVORITE[0]} {share.FAVORITE[1]}
wait 0.5
tap {share.DIALOG_OK[0]} {share.DIALOG_OK[1]}
wait 0.5
tap {share.SHARE[0]} {share.SHARE[1]}
wait 0.2
sheet 2
wait 0.7
tap {share.SHARE[0]} {share.SHARE[1]}
wait 0.2
sheet 1
"""
# The e-mail leaves the game, so a grown-up answers the gate first; the e-mail picture is taken
# once the screen has settled, a second after the answer.
AFTER_THE_GATE = "wait 2\n"

# The main menu's favorites button, and the gallery's first page.
TO_THE_GALLERY = f"""
wait 2.5
tap {gallery.FAVORITES_BUTTON[0]} {gallery.FAVORITES_BUTTON[1]}
wait 1.5
shot first.png
"""


class PhotosAcrossScales(e2e.PicnicTestCase):
    def probe(self, picture, point, want, tolerance=24):
        x, y = point
        px, py = x * picture.width / DESIGN[0], picture.height - 1 - y * picture.height / DESIGN[1]
        self.assertPixel(picture, px, py, want, tolerance)

    def test_a_large_screen_keeps_its_photos_in_design_points_and_a_small_one_shows_them(self):
        run, _asked = gate.through("photos-large-screen", share.BURGER_CHAIN + FAVORITE_AND_ALBUM, AFTER_THE_GATE,
                                   size=LARGE)
        self.assertRanCleanly(run)
        storage = os.path.join(os.path.realpath(run.data_dir), "storage")
        favorite = pngread.read(os.path.join(storage, "velpinox", "favorite", "fav_0.png"))
        box = pngread.read(os.path.join(e2e.ROOT, "assets", "myfav", "myfav_box.png"))
        self.assertEqual((favorite.width, favorite.height), (box.width, box.height))
        for fx, fy in [(10, box.height // 2), (box.width // 2, 8)]:
            self.assertTrue(e2e.near(favorite.pixel(fx, fy), box.pixel(fx, fy), 8), f"the frame at ({fx}, {fy})")
        # In the window the scene, shrunk to 502 rows: its middle is the burger on the screen's middle.
        screen = run.shot("presentation.png")
        self.assertTrue(e2e.near(share.mean(favorite, box.width // 2, box.height // 2, 1),
                                 share.mean(screen, LARGE[0] // 2, LARGE[1] // 2), 30))

        album = [f for f in run.lines("file") if f.endswith(".jpg")]
        self.assertEqual(len(album), 1)
        width, height, _rgb = share.read_jpeg(album[0])
        self.assertEqual((width, height), DESIGN)
        mail = pngread.read(os.path.join(storage, "temp.png"))
        self.assertEqual((mail.width, mail.height), DESIGN)

        # The same data folder in a run on a 1024x768 screen: the photo fills its page.
        def same_favorites(data_dir):
            shutil.copytree(run.data_dir, data_dir)
        small = e2e.run_picnic("photos-large-screen-shown-small", TO_THE_GALLERY, size=DESIGN, prepare=same_favorites)
        self.assertRanCleanly(small)
        self.assertEqual(small.lines("scene")[-1], "FavoriteLayer")
        first = small.shot("first.png")
        self.probe(first, gallery.PAGE_FRAME, (240, 130, 170), tolerance=60)
        page = first.pixel(512, 767 - 344)
        self.assertTrue(e2e.near(page, share.mean(favorite, box.width // 2, box.height // 2, 1), 30),
                        f"the page shows {page[:3]}, not the photo's middle")

    def test_a_large_screen_shows_a_design_size_photo_at_its_size(self):
        run = e2e.run_picnic("photos-small-shown-large", TO_THE_GALLERY, size=LARGE, prepare=gallery.keep_two_photos)
        self.assertRanCleanly(run)
        first = run.shot("first.png")
        self.probe(first, gallery.PHOTO_SKY, gallery.SKY)
        self.probe(first, gallery.PAGE_MIDDLE, gallery.BUN)
        self.probe(first, gallery.PAGE_FRAME, (240, 130, 170), tolerance=60)


if __name__ == "__main__":
    e2e.main()
