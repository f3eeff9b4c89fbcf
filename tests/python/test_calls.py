"""Argument conversion and the queries: numbers, strings with bytes beyond
ASCII, paths, sequences and arrays of points, matrices; every query's Python
value."""
import math
import os
import unittest

import numpy as np

import kalto
from kalto import _calls

from support import output, temppath

SQUARE = [(-0.5, -0.5, 0.0), (0.5, -0.5, 0.0), (0.5, 0.5, 0.0), (-0.5, 0.5, 0.0)]


class Numbers(unittest.TestCase):
    def test_ints_floats_and_numpy_scalars_draw_alike(self):
        def line(*coords):
            return output(lambda: (kalto.move2(0, 0), kalto.draw2(*coords)))
        reference = line(0.5, 0.25)
        for coords in [(0.5, 0.25), (np.float64(0.5), np.float32(0.25)), (np.float32(0.5), 0.25)]:
            with self.subTest(coords=coords):
                self.assertEqual(line(*coords), reference)
        self.assertEqual(line(1, 0), line(1.0, 0.0))
        self.assertEqual(line(True, False), line(1.0, 0.0))

    def test_ints_reach_the_library_whole(self):
        # The pen number is written as given; the library keeps 16 bits of it.
        for pen, written in [(3, b"SP 3;"), (np.int64(5), b"SP 5;"), (65536 + 2, b"SP 2;")]:
            with self.subTest(pen=pen):
                self.assertIn(written, output(lambda: (kalto.color(pen), kalto.draw2(1, 1))))

    def test_axis_as_a_character_or_its_code(self):
        def turned(axis):
            def draw():
                kalto.rotate(90, axis)
                return kalto.getmatrix()
            with kalto.device("hpgla4", output=os.devnull):
                return draw()
        self.assertEqual(turned("z"), turned(ord("z")))
        self.assertEqual(turned("Z"), turned("z"))
        self.assertAlmostEqual(turned("z")[0][1], 1.0, places=6)  # x goes to y


class Strings(unittest.TestCase):
    def test_text_beyond_ascii_is_one_byte_a_character(self):
        # A plotter label carries the text's bytes as they are.
        def label(s):
            def draw():
                kalto.font("small")
                kalto.move2(0, 0)
                kalto.drawstr(s)
            return output(draw)
        written = label("caf\u00e9 \u00ff")
        self.assertIn(b"caf\xe9 \xff", written)
        self.assertEqual(label(b"caf\xe9 \xff"), written)
        self.assertEqual(label(bytearray(b"caf\xe9 \xff")), written)

    def test_hershey_text_measures_bytes_beyond_ascii(self):
        with kalto.device("hpgla4", output=os.devnull):
            self.assertEqual(kalto.strlength("\u00e9"), kalto.strlength(b"\xe9"))
            self.assertGreater(kalto.strlength("\u00e9\u00e9"), kalto.strlength("\u00e9"))
            self.assertEqual(kalto.getcharsize("\u00e9"), kalto.getcharsize(0xE9))
            self.assertEqual(kalto.getcharsize(b"W"), kalto.getcharsize("W"))

    def test_paths_take_the_file_systems_encoding(self):
        folder = temppath()
        os.remove(folder)
        os.mkdir(folder)
        try:
            for path in [os.path.join(folder, "\u00fcber.hpgl"), os.fsencode(os.path.join(folder, "b.hpgl"))]:
                with self.subTest(path=path):
                    with kalto.device("hpgla4", output=path):
                        kalto.draw2(1, 1)
                    self.assertTrue(os.path.exists(path))
                    with open(path, "rb") as f:
                        self.assertTrue(f.read().endswith(b"SP 0;\r\n\x1b.)"))
        finally:
            for name in os.listdir(folder):
                os.remove(os.path.join(folder, name))
            os.rmdir(folder)

    def test_device_name_none_reads_vdevice(self):
        saved = os.environ.get("VDEVICE")
        os.environ["VDEVICE"] = "dxy"
        try:
            with kalto.device(None, output=os.devnull):
                self.assertEqual(kalto.getdevicename(), "dxy")
        finally:
            if saved is None:
                del os.environ["VDEVICE"]
            else:
                os.environ["VDEVICE"] = saved


class Points(unittest.TestCase):
    def draw_poly(self, points, call="poly"):
        def draw():
            kalto.hatchmode(1)  # reads the vertices twice
            getattr(kalto, call)(points)
            return kalto.getviewport()
        return output(draw)

    def test_every_form_of_points_draws_the_same(self):
        reference = self.draw_poly(SQUARE)
        self.assertIn(b"PD", reference)
        wide = np.zeros((4, 5), dtype=np.float64)
        wide[:, 1:4] = SQUARE
        forms = {
            "list of lists": [list(p) for p in SQUARE],
            "tuple of tuples": tuple(SQUARE),
            "generator-made list": [tuple(c for c in p) for p in SQUARE],
            "float64 array": np.array(SQUARE),
            "float32 array": np.array(SQUARE, dtype=np.float32),
            "Fortran order": np.asfortranarray(np.array(SQUARE)),
            "strided view": wide[:, 1:4],
            "int array": np.array([[-1, -1, 0], [1, -1, 0], [1, 1, 0], [-1, 1, 0]]) * 0.5,
        }
        for name, points in forms.items():
            with self.subTest(form=name):
                self.assertEqual(self.draw_poly(points), reference)

    def test_two_dimensional_points(self):
        reference = self.draw_poly(SQUARE)
        flat = [(x, y) for x, y, _ in SQUARE]
        self.assertEqual(self.draw_poly(flat, "poly2"), reference)
        self.assertEqual(self.draw_poly(np.array(flat, dtype=np.float32), "poly2"), reference)

    def test_a_float32_array_is_passed_without_a_copy(self):
        a = np.zeros((128, 3), dtype=np.float32)
        n, kept, address = _calls._points(a, 3, "poly")
        self.assertEqual(n, 128)
        self.assertIs(kept, a)
        self.assertEqual(address, a.ctypes.data)
        # Any other dtype or layout is converted once, to float32 in C order.
        n, kept, _ = _calls._points(np.zeros((128, 3)), 3, "poly")
        self.assertEqual((kept.dtype, kept.flags.c_contiguous), (np.float32, True))

    def test_no_points_draw_nothing(self):
        empty = output(lambda: None)
        self.assertEqual(output(lambda: kalto.poly([])), empty)
        self.assertEqual(output(lambda: kalto.poly(np.zeros((0, 3)))), empty)

    def test_polyline_moves_once_then_draws(self):
        def path(points):
            return output(lambda: kalto.polyline(points))
        written = path([(0, 0), (0.5, 0), (0.5, 0.5)])
        self.assertEqual(written.count(b"PU"), 1)
        self.assertEqual(written.count(b"PD"), 2)
        self.assertEqual(path(np.array([(0, 0), (0.5, 0), (0.5, 0.5)])), written)
        self.assertEqual(path([(0, 0, 0), (0.5, 0, 0), (0.5, 0.5, 0)]), written)


