"""The two particle effects, as property lists in the particle designers' format: bubbling oil
in the pan and a burst of coloured stars when a task is done. Each carries its texture twice:
embedded (base64 of the gzip-compressed PNG) and as a file beside the plist."""
import base64
import gzip
import io
import os
import plistlib

from art import palette as pal
from art.canvas import Canvas

GL_ONE = 1
GL_SRC_ALPHA = 0x0302
GL_ONE_MINUS_SRC_ALPHA = 0x0303


def bubble_texture():
    c = Canvas(32, 32)
    c.circle(16, 16, 13, pal.with_alpha(pal.WHITE, 0.35), outline=pal.WHITE, lw=3)
    c.circle(11, 11, 4, pal.WHITE, outline=None)
    return c.image()


def star_texture():
    c = Canvas(32, 32)
    c.star(16, 17, 15, 7, pal.WHITE, outline=None)
    return c.image()


def png_bytes(image):
    buf = io.BytesIO()
    image.save(buf, "PNG", optimize=True)
    return buf.getvalue()


def embedded(image):
    # mtime 0 keeps the gzip bytes, and so the plist, the same from run to run
    return base64.b64encode(gzip.compress(png_bytes(image), mtime=0)).decode("ascii")


def _color(prefix, r, g, b, a, vr=0.0, vg=0.0, vb=0.0, va=0.0):
    return {prefix + "ColorRed": r, prefix + "ColorGreen": g, prefix + "ColorBlue": b, prefix + "ColorAlpha": a,
            prefix + "ColorVarianceRed": vr, prefix + "ColorVarianceGreen": vg, prefix + "ColorVarianceBlue": vb,
            prefix + "ColorVarianceAlpha": va}


def effect(texture_name, texture, **values):
    d = {
        "maxParticles": 100, "duration": -1.0, "emitterType": 0,
        "particleLifespan": 1.0, "particleLifespanVariance": 0.0,
        "angle": 90.0, "angleVariance": 0.0, "speed": 0.0, "speedVariance": 0.0,
        "gravityx": 0.0, "gravityy": 0.0,
        "radialAcceleration": 0.0, "radialAccelVariance": 0.0, "radialAccelerationVariance": 0.0,
        "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0, "tangentialAccelerationVariance": 0.0,
        "sourcePositionx": 0.0, "sourcePositiony": 0.0,
        "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
        "startParticleSize": 16.0, "startParticleSizeVariance": 0.0,
        "finishParticleSize": 16.0, "finishParticleSizeVariance": 0.0,
        "rotationStart": 0.0, "rotationStartVariance": 0.0, "rotationEnd": 0.0, "rotationEndVariance": 0.0,
        "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
        "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
        "blendFuncSource": GL_SRC_ALPHA, "blendFuncDestination": GL_ONE_MINUS_SRC_ALPHA,
        "textureFileName": texture_name,
        "textureImageData": embedded(texture),
    }
    d.update(_color("start", 1, 1, 1, 1))
    d.update(_color("finish", 1, 1, 1, 0))
    for k, v in values.items():
        if k not in d:
            raise KeyError("unknown particle key " + k)
        d[k] = v
    return d


def oil():
    values = dict(
        maxParticles=40, duration=-1.0, particleLifespan=0.9, particleLifespanVariance=0.4,
        angle=90.0, angleVariance=30.0, speed=14.0, speedVariance=8.0, gravityy=10.0,
        sourcePositionVariancex=70.0, sourcePositionVariancey=45.0,
        startParticleSize=10.0, startParticleSizeVariance=6.0, finishParticleSize=18.0, finishParticleSizeVariance=6.0,
    )
    d = effect("oil_bubble.png", bubble_texture(), **values)
    d.update(_color("start", 1.0, 0.97, 0.8, 0.9, 0.0, 0.0, 0.1, 0.1))
    d.update(_color("finish", 1.0, 1.0, 0.9, 0.0))
    return d


def makedone():
    values = dict(
        maxParticles=260, duration=2.2, particleLifespan=1.8, particleLifespanVariance=0.5,
        angle=90.0, angleVariance=180.0, speed=330.0, speedVariance=120.0, gravityy=-260.0,
        sourcePositionVariancex=20.0, sourcePositionVariancey=20.0,
        startParticleSize=34.0, startParticleSizeVariance=14.0, finishParticleSize=14.0, finishParticleSizeVariance=6.0,
        rotationStart=0.0, rotationStartVariance=180.0, rotationEnd=360.0, rotationEndVariance=180.0,
        blendFuncSource=GL_SRC_ALPHA, blendFuncDestination=GL_ONE,
    )
    d = effect("makedone_star.png", star_texture(), **values)
    d.update(_color("start", 1.0, 0.8, 0.4, 1.0, 0.0, 0.5, 0.6, 0.0))
    d.update(_color("finish", 1.0, 0.9, 0.9, 0.0, 0.0, 0.2, 0.2, 0.0))
    return d


EFFECTS = [("oil_ipad.plist", oil, bubble_texture), ("makedone.plist", makedone, star_texture)]


def generate(out):
    for name, make, texture in EFFECTS:
        d = make()
        with open(os.path.join(out, name), "wb") as f:
            plistlib.dump(d, f, fmt=plistlib.FMT_XML, sort_keys=True)
        with open(os.path.join(out, d["textureFileName"]), "wb") as f:
            f.write(png_bytes(texture()))
    return len(EFFECTS)
