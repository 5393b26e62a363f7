"""Everything that is not a picture: the data files, the sounds, the particle files, the font
and the shaders. `FILES` names them all, for the check."""
import gzip
import json
import os
import shutil

import layout as L
import particles
import sounds

FONT_SOURCE = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
FONT_LICENCE = "/usr/share/doc/fonts-comfortaa/OFL.txt.gz"
FONT = "fonts/VAGRounded BT.ttf"
FONT_LICENCE_NAME = "fonts/VAGRounded BT.LICENSE.txt"

DATA_FILES = ["configs/foodpositionConfig.json", "configs/otherthingsConfigs.json", "configs/icechestItems.json"]
SHADERS = ["PositionTextureColor.vert", "Mask.frag"]


def _number(v):
    return int(v) if float(v).is_integer() else round(float(v), 2)


def food_positions():
    return {"items": [{"id": name, "x": _number(x), "y": _number(y), "hasTaken": taken}
                      for name, x, y, taken, _size in L.FOOD_PLACES]}


def other_things():
    return {"things": [{"id": name, "x1": _number(x1), "y1": _number(y1), "x2": _number(x2), "y2": _number(y2)}
                       for name, x1, y1, x2, y2, _size in L.other_things()]}


def icechest_items():
    return {"items": [{"x": _number(x), "y": _number(y), "id": 311 + i} for i, (x, y) in enumerate(L.ICE_SPOTS)]}


DATA = {
    "configs/foodpositionConfig.json": food_positions,
    "configs/otherthingsConfigs.json": other_things,
    "configs/icechestItems.json": icechest_items,
}

VERTEX_SHADER = """\
// Position, texture and colour: the vertex stage of the mask shader, in the engine's names.
// Attributes: a_position (location 0), a_color (1, normalised bytes), a_texCoord (2).
// Uniform: u_mvp, the projection of world points, set by the renderer.
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;

uniform mat4 u_mvp;

#ifdef GL_ES
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_color;
varying vec2 v_texCoord;
#endif

void main()
{
    gl_Position = u_mvp * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
"""

FRAGMENT_SHADER = """\
// Draws a picture through a mask: the picture's colour tinted by the vertex colour, its alpha
// multiplied by the mask's alpha, and pixels that end up (nearly) clear dropped.
// Samplers, in the engine's names: u_texture, the picture (texture unit 0); u_texture1, the
// mask (texture unit 1, the program's second texture).
// u_useMask: 1.0 to apply the mask, 0.0 (the default of an unset uniform) to draw the picture
// alone. u_alphaValue: pixels with alpha at or below it are discarded (0.0 by default).
#ifdef GL_ES
precision mediump float;
#endif

#ifdef GL_ES
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_color;
varying vec2 v_texCoord;
#endif

uniform sampler2D u_texture;
uniform sampler2D u_texture1;
uniform float u_useMask;
uniform float u_alphaValue;

void main()
{
    vec4 color = texture2D(u_texture, v_texCoord) * v_color;
    float maskAlpha = mix(1.0, texture2D(u_texture1, v_texCoord).a, clamp(u_useMask, 0.0, 1.0));
    color *= maskAlpha;
    if (color.a <= u_alphaValue) {
        discard;
    }
    gl_FragColor = color;
}
"""

SHADER_TEXT = {"PositionTextureColor.vert": VERTEX_SHADER, "Mask.frag": FRAGMENT_SHADER}

FILES = (DATA_FILES + [s[0] for s in sounds.SOUNDS] + [e[0] for e in particles.EFFECTS]
         + ["oil_bubble.png", "makedone_star.png", FONT, FONT_LICENCE_NAME] + SHADERS)


def write_data(out):
    for name, make in DATA.items():
        path = os.path.join(out, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            json.dump(make(), f, indent=2)
            f.write("\n")
    return len(DATA)


def write_font(out):
    path = os.path.join(out, FONT)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    shutil.copyfile(FONT_SOURCE, path)
    with gzip.open(FONT_LICENCE, "rt", encoding="utf-8") as f:
        licence = f.read()
    with open(os.path.join(out, FONT_LICENCE_NAME), "w", encoding="utf-8") as f:
        f.write("The file \"VAGRounded BT.ttf\" is Comfortaa Bold, unmodified, from Debian's fonts-comfortaa\n"
                "package, shipped under the SIL Open Font License 1.1 below. Only the file name differs,\n"
                "because the game loads the font by that name.\n\n")
        f.write(licence)
    return 1


def write_shaders(out):
    for name, text in SHADER_TEXT.items():
        with open(os.path.join(out, name), "w") as f:
            f.write(text)
    return len(SHADER_TEXT)


def generate_all(out):
    os.makedirs(out, exist_ok=True)
    yield "data files", write_data(out)
    yield "font", write_font(out)
    yield "shaders", write_shaders(out)
    yield "particle files", particles.generate(out)
    yield "sounds", sounds.generate(out)
