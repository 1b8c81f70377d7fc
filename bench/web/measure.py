"""Times of the browser page in headless Chromium (not a test; the numbers go into the README):
the page opened from disk until the engine runs and until the default formula's results stand,
the results of x^2 after Enter, and the results of x^2 at step 0,001 on -100..100 after Enter.
Each figure is the median of several runs in a fresh browser.

    python3 bench/web/measure.py [--dist web/dist] [--runs 5]"""

import argparse
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from devtools import Browser, find_chromium  # noqa: E402

TIMEOUT = 120


def enter(browser, formula):
    """Milliseconds from the Enter key in the formula field to the results on the page."""
    before = browser.evaluate("Number(document.body.dataset.commands || 0)")
    browser.evaluate("""(() => { const f = document.getElementById('formula'); f.focus(); f.select();
        window.enterPressedAt = undefined;
        f.addEventListener('keydown', () => { window.enterPressedAt = performance.now(); }, {once: true}); })()""")
    browser.type_text(formula)
    browser.press("Enter", "Enter", 13, "\r")
    browser.wait_for("Number(document.body.dataset.commands || 0) > %d" % before, TIMEOUT)
    return browser.evaluate("window.funktiograph.lastFinished - window.enterPressedAt")


def one_run(chromium, url):
    browser = Browser(chromium, timeout=TIMEOUT)
    try:
        browser.open_page(url)
        browser.wait_for("window.funktiograph && Number(document.body.dataset.commands || 0) >= 1", TIMEOUT)
        ready = browser.evaluate("window.funktiograph.readyAt")
        first = browser.evaluate("window.funktiograph.lastFinished")
        square = enter(browser, "x^2")
        # The options as a user sets them, then the same formula again.
        before = browser.evaluate("Number(document.body.dataset.commands || 0)")
        browser.evaluate("""(() => { window.funktiograph.openOptions();
            const set = (f, t) => { const e = document.getElementById('opt-' + f); e.value = t;
                e.dispatchEvent(new Event('input')); e.dispatchEvent(new Event('blur')); };
            set(0, '-100'); set(1, '100'); set(7, '0,001');
            document.getElementById('options-form').requestSubmit(); })()""")
        browser.wait_for("Number(document.body.dataset.commands || 0) > %d" % before, TIMEOUT)
        fine = enter(browser, "x^2")
        samples = browser.evaluate("window.funktiograph.sampleCount()")
        return ready, first, square, fine, samples
    finally:
        browser.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dist", default="web/dist")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    chromium = find_chromium()
    url = "file://" + os.path.join(os.path.abspath(args.dist), "index.html")
    runs = [one_run(chromium, url) for _ in range(args.runs)]
    names = ["engine running after navigation start", "first results of the default formula after navigation start",
             "x^2 after Enter (201 samples)", "x^2 after Enter at step 0,001 (%d samples)" % runs[0][4]]
    for i, name in enumerate(names):
        values = [r[i] for r in runs]
        print("%-70s median %7.0f ms  (min %.0f, max %.0f)" % (name, statistics.median(values), min(values), max(values)))
    for name in ("funktiograph.js", "index.html", "funktiograph.css"):
        print("%-20s %9d bytes" % (name, os.path.getsize(os.path.join(args.dist, name))))


if __name__ == "__main__":
    main()
