#!/usr/bin/env python3
"""Writes the hand-made seed corpus of the fuzz targets.

    fuzz/makeseeds.py BUILD_DIR   (BUILD_DIR holds share/kalto/fonts)

api_fuzz: each seed is a short program of public calls, written in the
encoding that api_fuzz.cpp decodes (one byte chooses the call, then its
arguments in order). OPS and the tables below follow that file's order and
must change with it.

fontfile_fuzz: the converted futura.l, a two-glyph font made here, and that
font cut short.

plotfile_fuzz: small plot files that between them use every command the
readers know, in HP-GL (with encoded polylines in both bases) and DXY.
"""
import os
import struct
import sys

OPS = """vstart vstart vstart vnewdev vexit voutput getdevicename getkey checkkey
locator slocator clear color mapcolor getdepth setautosync vflush sizes
prefposition prefsize loadmatrix multmatrix pushmatrix pushmatrix popmatrix
getmatrix helpers translate rotate perspective window ortho ortho2 lookat
polarview up viewport pushviewport popviewport getviewport move move2 rmove
rmove2 smove2 rsmove2 draw draw draw2 draw2 rdraw rdraw2 sdraw2 rsdraw2 setclip
fillmode hatchmode backfacemode backfaceclockwise poly poly poly2 openpoly
closepoly rect hatchang hatchpitch font font loadfontfile fontcharcount
textsize textang textcentering textfixedwidth getcharsize fontdims strlength
drawchar drawhstr drawstr drawstr boxtext boxfit environment""".split()
assert len(OPS) == 85
# Chosen by the byte 255 and then their index (api_fuzz.cpp's callextended).
EXTENDED = "hiddenlines hiddenflush".split()

NAN, INF = float("nan"), float("inf")
NUMBERS = [0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 2.0, 0.1, 90.0, 180.0, 360.0, -360.0, 1e-7,
           NAN, INF, -INF]  # the first entries of api_fuzz.cpp's table
INTS = [0, 1, -1, 2, 3, 4, 7, 8, 127, 128, 129, -128, 255, 256, 257, -256, 1458, 1459, 32767,
        32768, -32768, -32769, 65535, 65536, 2**31 - 1, -2**31, ord('x'), ord('y'), ord('z'),
        ord('X'), ord('Y'), ord('Z'), ord('x') + 256, ord('w')]
COUNTS = [0, -1, 1, 2, 3, 4, 5, 64, 127, 128, 129, 200, 1458, 100000, 2**31 - 1, -2**31]
TEXTS = ["", "a", "Hello, world", "<every byte>", "\x03", "\r\n", "<label injection>", "<W x 3000>",
         "<31 n>", "<32 n>", "<200 n>", "<ff 80 7f>"]
DEVICES = ["hpgl", "hpgla1", "hpgla2", "hpgla3", "hpgla4", "dxy", "hpgla4-landscape", "hpglz", "",
           "HPGL", "mswi", "svg", "ps", "postscript", "png"]
FONTS = ["futura.l", "futura.m", "timesr", "gothiceng", "small", "large", "", "/no/such/futura.l",
         "\\dir\\futura.l", "<font dir>/timesr", "<31 f>", "<32 f>", "<300 f>", "scripts"]


def num(v):
    for i, s in enumerate(NUMBERS):
        if (v != v and s != s) or (v == s and str(v) == str(s)):
            return bytes([i])
    scaled = v * 4096
    if scaled == int(scaled) and -32768 <= scaled <= 32767:
        return bytes([64]) + struct.pack("<h", int(scaled))
    return bytes([200]) + struct.pack("<d", v)


def integer(v):
    if v in INTS:
        return bytes([INTS.index(v)])
    if -128 <= v <= 127:
        return bytes([96]) + struct.pack("<b", v)
    return bytes([192]) + struct.pack("<i", v)


def count(n):
    return bytes([COUNTS.index(n)]) if n in COUNTS else bytes([128 + n])


def text(s):
    if s in TEXTS:
        return bytes([TEXTS.index(s)])
    b = s.encode("latin-1")
    return bytes([64, len(b)]) + b


def device(name):
    return bytes([255]) if name is None else bytes([DEVICES.index(name)])


def fontname(name):
    return bytes([FONTS.index(name)])


SHAPES = {"input": 0, "circle": 1, "star": 2, "scatter": 3}


def vertices(shape, radius, seed=0, points=()):
    out = bytes([SHAPES[shape]]) + num(radius) + struct.pack("<I", seed)
    for p in points:
        out += num(p)
    return out


