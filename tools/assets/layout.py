"""Numbers the scenes place their pictures by, and the design choices the pictures are drawn to.

Positions are design points of the 1024 x 768 area, origin bottom-left, unless said otherwise.
The pictures, the data files and the check all read them from here, so they cannot drift apart.
"""

DESIGN_W, DESIGN_H = 1024, 768

# ---- patty mixing: the three overlays poured on the beef, anchored at their top-left corner
# (anchor (0, 1)) at these points of the beef's own space (origin bottom-left).
BEEF_SIZE = (400, 400)
BEEF_SCALE = 0.8                      # the beef's scale on the plate
BEEF_CENTRE = (200, 200)
BEEF_RADIUS = 182
BEEF_OVERLAYS = {
    "hamburger_images/soy_sauce1.png": ((100, 286), (200, 160)),
    "hamburger_images/salt1.png": ((141, 245), (150, 130)),
    "hamburger_images/egg1.png": ((100, 216), (200, 170)),
}
PLATE0_SIZE = (440, 440)

# ---- patty frying: the spatula's blade point and square, from the spatula's lower-left corner
CHANZ_SIZE = (250, 283)
CHANZ_BLADE = (74, CHANZ_SIZE[1] - 61)
CHANZ_SQUARE = 134

# ---- sausage frying
SPATULA_SIZE = (250, 283)
SPATULA_EDGE = (80, 222)
TONGS_SIZE = (300, 200)
TONGS_GRIP = (60, 139)               # from the tongs' lower-left corner

# ---- burger stacking: every layer's picture is centred on the bottom bun's position; each
# carries its content at its own height above that point (content centre y, content height,
# content width, extra x shift), in design points, y up. The same pictures wait on the plates
# (placed at the plate's centre, scaled by about 0.77), so the offsets are kept small and the
# stack is built round the bun's position: every piece then rests on its plate too. The bun's
# picture stays 100 high, the drop area the scene judges by.
STACK_LAYERS = [
    ("hamburger_images/bun1_board.png", -22, 40, 290, 0),
    ("hamburger_images/lettuce3_board.png", -5, 24, 310, 0),
    ("hamburger_images/Cooked meat pie3_board.png", 14, 36, 278, 20),
    ("hamburger_images/tomato5_board.png", 36, 16, 264, 0),
    ("hamburger_images/bread1_board.png", 68, 56, 300, 0),
]
STACK_BUN_HEIGHT = 100
# A piece's picture is at least this high, so a finger finds it on its plate.
STACK_PIECE_MIN_HEIGHT = 130
# Where the pieces wait: the plate picture's centre, the plates' scale (the patty's larger).
PLATE_SIZE = (220, 150)
PLATE_RIM = (110, 70, 104, 64)        # oval centre (from the top-left) and radii
STACK_PLATE_SCALE = 0.7718121
STACK_PATTY_PLATE_SCALE = 0.8859060

# ---- sausage cutting: the knife's blade tip relative to its centre; fingertip likewise
KNIFE_TIP = (-140, -132)
FINGER_TIP = (-19, -70)

# ---- hot dog assembly
BUN_SIZE = (532, 184)
BUN_DROP = (151, 43, 170, 108)       # lower-left corner and size in the bun's own space
MUSTARD_SIZE = (400, 64)
MUSTARD_FINISH = 357                 # the sweep that finishes the line

# ---- picnic basket packing
TOOLBAR_SIZE = (150, 600)
ICON_SIZE = (100, 100)
CLOTH_CENTRE = (577.5, 334.5)
CLOTH_SIZE = (700, 520)

# ---- eating outside
CLOTHES_CENTRE = (530.5, 176)
CLOTHES_SIZE = (680, 556)
EAT_MODEL_CENTRE = (715, 434)
EAT_MODEL_SIZE = (320, 520)
CLOTH_CELL = (84, 122)
CLOTH_COUNT = 20

# ---- playing outside
PLAY_MODEL_SIZE = (260, 420)
CASTLE_SIZE = (200, 170)

# ---- keepsakes: the favourite photo's frame and the window the photo shows through
FAV_SIZE = (530, 378)
FAV_WINDOW = (26, 26, 478, 326)      # x, y (from the top-left), width, height
FAV_WINDOW_RADIUS = 18

# ---- dialog
DIALOG_FRAME = (700, 420)
DIALOG_BUTTON = (160, 84)
DIALOG_BUTTON_Y = 75
DIALOG_TEXT_SIZE = 38
DIALOG_MESSAGES = [
    "Are you sure want to back to start page?",
    "Sorry, you can continue the game after completing the previous step.",
    "Are you sure you want to quit the game?",
    "Are you sure you want to start over?",
    "Your image has been added to your favorites.",
    "Are you sure you want to delete your picture ?",
]

