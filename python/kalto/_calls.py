"""Every public call of kalto.h under its own name.

Each call goes to the library's guarded twin (trymove for move...), so that a
fatal error raises Error instead of ending the process. The bindings are made
from the declarations the loaded library gives (getcalldeclaration, from the
table of kalto.h): the C types decide how each argument is converted and what
the call returns, so the package binds exactly the calls of its library.

Arguments: a double takes any real number (int, float, NumPy scalars); an int
takes an integer that fits in a C int (bool included); a string takes str
(each character U+0000..U+00FF is the byte of that value: the library's text
is 8-bit) or bytes, never with a NUL; a path or font name takes str, bytes or
a path object (in the file system's encoding); a device name may also be
None, which reads VDEVICE. Point arrays take a sequence of 3-tuples (2-tuples
for poly2) or a NumPy array of shape (n, 3) or (n, 2).

Results: what the C call writes through its pointers, in order, then what it
returns: getviewport() is (left, right, bottom, top), locator() is
(x, y, buttons), getmatrix() a 4x4 list; a single value comes alone.
"""
import collections
import ctypes
import keyword
import operator
import os
import re
import sys

from ._library import load

# String parameters that are not text: device names (None reads VDEVICE)
# and names of files.
DEVICE_NAMES = {"vstart", "vnewdev"}
FILE_NAMES = {"voutput", "font", "loadfontfile", "plotfile"}

# The longest device name getdevicename writes, terminator included, with
# room to spare.
DEVICENAMELEN = 64

INT_MIN, INT_MAX = -(2 ** 31), 2 ** 31 - 1


class Error(Exception):
    """A fatal error of the library: its message, without the line end some
    messages have. The library has been left stopped; the next vstart
    works."""

    __module__ = "kalto"


_lib = load()
try:
    _lib.getfatalerror.restype = ctypes.c_char_p
    _lib.getfatalerror.argtypes = []
    _lib.getcalldeclaration.restype = ctypes.c_char_p
    _lib.getcalldeclaration.argtypes = [ctypes.c_int]
except AttributeError:
    raise ImportError("kalto: %s has no guarded calls; it is older than this package" % _lib._name) from None
_getfatalerror = _lib.getfatalerror


def declarations():
    """The declarations of the calls the library has twins of, in the order
    of kalto.h's table."""
    found = []
    while True:
        d = _lib.getcalldeclaration(len(found))
        if d is None:
            return found
        found.append(d.decode("ascii") + ";")


# Whether a device is started, as far as these bindings have seen: the
# context managers of the Pythonic layer ask it.
state = {"started": False}
# What a successful call of each of these leaves it at.
STARTS = {"vstart": True, "vnewdev": True, "vexit": False}


def _fail():
    state["started"] = False
    raise Error(_getfatalerror().decode("latin-1").rstrip("\n"))


# ---------------------------------------------------------------------------
# Argument conversion. Doubles go to ctypes as they are, which takes the
# numbers; the checks here explain a refusal after ctypes made it.


def _int(value, call, param):
    try:
        v = operator.index(value)
    except TypeError:
        raise TypeError("%s(): %s must be an integer, not %s" % (call, param, type(value).__name__)) from None
    if not INT_MIN <= v <= INT_MAX:
        raise OverflowError("%s(): %s = %d does not fit in a C int" % (call, param, v))
    return v


def _axis(value, call, param):
    if isinstance(value, str):
        if len(value) != 1:
            raise TypeError("%s(): %s must be one character or its code, not %r" % (call, param, value))
        return ord(value)
    return _int(value, call, param)


def _nonul(b, call, param):
    if b"\0" in b:
        raise ValueError("%s(): %s holds a NUL character" % (call, param))
    return b


def _text(value, call, param):
    if isinstance(value, str):
        try:
            b = value.encode("latin-1")
        except UnicodeEncodeError as e:
            raise UnicodeEncodeError(e.encoding, e.object, e.start, e.end,
                                     "%s(): %s holds a character beyond U+00FF" % (call, param)) from None
    elif isinstance(value, (bytes, bytearray)):
        b = bytes(value)
    else:
        raise TypeError("%s(): %s must be str or bytes, not %s" % (call, param, type(value).__name__))
    return _nonul(b, call, param)


