"""kalto: device-independent 2D and 3D line drawing, for Python.

Every call of the C library's kalto.h is here under its own name
(kalto.vstart("svg"), kalto.move(x, y, z), kalto.poly(points)...); a fatal
error of the library raises kalto.Error with its message and leaves the
library stopped, ready for the next vstart. A thin layer serves the common
path:

    import kalto
    with kalto.device("hpgla4", output="cube.hpgl"):
        kalto.perspective(50, 1, 1, 20)
        kalto.lookat(3, 2.5, 4, 0, 0, 0, 0)
        kalto.polyline([(-1, -1, -1), (1, -1, -1), (1, 1, -1)])

The manual's Python page (docs/python.md) says more.
"""
from . import _calls
from ._calls import *  # noqa: F401,F403 (the calls, listed in _calls.__all__)
from ._layer import device, polyline, pushedmatrix, pushedviewport, text

__version__ = "0.1.0"
__all__ = _calls.__all__ + ["device", "polyline", "pushedmatrix", "pushedviewport", "text"]
