"""A frame, a five-pointed star and a spiral cut off by a smaller viewport,
on the device named by VDEVICE (for example VDEVICE=hpgla4 python3
figure.py > a.hpgl). The same picture as examples/figure.c, byte for byte."""
import math

import kalto


def frame():
    kalto.polyline([(-1, -1), (1, -1), (1, 1), (-1, 1), (-1, -1)])


def main():
    with kalto.device():
        kalto.color(1)
        frame()

        # Every second point of a pentagon: one pen-up move, then a closed path.
        kalto.color(2)
        angles = [math.pi / 2 + i * 4 * math.pi / 5 for i in range(6)]
        kalto.polyline([(0.5 * math.cos(a), 0.5 * math.sin(a)) for a in angles])

        # The lower right quarter of the surface; the spiral grows past its
        # edges and is clipped there.
        kalto.color(3)
        kalto.viewport(0, 1, -1, 0)
        frame()
        spiral = [(0, 0)]
        for i in range(1, 401):
            a = i * 8 * math.pi / 400
            r = 1.6 * i / 400
            spiral.append((r * math.cos(a), r * math.sin(a)))
        kalto.polyline(spiral)


if __name__ == "__main__":
    main()
