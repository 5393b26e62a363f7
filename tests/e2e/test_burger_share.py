"""The end of the burger chain through ./picnic: the finished burger on show opens the hot dog,
and its share bar keeps a framed photo among the favorites, saves one to the album, sends one
by e-mail once a grown-up has answered the gate, and asks before starting over. The photos are
read back by readers of our own (PNG) and by FFmpeg (JPEG), not by the game's image code."""
import html.parser
import json
import os
import plistlib
import subprocess
import unittest

import e2e
import gate
import pngread
from test_burger_stations import SCRIPT as BURGER_CHAIN

SIZE = (1024, 768)

# Design points of the presentation (1024 x 768).
HOME, FAVORITE, SHARE = (964, 708), (864, 708), (764, 708)
NEXT = (969, 384)
# Dialog buttons: the panel is centred, its buttons 75 up from its bottom edge.
DIALOG_OK, DIALOG_NO, DIALOG_YES = (512, 249), (422, 249), (602, 249)

SUBJECT = "I just made this picnic food in the application!"
STORE_PAGE = "https://play.google.com/store/apps/details?id=com.picnic.kitchen"
BODY = f" <p><a href=\"{STORE_PAGE}\">{STORE_PAGE}</a></p>"

ADDED = "Your image has been added to your favorites."
SAVED = "Your image was saved to your Camera Roll!"
START_OVER = "Are you sure you want to start over?"

SHARING = f"""
# The presentation comes in: plate, burger, next button, then the bar drops in.
wait 3
shot presentation.png
# Favorite: the framed photo, and the notice (its OK does nothing more).
tap {FAVORITE[0]} {FAVORITE[1]}
wait 0.5
shot favorite_notice.png
tap {DIALOG_OK[0]} {DIALOG_OK[1]}
wait 0.5
# Share, "Save to Photos" (the host's item 2), then share, "Send via E-mail" (item 1).
tap {SHARE[0]} {SHARE[1]}
wait 0.2
sheet 2
wait 0.7
tap {SHARE[0]} {SHARE[1]}
wait 0.2
sheet 1
"""
# The e-mail leaves the game: the grown-ups' gate comes first (its right answer held).
AFTER_THE_GATE = f"""
wait 0.7
# Home, but no: the burger stays.
tap {HOME[0]} {HOME[1]}
wait 0.5
tap {DIALOG_NO[0]} {DIALOG_NO[1]}
wait 0.5
shot after_no.png
# Next: back to the food selection.
tap {NEXT[0]} {NEXT[1]}
wait 0.5
"""

STARTING_OVER = f"""
wait 3
tap {HOME[0]} {HOME[1]}
wait 0.5
tap {DIALOG_YES[0]} {DIALOG_YES[1]}
wait 0.5
"""

def played(name, ending):
    """The burger chain and then `ending`, in a folder of its own (CTest runs the methods of
    this file side by side)."""
    return e2e.run_picnic(name, BURGER_CHAIN + ending, size=SIZE)


def shared(name):
    """The burger chain and the sharing, a grown-up answering the gate before the e-mail."""
    run, _asked = gate.through(name, BURGER_CHAIN + SHARING, AFTER_THE_GATE, size=SIZE)
    return run


def from_presentation(run):
    """The trace from the moment the presentation becomes the running scene."""
    start = run.trace.index("scene HamburgerShare")
    return run.trace[start:]


def host_calls(lines, method):
    """The argument lists of the host calls to `method` (each argument a JSON string)."""
    calls = []
    decoder = json.JSONDecoder()
    for line in lines:
        if not line.startswith(f"host {method}"):
            continue
        rest, args = line[len(f"host {method}"):], []
        while rest.strip():
            value, end = decoder.raw_decode(rest.lstrip())
            args.append(value)
            rest = rest.lstrip()[end:]
        calls.append(args)
    return calls


def read_jpeg(path):
    """(width, height, rgb bytes) of a JPEG, decoded by FFmpeg."""
    size = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                           "stream=width,height", "-of", "csv=p=0", path],
                          capture_output=True, text=True, check=True).stdout.strip()
    width, height = (int(v) for v in size.split(","))
    rgb = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                         capture_output=True, check=True).stdout
    return width, height, rgb


