"""The Python examples write the same bytes as their C twins on "hpgla4"."""
import os
import unittest

from support import EXAMPLES_DIR, PYTHON_EXAMPLES_DIR, python, run

# Each example with the arguments it is run with.
EXAMPLES = [("figure", []), ("cube", []), ("surface", []), ("shapes", []), ("specimen", []),
            ("hidden", []), ("hidden", ["off"])]


class Examples(unittest.TestCase):
    def test_each_example_writes_its_c_twins_bytes(self):
        for name, args in EXAMPLES:
            with self.subTest(name, args=args):
                env = {"VDEVICE": "hpgla4"}
                c = run([os.path.join(EXAMPLES_DIR, name)] + args, env=env)
                py = python([os.path.join(PYTHON_EXAMPLES_DIR, name + ".py")] + args, env=env)
                self.assertEqual(c.returncode, 0, c.stderr)
                self.assertEqual(py.returncode, 0, py.stderr)
                self.assertEqual(py.stderr, b"")
                self.assertGreater(len(c.stdout), 300)
                self.assertEqual(py.stdout, c.stdout)

    def test_every_python_example_is_compared(self):
        found = sorted(f[:-3] for f in os.listdir(PYTHON_EXAMPLES_DIR) if f.endswith(".py"))
        self.assertEqual(found, sorted({name for name, _ in EXAMPLES}))


if __name__ == "__main__":
    unittest.main()
