"""A Python window program on a real X server (Xvfb) that goes away while
it draws: the drawing call raises kalto.Error with the library's message
instead of ending the interpreter, the library is usable on another device
at once, and the lost display stays lost."""
import os
import shutil
import subprocess
import sys
import textwrap
import unittest

from support import CHILD_TIMEOUT, WINDOW_BUILT

PROGRAM = textwrap.dedent("""
    import kalto
    kalto.vstart("mswin")
    kalto.color(1)
    print("drawing", flush=True)
    try:
        i = 0
        while True:
            kalto.move2(-1, -1)
            kalto.draw2(1, (i % 200) / 100 - 1)
            i += 1
    except kalto.Error as e:
        print("error", e, flush=True)
    with kalto.device("hpgla4", output="/dev/null"):
        kalto.draw2(1, 1)
    print("usable", flush=True)
    try:
        kalto.vstart("mswin")
    except kalto.Error as e:
        print("again", e, flush=True)
""")


@unittest.skipUnless(WINDOW_BUILT and shutil.which("Xvfb"), "needs the window device and Xvfb")
class LostDisplay(unittest.TestCase):
    def test_a_display_that_goes_away_raises_and_the_library_goes_on(self):
        # Xvfb picks a free display number and writes it once it accepts
        # connections.
        server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        try:
            number = server.stdout.readline().strip().decode()
            self.assertTrue(number.isdigit(), "Xvfb did not start")
            env = dict(os.environ, DISPLAY=":" + number, KALTO_BACKEND="x11")
            program = subprocess.Popen([sys.executable, "-c", PROGRAM], env=env,
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            try:
                self.assertEqual(program.stdout.readline(), b"drawing\n")
                server.terminate()
                server.wait(CHILD_TIMEOUT)
                out, err = program.communicate(timeout=CHILD_TIMEOUT)
            finally:
                if program.poll() is None:
                    program.kill()
                    program.wait()
        finally:
            if server.poll() is None:
                server.kill()
                server.wait()
        self.assertEqual(program.returncode, 0, err)
        self.assertEqual(err, b"")
        self.assertEqual(out.decode().splitlines(), [
            "error kalto: lost the connection to the X server",
            "usable",
            "again kalto: lost the connection to the X server",
        ])


if __name__ == "__main__":
    unittest.main()
