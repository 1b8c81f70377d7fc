#!/usr/bin/python3
"""Runs the end-to-end tests of the desktop program.

    run_e2e.py --bin-dir BUILD [--artifacts DIR] [MODULE[.TEST] ...]

Each MODULE is a file test_MODULE.py beside this one (all of them when none is named); every
function test_* in it is one test and receives an E2E object. The tests need a running X server
(DISPLAY) and a D-Bus session with the accessibility bus; run_e2e.sh provides both.
After a failure, the screen and the program's folder (settings, files written, stderr) are kept in
the artifacts folder.
"""

import argparse
import glob
import importlib
import os
import sys
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import fgcli  # noqa: E402
import fgdriver  # noqa: E402

# The locale of every program the tests start. Only C.UTF-8 is sure to exist on every machine
# (de_DE needs the locales package and a generated locale), so numbers in the windows carry a
# decimal point; the settings file keeps its comma whatever the locale.
LOCALE = "C.UTF-8"


class E2E:
    def __init__(self, bin_dir, artifacts, test_name):
        self.funktiograph = os.path.join(bin_dir, "funktiograph")
        self.cli = fgcli.Cli(os.path.join(bin_dir, "funktiograph-cli"), locale=LOCALE)
        self.artifacts = artifacts
        self.test_name = test_name
        self._count = 0

    def program(self, settings=None):
        """A new funktiograph in its own folders; use it in a with statement."""
        self._count += 1
        label = self.test_name if self._count == 1 else f"{self.test_name}-{self._count}"
        return fgdriver.Program(self.funktiograph, settings=settings, locale=LOCALE,
                                artifacts=self.artifacts, label=label)


def collect(selection):
    modules = selection or sorted(os.path.basename(p)[len("test_"):-len(".py")]
                                  for p in glob.glob(os.path.join(HERE, "test_*.py")))
    tests = []
    for item in modules:
        module_name, _, only = item.partition(".")
        module = importlib.import_module(f"test_{module_name}")
        for attr in sorted(vars(module)):
            if attr.startswith("test_") and callable(getattr(module, attr)) and (not only or attr == only):
                tests.append((f"{module_name}.{attr}", getattr(module, attr)))
        if only and not any(name == f"{module_name}.{only}" for name, _ in tests):
            raise SystemExit(f"no test {item}")
    return tests


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin-dir", required=True, help="the build folder with funktiograph and funktiograph-cli")
    parser.add_argument("--artifacts", default=None, help="where to keep screenshots and files of failed tests")
    parser.add_argument("tests", nargs="*")
    args = parser.parse_args()
    # The programs run in folders of their own.
    args.bin_dir = os.path.abspath(args.bin_dir)
    if args.artifacts:
        args.artifacts = os.path.abspath(args.artifacts)

    for program in ("funktiograph", "funktiograph-cli"):
        if not os.access(os.path.join(args.bin_dir, program), os.X_OK):
            raise SystemExit(f"{program} is not built in {args.bin_dir}")

    passed, failed = 0, []
    started = time.monotonic()
    for test_name, test in collect(args.tests):
        t0 = time.monotonic()
        try:
            test(E2E(args.bin_dir, args.artifacts, test_name))
        except Exception:  # a failed test must not stop the others
            failed.append(test_name)
            print(f"FAIL {test_name} ({time.monotonic() - t0:.1f} s)")
            traceback.print_exc(file=sys.stdout)
        else:
            passed += 1
            print(f"ok   {test_name} ({time.monotonic() - t0:.1f} s)")
        sys.stdout.flush()
    print(f"{passed} passed, {len(failed)} failed ({time.monotonic() - started:.1f} s)")
    if failed:
        print("failed: " + ", ".join(failed))
    return 1 if failed or passed == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