def mean(picture, x, y, radius=2):
    """The mean colour of a small square of a pngread picture around (x, y), rows from the top."""
    total, n = [0, 0, 0], 0
    for dy in range(-radius, radius + 1):
        for dx in range(-radius, radius + 1):
            p = picture.pixel(x + dx, y + dy)
            for i in range(3):
                total[i] += p[i]
            n += 1
    return tuple(t / n for t in total)


class BurgerShare(e2e.PicnicTestCase):
    # Each test method plays the chain once, so the checks of one run are grouped; the helpers
    # below are its parts.
    def test_the_burger_on_show_opens_the_hot_dog_becomes_a_favorite_and_home_asks_first(self):
        run = shared("burger-share-favorite")
        self.assertRanCleanly(run)
        after = from_presentation(run)
        with self.subTest("entry and next"):
            self.check_entry_and_next(run, after)
        with self.subTest("favorite"):
            self.check_favorite(run, after)
        with self.subTest("home, no"):
            dialogs = e2e.lines_of(after, "dialog")
            self.assertEqual(len(dialogs), 3, dialogs)
            self.assertEqual([dialogs[0], dialogs[2]], [ADDED, START_OVER])
            self.assertTrue(dialogs[1].startswith(gate.WORDS_START), "the gate before the e-mail")
            self.assertEqual(e2e.lines_of(after, "button"), ["456987 0", "15987 0"], "OK reports 0, and so does no")
            self.assertTrue(e2e.near(run.shot("after_no.png").pixel(512, 384),
                                     run.shot("presentation.png").pixel(512, 384)), "the burger is still on show")

    def test_the_share_sheet_saves_a_photo_to_the_album_and_sends_one_by_email(self):
        run = shared("burger-share-sheet")
        self.assertRanCleanly(run)
        after = from_presentation(run)
        self.assertEqual(host_calls(after, "ShowActionSheetWithTow"),
                         [["Save to Photos", "Send via E-mail"]] * 2, "the host always gets the fixed items")
        self.assertEqual(after.count("sheet"), 2)
        with self.subTest("album"):
            self.check_album(run, after)
        with self.subTest("e-mail"):
            self.check_mail(run, after)

    def test_yes_to_starting_over_returns_to_the_main_menu(self):
        run = played("burger-share-start-over", STARTING_OVER)
        self.assertRanCleanly(run)
        after = from_presentation(run)
        self.assertEqual(e2e.lines_of(after, "dialog"), [START_OVER])
        self.assertEqual(e2e.lines_of(after, "button"), ["15987 1"])
        self.assertEqual(e2e.lines_of(after, "scene"), ["HamburgerShare", "MainMenu"])

    def check_entry_and_next(self, run, after):
        self.assertEqual(e2e.lines_of(after, "setting")[:1], ["foodLevel 2"])
        self.assertLess(after.index("setting foodLevel 2"), after.index("sound sound/select.mp3"),
                        "the level rises on entry, before any button is pressed")
        self.assertEqual(e2e.lines_of(after, "scene"), ["HamburgerShare", "ChooseFood"])
        self.assertEqual(run.lines("scene")[-6:-1], ["MakeMeat", "BakeMeat", "CutTomato", "MakeHamburger",
                                                    "HamburgerShare"], "the whole chain was played")
        self.assertEqual(e2e.lines_of(after, "sound")[-1], "sound/next.mp3")

    def check_favorite(self, run, after):
        storage = os.path.join(os.path.realpath(run.data_dir), "storage")
        photo = os.path.join(storage, "velpinox", "favorite", "fav_0.png")
        files = e2e.lines_of(after, "file")
        self.assertIn(photo, [os.path.realpath(f) for f in files])
        self.assertIn(ADDED, e2e.lines_of(after, "dialog"))

        framed = pngread.read(photo)
        mask = pngread.read(os.path.join(e2e.ROOT, "assets", "myfav", "mask.png"))
        box = pngread.read(os.path.join(e2e.ROOT, "assets", "myfav", "myfav_box.png"))
        self.assertEqual((framed.width, framed.height), (mask.width, mask.height))
        self.assertEqual(framed.channels, 4)
        # In the window: the scene shrunk to a height of 502 around its centre (the burger);
        # around it: the box.
        screen = run.shot("presentation.png")
        shrink = 502 / 768
        cx, cy = framed.width // 2, framed.height // 2
        for fx, fy in [(cx, cy), (cx - 150, cy - 100), (cx + 150, cy + 100)]:
            sx, sy = round(512 + (fx - cx) / shrink), round(384 + (fy - cy) / shrink)
            self.assertTrue(e2e.near(mean(framed, fx, fy, 1), mean(screen, sx, sy), 30),
                            f"framed ({fx}, {fy}) {mean(framed, fx, fy, 1)} against the screen at ({sx}, {sy}) "
                            f"{mean(screen, sx, sy)}")
        for fx, fy in [(10, cy), (cx, 8), (framed.width - 10, cy)]:
            self.assertTrue(e2e.near(framed.pixel(fx, fy), box.pixel(fx, fy), 8), f"the frame at ({fx}, {fy})")

        index = [f for f in files if f.endswith("favadata.plist")]
        self.assertTrue(index, "the favorites index was written")
        with open(index[-1], "rb") as f:
            self.assertEqual(plistlib.load(f), {"1": "fav_0.png"})

    def check_album(self, run, after):
        album = os.path.join(os.path.realpath(run.data_dir), "storage", "TAVROK")
        jpegs = [f for f in e2e.lines_of(after, "file") if f.endswith(".jpg")]
        self.assertEqual(len(jpegs), 1)
        path = jpegs[0]
        self.assertEqual(os.path.dirname(os.path.realpath(path)), album)
        self.assertRegex(os.path.basename(path), r"^-?[0-9]+\.jpg$")
        self.assertEqual(host_calls(after, "popAlertDialog"), [[SAVED]])
        self.assertEqual(host_calls(after, "refreshDCIM"), [[path]])

        width, height, rgb = read_jpeg(path)
        self.assertEqual((width, height), SIZE)
        # What the screen shows, without the bar and the next button.
        screen = run.shot("presentation.png")
        for x, y in [(512, 384), (80, 168)]:
            i = (y * width + x) * 3
            self.assertTrue(e2e.near(tuple(rgb[i:i + 3]), screen.pixel(x, y), 20), f"the album photo at ({x}, {y})")
        for x, y in [HOME, NEXT]:
            i = ((SIZE[1] - y) * width + x) * 3
            self.assertFalse(e2e.near(tuple(rgb[i:i + 3]), screen.pixel(x, SIZE[1] - y), 20),
                             f"the button at ({x}, {y}) is in the photo")

    def check_mail(self, run, after):
        attachment = os.path.join(os.path.realpath(run.data_dir), "storage", "temp.png")
        pngs = [f for f in e2e.lines_of(after, "file") if f.endswith("temp.png")]
        self.assertEqual([os.path.realpath(f) for f in pngs], [attachment])
        self.assertEqual(host_calls(after, "sendEmailAndFilePic"), [[SUBJECT, BODY, pngs[0]]])
        # A mail reader's parser finds the store page as a link.
        self.assertEqual(links_of(host_calls(after, "sendEmailAndFilePic")[0][1]), [(STORE_PAGE, STORE_PAGE)])
        self.assertLess(after.index(next(l for l in after if l.startswith("gate "))),
                        after.index(next(l for l in after if l.startswith("host sendEmailAndFilePic"))),
                        "the gate is answered before the mail goes")
        picture = pngread.read(attachment)
        self.assertEqual((picture.width, picture.height), SIZE)
        self.assertEqual(picture.channels, 3, "no alpha")
        outbox = os.path.join(run.data_dir, "outbox")
        self.assertEqual(len([f for f in os.listdir(outbox) if f.endswith(".eml")]), 1)


class Links(html.parser.HTMLParser):
    """The links of an HTML text as a mail reader finds them: (href, text) pairs."""

    def __init__(self):
        super().__init__()
        self.links, self._href, self._text = [], None, ""

    def handle_starttag(self, tag, attrs):
        if tag == "a":
            self._href, self._text = dict(attrs).get("href"), ""

    def handle_data(self, data):
        if self._href is not None:
            self._text += data

    def handle_endtag(self, tag):
        if tag == "a" and self._href is not None:
            self.links.append((self._href, self._text))
            self._href = None


def links_of(text):
    parser = Links()
    parser.feed(text)
    parser.close()
    return parser.links


if __name__ == "__main__":
    e2e.main()
