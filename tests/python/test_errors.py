"""Errors are exceptions: the library's fatal errors raise kalto.Error with
its exact message and leave it stopped and usable; bad arguments raise
Python's own exceptions before the library sees them; the context managers
close what they opened, on an exception too. Nothing ends the interpreter:
every case runs in this process."""
import math
import os
import unittest

import numpy as np

import kalto

from support import PNG_BUILT, output, temppath

NAN = math.nan


def sample():
    """A drawing that uses both stacks, text and a polygon."""
    kalto.color(2)
    with kalto.pushedmatrix():
        kalto.translate(0.1, 0.2, 0)
        with kalto.pushedviewport():
            kalto.viewport(-0.5, 0.5, -0.5, 0.5)
            kalto.polyline([(-1, -1), (1, 1)])
            kalto.poly([(-0.5, -0.5, 0), (0.5, -0.5, 0), (0.5, 0.5, 0)])
            kalto.text("kalto", at=(-0.8, 0.8))


REFERENCE = output(sample)


class LibraryErrors(unittest.TestCase):
    # (what, calls made on a started A4 plotter, the library's message)
    CASES = [
        ("matrix stack empty", lambda: kalto.popmatrix(), "popmatrix: matrix stack empty"),
        ("viewport stack empty", lambda: kalto.popviewport(), "popviewport: viewport stack underflow"),
        ("unknown device", lambda: kalto.vnewdev("laser"), "kalto: laser is an invalid device type"),
        ("device name beyond ASCII", lambda: kalto.vnewdev("\u00e9"), "kalto: \u00e9 is an invalid device type"),
        ("too many vertices", lambda: kalto.poly(np.zeros((129, 3))),
         "dopoly: can't hatch or fill a polygon with more than 128 vertices"),
        ("bad field of view", lambda: kalto.perspective(0, 1, 1, 10), "perspective: bad field of view passed."),
        ("illegal axis", lambda: kalto.rotate(30, "q"), "rotate: illegal axis of rotation"),
        ("NaN up vector", lambda: (kalto.up(NAN, 1, 0), kalto.lookat(0, 0, 5, 0, 0, 0, 0)),
         "kalto: up vector and direction of view are the same."),
        ("no hardware font", lambda: kalto.font("no such font"), None),
        ("boxtext in a hardware font", lambda: (kalto.font("small"), kalto.boxtext(0, 0, 1, 1, "x")),
         "boxtext: need a hershey vector font loaded"),
    ]

    def test_each_error_raises_its_message_and_leaves_the_library_usable(self):
        for what, calls, message in self.CASES:
            with self.subTest(what):
                path = temppath()
                try:
                    with self.assertRaises(kalto.Error) as caught:
                        with kalto.device("hpgla4", output=path):
                            with kalto.pushedmatrix(), kalto.pushedviewport():
                                kalto.draw2(1, 1)
                                calls()
                    if message is not None:
                        self.assertEqual(str(caught.exception), message)
                    else:
                        self.assertTrue(str(caught.exception).startswith("font: "), str(caught.exception))
                    # The plotter wrote its closing commands.
                    with open(path, "rb") as f:
                        self.assertTrue(f.read().endswith(b"SP 0;\r\n\x1b.)"))
                finally:
                    os.remove(path)
                self.assertEqual(output(sample), REFERENCE)

    def test_errors_without_a_device(self):
        with self.assertRaises(kalto.Error) as caught:
            kalto.move(0, 0, 0)
        self.assertEqual(str(caught.exception), "move: kalto not initialised")
        with self.assertRaises(kalto.Error) as caught:
            kalto.getkey()
        self.assertEqual(str(caught.exception), "getkey: kalto not initialised")
        with self.assertRaises(kalto.Error) as caught:
            kalto.voutput("/nonexistent/kalto/out")
        self.assertEqual(str(caught.exception), "voutput: couldn't open /nonexistent/kalto/out")
        self.assertEqual(output(sample), REFERENCE)

    def test_a_full_disk_is_an_error(self):
        with self.assertRaises(kalto.Error) as caught:
            with kalto.device("hpgla4", output="/dev/full"):
                kalto.draw2(1, 1)
        self.assertEqual(str(caught.exception), "kalto: error writing output: No space left on device")
        self.assertEqual(output(sample), REFERENCE)

    def test_every_picture_is_completed_on_an_error(self):
        for device in ["hpgla4", "dxy", "svg", "ps"] + (["png"] if PNG_BUILT else []):
            with self.subTest(device):
                clean = output(sample, device)
                path = temppath()
                try:
                    with self.assertRaises(kalto.Error):
                        with kalto.device(device, output=path):
                            sample()
                            kalto.popmatrix()
                    with open(path, "rb") as f:
                        self.assertEqual(f.read(), clean)
                finally:
                    os.remove(path)


