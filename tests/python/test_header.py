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
# kaltomain, and getfatalerror is how the twins report (kalto.Error carries
# its message).
NOT_TWINNED = {"kaltomain", "getfatalerror"}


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

    def test_every_call_is_bound_with_the_headers_parameters(self):
        bound = {_calls.parse(p)[1]: _calls.parse(p) for p in _calls.PROTOTYPES.strip().splitlines()}
        self.assertEqual(set(bound), set(self.declared) - NOT_TWINNED)
        for name, declaration in self.declared.items():
            if name in NOT_TWINNED:
                continue
            with self.subTest(name=name):
                self.assertEqual(bound[name], _calls.parse(declaration))
                self.assertTrue(callable(getattr(kalto, name)))
                self.assertIn(name, kalto.__all__)


if __name__ == "__main__":
    unittest.main()