class Matrices(unittest.TestCase):
    def test_helpers_compute_what_numpy_does(self):
        rng = np.random.default_rng(7)
        a = rng.uniform(-2, 2, (4, 4)).astype(np.float32)
        b = rng.uniform(-2, 2, (4, 4)).astype(np.float32)
        v = rng.uniform(-2, 2, 4).astype(np.float32)
        np.testing.assert_allclose(kalto.mult4x4(a, b), a @ b, rtol=1e-5)
        np.testing.assert_allclose(kalto.multvector(v, a), v @ a, rtol=1e-5)
        np.testing.assert_allclose(kalto.multcolvector(v, a), a @ v, rtol=1e-5)
        self.assertEqual(kalto.copytranspose(a), a.T.tolist())
        self.assertEqual(kalto.copymatrix(a.tolist()), a.tolist())
        self.assertEqual(kalto.copyvector(v), v.tolist())
        self.assertEqual(kalto.identmatrix(), np.eye(4).tolist())

    def test_loadmatrix_and_getmatrix_round_trip(self):
        m = [[1, 2, 3, 4], [5, 6, 7, 8], [9, 10, 11, 12], [13, 14, 15, 16.5]]
        with kalto.device("hpgla4", output=os.devnull):
            kalto.loadmatrix(m)
            self.assertEqual(kalto.getmatrix(), m)
            kalto.loadmatrix(np.array(m))
            self.assertEqual(kalto.getmatrix(), m)
            kalto.multmatrix(kalto.identmatrix())
            self.assertEqual(kalto.getmatrix(), m)


class Queries(unittest.TestCase):
    def test_every_query_gives_python_values(self):
        with kalto.device("hpgla4", output=os.devnull):
            kalto.prefsize(300, 200)
            kalto.viewport(-0.5, 0.5, -0.25, 0.75)
            kalto.translate(1, 2, 3)
            expected = {
                "getdevicename": "hpgl",
                "getkey": -1,
                "checkkey": -1,
                "slocator": (-1.0, -1.0, -1),
                "getdepth": 4,
                "getsurfacesize": (10200.0, 7320.0),
                "getprefgeometry": (-1, -1, 300, 200),
                "getviewport": (-0.5, 0.5, -0.25, 0.75),
                "fontcharcount": 96,
            }
            for name, value in expected.items():
                with self.subTest(query=name):
                    self.assertEqual(getattr(kalto, name)(), value)
            self.assertEqual(kalto.locator()[2], -1)  # no buttons on a plotter
            self.assertAlmostEqual(kalto.getaspectratio(), 7320 / 10200, places=6)
            fx, fy = kalto.getsurfacefactors()
            self.assertAlmostEqual(fx, 10200 / 7320, places=6)
            self.assertEqual(fy, 1.0)
            self.assertEqual(kalto.getmatrix()[3], [1.0, 2.0, 3.0, 1.0])
            self.assertIsInstance(kalto.outputstream(), int)
            kalto.textsize(0.2, 0.1)
            self.assertEqual(kalto.getfontdims(), (kalto.getfontwidth(), kalto.getfontheight()))
            self.assertAlmostEqual(kalto.getfontwidth(), 0.2, places=6)
            self.assertAlmostEqual(kalto.getfontheight(), 0.1, places=6)
            w, h = kalto.getcharsize("W")
            self.assertAlmostEqual(h, 0.1, places=6)
            self.assertAlmostEqual(kalto.strlength("WW"), 2 * w, places=6)
            self.assertEqual(kalto.loadfontfile("no such font"), 0)
            self.assertEqual(kalto.loadfontfile("futura.m"), 1)
            kalto.font("small")
            self.assertEqual(kalto.fontcharcount(), 128)
        self.assertEqual(kalto.getdevicename(), "hpgl")  # the last device, after it stopped

    def test_results_are_plain_python_types(self):
        with kalto.device("svg", output=os.devnull):
            for value in [kalto.getaspectratio(), *kalto.getviewport(), *kalto.getmatrix()[0]]:
                self.assertIs(type(value), float)
            self.assertIs(type(kalto.getdepth()), int)
            self.assertTrue(math.isfinite(kalto.getaspectratio()))


if __name__ == "__main__":
    unittest.main()
