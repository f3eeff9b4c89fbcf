"""The common path in a few Pythonic calls: a device, a matrix or a
viewport kept for the length of a with block, a polyline, a text."""
import contextlib

from ._calls import (drawstr, move, move2, draw, draw2, popmatrix, popviewport, pushmatrix, pushviewport,
                     state, vexit, voutput, vstart)


class device:
    """Starts the device name (None or "": the one VDEVICE names), sending
    plotter and picture output to the file output when it is given, and stops
    it when the block ends, by an exception too. A device the block stopped
    itself (vexit, or an Error, after which the library is stopped) is left
    alone."""

    __slots__ = ("name", "output")

    def __init__(self, name=None, output=None):
        self.name = name
        self.output = output

    def __enter__(self):
        if self.output is not None:
            voutput(self.output)
        vstart(self.name)
        return self

    def __exit__(self, *exception):
        if state["started"]:
            vexit()


@contextlib.contextmanager
def pushedmatrix():
    """pushmatrix now, popmatrix when the block ends (unless the device was
    stopped meanwhile: a stopped library has popped its stacks)."""
    pushmatrix()
    try:
        yield
    finally:
        if state["started"]:
            popmatrix()


@contextlib.contextmanager
def pushedviewport():
    """pushviewport now, popviewport when the block ends (unless the device
    was stopped meanwhile)."""
    pushviewport()
    try:
        yield
    finally:
        if state["started"]:
            popviewport()


def polyline(points):
    """The connected line through points: a move to the first, a draw to
    each of the others. Points are all (x, y, z) or all (x, y) with z = 0,
    in a sequence or a NumPy array."""
    if hasattr(points, "tolist"):
        points = points.tolist()
    first = True
    for p in points:
        if first:
            dim = len(p)
            if dim not in (2, 3):
                raise ValueError("polyline(): a point has 2 or 3 coordinates, not %d" % dim)
            go = move if dim == 3 else move2
            first = False
        elif len(p) != dim:
            raise ValueError("polyline(): every point must have %d coordinates" % dim)
        else:
            go = draw if dim == 3 else draw2
        go(*p)


def text(s, at=None):
    """Draws s with drawstr, from the point at, (x, y) or (x, y, z), when it
    is given, else from the current position."""
    if at is not None:
        if len(at) not in (2, 3):
            raise ValueError("text(): at must be (x, y) or (x, y, z)")
        (move if len(at) == 3 else move2)(*at)
    drawstr(s)
