/* The package's accelerator: callables for the library's guarded calls whose
 * arguments are doubles, ints and at most one string, with no result or an
 * int or float one (move, draw, color, rotate, vstart, drawstr, getkey...),
 * made from the twin's address that ctypes found, so that a call costs what
 * the interpreter takes to call a builtin, with no ctypes conversion.
 *
 * Only the plain case runs here: floats and ints given by position (an int
 * within a C int where an int is wanted), str or bytes without a NUL, None
 * for a device name. Anything else (keywords, a bool, a NumPy scalar, a path
 * object, a wrong count, a bad value) goes to the package's own Python
 * function for the call, which converts or refuses it as it always does. A
 * twin that returns -1 calls the package's failure function, which raises
 * kalto.Error. The interpreter lock is held through the call, as for every
 * call of the library.
 *
 * Nothing of kalto is linked or included: the library is the one the
 * package loaded. */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <limits.h>
#include <stdint.h>
#include <string.h>

#if PY_VERSION_HEX < 0x03090000
#define PyObject_Vectorcall _PyObject_Vectorcall
#endif

#define MAXARGS 8

typedef int (*Twin0)(void);
typedef int (*TwinD)(double);
typedef int (*TwinDD)(double, double);
typedef int (*TwinDDD)(double, double, double);
typedef int (*TwinDDDD)(double, double, double, double);
typedef int (*TwinDDDDDD)(double, double, double, double, double, double);
typedef int (*TwinDDDDDDD)(double, double, double, double, double, double, double);
typedef int (*TwinI)(int);
typedef int (*TwinII)(int, int);
typedef int (*TwinIIII)(int, int, int, int);
typedef int (*TwinDI)(double, int);
typedef int (*TwinDDI)(double, double, int);
typedef int (*TwinS)(const char *);
typedef int (*TwinToI)(int *);
typedef int (*TwinToF)(float *);
typedef int (*TwinSToI)(const char *, int *);
typedef int (*TwinSToF)(const char *, float *);

/* The shapes the accelerator can call: the letters of the parameters (d a
 * double, i an int, s a string), then > and the result's (i or f) where the
 * twin gives one through its last argument. A signature names each string
 * by its kind instead: t text (str of U+0000..U+00FF, or bytes), f a file
 * name (str in the file system's encoding, or bytes), n a device name (text,
 * or None for the null name). */
static const char *const SHAPES[] = {"",   "d",  "dd",   "ddd", "dddd", "dddddd", "ddddddd", "i",   "ii",
                                     "iiii", "di", "ddi", "s",  ">i",   ">f",     "s>i",     "s>f", NULL};

typedef struct {
  PyObject_HEAD
  PyMethodDef def;        /* the builtin's own entry: it lives as long as this */
  char name[32];
  char doc[256];
  void (*twin)(void);
  int shape;              /* index into SHAPES */
  char params[MAXARGS + 1];
  char result;            /* 0, 'i' or 'f' */
  Py_ssize_t count;
  PyObject *slow;         /* the package's Python function for the call */
  PyObject *fail;         /* raises kalto.Error after a failed twin */
  PyObject *state;        /* the package's record of a started device, or NULL */
  PyObject *started;      /* what a successful call sets it to */
} Binding;

static void binding_dealloc(Binding *self) {
  Py_XDECREF(self->slow);
  Py_XDECREF(self->fail);
  Py_XDECREF(self->state);
  Py_XDECREF(self->started);
  Py_TYPE(self)->tp_free((PyObject *)self);
}

static PyTypeObject BindingType = {
    PyVarObject_HEAD_INIT(NULL, 0)
    .tp_name = "kalto._fast.Binding",
    .tp_basicsize = sizeof(Binding),
    .tp_dealloc = (destructor)binding_dealloc,
    .tp_flags = Py_TPFLAGS_DEFAULT,
    .tp_doc = "What an accelerated call keeps: the twin, its signature, its Python function.",
};

/* The arguments as the twin takes them. */
typedef struct {
  double d[MAXARGS];
  int i[MAXARGS];
  const char *s;
  int nd, ni;
  PyObject *owned;  /* bytes made for s, released after the call */
  int resulti;
  float resultf;
} Arguments;

static int calltwin(const Binding *b, Arguments *a) {
  const double *d = a->d;
  const int *i = a->i;
  switch (b->shape) {
    case 0: return ((Twin0)b->twin)();
    case 1: return ((TwinD)b->twin)(d[0]);
    case 2: return ((TwinDD)b->twin)(d[0], d[1]);
    case 3: return ((TwinDDD)b->twin)(d[0], d[1], d[2]);
    case 4: return ((TwinDDDD)b->twin)(d[0], d[1], d[2], d[3]);
    case 5: return ((TwinDDDDDD)b->twin)(d[0], d[1], d[2], d[3], d[4], d[5]);
    case 6: return ((TwinDDDDDDD)b->twin)(d[0], d[1], d[2], d[3], d[4], d[5], d[6]);
    case 7: return ((TwinI)b->twin)(i[0]);
    case 8: return ((TwinII)b->twin)(i[0], i[1]);
    case 9: return ((TwinIIII)b->twin)(i[0], i[1], i[2], i[3]);
    case 10: return ((TwinDI)b->twin)(d[0], i[0]);
    case 11: return ((TwinDDI)b->twin)(d[0], d[1], i[0]);
    case 12: return ((TwinS)b->twin)(a->s);
    case 13: return ((TwinToI)b->twin)(&a->resulti);
    case 14: return ((TwinToF)b->twin)(&a->resultf);
    case 15: return ((TwinSToI)b->twin)(a->s, &a->resulti);
    case 16: return ((TwinSToF)b->twin)(a->s, &a->resultf);
  }
  return -1; /* not reached: bind() takes only the shapes above */
}

/* The bytes of a string argument of the given kind, in a->s; 0 when the
 * value is not one the plain case takes. */
static int takestring(char kind, PyObject *v, Arguments *a) {
  const char *bytes;
  Py_ssize_t size;
  if (kind == 'n' && v == Py_None) {
    a->s = NULL;
    return 1;
  }
  if (PyBytes_CheckExact(v)) {
    bytes = PyBytes_AS_STRING(v);
    size = PyBytes_GET_SIZE(v);
  } else if (PyUnicode_CheckExact(v) && kind == 'f') {
    a->owned = PyUnicode_EncodeFSDefault(v);
    if (!a->owned) {
      PyErr_Clear();
      return 0;
    }
    bytes = PyBytes_AS_STRING(a->owned);
    size = PyBytes_GET_SIZE(a->owned);
  } else if (PyUnicode_CheckExact(v) && PyUnicode_READY(v) == 0 && PyUnicode_KIND(v) == PyUnicode_1BYTE_KIND) {
    /* Every character is U+0000..U+00FF: the byte of its value. */
    bytes = (const char *)PyUnicode_1BYTE_DATA(v);
    size = PyUnicode_GET_LENGTH(v);
  } else {
    return 0;
  }
  if (memchr(bytes, 0, (size_t)size)) return 0;
  a->s = bytes;
  return 1;
}

static PyObject *call(PyObject *self, PyObject *const *args, Py_ssize_t nargs, PyObject *kwnames) {
  Binding *b = (Binding *)self;
  Arguments a;
  int failed;
  a.nd = a.ni = 0;
  a.s = NULL;
  a.owned = NULL;
  if (kwnames || nargs != b->count) goto slow;
  for (Py_ssize_t k = 0; k < nargs; k++) {
    PyObject *v = args[k];
    char kind = b->params[k];
    if (kind == 'd') {
      if (PyFloat_CheckExact(v)) {
        a.d[a.nd++] = PyFloat_AS_DOUBLE(v);
      } else if (PyLong_CheckExact(v)) {
        double x = PyLong_AsDouble(v);
        if (x == -1.0 && PyErr_Occurred()) {
          PyErr_Clear(); /* too large: the Python function says so */
          goto slow;
        }
        a.d[a.nd++] = x;
      } else {
        goto slow;
      }
    } else if (kind == 'i') {
      int overflow = 0;
      long x;
      if (!PyLong_CheckExact(v)) goto slow;
      x = PyLong_AsLongAndOverflow(v, &overflow);
      if (overflow || x < INT_MIN || x > INT_MAX) goto slow;
      a.i[a.ni++] = (int)x;
    } else if (!takestring(kind, v, &a)) {
      goto slow;
    }
  }
  failed = calltwin(b, &a) != 0;
  Py_XDECREF(a.owned);
  if (failed) return PyObject_CallObject(b->fail, NULL);
  if (b->state && PyDict_SetItemString(b->state, "started", b->started) < 0) return NULL;
  if (b->result == 'i') return PyLong_FromLong(a.resulti);
  if (b->result == 'f') return PyFloat_FromDouble(a.resultf);
  Py_RETURN_NONE;
slow:
  Py_XDECREF(a.owned);
  return PyObject_Vectorcall(b->slow, args, (size_t)nargs, kwnames);
}