def _devicename(value, call, param):
    return None if value is None else _text(value, call, param)


def _filename(value, call, param):
    try:
        b = os.fsencode(value)
    except TypeError:
        raise TypeError("%s(): %s must be str, bytes or a path, not %s" % (call, param, type(value).__name__)) from None
    return _nonul(b, call, param)


def _char(value, call, param):
    if isinstance(value, int):
        if not 0 <= value <= 255:
            raise ValueError("%s(): %s must be a character code 0..255" % (call, param))
        return bytes([value])
    b = _text(value, call, param)
    if len(b) != 1:
        raise ValueError("%s(): %s must be one character" % (call, param))
    return b


def _double(value, call, param):
    if isinstance(value, (str, bytes)) or not hasattr(value, "__float__"):
        raise TypeError("%s(): %s must be a real number, not %s" % (call, param, type(value).__name__))
    try:
        return float(value)
    except OverflowError:
        raise OverflowError("%s(): %s is too large for a double" % (call, param)) from None


def _badarguments(call, params, values):
    """Raises the exception that says why ctypes refused the arguments."""
    for (kind, param), value in zip(params, values):
        if kind == "double":
            _double(value, call, param)
    raise TypeError("%s(): bad arguments %r" % (call, values))


def _filenames(paths, call, param):
    """The count and a C array of the file names in the sequence paths."""
    if isinstance(paths, (str, bytes, os.PathLike)) or not hasattr(paths, "__len__"):
        raise TypeError("%s(): %s must be a sequence of file names, not %s" % (call, param, type(paths).__name__))
    names = [_filename(p, call, param) for p in paths]
    return len(names), (ctypes.c_char_p * max(len(names), 1))(*names)


class _PlotStats(ctypes.Structure):
    """kalto.h's PlotStats."""
    _fields_ = [("strokes", ctypes.c_long), ("pendownmm", ctypes.c_double), ("penupmm", ctypes.c_double),
                ("lifts", ctypes.c_long), ("penchanges", ctypes.c_long), ("pages", ctypes.c_long),
                ("escapes", ctypes.c_long), ("skipped", ctypes.c_long)]


PlotStats = collections.namedtuple("PlotStats", [f for f, _ in _PlotStats._fields_])
PlotStats.__module__ = "kalto"
PlotStats.__doc__ = "What a plot file's drawing holds (kalto.h's PlotStats); lengths in millimetres."

# Flags of plotfile and plotfiles (kalto.h).
PLOTTRUESIZE = 1
PLOTOPTIMIZE = 2


def _stats(s):
    return PlotStats(*(getattr(s, f) for f in PlotStats._fields))


_POINT = {3: ctypes.c_float * 3, 2: ctypes.c_float * 2}


def _points(points, dim, call):
    """The vertex count and a pointer to n rows of dim floats. A NumPy array
    is passed as it stands when it is float32 and C-contiguous, else
    converted once; other sequences are copied point by point. NumPy is
    never imported here: an array comes from a program that has."""
    _np = sys.modules.get("numpy")
    if _np is not None and isinstance(points, _np.ndarray):
        if points.dtype.kind not in "fiub":
            raise TypeError("%s(): points must be numbers, not %s" % (call, points.dtype))
        if points.ndim != 2 or points.shape[1] != dim:
            raise ValueError("%s(): points must have shape (n, %d), not %s" % (call, dim, points.shape))
        if points.dtype != _np.float32 or not points.flags.c_contiguous:
            points = _np.ascontiguousarray(points, dtype=_np.float32)
        n = points.shape[0]
        if n > INT_MAX:
            raise OverflowError("%s(): too many points" % call)
        # The array stays referenced by the caller's frame for the call.
        return n, points, points.ctypes.data
    try:
        n = len(points)
    except TypeError:
        raise TypeError("%s(): points must be a sequence of points, not %s" % (call, type(points).__name__)) from None
    if isinstance(points, (str, bytes)):
        raise TypeError("%s(): points must be a sequence of points, not %s" % (call, type(points).__name__))
    buf = (_POINT[dim] * n)()
    for i, p in enumerate(points):
        if isinstance(p, (str, bytes)):
            raise TypeError("%s(): point %d must be a sequence of numbers, not %s" % (call, i, type(p).__name__))
        try:
            buf[i][:] = p
        except ValueError:
            raise ValueError("%s(): point %d must have %d coordinates" % (call, i, dim)) from None
        except (TypeError, OverflowError) as e:
            raise type(e)("%s(): point %d: %s" % (call, i, e)) from None
    return n, buf, ctypes.addressof(buf)


