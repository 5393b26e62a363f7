"""What the monkey knows of each scene: its buttons, and the items a player drags and where to.

Keyed by the scene's class name, as the trace writes it ("scene MainMenu"). Every position is
a function of the Screen (script coordinates of the visible area, see screen.py) and the
Pictures (asset sizes), written as the scene's .cpp places the node, so it follows the layout
on any frame size. Positions need not be exact: the monkey jitters every tap and drop.

Targets:
  Tap(name, at)                   a tap on a button or an item
  Drag(name, start, end)          a finger from start to end (an ingredient onto its target)
  Path(name, points)              a finger along a path (stirring)
A tap that opens a question dialog says asks=True; one that opens the action sheet sheet=True.
The dialog's buttons are offered in every scene (DIALOG); station scenes share the pulsing
next button (NEXT). A scene missing from the table gets random input only: add it when it lands.
"""
import math


class Target:
    def __init__(self, name, weight=1.0, asks=False, sheet=False):
        self.name = name
        self.weight = weight
        self.asks = asks
        self.sheet = sheet


class Tap(Target):
    def __init__(self, name, at, **kw):
        super().__init__(name, **kw)
        self.at = at


class Drag(Target):
    def __init__(self, name, start, end, seconds=(0.3, 0.9), **kw):
        super().__init__(name, **kw)
        self.start, self.end, self.seconds = start, end, seconds


class Path(Target):
    def __init__(self, name, points, **kw):
        super().__init__(name, **kw)
        self.points = points


# --- helpers: KelVisibleRect's corners and centre, and node centres by anchor -------------

def centre_of(position, anchor, size, scale=1.0):
    """The centre of a node placed at `position` with `anchor` and content `size`."""
    (x, y), (ax, ay), (w, h) = position, anchor, size
    return (x + (0.5 - ax) * w * scale, y + (0.5 - ay) * h * scale)


def add(p, dx, dy):
    return (p[0] + dx, p[1] + dy)


def left_up(s):
    return (s.left, s.top)


def right_up(s):
    return (s.right, s.top)


def height(s):
    return s.top - s.bottom


# --- shared pieces ------------------------------------------------------------------------

def _dialog_button(which):
    def at(s, p):
        fw, fh = p.size("dialog/frame.png")
        nw, _ = p.size("dialog/btn_no.png")
        x0, y0 = s.cx - fw / 2, s.cy - fh / 2
        offset = nw / 2 + 10
        dx = {"no": -offset, "yes": offset, "ok": 0}[which]
        return (x0 + fw / 2 + dx, y0 + 75)
    return at


DIALOG = [
    Tap("dialog:no", _dialog_button("no")),
    Tap("dialog:yes", _dialog_button("yes")),
    Tap("dialog:ok", _dialog_button("ok")),
]

NEXT = Tap("next", lambda s, p: (s.right - 55, s.cy), weight=2)


def _settings_panel(local):
    def at(s, p):
        pw, ph = p.size("ui/setting_bg.png")
        lx, ly = local(pw, ph)
        return (s.cx - pw / 2 + lx, s.cy - ph / 2 + ly)
    return at


def _main_menu():
    def more(s, p):
        return centre_of(add(left_up(s), 15, -15), (0, 1), p.size("ui/btn_more.png"))

    def favorites(s, p):
        return centre_of(add(right_up(s), -30, -15), (1, 1), p.size("ui/btn_fav.png"))

    def settings(s, p):
        fav_w, _ = p.size("ui/btn_fav.png")
        return centre_of(add(right_up(s), -30 - fav_w - 15, -15), (1, 1), p.size("ui/btn_setting.png"))

    return [
        Tap("play", lambda s, p: (s.cx, s.bottom + 0.4 * height(s)), weight=4),
        Tap("more games", more, weight=0.5),
        Tap("favorites", favorites, weight=1.5),
        Tap("settings", settings),
        # The settings panel, when it is open over the menu.
        Tap("settings:music", _settings_panel(lambda w, h: (325.5, 136))),
        Tap("settings:sound", _settings_panel(lambda w, h: (325.5, 59))),
        Tap("settings:close", _settings_panel(lambda w, h: (w, h))),
    ]


