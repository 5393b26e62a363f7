"""The one palette every picture draws from: bright, warm, friendly colours.

Outlines are not a separate colour: each shape is outlined with a darker shade of its own fill
(`darker`), which keeps edges soft.
"""


def hex_color(value):
    value = value.lstrip("#")
    if len(value) == 6:
        return tuple(int(value[i:i + 2], 16) for i in (0, 2, 4))
    return tuple(int(value[i:i + 2], 16) for i in (0, 2, 4, 6))


def _t(color):
    return hex_color(color) if isinstance(color, str) else tuple(color)


def darker(color, amount=0.35):
    if color is None:
        return None
    c = _t(color)
    rgb = tuple(int(v * (1 - amount)) for v in c[:3])
    return rgb + c[3:]


def lighter(color, amount=0.35):
    c = _t(color)
    rgb = tuple(int(v + (255 - v) * amount) for v in c[:3])
    return rgb + c[3:]


def mix(a, b, t):
    a, b = _t(a), _t(b)
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def with_alpha(color, alpha):
    c = _t(color)
    return c[:3] + (int(alpha * 255),)


WHITE = "#FFFFFF"
CREAM = "#FFF6E4"
INK = "#5A3B2E"            # text and the darkest details (eyes)
INK_SOFT = "#8A6A58"

RED = "#FF5A5F"
ORANGE = "#FF9F43"
YELLOW = "#FFD23F"
LIME = "#A5DE4B"
GREEN = "#5CCB6B"
TEAL = "#3CC8C0"
SKY = "#5CB8FF"
BLUE = "#4D8DF7"
PURPLE = "#A77BFF"
PINK = "#FF8FC7"
BROWN = "#B87446"

# food
BUN = "#F2B45A"
BUN_LIGHT = "#FFD68C"
BUN_INSIDE = "#FFE9B8"
SESAME = "#FFF7DF"
RAW_MEAT = "#EE7B82"
RAW_MEAT_LIGHT = "#F8A9AC"
MEAT_FAT = "#FBD3D3"
COOKED = "#96522E"
COOKED_LIGHT = "#B86B3E"
LETTUCE = "#7CCB4E"
LETTUCE_LIGHT = "#B7EC7E"
TOMATO = "#F04A3C"
TOMATO_INSIDE = "#FF8E7C"
TOMATO_SEED = "#FFE39A"
STEM = "#56A83A"
SAUSAGE_RAW = "#F49184"
SAUSAGE = "#D9633A"
SAUSAGE_BROWN = "#A8462A"
MUSTARD = "#FFCB1F"
EGG_WHITE = "#FFFFFF"
YOLK = "#FFC21A"
EGG_SHELL = "#FBE9D3"
SOY = "#6B3A22"
SALT = "#FFFFFF"
GRAPE = "#9A5BD6"
GRAPE_LIGHT = "#C59BF0"
STRAWBERRY = "#F0364A"
BANANA = "#FFE05A"
ORANGE_FRUIT = "#FFA12B"
APPLE = "#EF3B3B"
LEAF = "#57B947"
COLA = "#7A3B24"
MILK = "#FFFFFF"
JUICE = "#FFA42B"
SODA = "#62D36E"
WATER = "#8ED8FF"

# kitchen
PLATE = "#FFFFFF"
PLATE_RIM = "#E3EEF7"
PLATE_LINE = "#A7BED3"
WOOD = "#DDA266"
WOOD_DARK = "#B97A45"
WOOD_LIGHT = "#F0C08A"
METAL = "#D3DCE4"
METAL_DARK = "#8797A6"
HANDLE = "#E8604C"
STOVE = "#5C6670"
STOVE_DARK = "#3E464E"
FLAME_OUT = "#FF8A1F"
FLAME_MID = "#FFC53A"
FLAME_IN = "#FFF3A6"
FLAME_BLUE = "#59A8FF"
OIL = "#FFE27A"

# outdoors
SKY_TOP = "#7FCBFF"
SKY_LOW = "#D4F0FF"
GRASS = "#8CD35A"
GRASS_DARK = "#67B83F"
GRASS_LIGHT = "#B4E784"
SAND = "#F4D58D"
SAND_DARK = "#D9B567"
CLOUD = "#FFFFFF"
TREE = "#5DBB4A"
TRUNK = "#A8713F"
ICE = "#DDF4FF"

# people
SKIN = "#FFD9B8"
CHEEK = "#FF9E9E"
HAIR = "#8A552E"
SHIRT = "#FF7A59"
PANTS = "#4D8DF7"

# cloth
CHECK_RED = "#FF6B6B"
CHECK_LIGHT = "#FFE3E3"
