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
# (placed at the plate's centre, scaled by about 0.77), so the stack is built low and narrow
# round the bun's position: a burger about as tall as two thirds of its width, every piece
# narrower than a plate, and each piece still on its plate (the top bun on the plate's back
# half). The bun's picture stays 100 high, the drop area the scene judges by.
STACK_LAYERS = [
    ("hamburger_images/bun1_board.png", -20, 46, 236, 0),
    ("hamburger_images/lettuce3_board.png", 6, 16, 250, 0),
    ("hamburger_images/Cooked meat pie3_board.png", 25, 26, 226, 20),
    ("hamburger_images/tomato5_board.png", 40, 12, 218, 0),
    ("hamburger_images/bread1_board.png", 69, 56, 240, 0),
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
OTHER_SHELF_SPAN = [(220, 915), (250, 915)]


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

# The frames the pictures are held to: the design's own, today's tablets (the 2x set), two wide
# phones, and a portrait one, where the hosts ask to turn the device (the game is played in
# landscape: the device host locks it, the browser host covers a portrait page with a picture
# asking to turn): there only the design area is held whole, not the composition.
SHAPES = [(1024, 768), (2048, 1536), (2732, 2048), (1280, 720), (2340, 1080), (768, 1024)]


class Fit:
    """The game's screen fitting for a frame: the real design scale r, the design offset, and the
    visible area, all in real design points (y up), where a design point (x, y) placed without
    edge flags lands at (x, y) + offset, and a background's pixel (px, py from its top-left) at
    the design centre + offset + ((px - 512), (384 - py)) * r."""

    def __init__(self, width, height):
        sx, sy = width / DESIGN_W, height / DESIGN_H
        self.r = max(sx, sy) / min(sx, sy)
        rw, rh = DESIGN_W * self.r, DESIGN_H * self.r
        self.offset = ((rw - DESIGN_W) / 2, (rh - DESIGN_H) / 2)
        scale = max(width / rw, height / rh)
        self.visible = (width / scale, height / scale)
        self.origin = ((rw - self.visible[0]) / 2, (rh - self.visible[1]) / 2)
        self.portrait = height > width
        self.name = "%dx%d" % (width, height)

    def design(self, box):
        """A box of design points (x0, y0, x1, y1, y up), placed without edge flags."""
        ox, oy = self.offset
        return (box[0] + ox, box[1] + oy, box[2] + ox, box[3] + oy)

    def picture(self, box):
        """A box of a background's pixels (x0, y0, x1, y1 from its top-left) where it shows."""
        cx, cy = DESIGN_W / 2 + self.offset[0], DESIGN_H / 2 + self.offset[1]
        x0, x1 = cx + (box[0] - DESIGN_W / 2) * self.r, cx + (box[2] - DESIGN_W / 2) * self.r
        y0, y1 = cy + (DESIGN_H / 2 - box[3]) * self.r, cy + (DESIGN_H / 2 - box[1]) * self.r
        return (x0, y0, x1, y1)

    def screen(self):
        ox, oy = self.origin
        return (ox, oy, ox + self.visible[0], oy + self.visible[1])

    def edge_box(self, right=None, left=None, top=None, bottom=None, y=None, x=None, w=0, h=0):
        """A w x h box placed by the visible area's edges: its centre `right` in from the right edge
        (or `left` from the left), `top` down from the top (or `bottom` up from the bottom), or at
        design x / y (placed without flags) where no edge is given."""
        sx0, sy0, sx1, sy1 = self.screen()
        cx = sx1 - right if right is not None else sx0 + left if left is not None else x + self.offset[0]
        cy = sy1 - top if top is not None else sy0 + bottom if bottom is not None else y + self.offset[1]
        return (cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2)


def inside(box, outer, margin=0):
    return (box[0] >= outer[0] + margin and box[1] >= outer[1] + margin and box[2] <= outer[2] - margin
            and box[3] <= outer[3] - margin)


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]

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