def _choose_level():
    def row_y(s):
        # (origin.y + visible height) / 2 in world points, the arrows' and the cards' row.
        origin_y = s.bottom + s.offset_y
        return (origin_y + height(s)) / 2 - s.offset_y

    def swipe(direction):
        return Drag("swipe " + direction,
                    lambda s, p: (s.cx - 150 * direction_sign[direction], row_y(s) - 200),
                    lambda s, p: (s.cx + 150 * direction_sign[direction], row_y(s) - 200),
                    seconds=(0.1, 0.4))

    direction_sign = {"right": 1, "left": -1}
    return [
        Tap("left arrow", lambda s, p: (s.left + 30, row_y(s))),
        Tap("right arrow", lambda s, p: (s.right - 30, row_y(s))),
        Tap("make food", lambda s, p: (260, row_y(s)), weight=3),
        Tap("eat food", lambda s, p: (507, row_y(s)), weight=1.5, asks=True),
        Tap("play outside", lambda s, p: (762, row_y(s)), weight=1.5),
        swipe("left"),
        swipe("right"),
    ]


def _choose_food():
    cards = ["4makefood/make_hamburger.png", "4makefood/make_hotdog.png",
             "4makefood/make_icechest.png", "4makefood/make_others.png"]

    def card(i):
        def at(s, p):
            x = sum(p.size(c)[0] + 20 for c in cards[:i])
            w, _ = p.size(cards[i])
            # The strip starts at the left edge; a card beyond the right edge is tapped where
            # it shows after a scroll.
            return (min(s.left + x + w / 2, s.right - 32), s.bottom + height(s) / 2)
        return at

    return [
        Tap("hamburger", card(0), weight=4),
        Tap("hot dog", card(1), asks=True),
        Tap("ice chest", card(2), asks=True),
        Tap("other things", card(3), asks=True),
        Drag("scroll", lambda s, p: (s.cx + 200, s.cy), lambda s, p: (s.cx - 200, s.cy), seconds=(0.2, 0.6)),
        Drag("scroll back", lambda s, p: (s.cx - 200, s.cy), lambda s, p: (s.cx + 200, s.cy), seconds=(0.2, 0.6)),
    ]


def _make_meat():
    plate = (370, 434.5)

    def stir(s, p):
        # Down on the spoon (lower-left corner at the visible centre, y 435.5), then circles
        # around the plate, which has moved to the centre.
        sw, sh = p.size("hamburger_images/spoon.png")
        start = (s.cx + sw * 0.3, 435.5 + sh * 0.3)
        points = [start]
        for i in range(1, 451):
            a = i / 150 * 2 * math.pi
            points.append((s.cx + 90 * math.cos(a), 434.5 + 90 * math.sin(a)))
        return points

    return [
        Drag("soy sauce", lambda s, p: (693, 559.5), lambda s, p: plate, weight=2),
        Drag("salt", lambda s, p: (832, 561.5), lambda s, p: plate, weight=2),
        Drag("egg", lambda s, p: (766, 300.5), lambda s, p: plate, weight=2),
        Path("stir", stir, weight=0.7),
        NEXT,
    ]


def _bake_meat():
    def flame(s, p):
        return (622.5, 400.5)

    def plate(s, p):
        return (s.left + 180, 614)

    def spatula_rest(s, p):
        w, h = p.size("hamburger_images/chanz.png")
        return add(flame(s, p), w / 2, -h / 2)

    def spatula_on_patty(s, p):
        # The blade (a 134-point square at the spatula's top-left) over the patty's centre.
        w, h = p.size("hamburger_images/chanz.png")
        return add(flame(s, p), w / 2 - 67, -h / 2 + 67)

    return [
        Drag("patty to the flame", plate, flame, weight=3),
        Drag("spatula", spatula_rest, spatula_on_patty, weight=3),
        Drag("patty to the plate", flame, plate, weight=3),
        NEXT,
    ]


