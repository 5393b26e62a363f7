"""Every sound of the game, synthesised with numpy and encoded by ffmpeg: short, soft effects
and a music tune. The three loops (music, frying, stirring) are built to repeat without a seam:
the frying hiss is periodic over its length, and the music and the stirring are quiet at the
point where they wrap round.

    python3 tools/assets/generate.py      # writes them with everything else
"""
import os
import subprocess
import tempfile
import wave

import numpy as np

RATE = 44100


# ---- building blocks -------------------------------------------------------------------------
def samples(dur):
    return int(round(dur * RATE))


def t_axis(dur):
    return np.arange(samples(dur)) / RATE


def env(n, attack=0.005, decay=None, release=0.02):
    """An envelope of n samples: a short attack, an exponential decay, a gentle release."""
    t = np.arange(n) / RATE
    e = np.minimum(1.0, t / max(attack, 1e-4))
    if decay:
        e *= np.exp(-t / decay)
    rel = samples(release)
    if rel and n > rel:
        e[-rel:] *= np.linspace(1, 0, rel)
    return e


def tone(freq, dur, decay=0.25, harmonics=((1, 1.0),), attack=0.004, vibrato=0.0, vib_rate=6.0):
    t = t_axis(dur)
    f = freq * (1 + vibrato * np.sin(2 * np.pi * vib_rate * t))
    phase = 2 * np.pi * np.cumsum(f) / RATE
    out = np.zeros_like(t)
    for mult, amp in harmonics:
        out += amp * np.sin(mult * phase)
    return out * env(len(t), attack, decay)


def bell(freq, dur, decay=0.35):
    return tone(freq, dur, decay, ((1, 1.0), (2, 0.3), (3, 0.12), (4.2, 0.06)))


def marimba(freq, dur, decay=0.22):
    return tone(freq, dur, decay, ((1, 1.0), (4, 0.18), (10, 0.03)), attack=0.002)


def sweep(f0, f1, dur, decay=None, shape="exp", harmonics=((1, 1.0),), vibrato=0.0, vib_rate=10.0):
    t = t_axis(dur)
    k = t / dur
    f = f0 * (f1 / f0) ** k if shape == "exp" else f0 + (f1 - f0) * k
    f = f * (1 + vibrato * np.sin(2 * np.pi * vib_rate * t))
    phase = 2 * np.pi * np.cumsum(f) / RATE
    out = np.zeros_like(t)
    for mult, amp in harmonics:
        out += amp * np.sin(mult * phase)
    return out * env(len(t), 0.004, decay)


def shaped_noise(dur, lo, hi, rng, slope=0.0):
    """Noise with its spectrum kept between lo and hi Hz; periodic over its length."""
    n = samples(dur)
    spec = np.fft.rfft(rng.standard_normal(n))
    f = np.fft.rfftfreq(n, 1 / RATE)
    gain = 1 / (1 + (lo / np.maximum(f, 1)) ** 4) / (1 + (f / hi) ** 4)
    if slope:
        gain *= (np.maximum(f, 20) / 1000.0) ** slope
    out = np.fft.irfft(spec * gain, n)
    return out / (np.max(np.abs(out)) + 1e-9)


def place(track, sound, at):
    i = samples(at)
    j = min(len(track), i + len(sound))
    if j > i:
        track[i:j] += sound[:j - i]
    return track


def place_wrapped(track, sound, at):
    """Adds a sound into a loop, wrapping what runs past the end to the beginning."""
    n = len(track)
    idx = (samples(at) + np.arange(len(sound))) % n
    np.add.at(track, idx, sound)
    return track


def silence(dur):
    return np.zeros(samples(dur))


def normalise(x, peak=0.8):
    m = np.max(np.abs(x))
    return x * (peak / m) if m > 0 else x


def fade(x, fin=0.005, fout=0.02):
    x = x.copy()
    a, b = samples(fin), samples(fout)
    if a:
        x[:a] *= np.linspace(0, 1, a)
    if b:
        x[-b:] *= np.linspace(1, 0, b)
    return x