class BadArguments(unittest.TestCase):
    """Each bad call raises its exception; none reaches the library."""

    # (what, call, exception)
    CASES = [
        ("a string for a double", lambda: kalto.move("1", 0, 0), TypeError),
        ("None for a double", lambda: kalto.draw2(None, 0), TypeError),
        ("a list for a double", lambda: kalto.translate([1], 0, 0), TypeError),
        ("an int beyond a double", lambda: kalto.move2(10 ** 400, 0), OverflowError),
        ("a float for an int", lambda: kalto.color(1.5), TypeError),
        ("None for an int", lambda: kalto.setclip(None), TypeError),
        ("an int beyond a C int", lambda: kalto.color(2 ** 31), OverflowError),
        ("a huge negative int", lambda: kalto.mapcolor(-(2 ** 63), 0, 0, 0), OverflowError),
        ("a huge vertex count of points", lambda: kalto.poly(10 ** 30), TypeError),
        ("too few arguments", lambda: kalto.move(1, 2), TypeError),
        ("too many arguments", lambda: kalto.vexit(1), TypeError),
        ("None for text", lambda: kalto.drawstr(None), TypeError),
        ("a number for text", lambda: kalto.drawstr(5), TypeError),
        ("text beyond U+00FF", lambda: kalto.drawstr("\u20ac"), UnicodeEncodeError),
        ("a NUL in text", lambda: kalto.drawstr("a\0b"), ValueError),
        ("a NUL in a device name", lambda: kalto.vstart("hpgl\0"), ValueError),
        ("a number for a device name", lambda: kalto.vstart(4), TypeError),
        ("None for a path", lambda: kalto.voutput(None), TypeError),
        ("a NUL in a path", lambda: kalto.voutput("out\0.hpgl"), ValueError),
        ("a NUL in a font name", lambda: kalto.font(b"futura.l\0"), ValueError),
        ("two characters for one", lambda: kalto.getcharsize("ab"), ValueError),
        ("a character code beyond a byte", lambda: kalto.getcharsize(256), ValueError),
        ("a character beyond U+00FF", lambda: kalto.getcharsize("\u0100"), UnicodeEncodeError),
        ("an axis of two characters", lambda: kalto.rotate(30, "xy"), TypeError),
        ("a number for points", lambda: kalto.poly(5), TypeError),
        ("a string for points", lambda: kalto.poly("abc"), TypeError),
        ("None for points", lambda: kalto.poly(None), TypeError),
        ("a point of two coordinates", lambda: kalto.poly([(0, 0, 0), (1, 1)]), ValueError),
        ("a point of four coordinates", lambda: kalto.poly2([(0, 0), (1, 1, 1, 1)]), ValueError),
        ("a string coordinate", lambda: kalto.poly([(0, "a", 0)]), TypeError),
        ("a None coordinate", lambda: kalto.poly([(0, None, 0)]), TypeError),
        ("a string for a point", lambda: kalto.poly(["abc"]), TypeError),
        ("an array of the wrong width", lambda: kalto.poly(np.zeros((4, 2))), ValueError),
        ("a flat array", lambda: kalto.poly(np.zeros(3)), ValueError),
        ("an array of three dimensions", lambda: kalto.poly(np.zeros((2, 2, 3))), ValueError),
        ("an array of strings", lambda: kalto.poly(np.array([["a", "b", "c"]])), TypeError),
        ("an array of complex numbers", lambda: kalto.poly(np.zeros((3, 3), dtype=complex)), TypeError),
        ("an array of objects", lambda: kalto.poly(np.array([[None, 1, 2]], dtype=object)), TypeError),
        ("a matrix of three rows", lambda: kalto.loadmatrix([[1, 0, 0, 0]] * 3), ValueError),
        ("a matrix of short rows", lambda: kalto.loadmatrix([[1, 0, 0]] * 4), ValueError),
        ("a matrix of strings", lambda: kalto.loadmatrix([["1"] * 4] * 4), TypeError),
        ("None for a matrix", lambda: kalto.multmatrix(None), TypeError),
        ("a 3x3 array for a matrix", lambda: kalto.loadmatrix(np.eye(3)), ValueError),
        ("a vector of three", lambda: kalto.multvector([1, 2, 3], kalto.identmatrix()), ValueError),
        ("a polyline of mixed points", lambda: kalto.polyline([(0, 0), (1, 1, 1)]), ValueError),
        ("a polyline of 1-D points", lambda: kalto.polyline([(0,)]), ValueError),
        ("text at a point of one coordinate", lambda: kalto.text("x", at=(1,)), ValueError),
    ]

    def test_each_bad_call_raises_its_exception(self):
        with kalto.device("hpgla4", output=os.devnull):
            for what, call, exception in self.CASES:
                with self.subTest(what):
                    with self.assertRaises(exception) as caught:
                        call()
                    self.assertNotIsInstance(caught.exception, kalto.Error)
                    self.assertTrue(str(caught.exception))
            # The device is still running: nothing reached the library.
            kalto.draw2(1, 1)
        self.assertEqual(output(sample), REFERENCE)

    def test_messages_name_the_call_and_the_parameter(self):
        with self.assertRaisesRegex(TypeError, r"^move\(\): y must be a real number, not str$"):
            kalto.move(0, "1", 0)
        with self.assertRaisesRegex(OverflowError, r"^color\(\): i = 2147483648 does not fit in a C int$"):
            kalto.color(2 ** 31)
        with self.assertRaisesRegex(ValueError, r"^poly\(\): point 1 must have 3 coordinates$"):
            kalto.poly([(0, 0, 0), (1, 1)])

    # NaN is no bad argument: the library defines what it draws.
    def test_nan_draws_nothing_and_raises_nothing(self):
        def draw():
            kalto.move(NAN, 0, 0)
            kalto.draw(1, 1, 0)
            kalto.poly([(NAN, 0, 0), (0.5, 0, 0), (0.5, 0.5, 0), (0, 0.5, 0)])
            kalto.hatchpitch(NAN)
            kalto.translate(NAN, 0, 0)
            kalto.draw2(0.5, 0.5)
        self.assertTrue(output(draw))
        self.assertEqual(output(sample), REFERENCE)


