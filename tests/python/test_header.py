"""Every call kalto.h declares has its guarded twin in the library and its
binding in the package, with the same parameters, so a new call cannot be
forgotten in either."""
import os
import re
import unittest

import kalto
from kalto import _calls

from support import SOURCE_DIR

# Declared, but no library call to guard or bind: the application defines
# kaltomain; getfatalerror and getcalldeclaration serve the twins and the
# bindings themselves (kalto.Error carries the message).
NOT_TWINNED = {"kaltomain", "getfatalerror", "getcalldeclaration"}


def header():
    with open(os.path.join(SOURCE_DIR, "kalto.h")) as f:
        return f.read()


def declarations(text):
    """name -> declaration of every function kalto.h declares at the start
    of a line, comments dropped."""
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    found = {}
    for m in re.finditer(r"^(?!#|typedef|enum)([A-Za-z][\w \*]*?[\s\*])(\w+)\(([^()]*)\);", text, flags=re.M):
        found[m.group(2)] = "%s%s(%s);" % (m.group(1), m.group(2), m.group(3))
    return found


def tabled(text):
    """Names in the KALTO_CALLS table."""
    start = text.index("#define KALTO_CALLS(")
    body = text[start:text.index("\n\n", start)]
    return re.findall(r"\b(?:CALL0|CALL|QUERY0|QUERY)\((?:[^,()]*\*?\s*,\s*)?(\w+)[,)]", body.split("\\", 1)[1])


class HeaderCoverage(unittest.TestCase):
    def setUp(self):
        self.text = header()
        self.declared = declarations(self.text)

    def test_the_parse_sees_the_header(self):
        # Calls from every section, so that a parse that misses some fails.
        for name in ("vstart", "getdevicename", "loadmatrix", "poly", "getcharsize", "boxfit", "getfatalerror"):
            self.assertIn(name, self.declared)
        self.assertGreater(len(self.declared), 80)

    def test_every_call_is_in_the_twins_table_once(self):
        table = tabled(self.text)
        self.assertEqual(len(table), len(set(table)), "a call listed twice")
        self.assertEqual(set(table), set(self.declared) - NOT_TWINNED)

    def test_every_call_has_its_twin_in_the_library(self):
        for name in set(self.declared) - NOT_TWINNED:
            with self.subTest(name=name):
                self.assertTrue(hasattr(_calls._lib, "try" + name), "no try%s in the library" % name)

    def test_the_library_gives_the_headers_declarations(self):
        given = {_calls.parse(d)[1]: _calls.parse(d) for d in _calls.declarations()}
        self.assertEqual(set(given), set(self.declared) - NOT_TWINNED)
        for name, parsed in given.items():
            with self.subTest(name=name):
                self.assertEqual(parsed, _calls.parse(self.declared[name]))

    def test_every_call_is_bound(self):
        self.assertEqual(set(_calls.NAMES), set(self.declared) - NOT_TWINNED)
        for name in _calls.NAMES:
            with self.subTest(name=name):
                self.assertTrue(callable(getattr(kalto, name)))
                self.assertIn(name, kalto.__all__)


if __name__ == "__main__":
    unittest.main()
