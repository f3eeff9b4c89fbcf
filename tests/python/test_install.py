"""The package installed two ways, both offline: by cmake --install beside
the library, where the prefix's Python looks, and by pip from the source
tree into a virtual environment. Each draws the cube as the C example does."""
import os
import shutil
import sys
import unittest

from support import BUILD_DIR, EXAMPLES_DIR, FAST_BUILT, PYTHON_EXAMPLES_DIR, SOURCE_DIR, WorkFolderTest, python, run

# Which library the package loaded, and whether the accelerator serves.
PROBE = "import kalto, kalto._calls as c; print(c._lib._name); print(bool(c.ACCELERATED))"


def cube_bytes():
    return run([os.path.join(EXAMPLES_DIR, "cube")], env={"VDEVICE": "hpgla4"}).stdout


@unittest.skipUnless(BUILD_DIR, "run from the build's test suite")
class Installed(WorkFolderTest):
    def test_cmake_install_puts_the_package_where_the_prefixs_python_looks(self):
        prefix = os.path.join(self.work, "prefix")
        result = run(["cmake", "--install", BUILD_DIR, "--prefix", prefix])
        self.assertEqual(result.returncode, 0, result.stderr)
        site = python([os.path.join(SOURCE_DIR, "cmake", "pythonsite.py"), prefix]).stdout.decode().strip()
        self.assertTrue(site.startswith(prefix + os.sep), site)
        self.assertTrue(os.path.exists(os.path.join(site, "kalto", "__init__.py")))
        # Nothing names the build: the package finds the installed library.
        env = {"PYTHONPATH": site, "KALTO_LIBRARY": None}
        loaded = python(["-c", PROBE], env=env, cwd=self.work)
        self.assertEqual(loaded.returncode, 0, loaded.stderr)
        library, accelerated = loaded.stdout.decode().split()
        self.assertTrue(library.startswith(prefix + os.sep), library)
        self.assertEqual(accelerated, str(FAST_BUILT))
        self.assertTrue(os.path.exists(library))
        drawn = python([os.path.join(PYTHON_EXAMPLES_DIR, "cube.py")], env=dict(env, VDEVICE="hpgla4"), cwd=self.work)
        self.assertEqual(drawn.returncode, 0, drawn.stderr)
        self.assertEqual(drawn.stdout, cube_bytes())

    def test_pip_installs_from_the_source_tree_offline(self):
        # A copy, since building writes beside the sources.
        source = os.path.join(self.work, "python")
        shutil.copytree(os.path.join(SOURCE_DIR, "python"), source,
                        ignore=shutil.ignore_patterns("__pycache__", "build", "*.egg-info"))
        venv = os.path.join(self.work, "venv")
        made = run([sys.executable, "-m", "venv", "--system-site-packages", venv])
        self.assertEqual(made.returncode, 0, made.stderr)
        pip = run([os.path.join(venv, "bin", "pip"), "install", "--no-build-isolation", "--no-index", "--no-deps",
                   source], env={"PIP_DISABLE_PIP_VERSION_CHECK": "1"})
        self.assertEqual(pip.returncode, 0, pip.stderr)
        env = {"PYTHONPATH": None, "VDEVICE": "hpgla4"}
        drawn = run([os.path.join(venv, "bin", "python"), os.path.join(PYTHON_EXAMPLES_DIR, "cube.py")],
                    env=env, cwd=self.work)
        self.assertEqual(drawn.returncode, 0, drawn.stderr)
        self.assertEqual(drawn.stdout, cube_bytes())
        where = run([os.path.join(venv, "bin", "python"), "-c", "import kalto; print(kalto.__file__)"],
                    env=env, cwd=self.work)
        self.assertTrue(where.stdout.decode().startswith(venv), where.stdout)
        # pip builds the accelerator where the build did (the same headers).
        loaded = run([os.path.join(venv, "bin", "python"), "-c", PROBE], env=env, cwd=self.work)
        self.assertEqual(loaded.stdout.decode().split()[1], str(FAST_BUILT), loaded.stderr)


if __name__ == "__main__":
    unittest.main()
