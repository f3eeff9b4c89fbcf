"""A window program in Python on the in-memory display: it draws, waits for
a key (which the display answers after saving the window as a PNG file),
queries the window, and a fatal error on the window shows no box and leaves
the window device ready to start again."""
import os
import textwrap
import unittest

from support import WINDOW_BUILT, WorkFolderTest, python, readpng

PROGRAM = textwrap.dedent("""
    import kalto
    with kalto.device("mswin"):
        kalto.color(7)
        kalto.clear()
        kalto.color(1)
        kalto.polyline([(-1, 0), (1, 0)])
        print("depth", kalto.getdepth(), "key", kalto.getkey(), "locator", kalto.locator()[2], flush=True)
    try:
        with kalto.device("mswin"):
            kalto.popmatrix()
    except kalto.Error as e:
        print("error", e, flush=True)
    with kalto.device("mswin"):
        kalto.color(4)
        kalto.polyline([(0, -1), (0, 1)])
        kalto.getkey()
    print("done", flush=True)
""")

RED, BLUE = (255, 0, 0), (0, 0, 255)


@unittest.skipUnless(WINDOW_BUILT, "the window device is not part of this build")
class WindowProgram(WorkFolderTest):
    def test_draws_waits_and_survives_an_error(self):
        result = python(["-c", PROGRAM], env={"KALTO_BACKEND": "memory", "KALTO_SNAPSHOT_DIR": self.work})
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stdout.decode().splitlines()
        self.assertEqual(lines[0].split()[:2], ["depth", "8"])
        self.assertEqual(lines[0].split()[4:], ["locator", "0"])
        self.assertEqual(lines[1:], ["error popmatrix: matrix stack empty", "done"])
        # Each key wait saved the window; the first shows the red line across
        # the middle of a white window, the second the blue line down it.
        first = readpng(os.path.join(self.work, "kalto-0001.png"))
        second = readpng(os.path.join(self.work, "kalto-0002.png"))
        for (width, height, rows), colour, across in [(first, RED, True), (second, BLUE, False)]:
            inked = [(x, y) for y in range(height) for x in range(width) if rows[y][x] == colour]
            self.assertGreater(len(inked), width // 2 if across else height // 2)
            spread = {y for _, y in inked} if across else {x for x, _ in inked}
            self.assertLessEqual(len(spread), 2, "a straight line")
        self.assertEqual(first[2][2][first[0] // 2], (255, 255, 255))


if __name__ == "__main__":
    unittest.main()