def call(name, *args):
    out = bytes([255, EXTENDED.index(name)]) if name in EXTENDED else bytes([OPS.index(name)])
    for a in args:
        out += a if isinstance(a, bytes) else num(a)
    return out


def program(*calls):
    return b"".join(calls)


def square(x, y, s):
    return program(call("move2", x, y), call("draw2", x + s, y), call("draw2", x + s, y + s),
                   call("draw2", x, y + s), call("draw2", x, y))


API_SEEDS = {
    "lines": program(
        call("vstart", device("hpgla4")), square(-0.5, -0.5, 1.0),
        call("rdraw", 0.25, 0.25, 0.0), call("rmove2", -0.5, 0.0), call("sdraw2", 0.5, 0.5),
        call("rsdraw2", -0.25, 0.0), call("smove2", -1.0, -1.0), call("setclip", integer(0)),
        call("draw2", 3.0, 2.0), call("draw2", NAN, 0.5), call("draw2", INF, -INF),
        call("setclip", integer(1)), call("draw", 2.0, 2.0, 2.0), call("color", integer(3)),
        call("draw2", 0.0, 0.0), call("vexit")),
    "transforms": program(
        call("vstart", device("hpgl")), call("perspective", 40.0, 1.0, 0.1, 100.0),
        call("lookat", 3.0, 2.0, 5.0, 0.0, 0.0, 0.0, 0.0), call("pushmatrix"),
        call("rotate", 30.0, integer(ord('x'))), call("translate", 0.5, 0.0, 0.0),
        square(-0.5, -0.5, 1.0), call("popmatrix"), call("polarview", 5.0, 30.0, 60.0, 10.0),
        call("pushviewport"), call("viewport", -0.5, 0.5, -0.25, 0.75), square(0.0, 0.0, 1.0),
        call("getviewport"), call("popviewport"), call("up", 0.0, 0.0, 1.0),
        call("ortho", -2.0, 2.0, -2.0, 2.0, 1.0, 10.0), call("window", -1.0, 1.0, -1.0, 1.0, 1.0, 10.0),
        call("ortho2", -1.0, 1.0, -1.0, 1.0 + 1e-7), square(-0.25, -0.25, 0.5),
        call("loadmatrix", b"\x00"), call("getmatrix"), call("locator"), call("slocator"),
        call("vexit")),
    "polygons": program(
        call("vstart", device("dxy")), call("fillmode", integer(1)),
        call("poly", count(128), vertices("circle", 0.9)), call("hatchmode", integer(1)),
        call("hatchang", 45.0), call("hatchpitch", 0.05),
        call("poly", count(64), vertices("star", 1.5)), call("backfacemode", integer(1)),
        call("poly2", count(20), vertices("scatter", 2.0, seed=12345)),
        call("backfaceclockwise", integer(0)), call("fillmode", integer(0)),
        call("poly", count(3), vertices("input", 0.0, points=(0, 0, 0, 1, 0, 0, 0, 1, 0))),
        call("openpoly"), call("move2", -0.5, -0.5), call("draw2", 0.5, -0.5), call("draw2", 0.0, 0.5),
        call("closepoly"), call("rect", -0.75, -0.75, 0.75, 0.5), call("vexit")),
    "text": program(
        call("vstart", device("hpgla3")), call("move2", -0.9, 0.0), call("drawstr", text("Hello, world")),
        call("font", fontname("small")), call("drawstr", text("<label injection>")),
        call("font", fontname("futura.m")), call("textang", 30.0), call("textcentering", integer(1)),
        call("drawstr", text("<every byte>")), call("boxtext", -1.0, -1.0, 2.0, 0.25, text("Hello, world")),
        call("boxfit", 1.0, 0.1, integer(8)), call("textfixedwidth", integer(1)),
        call("drawhstr", text("a")), call("drawchar", integer(ord('w'))), call("getcharsize", b"A"),
        call("strlength", text("<W x 3000>")), call("fontdims"), call("fontcharcount"),
        call("font", fontname("large")), call("drawchar", integer(ord('x'))),
        call("loadfontfile", fontname("timesr")), call("textsize", 0.1, 0.2), call("drawstr", text("a")),
        call("vexit")),
    "devices": program(
        call("voutput", b"\x01"), call("vstart", device("hpgla1")), square(0.0, 0.0, 0.5),
        call("vnewdev", device("dxy")), call("font", fontname("small")), square(-0.5, -0.5, 0.5),
        call("vnewdev", device("hpgla4-landscape")), call("mapcolor", integer(1), integer(255),
                                                          integer(0), integer(0)),
        call("getdevicename"), call("getdepth"), call("sizes"), call("getkey"), call("checkkey"),
        call("clear"), call("vflush"), call("setautosync", integer(256)), call("vexit"),
        call("vstart", device(None)), call("prefposition", integer(0), integer(0)),
        call("prefsize", integer(600), integer(400)), call("vexit")),
    # The picture-file devices in turn: labels that need escaping, fills,
    # colours, and a png of a preferred size.
    "pictures": program(
        call("vstart", device("svg")), square(-0.5, -0.5, 1.0), call("font", fontname("small")),
        call("move2", -0.9, 0.0), call("drawstr", text("<every byte>")), call("fillmode", integer(1)),
        call("poly", count(64), vertices("star", 0.8)), call("color", integer(4)),
        call("mapcolor", integer(4), integer(10), integer(20), integer(30)), call("clear"),
        call("vnewdev", device("ps")), call("drawstr", text("<label injection>")),
        call("rect", -0.75, -0.75, 0.75, 0.5), call("vexit"),
        call("prefsize", integer(64), integer(48)), call("vstart", device("png")),
        square(-0.5, -0.5, 1.0), call("drawstr", text("Hello, world")),
        call("poly", count(128), vertices("circle", 0.9)), call("vnewdev", device("postscript")),
        call("vexit")),
    # VFONTLIB past the path limit and VDEVICE "dxy": the start-up font falls
    # back to "small", and a Hershey font cannot be found.
    "environment": program(call("environment", b"\x01"), call("vstart", device(None)),
                           call("drawstr", text("a")), call("font", fontname("timesr"))),
    "fatal": program(call("vstart", device("hpgl")), square(0.0, 0.0, 0.5), call("popmatrix")),
    # Hidden lines: a scene of polygons, lines, text and a fill across a
    # perspective's near plane, ended by every kind of end, the last fatal.
    "hidden": program(
        call("vstart", device("hpgla4")), call("hiddenlines", integer(1)),
        call("perspective", 60.0, 1.0, 0.5, 10.0), call("polarview", 3.0, 30.0, 60.0, 0.0),
        call("poly", count(128), vertices("star", 1.5)), square(-2.0, -2.0, 4.0),
        call("fillmode", integer(1)), call("poly", count(5), vertices("scatter", 4.0, seed=99)),
        call("drawstr", text("Hello, world")), call("hiddenflush"), call("hatchmode", integer(1)),
        call("rect", -1.0, -1.0, 1.0, 1.0), call("backfacemode", integer(1)),
        call("poly", count(64), vertices("circle", 1.0)), call("move", 0.0, 0.0, 5.0),
        call("draw", 0.0, 0.0, -5.0), call("vnewdev", device("svg")), square(-0.5, -0.5, 1.0),
        call("clear"), call("poly", count(3), vertices("input", 0.0, points=(0, 0, 0, 1, 0, 0, 0, 1, 0))),
        call("hiddenlines", integer(256)), call("hiddenlines", integer(1)), square(0.0, 0.0, 0.5),
        call("poly", count(129), vertices("circle", 1.0))),
    "edges": program(
        call("vstart", device("hpgla2")), call("viewport", -32768.0, 32767.0, -1.0, 1.0),
        call("draw2", 1e20, -1e20), call("viewport", 0.0, 1e-7, -1.0, 1.0), call("draw2", 0.5, 0.5),
        call("hatchmode", integer(1)), call("hatchpitch", 1e-7), call("rect", -1.0, -1.0, 1.0, 1.0),
        call("perspective", 180.0 - 1e-5, 1.0, 1.0, 2.0), call("draw", 1.0, 1.0, -1.5),
        call("multmatrix", b"\x01" + num(NAN) * 16), call("draw2", 0.0, 0.0),
        call("vexit")),
}