def _cut_tomato():
    plate = lambda s, p: (527, 614)
    board = lambda s, p: (504.5, 332.5)
    knife = lambda s, p: (690.5, 323)
    return [
        Drag("tomato to the board", plate, board, weight=3),
        Drag("knife", knife, board, seconds=(0.2, 0.6), weight=4),
        Drag("slices to the plate", board, plate, weight=3),
        NEXT,
    ]


def _make_hamburger():
    bun = lambda s, p: (528, 315)
    # Each close-up slides what is left towards the first plate; drops are tried from the
    # plates' first places and from where the close-ups leave them.
    plates = [(172, 614), (411 - 18, 614), (649, 614), (884, 614)]
    names = ["lettuce", "patty", "tomato", "top bun"]
    targets = []
    for i, (name, at) in enumerate(zip(names, plates)):
        targets.append(Drag(name, lambda s, p, at=at: at, bun, weight=2))
        if i > 0:
            targets.append(Drag(name + " after a close-up", lambda s, p, at=at, i=i: (at[0] - 125 * i, at[1]), bun,
                                weight=2))
    return targets


def _share_bar():
    """The share bar's three buttons, in from the top-right corner (home, favorite, share)."""
    def button(n):
        return lambda s, p: (s.right - 60 - 100 * n, s.top - 60)
    return [
        Tap("home", button(0), asks=True),
        Tap("favorite", button(1), asks=True, weight=1.5),
        Tap("share", button(2), sheet=True, weight=1.5),
    ]


def _favorites():
    def previous(s, p):
        w, h = p.size("ui/btn_previous.png")
        return add(left_up(s), w / 2 + 10, -15 - h / 2)

    def delete(s, p):
        # The top-right corner of the middle page (530 x 378, centred, 40 below the centre).
        return (s.cx + 265 - 20, s.cy - 40 + 189 - 20)

    return [
        Tap("previous", previous, weight=1.5),
        Tap("delete", delete, asks=True, weight=1.5),
        Drag("page on", lambda s, p: (s.cx + 150, s.cy - 40), lambda s, p: (s.cx - 200, s.cy - 40), seconds=(0.1, 0.5)),
        Drag("page back", lambda s, p: (s.cx - 150, s.cy - 40), lambda s, p: (s.cx + 200, s.cy - 40), seconds=(0.1, 0.5)),
    ]


# --- the hot dog chain ----------------------------------------------------------------------

def _cut_single():
    # The knife rests over one cut, then the other; a stroke counts when it goes 70 down.
    return [
        Drag("knife", lambda s, p: (562, 426), lambda s, p: (562, 296), seconds=(0.2, 0.6), weight=3),
        Drag("knife again", lambda s, p: (781, 426), lambda s, p: (781, 296), seconds=(0.2, 0.6), weight=3),
        NEXT,
    ]


def _bake_hotdog():
    # The tongs hold the sausage by their grip point (60 in, 139 up in their 300 x 200 box),
    # the sausage 47 above it; the plate stands 174 in from the left, 146.5 down from the top.
    grip, held = (-90, 39), (-90, 86)
    plate = lambda s, p: (s.left + 174, s.top - 146.5)   # noqa: E731
    oil = (573, 373)
    return [
        Drag("tongs to the plate", lambda s, p: (s.cx, s.cy),
             lambda s, p: add(plate(s, p), -grip[0], -grip[1]), weight=3),
        Drag("sausage to the oil", lambda s, p: add(plate(s, p), -grip[0], -grip[1]),
             lambda s, p: add(oil, -held[0], -held[1]), weight=3),
        # Its turning edge (80, 222 in the 250 x 283 picture) onto the sausage.
        Drag("spatula", lambda s, p: (793.5, 231), lambda s, p: (618, 292.5), weight=3),
        Drag("sausage to the plate", lambda s, p: add(oil, -held[0], -held[1]),
             lambda s, p: add(plate(s, p), -held[0], -held[1]), weight=3),
        NEXT,
    ]


