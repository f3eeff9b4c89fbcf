"""A landscape with hidden lines removed: a terrain of quads that are not
planar, a filled cube, a pyramid and an upright caption in Hershey letters,
on the device named by VDEVICE (for example VDEVICE=svg python3 hidden.py >
h.svg). With the argument "off" the same scene is drawn with the mode off,
every line showing. The same picture as examples/hidden.c, byte for byte."""
import math
import sys

import kalto

STEPS = 20  # quads along each side of the terrain, which spans -1..1

# The pens: the picture is drawn in dark inks on white.
PAPER, LAND, BOX, ROOF, TEXT = 7, 8, 9, 10, 11


def height(x, y):
    return 0.12 * math.sin(3.0 * x + 0.5) * math.cos(2.5 * y) + 0.06 * math.sin(7.0 * y) - 0.1 * x * y


def at(k):
    return -1.0 + 2.0 * k / STEPS


def terrain():
    kalto.color(LAND)
    for i in range(STEPS):
        for k in range(STEPS):
            corners = [(at(i), at(k)), (at(i + 1), at(k)), (at(i + 1), at(k + 1)), (at(i), at(k + 1))]
            kalto.poly([(x, y, height(x, y)) for x, y in corners])


def box(cx, cy, s):
    """A box of side s standing on the terrain at (cx, cy): six faces."""
    faces = [(0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]
    z0 = height(cx, cy) - 0.05
    v = [(cx + (s / 2 if (i & 1) ^ ((i >> 1) & 1) else -s / 2),
          cy + (s / 2 if i & 2 else -s / 2),
          z0 + (s if i & 4 else 0.0)) for i in range(8)]
    for face in faces:
        kalto.poly([v[k] for k in face])


def pyramid(cx, cy, b, h):
    """A four-sided pyramid of base b and height h standing at (cx, cy)."""
    z0 = height(cx, cy) - 0.05
    base = [(cx + (b / 2 if i in (1, 2) else -b / 2), cy + (b / 2 if i >= 2 else -b / 2), z0) for i in range(4)]
    kalto.poly(base)
    for i in range(4):
        kalto.poly([base[i], base[(i + 1) % 4], (cx, cy, z0 + h)])


def caption():
    """The caption stands upright across the back of the terrain; the cube
    hides its end."""
    with kalto.pushedmatrix():
        kalto.translate(-0.95, 0.75, 0.2)
        kalto.rotate(90.0, "x")
        kalto.color(TEXT)
        kalto.textsize(0.16, 0.2)
        kalto.text("HIDDEN LINES", at=(0.0, 0.0, 0.0))


def main():
    hide = not (len(sys.argv) > 1 and sys.argv[1] == "off")
    kalto.prefsize(600, 600)  # a square window or picture
    with kalto.device():
        kalto.mapcolor(PAPER, 255, 255, 255)
        kalto.mapcolor(LAND, 0, 110, 40)
        kalto.mapcolor(BOX, 200, 60, 20)
        kalto.mapcolor(ROOF, 30, 60, 200)
        kalto.mapcolor(TEXT, 0, 0, 0)
        kalto.color(PAPER)
        kalto.clear()

        kalto.perspective(35.0, 1.0, 1.0, 20.0)
        kalto.polarview(4.6, 25.0, 62.0, 0.0)
        kalto.hiddenlines(hide)

        terrain()
        caption()
        kalto.color(BOX)
        kalto.fillmode(1)
        box(0.35, 0.15, 0.45)
        kalto.fillmode(0)
        kalto.color(ROOF)
        pyramid(-0.1, -0.35, 0.5, 0.55)
        kalto.hiddenlines(0)  # draws the scene

        kalto.getkey()  # on a window: look before it closes; a plotter returns at once


if __name__ == "__main__":
    main()