# ---- ice chest: where each item belongs, in the background picture's pixels (origin
# bottom-left), in tag order: grape, milk, strawberry, banana, orange, apple, juice, cola, soda.
ICE_ITEMS = ["grape", "milk", "strawberry", "banana", "orange", "apple", "juice", "cola", "soda"]
ICE_SPOTS = [
    (312, 418), (300, 548), (430, 410), (548, 418), (676, 412), (806, 414), (440, 552), (570, 552),
    (700, 552),
]
ICE_ITEM_SIZES = {
    "grape": (90, 100), "milk": (76, 130), "strawberry": (70, 80), "banana": (120, 80), "orange": (90, 90),
    "apple": (90, 96), "juice": (76, 120), "cola": (56, 130), "soda": (56, 130),
}

# ---- other things packing: each thing stands on one of two shelves of the background; its
# place (x1, y1) is its centre and (x2, y2) the second control point of its flight into the
# basket, in the background picture's pixels (origin bottom-left).
OTHER_SHELF_TOPS = (430, 175)
OTHER_THINGS_SHELVED = [
    # id, x1, shelf, x2, y2, picture size
    ("fork.png", 290, 0, 200, 720, (120, 130)),
    ("rattle.png", 430, 0, 260, 740, (90, 130)),
    ("nipples.png", 570, 0, 330, 740, (110, 110)),
    ("bottles.png", 710, 0, 380, 760, (80, 140)),
    ("tissuebox.png", 840, 0, 420, 760, (140, 100)),
    ("cups.png", 350, 1, 150, 560, (110, 120)),
    ("plates.png", 510, 1, 220, 600, (150, 80)),
    ("bowl.png", 675, 1, 300, 620, (140, 90)),
    ("cloth.png", 840, 1, 380, 640, (140, 90)),
]
OTHER_BASKET_POINT = (1.5, 295)
OTHER_FLIGHT_END = (76, 280)
OTHER_SHELF_SPAN = [(220, 960), (250, 960)]


def other_things():
    """(id, x1, y1, x2, y2, size) of every thing, y1 putting its picture on its shelf."""
    out = []
    for name, x1, shelf, x2, y2, size in OTHER_THINGS_SHELVED:
        out.append((name, x1, OTHER_SHELF_TOPS[shelf] + size[1] / 2 + 4, x2, y2, size))
    return out


# ---- picnic cloth places (design points), in the order the toolbar offers the items. The
# packable "cloth.png" is the picnic cloth itself ("7puzzle/cloth.png"), so it has no place.
FOOD_PLACES = [
    # id, x, y, hasTaken in the file, picture size
    ("hamburger.png", 318, 530, True, (130, 110)),
    ("hotdog.png", 492, 530, True, (150, 70)),
    ("grape.png", 664, 530, True, (90, 100)),
    ("strawberry.png", 836, 530, True, (120, 100)),
    ("cola.png", 318, 400, True, (60, 120)),
    ("water.png", 492, 400, True, (60, 120)),
    ("fork.png", 664, 400, False, (110, 110)),
    ("spoon.png", 836, 400, False, (130, 60)),
    ("plates.png", 318, 270, False, (150, 80)),
    ("cups.png", 492, 270, False, (110, 110)),
    ("bowl.png", 664, 270, False, (140, 90)),
    ("bottles.png", 836, 270, False, (70, 120)),
    ("nipples.png", 318, 140, False, (100, 100)),
    ("rattle.png", 492, 140, False, (80, 120)),
    ("tissuebox.png", 664, 140, False, (130, 95)),
]

# ---- backgrounds: a full-screen picture is scaled by the real design scale and centred, so a
# screen wider than 4:3 shows only a band of its rows (a taller one only a band of its columns).
# What matters in a background stays in what every screen from 4:3 to 19.5:9 shows.
WIDEST = 19.5 / 9


def visible_rows(aspect, h=DESIGN_H):
    """The rows of a background (from the top) a screen of that aspect shows."""
    r = max(1.0, aspect / (DESIGN_W / DESIGN_H))
    return h / 2 - h / 2 / r, h / 2 + h / 2 / r


SAFE_ROWS = visible_rows(WIDEST)

# The main menu: its title (centre x, baseline y, size), and the buttons over it in design
# points of the visible area: the corner buttons (96 high, 15 from the top; more games 15 from
# the left; favorites 30 and settings 30 + 96 + 15 from the right) and the play button (220
# across, its centre at 0.4 of the visible height).
MENU_TITLE = (DESIGN_W / 2, 305, 96)
MENU_CORNER_BUTTONS = [("more games", 15, 15 + 96), ("settings", -(30 + 96 + 15 + 96), -(30 + 96 + 15)),
                       ("favorites", -(30 + 96), -30)]
MENU_CORNER_TOP, MENU_CORNER_HEIGHT = 15, 96
MENU_PLAY = (0.4, 220)
MENU_CLOTH = (640, 505, 330, 110)     # the picnic cloth: left, top, width, height (from the top)
LOADING_TITLE = (DESIGN_W / 2, 262, 100)
PLAY_SANDPIT_ROWS = (410, 610)

