"""The plot-file calls: file names in, statistics and the reading's error
out, faults of a file as results, misuse as exceptions."""
import os
import re
import unittest

import kalto

from support import SOURCE_DIR, WorkFolderTest, output

# A square of 400 plotter units (10 mm) on its side, drawn with pen 1.
SQUARE = b"IN;SP1;PU0,0;PD400,0,400,400,0,400,0,0;PU;SP0;"


class PlotFiles(WorkFolderTest):
    def write(self, name, data):
        path = os.path.join(self.work, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def test_a_file_draws_and_reports_its_statistics(self):
        path = self.write("square.hpgl", SQUARE)
        results = {}

        def draw():
            results["read"] = kalto.plotfile(path, 0)
            results["error"] = kalto.ploterror()
            results["stats"] = kalto.plotstats()
        drawn = output(draw)
        self.assertEqual(results["read"], 1)
        self.assertEqual(results["error"], "")
        read, drawn_stats = results["stats"]
        self.assertIsInstance(read, kalto.PlotStats)
        self.assertEqual(read.strokes, 1)
        self.assertAlmostEqual(read.pendownmm, 40.0, places=6)
        self.assertEqual(read.pages, 1)
        self.assertEqual(drawn_stats.strokes, 1)
        self.assertEqual(drawn.count(b"PD"), 4)

    def test_several_files_are_one_drawing(self):
        path = self.write("\u00fcber.hpgl", SQUARE)

        def draw():
            self.assertEqual(kalto.plotfiles([path, os.fsencode(path)], kalto.PLOTOPTIMIZE), 1)
            self.assertEqual(kalto.plotstats()[0].strokes, 2)
        output(draw)

    def test_faults_of_a_file_are_results(self):
        missing = os.path.join(self.work, "missing.hpgl")
        broken = self.write("broken.hpgl", b"IN;PD99999999999,0;")  # a number beyond 2^30

        def draw():
            self.assertEqual(kalto.plotfile(missing, 0), 0)
            self.assertTrue(kalto.ploterror().startswith(missing + ": "), kalto.ploterror())
            self.assertEqual(kalto.plotfiles([broken, missing], kalto.PLOTTRUESIZE), 0)
            self.assertRegex(kalto.ploterror(), "^" + re.escape(broken) + ": ")
        output(draw)

    def test_misuse_raises(self):
        path = self.write("square.hpgl", SQUARE)
        with self.assertRaises(kalto.Error):
            kalto.plotfile(path, 0)  # no device
        with kalto.device("hpgla4", output=os.devnull):
            for call, exception in [(lambda: kalto.plotfiles(path, 0), TypeError),
                                    (lambda: kalto.plotfiles([None], 0), TypeError),
                                    (lambda: kalto.plotfiles([path + "\0"], 0), ValueError),
                                    (lambda: kalto.plotfile(None, 0), TypeError),
                                    (lambda: kalto.plotfile(path, 2 ** 40), OverflowError)]:
                with self.assertRaises(exception):
                    call()
            self.assertEqual(kalto.plotfiles([], 0), 1)

    def test_flags_and_statistics_are_the_headers(self):
        with open(os.path.join(SOURCE_DIR, "kalto.h")) as f:
            header = f.read()
        flags = dict((k, int(v)) for k, v in re.findall(r"\b(PLOT[A-Z]+) = (\d+)", header))
        self.assertEqual(flags, {"PLOTTRUESIZE": kalto.PLOTTRUESIZE, "PLOTOPTIMIZE": kalto.PLOTOPTIMIZE})
        body = re.search(r"typedef struct \{(.*?)\} PlotStats;", header, flags=re.S).group(1)
        fields = re.findall(r"^\s*(long|double) (\w+);", body, flags=re.M)
        self.assertEqual([name for _, name in fields], list(kalto.PlotStats._fields))
        ctypes_fields = [(n, t.__name__) for n, t in kalto._calls._PlotStats._fields_]
        self.assertEqual(ctypes_fields, [(n, "c_long" if t == "long" else "c_double") for t, n in fields])


if __name__ == "__main__":
    unittest.main()
