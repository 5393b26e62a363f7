"""The monkey's keepsake checker: the settings, the favorites index and the favorite photos on
disk, read after every run and held against what they were before it.

A run fails the check when the settings file or the favorites index no longer parse (Python's
plistlib) or hold what the game never writes, when a listed photo does not decode (the e2e
PNG reader), when progress went down, when more favorites are gone (from the index and any
set-aside copy) than the trace shows deletions confirmed in the gallery, or when a photo that
was in the folder before the run is changed or, beyond those deletions, gone after it.
"""
import hashlib
import os
import plistlib
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

import pngread  # noqa: E402

PHOTO_NAME = re.compile(r"^fav_[0-9]+\.png$")
# The gallery's delete button: tag 11112 + the page; a dialog's yes is button 1.
DELETE_TAG = 11112
CONFIRMED = re.compile(r"^button (\d+) 1$")
# A good photo to plant where a damaged folder has none of its own.
PLANTED_PHOTO = os.path.join(ROOT, "tools", "fuzz", "corpus", "image", "rgba.png")
SETTING_TYPES = {"canEatFood": bool, "foodLevel": int, "isMusicOpen": bool, "isSoundOpen": bool}


class Failure(Exception):
    """What a run did wrong, in words for the report."""


def entry_in(text, tag, name):
    """Whether index bytes hold the entry tag -> name as the game writes it."""
    entry = re.compile(rb"<key>" + re.escape(tag.encode()) + rb"</key>\s*<string>" +
                       re.escape(name.encode()) + rb"</string>")
    return entry.search(text) is not None


def as_the_game_reads(text):
    """The bytes of a property list as the game's XML reader takes them: it stops at a NUL, so a
    NUL after the closing </plist> (and whatever follows it) leaves a whole file."""
    head = text.split(b"\0", 1)[0]
    return head if head != text and re.search(rb"</plist>\s*$", head) else text


def photos_saved_after_deletions(trace, folder, deletion, kept):
    """The photos among `kept` (names in `folder`) that the trace shows written after a confirmed
    deletion, one for each such deletion: a deleted photo's number is free again, so a later
    save may take it (a save under a new number takes nothing)."""
    folder = os.path.realpath(folder)
    freed, saved = 0, []
    for line in trace:
        if deletion(line):
            freed += 1
        elif line.startswith("file ") and freed > len(saved):
            path, name = line[5:], os.path.basename(line[5:])
            if os.path.dirname(os.path.realpath(path)) == folder and name in kept and name not in saved:
                saved.append(name)
    return saved