def pe(n, sevenbit=False):
    """One number of an HP-GL/2 encoded polyline."""
    v = 2 * abs(n) + (1 if n < 0 else 0)
    base, last = (32, 95) if sevenbit else (64, 191)
    out = bytearray()
    while v >= base:
        out.append(63 + v % base)
        v //= base
    out.append(last + v)
    return bytes(out)


PLOT_SEEDS = {
    "kalto-hpgl": b"\x1b.(;\x1b.I81;;17;\x1b.N;19:IN;IP 0,0,7721,7721;SC 0,7320,0,7320;SI 0.1600 0.3200;"
                  b"SP 1;\r\nPU 100 200;\r\nPD 7320 200;\r\nLBHi\x03\r\nSP 0;\r\n\x1b.)",
    "kalto-dxy": b"S 3\r\nJ 1\r\nM 0,0\r\nD 1920,0\r\nD 1920,1920\r\nM 100,200\r\nPHi\r\nJ 0\r\n\x1b.)",
    "lines": b"IN;SP2;PU0,0;PD100,0,100,100;PR;PD-50,0 0,-50;PA;PU;PD;PU;pa 5 5 pd 6 6",
    "encoded": b"IN;PE:" + pe(3) + b"<=" + pe(100) + pe(200) + pe(50) + pe(-25) + b">" + pe(3) + pe(9) + pe(9)
               + b";PE7<" + pe(-1000, True) + pe(77, True) + pe(5, True) + pe(5, True) + b";",
    "scaling": b"IN;IP100,100,5100,3100;SC0,10,0,10;PA1,1;PD9,9;SC0,10,0,10,1,20,80;PA5,5;CI2;"
               b"SC0,2,0,3,2;PR1,1;IP;SC;RO90;PA0,0;PD100,100;RO180;PS20000,10000;PD0,0;",
    "curves": b"IN;PA500,500;CI100;CI-50,10;AA600,500,90;PD;AR0,100,-180,2;EA900,900;ER-100,-100;"
              b"RA700,700;RR50,50;EW100,0,270;WG80,45,90,15;",
    "polygons": b"IN;PA0,0;PM0;PD100,0,100,100;PM1;PU20,20;PD40,20,40,40;CI10;PM2;FP;EP;FP1;"
                b"FT3,10,30;RA50,50;FT4,5;RR-20,-20;FT10;FT;IW0,0,60,60;PD200,200;IW;",
    "linetypes": b"IN;LT1;PA0,0;PD500,0;LT2,2;PD500,500;LT-3,1,1;PD0,500;LT4;PD0,0;LT5;LT6;LT7;LT8;LT0;PD5,5;LT;",
    "labels": b"IN;SI0.5,0.8;DI0,1;LO5;PA100,100;LBHello\r\nworld\x03DT*,0;SR;DR1,1;LBx*DT;LO11;CP2,1;CP;"
              b"LBend\x03WDignored\x03SM*;CO\"comment\";PC1,0,128,255;SP1;PG;PA1,1;PD2,2;",
    "skipped": b"\x1b%-1B\x1b.B\x1b&l1O\x1bEVS10;FS2;ZZ1,2;XY\"a;b\";BP1,\"n\";DF;PD1,1;",
    "dxy-all": b"H\nJ2\nL3\nB40\nM10,10\nD20,10,20,20\nI5,5\nR0,10,10,0\nS5\nQ1\nPtext\nC0,0,50,0,270,10\n^X\nT1,2\n",
}


