"""Polygons filled, outlined and hatched, and a cube whose faces turned away
from the eye are removed, on the device named by VDEVICE (for example
VDEVICE=hpgla4 python3 shapes.py > shapes.hpgl). Each quarter of the device
holds one picture. A plotter cannot fill: it draws a filled polygon's
outline. The same picture as examples/shapes.c, byte for byte."""
import kalto

TRIANGLE = [(-0.9, -0.6), (-0.1, -0.6), (-0.5, 0.6)]
DIAMOND = [(0.5, -0.6), (0.9, 0.0), (0.5, 0.6), (0.1, 0.0)]

# A U standing on its base: its notch is left empty by the hatching.
LETTER_U = [(-0.8, -0.8), (0.8, -0.8), (0.8, 0.8), (0.3, 0.8), (0.3, -0.2), (-0.3, -0.2), (-0.3, 0.8), (-0.8, 0.8)]

# The cube -1..1, each face counterclockwise seen from outside, so that the
# faces turned towards the eye appear counterclockwise on the device.
FACES = [
    [(1, -1, -1), (1, 1, -1), (1, 1, 1), (1, -1, 1)],      # x = 1
    [(-1, -1, -1), (-1, -1, 1), (-1, 1, 1), (-1, 1, -1)],  # x = -1
    [(-1, 1, -1), (-1, 1, 1), (1, 1, 1), (1, 1, -1)],      # y = 1
    [(-1, -1, -1), (1, -1, -1), (1, -1, 1), (-1, -1, 1)],  # y = -1
    [(-1, -1, 1), (1, -1, 1), (1, 1, 1), (-1, 1, 1)],      # z = 1
    [(-1, -1, -1), (-1, 1, -1), (1, 1, -1), (1, -1, -1)],  # z = -1
]


def main():
    with kalto.device():
        kalto.color(1)
        kalto.rect(-1, -1, 1, 1)  # a frame around the whole square, as four lines

        # Upper left: a filled triangle beside an outlined diamond.
        kalto.viewport(-1, 0, 0, 1)
        kalto.fillmode(1)
        kalto.poly2(TRIANGLE)
        kalto.fillmode(0)
        kalto.poly2(DIAMOND)

        # Upper right: a square hatched at 45 degrees.
        kalto.viewport(0, 1, 0, 1)
        kalto.hatchmode(1)
        kalto.hatchang(45)
        kalto.hatchpitch(0.1)
        kalto.rect(-0.8, -0.8, 0.8, 0.8)

        # Lower left: the U, hatched across.
        kalto.viewport(-1, 0, -1, 0)
        kalto.hatchang(0)
        kalto.poly2(LETTER_U)

        # Lower right: the cube in perspective, seen from above a corner.
        kalto.viewport(0, 1, -1, 0)
        kalto.fillmode(1)
        kalto.backfacemode(1)
        kalto.perspective(50.0, 1.0, 1.0, 20.0)
        kalto.lookat(3.0, 2.5, 4.0, 0.0, 0.0, 0.0, 0.0)
        for face in FACES:
            kalto.poly(face)

        kalto.getkey()  # on a window: look before it closes; a plotter returns at once


if __name__ == "__main__":
    main()