def _make_hotdog():
    return [
        Drag("knife", lambda s, p: (769.5, 182), lambda s, p: (439.5, 182), weight=3),
        Drag("sausage to the bun", lambda s, p: (144.5, 355.5), lambda s, p: (559.5, 287), weight=3),
        # A sweep of 357 finishes the line; the jitter of both ends stays within the margin.
        Drag("mustard", lambda s, p: (445, 409), lambda s, p: (825, 409), seconds=(0.4, 1.0), weight=3),
    ] + _share_bar() + [NEXT]


# --- the ice chest and the other things ---------------------------------------------------

def _background_point(s, pixel):
    """The script point of a pixel of a full-screen background, which the game scales by the
    real design scale around the design centre."""
    sx, sy = s.width / 1024, s.height / 768
    r = max(sx, sy) / min(sx, sy)
    x, y = 512 + (pixel[0] - 512) * r, 384 + (pixel[1] - 384) * r
    # On a frame much taller than 4:3 the picture runs off the sides: aim at the nearest edge.
    return (min(max(x, s.left + 10), s.right - 10), min(max(y, s.bottom + 10), s.top - 10))


def _data_entries(p, name):
    import json
    import os
    with open(os.path.join(p.assets_dir, "configs", name)) as f:
        root = json.load(f)
    groups = root.values() if isinstance(root, dict) else root
    return [e for g in groups if isinstance(g, (list, dict)) for e in (g.values() if isinstance(g, dict) else g)]


def _make_icechest():
    # By tag (311 on): name and home; the spots come from the data file the scene reads.
    items = [("grape", (602.94, 171.34)), ("milk", (395.73, 220.09)), ("strawberry", (466, 183.5)),
             ("banana", (521.5, 216)), ("orange", (380.5, 195.5)), ("apple", (429.33, 162.5)),
             ("juice", (631.1, 214.17)), ("cola", (474, 228.5)), ("soda", (555.33, 192.55))]

    def spot(i):
        def at(s, p):
            entries = _data_entries(p, "icechestItems.json")
            if i >= len(entries):
                return (s.cx, s.cy)
            return _background_point(s, (entries[i]["x"], entries[i]["y"]))
        return at

    targets = [Drag(name, lambda s, p, home=home: home, spot(i), weight=2) for i, (name, home) in enumerate(items)]
    # Onto another item's spot: it goes home with the wrong sound.
    targets.append(Drag("apple to the grape's spot", lambda s, p: items[5][1], spot(0), weight=0.5))
    return targets + [NEXT]


def _make_other_point():
    names = ["fork", "rattle", "nipples", "bottles", "tissuebox", "cups", "plates", "bowl", "cloth"]

    def thing(name):
        def at(s, p):
            for e in _data_entries(p, "otherthingsConfigs.json"):
                if e["id"] == name + ".png":
                    return _background_point(s, (e["x1"], e["y1"]))
            return (s.cx, s.cy)
        return at

    return [Tap(name, thing(name), weight=2) for name in names] + [NEXT]


SCENES = {
    "LoadingPage": [],
    "WelcomeLayer": [],
    "MainMenu": _main_menu(),
    "ChooseLevel": _choose_level(),
    "ChooseFood": _choose_food(),
    "MakeMeat": _make_meat(),
    "BakeMeat": _bake_meat(),
    "CutTomato": _cut_tomato(),
    "MakeHamburger": _make_hamburger(),
    "HamburgerShare": _share_bar() + [NEXT],
    "FavoriteLayer": _favorites(),
    "CutSingle": _cut_single(),
    "BakeHotdog": _bake_hotdog(),
    "MakeHotdog": _make_hotdog(),


    "MakeIcechest": _make_icechest(),
    "MakeOtherPoint": _make_other_point(),
}

# Scenes a fresh game opens only after the foods before them, by the food level they need:
# the hot dog chain opens the ice chest, the ice chest the other things.
BEHIND_FOOD_LEVEL = {"CutSingle": 2, "BakeHotdog": 2, "MakeHotdog": 2, "MakeIcechest": 3, "MakeOtherPoint": 4}

# Scenes that hand over to the next by themselves, and where to: the monkey often waits there.
# Until it has seen how long they last, it guesses PASSING_FRAMES.
PASSING = {"LoadingPage": "MainMenu", "WelcomeLayer": "ChooseLevel"}
PASSING_FRAMES = 240
# Scenes whose back key closes them instead of asking.
BACK_CLOSES = {"FavoriteLayer"}
# Scenes that quit the game on a "yes" to their back-key question.
QUITS_ON_YES = {"MainMenu"}

