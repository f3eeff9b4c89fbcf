"""Prints the folder where the Python running this looks for packages
installed under the prefix given as the only argument.

The interpreter's own site folders come first (Debian's dist-packages under
/usr and /usr/local); any other prefix gets the standard layout,
PREFIX/lib/pythonX.Y/site-packages, as a virtual environment there has it.
"""
import os
import site
import sys
import sysconfig


def sitedir(prefix):
    prefix = os.path.abspath(prefix)
    for d in site.getsitepackages():
        if os.path.relpath(d, prefix).split(os.sep)[0] == "lib":
            return d
    return sysconfig.get_path("purelib", "posix_prefix", vars={"base": prefix, "platbase": prefix})


if __name__ == "__main__":
    print(sitedir(sys.argv[1]))
