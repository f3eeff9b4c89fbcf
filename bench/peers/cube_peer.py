"""The Python cube example's drawing (python/examples/cube.py) repeated in
one process, timed from inside, as cube_peer.c does in C:

    cube_peer.py REPEATS whole|calls

prints the seconds per drawing;

    cube_peer.py REPEATS poly

the seconds per kalto.poly of 128 points from a float32 array, a float64
array and a list of tuples. The package and library are found as usual
(PYTHONPATH, KALTO_LIBRARY)."""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "python", "examples"))
import cube  # noqa: E402
import kalto  # noqa: E402


POLYSIDE = 128


def polys(n):
    import numpy as np
    a = np.random.default_rng(1).uniform(-1, 1, (POLYSIDE, 3)).astype(np.float32)
    times = []
    with kalto.device("hpgla4", output=os.devnull):
        for points in [a, a.astype(np.float64), [tuple(p) for p in a.tolist()]]:
            start = time.perf_counter()
            for _ in range(n):
                kalto.poly(points)
            times.append((time.perf_counter() - start) / n)
    print(" ".join("%.9f" % t for t in times))


def main():
    n, mode = int(sys.argv[1]), sys.argv[2]
    if mode == "poly":
        polys(n)
        return
    start = time.perf_counter()
    if mode == "whole":
        for _ in range(n):
            with kalto.device("hpgla4", output=os.devnull):
                cube.draw()
                kalto.getkey()
    else:
        with kalto.device("hpgla4", output=os.devnull):
            for _ in range(n):
                cube.draw()
                kalto.getkey()
    print("%.9f" % ((time.perf_counter() - start) / n))


if __name__ == "__main__":
    main()
