"""The Python cube example (python/examples/cube.py) run again and again in
one process, timed from inside, as cube_peer.c runs the C one:

    cube_peer.py REPEATS

prints the seconds per example;

    cube_peer.py REPEATS pure

the same with the package's Python functions alone (through ctypes, as
without the accelerator);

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


def examples(n):
    os.environ["VDEVICE"] = "hpgla4"
    start = time.perf_counter()
    for _ in range(n):
        kalto.voutput(os.devnull)  # taken by the example's start
        cube.main()
    print("%.9f" % ((time.perf_counter() - start) / n))


if __name__ == "__main__":
    if sys.argv[2:] == ["poly"]:
        polys(int(sys.argv[1]))
    else:
        if sys.argv[2:] == ["pure"]:
            from kalto import _calls
            vars(kalto).update(_calls.PURE)
        examples(int(sys.argv[1]))