def font(glyphs, top, bottom, fixw):
    body = b"".join(struct.pack("<h", len(g)) + g for g in glyphs)
    pairs = sum(len(g) for g in glyphs) // 2
    return struct.pack("<5h", len(glyphs), pairs, top, bottom, fixw) + body


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    here = os.path.dirname(os.path.abspath(__file__))
    api = os.path.join(here, "corpus", "api_fuzz")
    fonts = os.path.join(here, "corpus", "fontfile_fuzz")
    os.makedirs(api, exist_ok=True)
    os.makedirs(fonts, exist_ok=True)
    for name, data in API_SEEDS.items():
        with open(os.path.join(api, name), "wb") as f:
            f.write(data)
    # A blank and an "A": edges, then points (x, y) with 'R' as 0 and a
    # blank first byte lifting the pen.
    two = font([b"RZ", b"MWRMKZ RRMYZ RNUVU"], 9, -12, 10)
    with open(os.path.join(fonts, "twoglyphs"), "wb") as f:
        f.write(two)
    with open(os.path.join(fonts, "twoglyphs-cut"), "wb") as f:
        f.write(two[:len(two) - 3])
    plots = os.path.join(here, "corpus", "plotfile_fuzz")
    os.makedirs(plots, exist_ok=True)
    for name, data in PLOT_SEEDS.items():
        with open(os.path.join(plots, name), "wb") as f:
            f.write(data)
    with open(os.path.join(sys.argv[1], "share", "kalto", "fonts", "futura.l"), "rb") as src:
        with open(os.path.join(fonts, "futura.l"), "wb") as f:
            f.write(src.read())


if __name__ == "__main__":
    main()