def _floats(value, count, call, param):
    """A C array of count floats from a flat or nested sequence (a matrix is
    4 rows of 4) or a NumPy array."""
    rows = 4 if count == 16 else 1
    _np = sys.modules.get("numpy")
    if _np is not None and isinstance(value, _np.ndarray):
        if value.dtype.kind not in "fiub":
            raise TypeError("%s(): %s must be numbers, not %s" % (call, param, value.dtype))
        value = value.tolist()
    try:
        flat = [c for row in value for c in row] if rows > 1 else list(value)
        if len(flat) != count or (rows > 1 and len(value) != rows):
            raise ValueError
    except (TypeError, ValueError):
        shape = "4 rows of 4 numbers" if rows > 1 else "%d numbers" % count
        raise (ValueError if hasattr(value, "__len__") and not isinstance(value, (str, bytes)) else TypeError)(
            "%s(): %s must be %s" % (call, param, shape)) from None
    try:
        return (ctypes.c_float * count)(*flat)
    except (TypeError, OverflowError) as e:
        raise type(e)("%s(): %s: %s" % (call, param, e)) from None


def _matrix(buf):
    return [list(buf[r * 4:r * 4 + 4]) for r in range(4)]


# ---------------------------------------------------------------------------
# The bindings.

_DECLARATION = re.compile(r"^(.*?\W)(\w+)\((.*)\);$")
_PARAMETER = re.compile(r"^(.*?)(\w+)((?:\[\d*\])*)$")
_TYPESPACE = re.compile(r"\s*([*\[])")


def parse(prototype):
    """(result type, name, [(C type, parameter name)]) of one declaration."""
    m = _DECLARATION.match(prototype.strip())
    result, name, params = " ".join(m.group(1).split()), m.group(2), m.group(3)
    parsed = []
    if params != "void":
        for p in params.split(","):
            pm = _PARAMETER.match(p.strip())
            parsed.append((_ctype(pm.group(1) + pm.group(3)), pm.group(2)))
    return _ctype(result), name, parsed


def _ctype(text):
    """A C type written one way: "const char*", "float[][3]"."""
    return _TYPESPACE.sub(r"\1", " ".join(text.split())).strip()


# The conversion of each kind of string (the accelerator's letters): device
# name, file name, text.
_STRINGS = {"n": "_devicename", "f": "_filename", "t": "_text"}

_RESULTS = {
    "void": None,
    "int": ctypes.c_int,
    "float": ctypes.c_float,
    "char*": ctypes.c_char_p,
    "FILE*": ctypes.c_void_p,
    "const char*": ctypes.c_char_p,
}


