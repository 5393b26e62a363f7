"""Screen fitting for the end-to-end scripts: where the game puts design points and background
pixels on a frame of any size, worked out as the game fits the 1024 x 768 design area."""


class Screen:
    def __init__(self, width, height):
        self.width, self.height = width, height
        sx, sy = width / 1024, height / 768
        self.r = sx / sy if sx > sy else sy / sx          # the real design scale
        real_w, real_h = 1024 * self.r, 768 * self.r
        self.offset = ((real_w - 1024) / 2, (real_h - 768) / 2)
        self.scale = max(width / real_w, height / real_h)  # pixels per point
        self.visible = (width / self.scale, height / self.scale)
        self.origin = ((real_w - self.visible[0]) / 2, (real_h - self.visible[1]) / 2)

    def size(self):
        return (self.width, self.height)

    # Script coordinates are design points, placed as an unflagged position is.
    def world(self, point):
        return (point[0] + self.offset[0], point[1] + self.offset[1])

    def script(self, world):
        return (world[0] - self.offset[0], world[1] - self.offset[1])

    def pixel(self, point):
        """The shot's pixel (column, row from the top) of a design point."""
        x, y = self.world(point)
        return (round((x - self.origin[0]) * self.scale),
                round(self.height - (y - self.origin[1]) * self.scale))

    def background(self, pixel):
        """The design point of a pixel of a full-screen background (origin bottom-left), which
        is scaled by the real design scale around the design centre."""
        return (512 + (pixel[0] - 512) * self.r, 384 + (pixel[1] - 384) * self.r)

    def visible_design(self, x, y):
        """The design point at (x, y) of the visible area, from its lower-left corner."""
        return self.script((self.origin[0] + x, self.origin[1] + y))

    def next_button(self):
        return self.visible_design(self.visible[0] - 55, self.visible[1] / 2)


def tap(point):
    return f"tap {point[0]:.2f} {point[1]:.2f}\n"


def drag(start, end, seconds=0.4):
    return f"drag {start[0]:.2f} {start[1]:.2f} {end[0]:.2f} {end[1]:.2f} {seconds}\n"


def to_food_selection(screen):
    """From the launch through the main menu, the welcome screen and the scene selection's
    make food to the food selection, its strip slid in."""
    play = screen.visible_design(screen.visible[0] / 2, 0.4 * screen.visible[1])
    # The scene cards' row: half the sum of the visible origin and height, in world points.
    row = (screen.origin[1] + screen.visible[1]) / 2 - screen.offset[1]
    return ("wait 2\n" + tap(play) + "wait 6\n" + tap((260, row)) + "wait 1.2\n")


def food_card(screen, index):
    """A point on a food card once the strip has slid in (cards 300 wide, 20 apart): its
    centre, or its visible part when it runs off the right edge."""
    return screen.visible_design(min(320 * index + 150, screen.visible[0] - 40), screen.visible[1] / 2)
