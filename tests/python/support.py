"""What the Python suites share: the bytes a drawing writes, the folders the
build gives them, and a PNG reader of the standard library's zlib."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

import kalto

SOURCE_DIR = os.environ.get("KALTO_TEST_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD_DIR = os.environ.get("KALTO_TEST_BUILD_DIR", "")
EXAMPLES_DIR = os.environ.get("KALTO_EXAMPLES_DIR", "")
PYTHON_EXAMPLES_DIR = os.path.join(SOURCE_DIR, "python", "examples")
WINDOW_BUILT = os.environ.get("KALTO_WINDOW_BUILT", "1") == "1"
PNG_BUILT = os.environ.get("KALTO_PNG_BUILT", "1") == "1"
# Whether the build made the package's accelerator (kalto/_fast.c).
FAST_BUILT = os.environ.get("KALTO_FAST_BUILT", "0") == "1"
# Seconds a child process may take.
CHILD_TIMEOUT = 60


class WorkFolderTest(unittest.TestCase):
    """A test with a folder of its own, self.work, removed afterwards."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="kalto-py-")

    def tearDown(self):
        shutil.rmtree(self.work)


def temppath(suffix=""):
    fd, path = tempfile.mkstemp(prefix="kalto-py-", suffix=suffix)
    os.close(fd)
    return path


def output(draw, device="hpgla4"):
    """The bytes draw() writes on device, started with kalto.device into a
    file of its own."""
    path = temppath()
    try:
        with kalto.device(device, output=path):
            draw()
        with open(path, "rb") as f:
            return f.read()
    finally:
        os.remove(path)


def run(args, env=None, **kw):
    """Runs a child process with the given additions to this one's
    environment; returns the CompletedProcess."""
    full = dict(os.environ)
    for k, v in (env or {}).items():
        if v is None:
            full.pop(k, None)
        else:
            full[k] = v
    return subprocess.run(args, env=full, capture_output=True, timeout=CHILD_TIMEOUT, **kw)


def python(script_args, env=None, **kw):
    return run([sys.executable] + list(script_args), env=env, **kw)


def readpng(path):
    """(width, height, rows) of an 8-bit RGB or RGBA PNG without interlace;
    rows are lists of (r, g, b) tuples."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("unsupported PNG: depth %d, colour type %d" % (depth, colour))
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows
