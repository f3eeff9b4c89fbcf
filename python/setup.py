# The accelerator (kalto/_fast.c) is built where a compiler and the
# interpreter's headers are at hand; without them the package calls through
# ctypes alone. Everything else is in pyproject.toml.
from setuptools import Extension, setup

setup(ext_modules=[Extension("kalto._fast", ["kalto/_fast.c"], optional=True)])