# What a child does to get a scene done, step by step: a target of the scene's table (or of
# DIALOG), with " => Scene" when it leads to another scene; a tuple of such steps to pick one
# from; a wait in frames; or "=> Scene" alone for a scene that follows by itself. Now and then
# (monkey.PLAN_CHANCE) the monkey plays a scene's plan, with a little random input between the
# steps still, so that its runs reach the end of the game and not only its first rooms. The
# waits follow the scenes' own animations, as the end-to-end scripts play them.
def plan_step(step):
    """A plan's text step as (target, the scene it leads to); either may be empty."""
    target, _, leads_to = step.partition("=> ")
    return target.strip(), leads_to.strip()


PLANS = {
    "LoadingPage": [130, "=> MainMenu"],
    "MainMenu": [40, ("play => WelcomeLayer",) * 3 + ("favorites => FavoriteLayer",)],
    "WelcomeLayer": [370, "=> ChooseLevel"],
    # Make food, or two swipes to the play card.
    "ChooseLevel": [40, ("swipe left", "make food => ChooseFood"), 40, "swipe left", 40,
                    "play outside => PlayingOutside"],
    "ChooseFood": [40, ("hamburger => MakeMeat",) * 3 + ("hot dog => CutSingle", "ice chest => MakeIcechest",
                                                       "other things => MakeOtherPoint")],
    "MakeMeat": [90, "soy sauce", 12, "salt", 12, "egg", 90, "stir", 30, "next", 18, "next => BakeMeat"],
    "BakeMeat": [110, "patty to the flame", 380, "spatula", 360, "patty to the plate", 60, "next => CutTomato"],
    "CutTomato": [120, "tomato to the board", 60, "knife", 30, "knife", 90, "slices to the plate", 60,
                  "next => MakeHamburger"],
    "MakeHamburger": [170, "lettuce", 96, "patty after a close-up", 78, "tomato after a close-up", 96,
                      "top bun after a close-up", 200, "=> HamburgerShare"],
    "HamburgerShare": [200, "favorite", 30, "dialog:ok", 40, ("share", "favorite", "home"), 60,
                       ("dialog:ok", "dialog:no"), 30, "next => ChooseFood"],
    "CutSingle": [290, "knife", 160, "knife again", 200, "next => BakeHotdog"],
    "BakeHotdog": [150, "tongs to the plate", 10, "sausage to the oil", 300, "spatula", 200, "sausage to the plate",
                   100, "next => MakeHotdog"],
    "MakeHotdog": [200, "knife", 85, "sausage to the bun", 140, "mustard", 150, "favorite", 30, "dialog:ok", 40,
                   ("share", "favorite", "home"), 60, ("dialog:ok", "dialog:no"), 30, "next => ChooseFood"],
    "FavoriteLayer": [40, "page on", 40, ("delete", "page back"), 40, ("dialog:no", "dialog:no", "dialog:yes"),
                      30, "previous => MainMenu"],
    "MakeIcechest": [80, "apple to the grape's spot", 30, "apple", 40, "strawberry", 40, "grape", 40, "orange", 40,
                     "banana", 40, "juice", 40, "soda", 40, "cola", 40, "milk", 160, "next => ChooseFood"],
    # Next leads to the picnic basket once it is built; until then the scene stays.
    "MakeOtherPoint": [70, "fork", 60, "cups", 60, ("bowl", "rattle", "plates"), 70, "next"],
}


# --- playing outside ------------------------------------------------------------------------
# Every toy stands at an unflagged design point, so its place is the same on every frame.

def _playing_outside():
    def at(x, y):
        return lambda s, p: (x, y)

    return [
        Tap("pinwheel", at(923, 283)),
        Tap("rolling ball", at(207.5, 153.5)),
        Tap("red ball", at(160.5, 245.5)),
        Tap("shovel", at(348, 200), weight=1.5),
        Tap("bucket", at(480.5, 211), weight=1.5),
        # The tipped bucket lies unseen over the castle's top; both taps sink the castle.
        Tap("castle", at(601, 240), weight=1.5),
        Tap("castle top", at(548, 318)),
        Tap("rope", at(760, 145)),
        Tap("balloon", at(869, 491)),
    ]