NOTE = {n: i for i, n in enumerate(["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}


def hz(name):
    """'A4' -> 440 Hz."""
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((NOTE[pitch] + 12 * (octave + 1) - 69) / 12)


# ---- the effects -------------------------------------------------------------------------------
def s_next(rng):
    x = silence(0.5)
    place(x, bell(hz("E5"), 0.3), 0)
    place(x, bell(hz("A5"), 0.4), 0.09)
    return fade(normalise(x, 0.7))


def s_start(rng):
    x = silence(0.9)
    for i, n in enumerate(["C5", "E5", "G5", "C6"]):
        place(x, bell(hz(n), 0.5, 0.3), i * 0.07)
    for i in range(6):
        place(x, 0.25 * bell(hz("C7") * (1 + 0.06 * i), 0.15, 0.06), 0.32 + i * 0.05)
    return fade(normalise(x, 0.75))


def s_previous(rng):
    x = silence(0.45)
    place(x, bell(hz("A5"), 0.3), 0)
    place(x, bell(hz("E5"), 0.35), 0.09)
    return fade(normalise(x, 0.65))


def s_select(rng):
    x = sweep(380, 950, 0.09, decay=0.05, harmonics=((1, 1.0), (2, 0.15)))
    x = np.concatenate([x, silence(0.06)])
    return fade(normalise(x, 0.6), 0.002, 0.02)


def s_cut(rng):
    x = silence(0.3)
    chop = shaped_noise(0.05, 1500, 6000, rng) * env(samples(0.05), 0.001, 0.012)
    thump = sweep(160, 70, 0.12, decay=0.04)
    place(x, 0.6 * chop, 0)
    place(x, thump, 0.004)
    return fade(normalise(x, 0.7), 0.001, 0.03)


def s_eat(rng):
    x = silence(0.75)
    for k, at in enumerate((0.0, 0.24, 0.48)):
        d = 0.16
        grains = shaped_noise(d, 700, 4200, rng)
        am = (np.sin(2 * np.pi * 38 * t_axis(d)) > 0.3).astype(float) * 0.7 + 0.3
        place(x, grains * am * env(len(grains), 0.004, 0.05), at)
        place(x, 0.4 * sweep(220, 140, 0.1, decay=0.04), at)
    return fade(normalise(x, 0.65))


def s_drinking(rng):
    x = silence(1.0)
    for at in (0.0, 0.3, 0.6):
        g = sweep(340, 160, 0.14, decay=0.07, harmonics=((1, 1.0), (2, 0.35), (3, 0.1)))
        place(x, g, at)
        place(x, 0.25 * sweep(900, 1500, 0.04, decay=0.015), at + 0.1)
    return fade(normalise(x, 0.6))


def s_addmilk(rng):
    d = 1.2
    n = shaped_noise(d, 500, 2600, rng)
    t = t_axis(d)
    gurgle = 0.6 + 0.4 * np.sin(2 * np.pi * 7 * t + 2 * np.sin(2 * np.pi * 1.3 * t))
    e = np.minimum(1, t / 0.12) * np.minimum(1, (d - t) / 0.3)
    x = n * gurgle * e
    for i in range(6):
        place(x, 0.25 * sweep(500 + 90 * i, 900 + 80 * i, 0.05, decay=0.02), 0.15 + i * 0.16)
    return fade(normalise(x, 0.5))


def s_addegg(rng):
    x = silence(0.55)
    crack = shaped_noise(0.03, 2000, 8000, rng) * env(samples(0.03), 0.0005, 0.006)
    place(x, 0.8 * crack, 0)
    place(x, 0.5 * crack[::-1] * 0.6, 0.035)
    place(x, sweep(260, 90, 0.16, decay=0.06, harmonics=((1, 1.0), (2, 0.2))), 0.14)
    return fade(normalise(x, 0.65), 0.001)


def s_addingredient(rng):
    x = silence(0.65)
    for i in range(4):
        d = 0.07
        b = shaped_noise(d, 3500, 11000, rng) * env(samples(d), 0.004, 0.02)
        place(x, b * (0.8 if i % 2 == 0 else 0.6), i * 0.13)
    return fade(normalise(x, 0.5))


def s_smile(rng):
    x = silence(0.75)
    for i, f in enumerate((760, 820, 880, 980)):
        h = sweep(f, f * 1.25, 0.1, decay=0.06, harmonics=((1, 1.0), (2, 0.25), (3, 0.08)), vibrato=0.02, vib_rate=30)
        place(x, h, i * 0.14)
    return fade(normalise(x, 0.55))


def s_game_right(rng):
    x = silence(0.7)
    place(x, bell(hz("C6"), 0.4), 0)
    place(x, bell(hz("E6"), 0.45), 0.11)
    place(x, 0.6 * bell(hz("G6"), 0.5), 0.22)
    return fade(normalise(x, 0.65))


def s_game_wrong(rng):
    x = silence(0.55)
    soft = ((1, 1.0), (3, 0.12), (5, 0.04))
    place(x, tone(hz("G3"), 0.2, 0.12, soft, attack=0.01), 0)
    place(x, tone(hz("E3"), 0.28, 0.15, soft, attack=0.01), 0.2)
    return fade(normalise(x, 0.55))


def s_applaud(rng):
    d = 2.6
    x = silence(d)
    t = 0.0
    while t < d - 0.05:
        density = np.sin(np.pi * min(1, t / d)) ** 0.5
        clap = shaped_noise(0.012, 900, 4500, rng) * env(samples(0.012), 0.0005, 0.003)
        place(x, clap * rng.uniform(0.3, 1.0), t)
        t += rng.exponential(0.012 / max(density, 0.1))
    chord = silence(d)
    for n in ("C5", "E5", "G5"):
        place(chord, 0.08 * bell(hz(n), 1.2, 0.5), 0.05)
    return fade(normalise(x + chord, 0.6), 0.01, 0.3)


def s_jump(rng):
    x = sweep(200, 640, 0.32, decay=0.2, shape="exp", harmonics=((1, 1.0), (2, 0.2)), vibrato=0.05, vib_rate=14)
    return fade(normalise(np.concatenate([x, silence(0.08)]), 0.6))


def s_sand(rng):
    d = 1.2
    x = shaped_noise(d, 1200, 7000, rng, slope=-0.3)
    grains = (rng.random(len(x)) < 0.02).astype(float)
    grains = np.convolve(grains, np.hanning(60), mode="same")
    t = t_axis(d)
    e = np.minimum(1, t / 0.1) * np.minimum(1, (d - t) / 0.4)
    return fade(normalise((0.5 * x + 0.5 * grains * x) * e, 0.45))


def s_ball(rng):
    x = silence(0.4)
    place(x, sweep(170, 60, 0.14, decay=0.05), 0)
    place(x, 0.35 * sweep(300, 520, 0.18, decay=0.08, vibrato=0.04, vib_rate=20), 0.01)
    return fade(normalise(x, 0.7), 0.001)


def s_ballon(rng):
    d = 0.85
    x = sweep(480, 1500, d, decay=0.6, harmonics=((1, 1.0), (2, 0.1)), vibrato=0.03, vib_rate=9)
    air = shaped_noise(d, 2000, 6000, rng) * 0.15 * np.linspace(1, 0, samples(d))
    return fade(normalise(x + air, 0.5), 0.01, 0.1)


def s_shovel(rng):
    x = silence(1.0)
    d = 0.28
    scrape = shaped_noise(d, 600, 3000, rng) * (0.6 + 0.4 * np.sin(2 * np.pi * 22 * t_axis(d))) * env(samples(d), 0.02,
                                                                                                    0.2)
    place(x, scrape, 0)
    pour = s_sand(rng)[: samples(0.6)]
    place(x, 0.8 * pour, 0.32)
    return fade(normalise(x, 0.5))


# ---- the loops --------------------------------------------------------------------------------
def s_fry(rng):
    """A sizzling hiss with crackles, periodic over its length so that it loops seamlessly.
    The length is a whole number of AAC frames (1024 samples), so the encoder pads nothing."""
    n = 129 * 1024
    d = n / RATE
    hiss = shaped_noise(d, 2500, 9000, rng)
    t = np.arange(n) / RATE
    swell = 0.8 + 0.2 * np.sin(2 * np.pi * t / d) * np.sin(2 * np.pi * 3 * t / d)   # whole cycles only
    x = 0.45 * hiss * swell
    for _ in range(70):
        pop = shaped_noise(0.008, 1500, 9000, rng) * env(samples(0.008), 0.0003, 0.0015)
        place_wrapped(x, pop * rng.uniform(0.3, 0.9), rng.uniform(0, d))
    return normalise(x, 0.5)


def s_stir(rng):
    """Two soft swishes of a spoon through batter; silent where the loop wraps round."""
    d = 1.6
    n = samples(d)
    t = np.arange(n) / RATE
    swish = shaped_noise(d, 400, 2500, rng)
    e = np.sin(np.pi * ((t / (d / 2)) % 1.0)) ** 2       # two swells, zero at the seam
    squelch = np.zeros(n)
    for at in (0.3, 1.1):
        place(squelch, 0.3 * sweep(180, 120, 0.12, decay=0.05), at)
    return normalise(swish * e * 0.8 + squelch * e, 0.45)


def s_music(rng):
    """A gentle 8-bar tune at 100 beats a minute (19.2 s); its last beat is a rest, so the
    point where it loops back is quiet."""
    beat = 0.6
    bars = 8
    d = bars * 4 * beat
    x = silence(d)
    melody = [
        # (beat, note, beats long)
        (0, "E5", 1), (1, "G5", 1), (2, "A5", 1), (3, "G5", 1),
        (4, "E5", 1), (5, "D5", 1), (6, "C5", 2),
        (8, "D5", 1), (9, "E5", 1), (10, "G5", 1), (11, "E5", 1),
        (12, "D5", 2), (14, "C5", 1), (15, "D5", 1),
        (16, "E5", 1), (17, "G5", 1), (18, "C6", 1), (19, "A5", 1),
        (20, "G5", 1), (21, "E5", 1), (22, "G5", 2),
        (24, "A5", 1), (25, "G5", 1), (26, "E5", 1), (27, "D5", 1),
        (28, "C5", 2), (30, "D5", 0.5), (30.5, "C5", 1),
    ]
    for b, note, length in melody:
        place(x, 0.55 * marimba(hz(note), min(length * beat + 0.3, 1.2), 0.28), b * beat)
    chords = ["C", "A", "F", "G", "C", "A", "F", "C"]
    roots = {"C": ("C3", ["C4", "E4", "G4"]), "A": ("A2", ["A3", "C4", "E4"]), "F": ("F2", ["F3", "A3", "C4"]),
             "G": ("G2", ["G3", "B3", "D4"])}
    for bar, name in enumerate(chords):
        root, triad = roots[name]
        last = bar == bars - 1
        for k in ((0, 2) if not last else (0,)):
            place(x, 0.45 * tone(hz(root), 0.9, 0.35, ((1, 1.0), (2, 0.3), (3, 0.1))), (bar * 4 + k) * beat)
        for k in ((1, 3) if not last else (1,)):
            for n in triad:
                place(x, 0.12 * marimba(hz(n), 0.5, 0.15), (bar * 4 + k) * beat)
    for b in range(bars * 4 - 1):
        shaker = shaped_noise(0.05, 5000, 12000, rng) * env(samples(0.05), 0.003, 0.012)
        place(x, 0.12 * shaker, (b + 0.5) * beat)
    tail = samples(0.25)
    x[-tail:] *= np.linspace(1, 0, tail)
    x[:samples(0.004)] *= np.linspace(0, 1, samples(0.004))
    return normalise(x, 0.6)


# name, maker, codec ('mp3' or 'aac'), bitrate, whether it loops
SOUNDS = [
    ("sound/bg_plimo033.mp3", s_music, "mp3", "96k", True),
    ("sound/next.mp3", s_next, "mp3", "64k", False),
    ("sound/start.mp3", s_start, "mp3", "64k", False),
    ("sound/previous.mp3", s_previous, "mp3", "64k", False),
    ("sound/select.mp3", s_select, "mp3", "64k", False),
    ("sound/cut.mp3", s_cut, "mp3", "64k", False),
    ("sound/eat.m4a", s_eat, "aac", "64k", False),
    ("sound/drinking.mp3", s_drinking, "mp3", "64k", False),
    ("sound/addmilk.mp3", s_addmilk, "mp3", "64k", False),
    ("sound/addegg.mp3", s_addegg, "mp3", "64k", False),
    ("sound/addIngredient.mp3", s_addingredient, "mp3", "64k", False),
    ("sound/smile.mp3", s_smile, "mp3", "64k", False),
    ("sound/game_right.mp3", s_game_right, "mp3", "64k", False),
    ("sound/game_wrong.mp3", s_game_wrong, "mp3", "64k", False),
    ("sound/applaud.mp3", s_applaud, "mp3", "64k", False),
    ("sound/jump.mp3", s_jump, "mp3", "64k", False),
    ("sound/sand.mp3", s_sand, "mp3", "64k", False),
    ("sound/ball.mp3", s_ball, "mp3", "64k", False),
    ("sound/ballon.mp3", s_ballon, "mp3", "64k", False),
    ("sound/shovel.mp3", s_shovel, "mp3", "64k", False),
    ("sound/fry.m4a", s_fry, "aac", "96k", True),
    ("sound/stir the batter.mp3", s_stir, "mp3", "64k", True),
]


def write_wav(path, x):
    pcm = (np.clip(x, -1, 1) * 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def encode(x, path, codec, bitrate):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.wav")
        write_wav(src, x)
        args = ["ffmpeg", "-y", "-loglevel", "error", "-fflags", "+bitexact", "-i", src, "-map_metadata", "-1",
                "-ac", "1", "-ar", str(RATE), "-flags:a", "+bitexact"]
        if codec == "mp3":
            args += ["-c:a", "libmp3lame", "-b:a", bitrate, "-f", "mp3", path]
        else:
            args += ["-c:a", "aac", "-b:a", bitrate, "-movflags", "+faststart", "-f", "mp4", path]
        subprocess.run(args, check=True)


def generate(out):
    for i, (name, maker, codec, bitrate, _loops) in enumerate(SOUNDS):
        rng = np.random.default_rng(1000 + i)
        encode(maker(rng), os.path.join(out, name), codec, bitrate)
    return len(SOUNDS)


# The touch sounds of the idle-hint work live in a module of their own, which uses the helpers above.
import guide_sounds  # noqa: E402

SOUNDS += guide_sounds.SOUNDS
