"""How crisp a picture's edges are, as one number, and how much crisper one picture is than another
enlarged to its size: the asset check holds the 2x set to it, and shots of the game are compared
with it (a shot at 2048x1536 against the 1024x768 shot enlarged).

An edge drawn at 1:1 goes from one colour to the other within about one pixel; the same edge
enlarged twice takes two, so its steepest steps are half as high. `edge_steepness` is the mean of
the steepest 1% of the steps between neighbouring pixels (premultiplied colour and alpha, the
largest channel), so flat areas and gentle gradients do not count. `sharpness_ratio(fine, coarse)`
is the fine picture's steepness over that of the coarse one enlarged bilinearly to the fine one's
size: about 1 when the fine picture is only an enlargement, about 2 when its edges are drawn at
its own resolution.

    from sharpness import sharpness_ratio
    sharpness_ratio(Image.open("2x.png"), Image.open("1x.png"))   # ~2.0
"""
import numpy as np
from PIL import Image


def edge_steepness(image, share=0.01):
    a = np.asarray(image.convert("RGBA"))
    alpha = a[:, :, 3:4].astype(np.uint16)
    colour = a[:, :, :3] if (alpha == 255).all() else (a[:, :, :3] * alpha // 255)
    channels = np.concatenate([colour.astype(np.int16), alpha.astype(np.int16)], axis=2)
    gx = np.abs(channels[:-1, 1:] - channels[:-1, :-1]).max(axis=2)
    gy = np.abs(channels[1:, :-1] - channels[:-1, :-1]).max(axis=2)
    steps = np.maximum(gx, gy).ravel()
    if steps.size == 0:
        return 0.0
    k = max(1, int(steps.size * share))
    # the k steepest, found by counting rather than sorting
    counts = np.bincount(steps, minlength=256)[::-1]
    taken = np.minimum(counts, np.maximum(0, k - (np.cumsum(counts) - counts)))
    return float((taken * np.arange(255, -1, -1)).sum() / k)


def sharpness_ratio(fine, coarse):
    """`fine`'s edge steepness over `coarse`'s enlarged to `fine`'s size; 0 when neither has edges."""
    enlarged = coarse.convert("RGBA").resize(fine.size, Image.BILINEAR)
    base = edge_steepness(enlarged)
    return edge_steepness(fine) / base if base > 0 else 0.0
