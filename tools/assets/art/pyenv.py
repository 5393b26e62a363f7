"""Makes sure the asset tools run under the system Python, which has Pillow, numpy and pycairo.

A user-level Python (pyenv, a virtualenv) may shadow /usr/bin/python3 without those packages;
rather than fail with an import error, the scripts restart themselves under the system one.
"""
import os
import sys

SYSTEM_PYTHON = "/usr/bin/python3"


def ensure_modules():
    try:
        import cairo  # noqa: F401
        import numpy  # noqa: F401
        import PIL  # noqa: F401
        return
    except ImportError as error:
        missing = error
    here = os.path.realpath(sys.executable)
    if os.path.exists(SYSTEM_PYTHON) and here != os.path.realpath(SYSTEM_PYTHON) \
            and not os.environ.get("PICNIC_ASSETS_REEXEC"):
        os.environ["PICNIC_ASSETS_REEXEC"] = "1"
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON] + sys.argv)
    sys.stderr.write("asset tools need python3-pil, python3-numpy and python3-cairo "
                     "(scripts/setup.sh installs them): %s\n" % missing)
    sys.exit(2)
