"""The accelerator (kalto/_fast.c) against the package's Python functions it
stands in for: the same bytes for the same drawing, the same exceptions for
the same bad arguments, and fatal errors raised as kalto.Error with the
package's record of a started device kept right."""
import os
import random
import unittest

import kalto
from kalto import _calls

from support import FAST_BUILT, output, temppath

PURE = _calls.PURE


def accelerated(name):
    return kalto.__dict__[name]


class Loaded(unittest.TestCase):
    @unittest.skipUnless(FAST_BUILT, "the build made no accelerator (no Python headers)")
    def test_the_plain_calls_are_accelerated_where_the_build_made_it(self):
        for name in ("move", "draw2", "lookat", "color", "mapcolor", "rotate", "boxfit", "vstart", "voutput",
                     "drawstr", "getkey", "strlength", "getaspectratio", "vexit", "clear"):
            self.assertIn(name, _calls.ACCELERATED)
            self.assertIsNot(accelerated(name), PURE[name])
        # Calls with results of other kinds, arrays or several strings stay
        # Python functions.
        for name in ("getviewport", "poly", "getmatrix", "boxtext", "plotfiles", "getdevicename"):
            self.assertNotIn(name, _calls.ACCELERATED)
            self.assertIs(accelerated(name), PURE[name])


def program(seed):
    """A random drawing of accelerated calls, as (name, arguments), with
    arguments of every kind the plain case takes."""
    rng = random.Random(seed)
    calls = [("perspective", (rng.uniform(20, 80), 1.3, 0.5, 30.0)),
             ("lookat", (rng.uniform(-5, 5), 3, 6, 0, 0, 0, rng.randint(-30, 30)))]
    for _ in range(60):
        kind = rng.randrange(8)
        if kind == 0:
            calls.append(("move", (rng.uniform(-2, 2), rng.randint(-2, 2), rng.uniform(-2, 2))))
        elif kind == 1:
            calls.append(("draw", (rng.uniform(-2, 2), rng.uniform(-2, 2), rng.randint(-2, 2))))
        elif kind == 2:
            calls.append(("color", (rng.randint(0, 300),)))
        elif kind == 3:
            calls.append(("rotate", (rng.uniform(-90, 90), rng.choice([120, 121, 122]))))
        elif kind == 4:
            calls.append(("drawstr", (rng.choice(["kalto", "\xe9t\xe9", b"\xb0\xff", ""]),)))
        elif kind == 5:
            calls.append(("textsize", (rng.uniform(0.05, 0.3), rng.uniform(0.05, 0.3))))
        elif kind == 6:
            calls.append(("rect", (rng.uniform(-1, 0), rng.uniform(-1, 0), rng.uniform(0, 1), rng.uniform(0, 1))))
        else:
            calls.append(("mapcolor", (rng.randint(0, 7), rng.randint(0, 255), 0, rng.randint(0, 255))))
    return calls


@unittest.skipUnless(FAST_BUILT, "the build made no accelerator (no Python headers)")
class SameResults(unittest.TestCase):
    def test_a_drawing_writes_the_same_bytes_through_either_path(self):
        for seed in range(5):
            calls = program(seed)

            def through(functions):
                def draw():
                    for name, args in calls:
                        functions(name)(*args)
                return output(draw)

            fast = through(accelerated)
            self.assertEqual(fast, through(PURE.__getitem__), "seed %d" % seed)
            self.assertGreater(len(fast), 100)

    def test_start_output_and_results_agree(self):
        path = temppath(".hpgl")
        results = []
        try:
            for f in (accelerated, PURE.__getitem__):
                f("voutput")(path)  # str, in the file system's encoding
                f("vstart")("hpgla4")
                self.assertTrue(_calls.state["started"])
                results.append((f("getkey")(), f("strlength")("ab\xe9"), f("getaspectratio")(), f("getdepth")()))
                f("vexit")()
                self.assertFalse(_calls.state["started"])
                with open(path, "rb") as file:
                    results.append(file.read())
        finally:
            os.remove(path)
        self.assertEqual(results[:2], results[2:])
        self.assertEqual(type(results[0][1]), float)
        self.assertEqual(type(results[0][0]), int)
        self.assertGreater(len(results[1]), 0)

    def test_arguments_outside_the_plain_case_meet_the_same_conversion_or_refusal(self):
        class Real:
            def __float__(self):
                return 0.5

        cases = [
            ("move", (True, 0.5, Real()), {}),              # bool and a real number of another type
            ("move", (1.0, 2.0), {}),                         # one argument short
            ("move", (1.0, 2.0, 3.0, 4.0), {}),              # one too many
            ("move", (), {"x": 1, "y": 2, "z": 3}),          # by keyword
            ("move", (10 ** 400, 0, 0), {}),                 # beyond a double
            ("move", ("1", 0, 0), {}),
            ("color", (2 ** 31,), {}),                       # beyond a C int
            ("color", (1.0,), {}),
            ("rotate", (30, "y"), {}),                       # the axis as a letter
            ("drawstr", ("a\0b",), {}),
            ("drawstr", ("\u20ac",), {}),
            ("drawstr", (bytearray(b"ab"),), {}),
            ("voutput", (os.path.join(os.sep, "nonexistent", "folder", "x"),), {}),
            ("voutput", (12,), {}),
            ("vstart", ("no such device",), {}),
            ("vstart", (None, None), {}),
        ]
        for name, args, kwargs in cases:
            seen = []
            for function in (accelerated(name), PURE[name]):
                try:
                    with kalto.device("hpgla4", output=os.devnull):
                        function(*args, **kwargs)
                        seen.append(("returned", kalto.getdevicename()))
                except Exception as e:  # compared, never swallowed: both paths must agree
                    seen.append((type(e), str(e)))
                self.assertFalse(_calls.state["started"])
            self.assertEqual(seen[0], seen[1], "%s%r %r" % (name, args, kwargs))

    def test_a_fatal_error_raises_and_the_device_is_recorded_stopped(self):
        for move in (accelerated("move"), PURE["move"]):
            with self.assertRaises(kalto.Error) as raised:
                move(1.0, 2.0, 3.0)
            self.assertEqual(str(raised.exception), "move: kalto not initialised")
            kalto.voutput(os.devnull)
            kalto.vstart("hpgla4")
            with self.assertRaises(kalto.Error) as raised:
                accelerated("popmatrix")()
            self.assertEqual(str(raised.exception), "popmatrix: matrix stack empty")
            self.assertFalse(_calls.state["started"])
            kalto.voutput(os.devnull)
            kalto.vstart("hpgla4")  # usable at once
            kalto.vexit()


if __name__ == "__main__":
    unittest.main()