def _bind(prototype, scope):
    """(name, source, signature, parameters) of the Python function for the
    call prototype declares, its twin put into scope; signature is the
    accelerator's ("ddd" for three doubles) where it can take the call, else
    None. None for a call with a type this package does not know (one of a
    newer library), which is left out."""
    result, name, params = parse(prototype)
    if result not in _RESULTS:
        return None
    # The kind of the call's strings, a letter of _STRINGS.
    strings = "n" if name in DEVICE_NAMES else "f" if name in FILE_NAMES else "t"
    signature = None
    if result in ("void", "int", "float") and all(t in ("double", "int", "const char*") for t, _ in params):
        kinds = {"double": "d", "int": "i", "const char*": strings}
        signature = "".join(kinds[t] for t, _ in params) + {"void": "", "int": ">i", "float": ">f"}[result]
    # A C parameter named like a Python keyword gets a mark.
    params = [(ctype, pname + "_" if keyword.iskeyword(pname) else pname) for ctype, pname in params]
    argtypes = []
    args = []       # the Python function's parameters
    prepare = []    # lines run before the call
    passed = []     # the twin's arguments
    outputs = []    # what the Python function returns, in order
    checked = []    # (kind, name) of the arguments ctypes converts itself
    skip = set()
    for i, (ctype, pname) in enumerate(params):
        if pname in skip:
            continue
        if ctype == "double":
            argtypes.append(ctypes.c_double)
            args.append(pname)
            passed.append(pname)
            checked.append(("double", pname))
        elif ctype == "int" and i + 1 < len(params) and params[i + 1][0].startswith("float[]"):
            # n and the vertex array: one Python argument.
            dim = int(params[i + 1][0][len("float[]["):-1])
            vname = params[i + 1][1]
            skip.add(vname)
            argtypes += [ctypes.c_int, ctypes.c_void_p]
            args.append("points")
            prepare.append("%s, _keep, _address = _points(points, %d, %r)" % (pname, dim, name))
            passed += [pname, "_address"]
        elif ctype == "int" and i + 1 < len(params) and params[i + 1][0] == "const char*const[]":
            # n and the file names: one Python argument.
            vname = params[i + 1][1]
            skip.add(vname)
            argtypes += [ctypes.c_int, ctypes.c_void_p]
            args.append(vname)
            prepare.append("%s, _%s = _filenames(%s, %r, %r)" % (pname, vname, vname, name, vname))
            passed += [pname, "_" + vname]
        elif ctype == "int":
            argtypes.append(ctypes.c_int)
            args.append(pname)
            conv = "_axis" if (name, pname) == ("rotate", "axis") else "_int"
            prepare.append("%s = %s(%s, %r, %r)" % (pname, conv, pname, name, pname))
            passed.append(pname)
        elif ctype == "char":
            argtypes.append(ctypes.c_char)
            args.append(pname)
            prepare.append("%s = _char(%s, %r, %r)" % (pname, pname, name, pname))
            passed.append(pname)
        elif ctype == "const char*":
            argtypes.append(ctypes.c_char_p)
            args.append(pname)
            prepare.append("%s = %s(%s, %r, %r)" % (pname, _STRINGS[strings], pname, name, pname))
            passed.append(pname)
        elif ctype in ("float*", "int*"):
            ct = ctypes.c_float if ctype == "float*" else ctypes.c_int
            argtypes.append(ctypes.POINTER(ct))
            prepare.append("_%s = _%s()" % (pname, ct.__name__))
            passed.append("_byref(_%s)" % pname)
            outputs.append("_%s.value" % pname)
        elif ctype == "char*":  # getdevicename's buffer
            argtypes.append(ctypes.c_char_p)
            prepare.append("_%s = _buffer(%d)" % (pname, DEVICENAMELEN))
            passed.append("_%s" % pname)
            outputs.append("_%s.value.decode('latin-1')" % pname)
        elif ctype == "PlotStats*":
            argtypes.append(ctypes.c_void_p)
            prepare.append("_%s = _PlotStats()" % pname)
            passed.append("_byref(_%s)" % pname)
            outputs.append("_stats(_%s)" % pname)
        elif ctype in ("const Matrix", "const Vector"):
            argtypes.append(ctypes.c_void_p)
            args.append(pname)
            prepare.append("_%s = _floats(%s, %d, %r, %r)" % (pname, pname, 16 if "Matrix" in ctype else 4, name, pname))
            passed.append("_%s" % pname)
        elif ctype in ("Matrix", "Vector"):
            argtypes.append(ctypes.c_void_p)
            count = 16 if ctype == "Matrix" else 4
            prepare.append("_%s = (_c_float * %d)()" % (pname, count))
            passed.append("_%s" % pname)
            outputs.append(("_matrix(_%s)" if count == 16 else "list(_%s)") % pname)
        else:
            return None
    restype = _RESULTS[result]
    if restype is not None:
        argtypes.append(ctypes.POINTER(restype))
        prepare.append("_result = _%s()" % restype.__name__)
        passed.append("_byref(_result)")
        if result == "char*":
            pass  # getdevicename returns its buffer, already an output
        elif result == "const char*":
            outputs.append("_result.value.decode('latin-1')")
        else:
            outputs.append("_result.value")
    twin = getattr(_lib, "try" + name)
    twin.argtypes = argtypes
    twin.restype = ctypes.c_int
    scope["_try_" + name] = twin

    call = "_try_%s(%s)" % (name, ", ".join(passed))
    lines = ["def %s(%s):" % (name, ", ".join(args))]
    lines += ["    " + p for p in prepare]
    if checked:
        lines += ["    try:",
                  "        _r = " + call,
                  "    except _ArgumentError:",
                  "        _badarguments(%r, %r, (%s,))" % (name, checked, ", ".join(a for _, a in checked))]
    else:
        lines.append("    _r = " + call)
    lines += ["    if _r:", "        _fail()"]
    if name in STARTS:
        lines.append("    _state['started'] = %s" % STARTS[name])
    if outputs:
        lines.append("    return " + (outputs[0] if len(outputs) == 1 else "(%s)" % ", ".join(outputs)))
    return name, "\n".join(lines), signature, args


