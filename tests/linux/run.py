#!/usr/bin/python3
"""Runs test modules of this folder against the program, each in a private desktop of its own
(see harness.Session). Usage: run.py [--program PATH] [--artifacts DIR] [module ...]"""

import argparse
import glob
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

SKIP = 77


def desktop_of(path):
    """The desktop a module asks for with a line `DESKTOP = "..."`; XEmbed without one."""
    with open(path, encoding="utf-8") as f:
        m = re.search(r'^DESKTOP = "(\w+)"', f.read(), re.M)
    return m.group(1) if m else "xembed"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", default=os.path.join(harness.SOURCE, "build", "linux",
                                                          "mirokane"))
    parser.add_argument("--artifacts", default=None)
    parser.add_argument("modules", nargs="*")
    a = parser.parse_args()
    modules = a.modules or sorted(os.path.basename(p)[:-3]
                                  for p in glob.glob(os.path.join(here, "test_*.py")))
    if not os.access(a.program, os.X_OK):
        print("SKIP: the program %s is not built" % a.program)
        return SKIP
    artifacts = os.path.abspath(a.artifacts or os.path.dirname(a.program))
    os.makedirs(artifacts, exist_ok=True)
    failed = []
    t0 = time.monotonic()
    for module in modules:
        print("== %s" % module, flush=True)
        session = harness.Session(os.path.abspath(a.program), artifacts,
                                  desktop_of(os.path.join(here, module + ".py")))
        try:
            session.start()
            env = dict(session.env, PYTHONPATH=here, PYTHONUNBUFFERED="1",
                       PYTHONWARNINGS="ignore::DeprecationWarning")
            rc = subprocess.run(["/usr/bin/python3", "-m", "unittest", "-v", module], cwd=here,
                                env=env).returncode
        except Exception as e:  # the desktop itself failed
            print("could not set up the desktop: %s\n%s" % (e, session.logs()))
            rc = 1
        finally:
            session.stop()
        if rc != 0:
            failed.append(module)
    print("== %d module(s) in %.1f s; failed: %s" % (len(modules), time.monotonic() - t0,
                                                     ", ".join(failed) or "none"), flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
