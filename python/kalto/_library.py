"""Finds and loads the shared kalto library.

Looked for, in this order: the file KALTO_LIBRARY names; libkalto.so in this
package's folder; the library installed with the package (cmake --install
records its path in _installed.py); the system's library path.
"""
import ctypes
import os

LIBRARY_NAME = "libkalto.so"


def _candidates():
    named = os.environ.get("KALTO_LIBRARY")
    if named:
        # Named on purpose: no other is tried, so a wrong name is seen.
        yield named
        return
    yield os.path.join(os.path.dirname(os.path.abspath(__file__)), LIBRARY_NAME)
    try:
        from . import _installed
    except ImportError:
        pass
    else:
        yield _installed.LIBRARY
    import ctypes.util  # only here: it brings much with it
    found = ctypes.util.find_library("kalto")
    if found:
        yield found


def load():
    """The library, loaded as a Python DLL: calls hold the interpreter lock,
    since the library keeps one drawing state for the whole process."""
    tried = []
    for path in _candidates():
        if os.sep in path and not os.path.exists(path):
            tried.append(path)
            continue
        try:
            return ctypes.PyDLL(path)
        except OSError as e:
            tried.append("%s (%s)" % (path, e))
    raise ImportError(
        "kalto: cannot find the shared library %s (tried: %s); install kalto "
        "with cmake --install or name the file in KALTO_LIBRARY" % (LIBRARY_NAME, ", ".join(tried) or "nothing"))