/* bind(name, address, signature, slow, fail, doc[, state, started]): the
 * builtin for the twin at address, or ValueError for a signature it cannot
 * call. With state, a successful call sets state["started"] to started. */
static PyObject *bind(PyObject *module, PyObject *args) {
  const char *name, *signature, *doc, *arrow;
  unsigned long long address;
  PyObject *slow, *fail, *state = NULL, *started = NULL;
  char shape[MAXARGS + 4];
  size_t count;
  int found = -1;
  Binding *b;
  PyObject *function, *owner;
  (void)module;
  if (!PyArg_ParseTuple(args, "sKsOOs|O!O", &name, &address, &signature, &slow, &fail, &doc, &PyDict_Type, &state,
                        &started))
    return NULL;
  arrow = strchr(signature, '>');
  count = arrow ? (size_t)(arrow - signature) : strlen(signature);
  if (strlen(signature) < sizeof shape) {
    for (size_t k = 0; signature[k]; k++) {
      char c = signature[k];
      shape[k] = (k < count && (c == 't' || c == 'f' || c == 'n')) ? 's' : c;
    }
    shape[strlen(signature)] = 0;
    for (int k = 0; SHAPES[k]; k++)
      if (strcmp(SHAPES[k], shape) == 0) found = k;
  }
  if (found < 0 || address == 0 || strlen(name) >= sizeof b->name || strlen(doc) >= sizeof b->doc ||
      (state && !started)) {
    PyErr_Format(PyExc_ValueError, "kalto._fast: cannot bind %s(%s)", name, signature);
    return NULL;
  }
  if (!PyCallable_Check(slow) || !PyCallable_Check(fail)) {
    PyErr_SetString(PyExc_TypeError, "kalto._fast: slow and fail must be callable");
    return NULL;
  }
  b = PyObject_New(Binding, &BindingType);
  if (!b) return NULL;
  strcpy(b->name, name);
  strcpy(b->doc, doc);
  memcpy(b->params, signature, count);
  b->params[count] = 0;
  b->result = arrow ? arrow[1] : 0;
  b->count = (Py_ssize_t)count;
  b->shape = found;
  b->twin = (void (*)(void))(uintptr_t)address;
  Py_INCREF(slow);
  b->slow = slow;
  Py_INCREF(fail);
  b->fail = fail;
  Py_XINCREF(state);
  b->state = state;
  Py_XINCREF(started);
  b->started = started;
  b->def.ml_name = b->name;
  b->def.ml_meth = (PyCFunction)(void (*)(void))call;
  b->def.ml_flags = METH_FASTCALL | METH_KEYWORDS;
  b->def.ml_doc = b->doc;
  owner = PyUnicode_FromString("kalto");
  if (!owner) {
    Py_DECREF(b);
    return NULL;
  }
  function = PyCFunction_NewEx(&b->def, (PyObject *)b, owner);
  Py_DECREF(owner);
  Py_DECREF(b); /* the builtin holds it */
  return function;
}

static PyMethodDef methods[] = {
    {"bind", bind, METH_VARARGS,
     "bind(name, address, signature, slow, fail, doc[, state, started]): a builtin calling the guarded twin at address."},
    {NULL, NULL, 0, NULL},
};

static struct PyModuleDef module = {
    PyModuleDef_HEAD_INIT, "_fast", "Builtins for the library's guarded calls of plain arguments.", -1, methods,
    NULL, NULL, NULL, NULL,
};

PyMODINIT_FUNC PyInit__fast(void) {
  if (PyType_Ready(&BindingType) < 0) return NULL;
  return PyModule_Create(&module);
}