# ---- what gives each background its place: boxes of the picture's pixels (x0, y0, x1, y1
# from its top-left), drawn from these numbers and held inside what every landscape shape shows
# and clear of the buttons over them.
# The kitchen worktop of patty mixing, frying, slicing, stacking and sausage frying: the wall
# down to the counter's back edge, a window and a shelf of jars on it; at 4:3 the wall rises
# higher, with cupboards only wider screens lose.
WORKTOP_COUNTER = 236
WORKTOP_WINDOW = (884, 160, 116, 50)          # glass: x, y, width, height
WORKTOP_SHELF = (330, 630, 196)               # from x, to x, the board's top
# The table of sausage cutting, hot dog assembly and the burger's presentation: a tall wall
# with a window at the left and a shelf of plates clear of the share bar's corner.
TABLE_COUNTER = 330
TABLE_WINDOW = (100, 172, 200, 110)
TABLE_SHELF = (370, 610, 206)
# The food selection's kitchen wall: window and shelves low on the wall, behind the cards' tops
# at 4:3 and above them on wider screens.
MENU_WALL_WINDOW = (402, 172, 220, 74)
MENU_WALL_SHELVES = [(60, 300, 236), (724, 964, 236)]
# The ice chest: the lid standing open behind the chest, the chest's back wall with its two
# rows of places, and its front wall, which the second picture draws over what is put in.
ICE_CHEST_X = (210, 900)
ICE_LID_TOP, ICE_CHEST_TOP, ICE_WALL_TOP, ICE_CHEST_BOTTOM = 152, 186, 432, 612
# The other things' wall: a window left of the shelves; the shelves end before the next button.
OTHER_WINDOW = (60, 176, 120, 104)
# The welcome meadow's picnic cloth.
WELCOME_CLOTH = (560, 520, 300, 86)
# The loading picture: the child, the cloth with the basket and the food, under the title.
LOADING_KID = (190, 300, 0.6)                 # centre x, top, scale
LOADING_CLOTH = (300, 472, 470, 118)


def _window_box(x, y, w, h):
    return (x - 20, y - 10, x + w + 20, y + h + 22)


BACKGROUNDS = {
    "hotdog_image/bg_hotdog2.jpg": [
        ("window", _window_box(*WORKTOP_WINDOW)),
        ("shelf and its jars", (WORKTOP_SHELF[0], WORKTOP_SHELF[2] - 46, WORKTOP_SHELF[1], WORKTOP_SHELF[2] + 40)),
        ("the counter's back edge", (2, WORKTOP_COUNTER - 16, DESIGN_W - 2, WORKTOP_COUNTER + 4)),
    ],
    "hotdog_image/bg_hotdog1.jpg": [
        ("window", _window_box(*TABLE_WINDOW)),
        ("shelf and its plates", (TABLE_SHELF[0], TABLE_SHELF[2] - 36, TABLE_SHELF[1], TABLE_SHELF[2] + 60)),
        ("the table's edge", (2, TABLE_COUNTER - 16, DESIGN_W - 2, TABLE_COUNTER + 4)),
    ],
    "bg/bg_makefood_iPad.jpg": [("window", _window_box(*MENU_WALL_WINDOW))]
    + [("shelf", (x0, y - 70, x1, y + 60)) for x0, x1, y in MENU_WALL_SHELVES],
    "5choose_food/icechest.jpg": [
        ("the lid", (ICE_CHEST_X[0] + 10, ICE_LID_TOP, ICE_CHEST_X[1] - 10, ICE_CHEST_TOP + 20)),
        ("the chest", (ICE_CHEST_X[0], ICE_CHEST_TOP, ICE_CHEST_X[1], ICE_CHEST_BOTTOM)),
    ],
    "bg/bg_putinto_iPad.jpg": [("window", _window_box(*OTHER_WINDOW))]
    + [("shelf", (x0, DESIGN_H - top, x1, DESIGN_H - top + 24)) for (x0, x1), top in
       zip(OTHER_SHELF_SPAN, OTHER_SHELF_TOPS)],
    "bg/bg_welcome_iPad.jpg": [("the picnic cloth", (WELCOME_CLOTH[0], WELCOME_CLOTH[1],
                                                     WELCOME_CLOTH[0] + WELCOME_CLOTH[2],
                                                     WELCOME_CLOTH[1] + WELCOME_CLOTH[3]))],
    "loading/default_loading.jpg": [
        ("the child", (LOADING_KID[0] - 90, LOADING_KID[1], LOADING_KID[0] + 90, LOADING_KID[1] + 300)),
        ("the cloth and the food", (LOADING_CLOTH[0] - 10, LOADING_CLOTH[1] - 40, LOADING_CLOTH[0] + LOADING_CLOTH[2] + 30,
                                    LOADING_CLOTH[1] + LOADING_CLOTH[3] + 8)),
    ],
    "bg/start_bg.jpg": [("the picnic cloth", (640, 505, 970, 615))],
    "bg/bg_play_iPad.jpg": [("the sandpit", (250, 410, 720, 610))],
}

