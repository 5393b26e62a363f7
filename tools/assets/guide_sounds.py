"""The sounds of touches that had none: a spatula turning something over, the pinwheel set
spinning, the mustard starting to flow. Made with the same helpers as every other sound
(sounds.py), which takes them into its list.

    SOUNDS: (name, maker, codec, bitrate, loops), as in sounds.SOUNDS
"""
import numpy as np

import sounds as S


def s_flip(rng):
    x = S.silence(0.45)
    S.place(x, 0.35 * S.shaped_noise(0.14, 900, 5000, rng) * S.env(S.samples(0.14), 0.03, 0.06), 0)
    S.place(x, S.sweep(260, 820, 0.14, decay=0.08, harmonics=((1, 1.0), (2, 0.2))), 0.02)
    S.place(x, 0.8 * S.sweep(190, 85, 0.12, decay=0.05), 0.2)
    return S.fade(S.normalise(x, 0.6), 0.002, 0.04)


def s_whirl(rng):
    d = 0.9
    t = S.t_axis(d)
    air = S.shaped_noise(d, 1200, 6500, rng)
    turning = 0.55 + 0.45 * np.sin(2 * np.pi * (6 + 5 * t / d) * t)
    swell = np.minimum(1, t / 0.15) * np.minimum(1, (d - t) / 0.35)
    x = 0.6 * air * turning * swell
    x += 0.25 * S.sweep(520, 880, d, decay=0.5, harmonics=((1, 1.0), (2, 0.15)), vibrato=0.02, vib_rate=12)
    return S.fade(S.normalise(x, 0.45), 0.01, 0.1)


def s_squeeze(rng):
    d = 0.42
    x = S.silence(d + 0.05)
    t = S.t_axis(d)
    squelch = S.shaped_noise(d, 300, 2200, rng) * (0.6 + 0.4 * np.sin(2 * np.pi * 18 * t))
    S.place(x, 0.7 * squelch * S.env(S.samples(d), 0.02, 0.18), 0)
    S.place(x, 0.5 * S.sweep(420, 190, 0.3, decay=0.12, harmonics=((1, 1.0), (2, 0.3))), 0.03)
    return S.fade(S.normalise(x, 0.5), 0.004, 0.05)


SOUNDS = [
    ("sound/flip.mp3", s_flip, "mp3", "64k", False),
    ("sound/whirl.mp3", s_whirl, "mp3", "64k", False),
    ("sound/squeeze.mp3", s_squeeze, "mp3", "64k", False),
]