class Keepsakes:
    """The settings and favorites on disk, checked after every run against the run before."""

    def __init__(self, data_dir):
        self.data_dir = data_dir
        self.writable = os.path.join(data_dir, "writable")
        self.photos = os.path.join(data_dir, "storage", "velpinox", "favorite")
        self.checked_photos = {}
        self.settings = {}
        self.favorites = {}
        self.prints = {}
        self.expected_aside = set()

    def read(self):
        settings = self._plist(os.path.join(self.writable, "settings.xml"), "settings file")
        for key, kind in SETTING_TYPES.items():
            if key in settings and type(settings[key]) is not kind:
                raise Failure(f"the setting {key} is {settings[key]!r}, not a {kind.__name__}")
        level = settings.get("foodLevel")
        if level is not None and not 1 <= level <= 4:
            raise Failure(f"foodLevel is {level}")
        favorites = self._plist(os.path.join(self.writable, "favadata.plist"), "favorites index")
        for tag, name in favorites.items():
            if not tag.lstrip("-").isdigit() or not isinstance(name, str) or not PHOTO_NAME.match(name):
                raise Failure(f"the favorites index holds {tag!r}: {name!r}")
            self._photo(os.path.join(self.photos, name))
        broken = self.set_aside()
        unexpected = sorted(set(broken) - self.expected_aside)
        if unexpected:
            raise Failure(f"the game set aside {', '.join(unexpected)} as unreadable")
        return settings, favorites

    def set_aside(self):
        """Set-aside copies of damaged files in the writable folder, by name."""
        if not os.path.isdir(self.writable):
            return []
        return [n for n in os.listdir(self.writable) if ".broken" in n]

    def photo_prints(self):
        """Every photo file in the favorites folder, by name, with a digest of its bytes."""
        prints = {}
        if os.path.isdir(self.photos):
            for name in os.listdir(self.photos):
                if PHOTO_NAME.match(name):
                    with open(os.path.join(self.photos, name), "rb") as f:
                        prints[name] = hashlib.sha1(f.read()).hexdigest()
        return prints

    def kept_aside(self, tag, name):
        """Whether a set-aside copy of the index still holds this entry."""
        for aside in self.set_aside():
            with open(os.path.join(self.writable, aside), "rb") as f:
                if entry_in(f.read(), tag, name):
                    return True
        return False

    def plant(self, count):
        """Keeps `count` more photos (a good picture, not the game's) with index entries."""
        os.makedirs(self.photos, exist_ok=True)
        os.makedirs(self.writable, exist_ok=True)
        with open(PLANTED_PHOTO, "rb") as f:
            picture = f.read()
        tags = [int(t) for t in self.favorites if t.lstrip("-").isdigit()]
        top = max(tags + [0])
        for i in range(count):
            number = top + i
            while os.path.exists(os.path.join(self.photos, f"fav_{number}.png")):
                number += 1
            name = f"fav_{number}.png"
            with open(os.path.join(self.photos, name), "wb") as f:
                f.write(picture)
            self.favorites[str(top + 1 + i)] = name
        with open(os.path.join(self.writable, "favadata.plist"), "wb") as f:
            plistlib.dump(self.favorites, f, sort_keys=False)
        self.prints = self.photo_prints()

    def damage(self, rng):
        """Breaks the favorites index the way disks and editors do; returns how."""
        index = os.path.join(self.writable, "favadata.plist")
        if len(self.favorites) < 2:
            self.plant(2)
        with open(index, "rb") as f:
            text = f.read()
        how = rng.choice(["bad value", "cut", "garbage", "array", "nul", "unknown element"])
        if how == "bad value":
            text = text.replace(b"<dict>", b"<dict>\n\t<key>77777</key>\n\t<integer>abc</integer>", 1)
        elif how == "cut":
            text = text[:rng.randint(0, len(text))]
        elif how == "garbage":
            text = bytes(rng.randrange(256) for _ in range(rng.randint(1, 200)))
        elif how == "array":
            text = text.replace(b"<dict>", b"<array>").replace(b"</dict>", b"</array>")
        elif how == "nul":
            at = rng.randint(0, len(text))
            text = text[:at] + b"\0" + text[at:]
        else:
            text = text.replace(b"<dict>", b"<dict>\n\t<key>5</key>\n\t<photo/>", 1)
        with open(index, "wb") as f:
            f.write(text)
        self.expected_aside = None   # any copy the game makes of it is expected
        # What the monkey cut or garbled is its own loss; the game must keep the rest.
        self.favorites = {t: n for t, n in self.favorites.items() if entry_in(text, t, n)}
        return how

    def _plist(self, path, what):
        if not os.path.exists(path):
            return {}
        try:
            with open(path, "rb") as f:
                value = plistlib.loads(as_the_game_reads(f.read()))
        except Exception as e:  # plistlib raises several kinds
            raise Failure(f"the {what} {path} does not parse: {e}")
        if not isinstance(value, dict):
            raise Failure(f"the {what} {path} is not a dictionary")
        return value

    def _photo(self, path):
        try:
            st = os.stat(path)
        except OSError:
            raise Failure(f"the favorite photo {path} is missing")
        stamp = (st.st_size, st.st_mtime_ns)
        if self.checked_photos.get(path) == stamp:
            return
        try:
            picture = pngread.read(path)
        except Exception as e:
            raise Failure(f"the favorite photo {path} does not decode: {e}")
        if picture.width <= 0 or picture.height <= 0:
            raise Failure(f"the favorite photo {path} is empty")
        self.checked_photos[path] = stamp

    def before_run(self):
        """What the next run starts from: the photos' bytes and the set-aside copies so far."""
        self.prints = self.photo_prints()
        if self.expected_aside is not None:
            self.expected_aside = set(self.set_aside())

    def check_after(self, trace=()):
        """`trace`: the run's trace lines (a killed run's as far as it got)."""
        if self.expected_aside is None:
            self.expected_aside = set(self.set_aside())
        settings, favorites = self.read()
        before_level = self.settings.get("foodLevel", 1)
        if settings.get("foodLevel", 1) < before_level:
            raise Failure(f"foodLevel went down from {before_level} to {settings.get('foodLevel', 1)}")
        if self.settings.get("canEatFood") and not settings.get("canEatFood"):
            raise Failure("canEatFood was taken back")
        # Only the gallery deletes favorites, each after its own confirmation.
        # A page's delete button is 11112 + its index; other dialogs use other tags.
        pages = max(len(self.favorites), len(self.prints))

        def deletion(line):
            m = CONFIRMED.match(line)
            return m and DELETE_TAG <= int(m.group(1)) < DELETE_TAG + pages

        deletions = sum(1 for line in trace if deletion(line))
        lost = [f"{t}: {n}" for t, n in self.favorites.items()
                if favorites.get(t) != n and not self.kept_aside(t, n)]
        if len(lost) > deletions:
            raise Failure(f"favorites were lost: {', '.join(lost)} ({deletions} deletions confirmed)")
        prints = self.photo_prints()
        changed = [n for n, p in self.prints.items() if n in prints and prints[n] != p]
        renewed = set(photos_saved_after_deletions(trace, self.photos, deletion, self.prints))
        over = sorted(n for n in changed if n not in renewed)
        if over:
            raise Failure(f"kept photos were written over: {', '.join(over)}")
        # A photo saved again under a deleted one's number is that deletion's, as a gone one is.
        gone = [n for n in self.prints if n not in prints]
        if len(gone) + len(changed) > deletions:
            raise Failure(f"kept photos vanished: {', '.join(sorted(gone))}"
                          f"{' (and ' + ', '.join(sorted(changed)) + ' saved anew)' if changed else ''} "
                          f"({deletions} deletions confirmed)")
        self.settings, self.favorites, self.prints = settings, favorites, prints
