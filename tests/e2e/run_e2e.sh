#!/usr/bin/env bash
# Starts a headless X server and a D-Bus session and runs the end-to-end tests in them:
#     run_e2e.sh --bin-dir BUILD [--artifacts DIR] [MODULE[.TEST] ...]
# Exits with 77 (ctest's "skipped") when a tool the tests need is not installed;
# scripts/install-deps installs them all.
set -u
here="$(cd "$(dirname "$0")" && pwd)"

skip() { echo "e2e tests skipped: $1 (scripts/install-deps installs it)"; exit 77; }
for tool in xvfb-run xauth dbus-run-session xdotool import convert; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is missing"
done
[ -x /usr/bin/python3 ] || skip "/usr/bin/python3 is missing"
/usr/bin/python3 -c 'import pyatspi' >/dev/null 2>&1 || skip "python3-pyatspi is missing"
[ -f /usr/share/dbus-1/services/org.a11y.Bus.service ] || skip "at-spi2-core is missing"

# -noreset: without it the program fails to connect to the server in about one start in five.
# The Python from Debian's own packages: pyatspi lives there, not in another python3 on PATH.
exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  dbus-run-session -- /usr/bin/python3 "$here/run_e2e.py" "$@"
