"""The Python page of the manual: each of its programs runs as printed, and
its hidden-line scene hides lines."""
import os
import re
import unittest
import xml.etree.ElementTree as ET

from support import SOURCE_DIR, WorkFolderTest, python


def programs():
    with open(os.path.join(SOURCE_DIR, "docs", "python.md")) as f:
        return re.findall(r"```python\n(.*?)```", f.read(), flags=re.S)


def inked_points(svg):
    """The points of every polyline in an SVG document."""
    points = []
    for element in ET.parse(svg).iter("{http://www.w3.org/2000/svg}polyline"):
        points += element.get("points").split()
    return points


class ManualPrograms(WorkFolderTest):
    def run_program(self, source):
        """Runs source; what its print calls are marked to print ("print(x)
        # text") must be what they print."""
        result = python(["-c", source], cwd=self.work)
        self.assertEqual(result.returncode, 0, result.stderr)
        printed = re.findall(r"^\s*print\(.*\)\s+# (.*)$", source, flags=re.M)
        self.assertEqual(result.stdout.decode().splitlines(), printed)

    def test_every_program_runs(self):
        found = programs()
        self.assertGreaterEqual(len(found), 3)
        for source in found:
            if "kalto.hiddenlines(1)" in source:
                continue  # the scene, run below
            with self.subTest(source.splitlines()[0]):
                self.run_program(source)

    def test_the_scene_hides_what_lies_behind(self):
        scene = [p for p in programs() if "kalto.hiddenlines(1)" in p]
        self.assertEqual(len(scene), 1)
        self.run_program(scene[0])
        hidden = inked_points(os.path.join(self.work, "scene.svg"))
        self.run_program(scene[0].replace("kalto.hiddenlines(1)", "kalto.hiddenlines(0)"))
        every = inked_points(os.path.join(self.work, "scene.svg"))
        # Every quad's outline is drawn without the mode; with it, the lines
        # behind the hills and the cube are cut away.
        self.assertGreater(len(hidden), 0)
        self.assertLess(len(hidden), len(every))


if __name__ == "__main__":
    unittest.main()