def _accelerator():
    """The compiled accelerator, or None: kalto/_fast where it was installed
    with the package, else kalto_fast beside the library the package loaded
    (a build tree). It must be built for this interpreter: its file name
    says for which."""
    try:
        from . import _fast
        return _fast
    except ImportError:
        pass
    if os.sep not in _lib._name:
        return None
    import importlib.machinery
    import importlib.util
    folder = os.path.dirname(os.path.abspath(_lib._name))
    for suffix in importlib.machinery.EXTENSION_SUFFIXES:
        path = os.path.join(folder, "kalto_fast" + suffix)
        if os.path.exists(path):
            found = importlib.util.spec_from_file_location("kalto._fast", path)
            module = importlib.util.module_from_spec(found)
            try:
                found.loader.exec_module(module)
            except ImportError:
                return None
            return module
    return None


def _bindall(namespace):
    """Binds every call the library declares into namespace, compiled in one
    go; returns their names."""
    scope = {
        "_points": _points, "_int": _int, "_axis": _axis, "_char": _char, "_text": _text,
        "_devicename": _devicename, "_filename": _filename, "_floats": _floats, "_matrix": _matrix,
        "_filenames": _filenames, "_PlotStats": _PlotStats, "_stats": _stats,
        "_badarguments": _badarguments, "_fail": _fail, "_state": state, "_ArgumentError": ctypes.ArgumentError,
        "_byref": ctypes.byref, "_buffer": ctypes.create_string_buffer,
        "_c_float": ctypes.c_float, "_c_int": ctypes.c_int, "_c_char_p": ctypes.c_char_p, "_c_void_p": ctypes.c_void_p,
    }
    bound = {}
    for declaration in declarations():
        made = _bind(declaration, scope)
        if made is not None:
            bound[made[0]] = (declaration,) + made[1:]
    exec("\n\n".join(source for _, source, _, _ in bound.values()), scope)
    fast = _accelerator()
    for name, (declaration, _, signature, args) in bound.items():
        function = scope[name]
        function.__qualname__ = name
        function.__module__ = "kalto"
        function.__doc__ = "%s (kalto.h)" % declaration
        PURE[name] = function
        if fast is not None and signature is not None:
            address = ctypes.cast(scope["_try_" + name], ctypes.c_void_p).value
            doc = "%s(%s)\n--\n\n%s" % (name, ", ".join(args), function.__doc__)
            started = (state, STARTS[name]) if name in STARTS else ()
            try:
                function = fast.bind(name, address, signature, function, _fail, doc, *started)
                ACCELERATED.append(name)
            except ValueError:
                pass  # a shape it cannot call: the Python function serves
        namespace[name] = function
    return list(bound)


# The Python function of every call, and the calls the accelerator takes
# (with the plain arguments it handles; anything else goes to the Python
# function).
PURE = {}
ACCELERATED = []


# Every call, bound here: the package exports these names.
NAMES = _bindall(globals())
__all__ = NAMES + ["Error"]
if "plotfile" in NAMES:
    __all__ += ["PlotStats", "PLOTTRUESIZE", "PLOTOPTIMIZE"]