# ---- buttons over the scenes: the next button (right edge - 10 - 45, the vertical centre), the
# share bar's three (60, 160 and 260 in from the top-right corner), all 90 x 90; and what each
# scene shows while they are there, its background and its things: a picture at a design point
# (x, y), or ("picture", name, x, y) at a background pixel (from the bottom-left) with its foot
# on that pixel's column when `foot` (a thing on a shelf), else centred on it.
BUTTON_SIZE = 90
NEXT = [dict(right=10 + 45, y=DESIGN_H / 2)]
SHARE_BAR = [dict(right=60 + 100 * k, top=60) for k in range(3)]
SCENE_LAYOUTS = {
    "MakeMeat": ("hotdog_image/bg_hotdog2.jpg", NEXT, [("hamburger_images/plate0.png", 512, 384)]),
    "BakeMeat": ("hotdog_image/bg_hotdog2.jpg", NEXT, [("hamburger_images/grill.png", 622.5, 400.5)]),
    "CutTomato": ("hotdog_image/bg_hotdog2.jpg", NEXT, [("hamburger_images/chopping board.png", 527.5, 311),
                                                        ("hamburger_images/plate1.png", 527, 614)]),
    "BakeHotdog": ("hotdog_image/bg_hotdog2.jpg", NEXT, [("hotdog_image/zt.png", 580.5, 385)]),
    "CutSingle": ("hotdog_image/bg_hotdog1.jpg", NEXT, [("hotdog_image/cb1.png", 513, 206)]),
    "MakeHotdog": ("hotdog_image/bg_hotdog1.jpg", NEXT + SHARE_BAR, [("hotdog_image/plate2.png", 558.5, 253.5),
                                                                    ("hotdog_image/bun1.png", 589.5, 282)]),
    "HamburgerShare": ("hotdog_image/bg_hotdog1.jpg", NEXT + SHARE_BAR, [("hamburger_images/panzi.png", 516.5, 225.5),
                                                                        ("hamburger_images/Hamburg.png", 505, 340.5)]),
    "MakeIcechest": ("5choose_food/icechest.jpg", NEXT,
                     [("picture", "5choose_food/%s.png" % n, x, y, False) for n, (x, y) in zip(ICE_ITEMS, ICE_SPOTS)]),
    "MakeOtherPoint": ("bg/bg_putinto_iPad.jpg", NEXT,
                       [("picture", "6choose_cloth/" + n, x1, y1, True) for n, x1, y1, _x2, _y2, _s in other_things()]),
    "ChooseEatFood": ("bg/bg_takeout_iPad.jpg", NEXT + SHARE_BAR,
                      [("7puzzle/cloth.png", CLOTH_CENTRE[0], CLOTH_CENTRE[1])]
                      + [("7puzzle/" + n, x, y) for n, x, y, _t, _s in FOOD_PLACES]),
    "EatFoodOutside": ("bg/bg_eat_iPad.jpg", NEXT + SHARE_BAR, [("8eat/eat_model.png", *EAT_MODEL_CENTRE)]),
    "PlayingOutside": ("bg/bg_play_iPad.jpg", SHARE_BAR, [("9play/balloon.png", 869, 491), ("9play/pinwheel1.png", 923, 283),
                                                           ("9play/castle.png", 601, 240)]),
}
