"""The monkey's script lines: each command it writes, with what it meant by it, and how many
frames the runner draws for it (the model learns where the game went from those counts)."""

FPS = 60
# What the model calls input aimed at nothing in particular.
RANDOM_TAP, RANDOM_DRAG = "~tap", "~drag"


class Command:
    """One script line, with what the monkey meant by it."""

    def __init__(self, text, frames, kind, target=None, is_input=True):
        self.text = text
        self.frames = frames          # frames it draws in the foreground
        self.kind = kind
        self.target = target          # the table's name for what it aims at, if anything
        self.is_input = is_input
        self.palm = False             # a resting palm was down while it ran


def seconds_for(frames):
    # repr keeps every digit, so the runner's frame count comes back exactly.
    return repr(frames / FPS)


def fmt(v):
    return f"{v:.1f}"


def wait(frames):
    return Command(f"wait {seconds_for(frames)}", frames, "wait", is_input=False)


def tap(x, y, target=None):
    return Command(f"tap {fmt(x)} {fmt(y)}", 2, "tap", target)


def drag(a, b, frames, target=None):
    frames = max(1, frames)
    return Command(f"drag {fmt(a[0])} {fmt(a[1])} {fmt(b[0])} {fmt(b[1])} {seconds_for(frames)}",
                   frames + 2, "drag", target)


def finger(kind, x, y, target=None):
    return Command(f"{kind} {fmt(x)} {fmt(y)}", 1, kind, target)


def nth_finger(kind, n, x, y):
    """fdown, fmove or fup of finger n (0..9)."""
    return Command(f"{kind} {n} {fmt(x)} {fmt(y)}", 1, kind, is_input=False)


def key(kind):
    # Only the back key is aimed: it may ask a question or close the scene.
    return Command(kind, 1, kind, "back" if kind == "back" else None)


def note(text):
    """A comment in the script: where the monkey believes the game is, for whoever reads a
    failing run's script."""
    return Command(f"# {text}", 0, "note", is_input=False)


def rendered_frames(commands):
    """Frames each command draws, as the runner does it: none while in the background."""
    background = False
    out = []
    for c in commands:
        if c.kind == "background":
            background = True
            out.append(0)
        elif c.kind == "foreground":
            background = False
            out.append(1)
        elif c.kind in ("shot", "quit", "note"):
            out.append(0)
        else:
            out.append(0 if background else c.frames)
    return out