class ContextManagers(unittest.TestCase):
    def test_device_stops_on_an_exception(self):
        path = temppath()
        try:
            with self.assertRaises(ZeroDivisionError):
                with kalto.device("hpgla4", output=path):
                    kalto.draw2(1, 1)
                    1 / 0
            with open(path, "rb") as f:
                self.assertTrue(f.read().endswith(b"SP 0;\r\n\x1b.)"))
        finally:
            os.remove(path)
        with self.assertRaises(kalto.Error) as caught:
            kalto.vexit()
        self.assertEqual(str(caught.exception), "vexit: kalto not initialised")

    def test_device_leaves_a_device_the_block_stopped(self):
        with kalto.device("hpgla4", output=os.devnull):
            kalto.vexit()
        self.assertEqual(output(sample), REFERENCE)

    def test_stacks_are_restored_on_an_exception(self):
        with kalto.device("hpgla4", output=os.devnull):
            kalto.viewport(-0.5, 0.5, -0.5, 0.5)
            matrix, viewport = kalto.getmatrix(), kalto.getviewport()
            with self.assertRaises(KeyError):
                with kalto.pushedmatrix(), kalto.pushedviewport():
                    kalto.rotate(30, "x")
                    kalto.viewport(0, 1, 0, 1)
                    raise KeyError("out")
            self.assertEqual(kalto.getmatrix(), matrix)
            self.assertEqual(kalto.getviewport(), viewport)
            # Back at the bottom of both stacks.
            self.assertRaises(kalto.Error, kalto.popmatrix)
        with kalto.device("hpgla4", output=os.devnull):
            self.assertRaises(kalto.Error, kalto.popviewport)

    def test_an_error_inside_pushed_blocks_raises_once(self):
        with self.assertRaises(kalto.Error) as caught:
            with kalto.device("hpgla4", output=os.devnull):
                with kalto.pushedmatrix():
                    kalto.popmatrix()
                    kalto.popmatrix()
        self.assertEqual(str(caught.exception), "popmatrix: matrix stack empty")
        self.assertIsNone(caught.exception.__context__)


if __name__ == "__main__":
    unittest.main()
