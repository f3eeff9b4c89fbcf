"""A wireframe cube in perspective, seen from a corner with lookat, on the
device named by VDEVICE (for example VDEVICE=hpgla4 python3 cube.py >
cube.hpgl). The cube spans -1..1 on every axis; the eye is at (3, 2.5, 4).
The same picture as examples/cube.c, byte for byte."""
import kalto


def corner(i):
    """Bit 0 of the index picks x, bit 1 y, bit 2 z."""
    return tuple(1.0 if (i >> bit) & 1 else -1.0 for bit in range(3))


# Every edge joins two corners that differ in one bit.
EDGES = [(corner(i), corner(i | 1 << bit)) for i in range(8) for bit in range(3) if not (i >> bit) & 1]


def draw():
    # The projection first; the viewing transformation pre-multiplies it.
    kalto.perspective(50.0, 1.0, 1.0, 20.0)
    kalto.lookat(3.0, 2.5, 4.0, 0.0, 0.0, 0.0, 0.0)
    kalto.color(1)
    for a, b in EDGES:
        kalto.move(*a)
        kalto.draw(*b)


def main():
    with kalto.device():
        draw()
        kalto.getkey()  # on a window: look before it closes; a plotter returns at once


if __name__ == "__main__":
    main()
