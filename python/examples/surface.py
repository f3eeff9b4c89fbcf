"""A rippled surface z = f(x, y) drawn as a mesh of lines and seen at an
angle with polarview, once in each quarter of the device from four azimuths,
on the device named by VDEVICE (for example VDEVICE=hpgla4 python3
surface.py > s.hpgl). The same picture as examples/surface.c, byte for
byte."""
import math

import kalto

STEPS = 24    # mesh lines in each direction
EXTENT = 6.0  # the mesh spans -EXTENT..EXTENT in x and y


def height(x, y):
    r = math.sqrt(x * x + y * y)
    return 2.0 * math.cos(r) * math.exp(-r / 4.0)


def at(k):
    return -EXTENT + 2.0 * EXTENT * k / STEPS


def mesh():
    """Lines of constant x, then lines of constant y: each a connected
    polyline."""
    for i in range(STEPS + 1):
        kalto.polyline([(at(i), at(k), height(at(i), at(k))) for k in range(STEPS + 1)])
    for i in range(STEPS + 1):
        kalto.polyline([(at(k), at(i), height(at(k), at(i))) for k in range(STEPS + 1)])


def main():
    with kalto.device():
        # Lower left, lower right, upper left, upper right.
        for q, (left, bottom) in enumerate([(-1, -1), (0, -1), (-1, 0), (0, 0)]):
            kalto.viewport(left, left + 1, bottom, bottom + 1)
            kalto.perspective(45.0, 1.0, 1.0, 100.0)
            # 25 away, 60 degrees down from overhead, the azimuth turning by 30.
            kalto.polarview(25.0, 30.0 * q, 60.0, 0.0)
            kalto.color(1 + q)
            mesh()
        kalto.getkey()  # on a window: look before it closes; a plotter returns at once


if __name__ == "__main__":
    main()