SCENES["PlayingOutside"] = _share_bar() + _playing_outside()
# The sand cycle, then home (the other toys get the monkey's random taps).
PLANS["PlayingOutside"] = [100, "shovel", 145, "bucket", 200, "castle", 170, "home", 40, "dialog:yes => MainMenu"]


# --- the picnic: the basket, eating outside -------------------------------------------------

# Every thing's place on the cloth, in the food position file's order (design points).
PICNIC_PLACES = [("hamburger", (318, 530)), ("hot dog", (492, 530)), ("grape", (664, 530)),
                 ("strawberry", (836, 530)), ("cola", (318, 400)), ("water", (492, 400)), ("fork", (664, 400)),
                 ("spoon", (836, 400)), ("plates", (318, 270)), ("cups", (492, 270)), ("bowl", (664, 270)),
                 ("bottles", (836, 270)), ("nipples", (318, 140)), ("rattle", (492, 140)), ("tissue box", (664, 140))]


def _choose_eat_food():
    def lowest_icon(s, p):
        # The toolbar hangs from the basket, 45 in from the top-left corner; its lowest icon
        # rests 600 under the visible top.
        return (s.left + 115, s.top - 600)

    def second_icon(s, p):
        return (s.left + 115, s.top - 480)

    targets = [Drag("lowest icon to " + name, lowest_icon, lambda s, p, at=at: at) for name, at in PICNIC_PLACES]
    targets += [Drag("second icon to " + name, second_icon, lambda s, p, at=at: at, weight=0.3)
                for name, at in PICNIC_PLACES]
    return targets


def _eat_food_outside():
    def at(x, y):
        return lambda s, p: (x, y)

    def clothes(i):
        # The clothes table's cells once its first ones have scrolled in: 122 apart from the
        # top, 65 in from the visible left edge.
        return lambda s, p: (s.left + 65, s.bottom + 657 - 122 * i)

    return [
        Tap("grape", at(509, 283)), Tap("hamburger", at(728.5, 212)), Tap("hot dog", at(558.5, 229)),
        Tap("strawberries", at(258, 142)), Tap("cola", at(443.5, 371)), Tap("water", at(335, 373)),
        Tap("cup", at(437, 219)), Tap("napkin", at(333, 250.5)), Tap("feeding bottle", at(651.5, 278.5)),
        Tap("spoon", at(624.5, 138.5)), Tap("soother", at(420.5, 134)), Tap("toy", at(835.5, 134)),
    ] + [Tap(f"cloth {i}", clothes(i), weight=0.4) for i in range(5)] + [
        Drag("clothes scroll", clothes(4), clothes(0), seconds=(0.2, 0.6), weight=0.5),
        Drag("clothes scroll back", clothes(0), clothes(4), seconds=(0.2, 0.6), weight=0.5),
    ]


SCENES["ChooseEatFood"] = _share_bar() + _choose_eat_food() + [NEXT]
SCENES["EatFoodOutside"] = _share_bar() + _eat_food_outside() + [NEXT]
# The things lie in the file's order and the lowest icon is always the next one, so one pass
# over the places in that order lays every packed thing, whatever was packed.
PLANS["ChooseEatFood"] = [120] + [step for name, _ in PICNIC_PLACES for step in ("lowest icon to " + name, 90)] + [
    150, "next => EatFoodOutside"]
# Scenes behind the eat food card: a run from fresh data reaches them only through the other
# things' packing, which opens eating; with eating open in the kept settings they come first.
BEHIND_EATING = {"ChooseEatFood", "EatFoodOutside"}
PLANS["EatFoodOutside"] = [200, "hamburger", 120, "cola", 180, "cup", 150, "soother", 60, "grape", 110, "toy",
                           60, "napkin", 150, "cloth 2", 30, "next => PlayingOutside"]
