"""The page in a real browser against funktiograph-cli: for each formula and settings of the
table, what the page shows (formulas, symmetry, the three tables, value table cells, the
integral) and the files it downloads (report, value table file) equal what funktiograph-cli
prints and writes for the same formula and the settings file the page stored; a refused
formula shows the tool's message with the caret at the fault. The graph: for a table of
formulas, settings and sizes the page's drawing list equals the desktop's (fg-drawing-list),
also after the window changes its size; the SVG download is the desktop's SVG of the list,
the PNG has the list's size at any pixel density; the readout under the pointer and at the
keyboard's point shows x, y and f(x) as the desktop's status bar.

Exit status 0: passed, 1: failed, 77: skipped (no page built or no browser; outside CI only)."""

import argparse
import base64
import functools
import json
import math
import os
import pty
import re
import select
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, DevToolsError, find_chromium  # noqa: E402

SKIP = 77

# Settings are typed into the options dialog; fields not named keep their text of the
# previous case. Field numbers: 0 von, 1 bis, 2 Genauigkeit, 3 xmin, 4 xmax, 5 ymin, 6 ymax,
# 7 Schrittweite.
CASES = [
    {"formula": "x^2", "integral": (0, "0", "3")},
    {"formula": "x^3-3*x", "fields": {0: "-10", 1: "10", 7: "0,5", 2: "-6"}, "integral": (1, "-1", "2")},
    {"formula": "sin(x)", "fields": {7: "0,1", 2: "-12"}, "integral": (3, "3", "0")},
    {"formula": "1/x", "fields": {0: "-5", 1: "5", 7: "0,25", 2: "-8"}, "integral": (0, "1", "4")},
    {"formula": "ln(x)", "integral": (2, "1", "2,5")},
    {"formula": "(x+1)/(x-2)", "fields": {0: "-20", 1: "20", 7: "1"}, "integral": (0, "3", "5")},
    {"formula": "x^4-2*x^2+0.5", "fields": {0: "-3", 1: "3", 7: "0,01", 2: "-10"}, "integral": (1, "-1", "1")},
    {"formula": "sqrt(x)*exp(-x)", "fields": {0: "-2", 1: "8", 7: "0,125"}, "integral": (3, "0", "2")},
    # Powers, exponentials and logarithms in the extended format at a few thousand samples each:
    # the browser's long double is wider than the desktop's, and its library computes them apart.
    {"formula": "exp(x)*sin(x)", "fields": {0: "-10", 1: "10", 7: "0,01", 2: "-8"}, "integral": (0, "-3", "3")},
    {"formula": "x^1.5-lg(x)+ld(x)", "fields": {0: "0", 1: "20", 7: "0,005"}, "integral": (2, "1", "9")},
    {"formula": "2^x-x^7/1000", "fields": {0: "-30", 1: "30", 7: "0,01", 2: "-5"}, "integral": (1, "0", "4")},
    {"formula": "arsinh(x)+arcosh(abs(x)+1)+artanh(x/20)+tanh(x)", "fields": {0: "-10", 1: "10", 7: "0,01"},
     "integral": (3, "-2", "2")},
    {"formula": "(x^2-1)/(x^2-4)", "fields": {0: "-6", 1: "6", 7: "0,05", 2: "-9"}, "integral": (0, "-1", "1")},
    {"formula": "abs(x)-int(x)+sign(x)", "fields": {0: "-5", 1: "5", 7: "0,1"}, "integral": (0, "-2,5", "2,5")},
    # No derivative can be formed: the tool's remark, and n.d. wherever their values stand.
    {"formula": "rez(x)", "fields": {0: "-3", 1: "3", 7: "0,25"}, "integral": (0, "1", "2")},
    # More columns than a browser lets an element be wide: the scroll bar stands for several.
    {"formula": "x^3/1000-x", "fields": {0: "-100", 1: "100", 7: "0,005", 2: "-8"}, "integral": (0, "-10", "10")},
    # 10,186 zeros, as many extrema and inflection points: every table ends after 10,000 with
    # "…" and says where.
    {"formula": "sin(200*x)", "fields": {0: "-80", 1: "80", 7: "0,007"}, "integral": (0, "0", "1"), "cut": True},
    # Number texts both ways: literals the scanner reads, constants the printer writes.
    {"formula": "0.1*x^3-1.7E-3*x+123456.789-2.5e2/x", "fields": {7: "0,2"}, "integral": (0, "1", "2")},
]

REFUSED = ["x^", "sin(x", "2*+x", "y+1", "x^2)", "ärger", "ä+x^", "1E400*x", "1/0+x", "ln(0)+x", "1E300*1E300*x"]

# Formulas whose analyses meet a fault of the number unit: the command ends with its message.
FAULTS = ["exp(exp(x))", "x^1000"]

# Options the dialog refuses: the fields typed, the field OK puts the focus in, and the message.
REFUSED_OPTIONS = [
    ({7: "0"}, 7, 'Ungültiger Wert "0" für "Schrittweite": die Schrittweite muss größer als 0 sein\n'
                  'Die Einstellungen wurden nicht übernommen.'),
    ({0: "-10", 1: "10", 7: "0,000001"}, 7, 'Ungültiger Wert "0,000001" für "Schrittweite": die Schrittweite ergibt '
                         '20.000.001 Stützstellen von -10 bis 10, höchstens 10.000.000 sind möglich\n'
                         'Die Einstellungen wurden nicht übernommen.'),
    ({3: "5", 4: "5"}, 3, 'Ungültiger Wert "5" für "xmin": xmin und xmax sind beide 5; xmin muss kleiner als '
                          'xmax sein\nDie Einstellungen wurden nicht übernommen.'),
]

# The graph: formulas, what is typed into the options dialog (fields as above; checks: 0
# automatic zoom, 1 centre the origin, 2 keep the ratio) and sizes the page's engine draws
# for, besides the size the page shows. The first case keeps the manual window -10..10 of
# the cases above: the readout is checked on it.
GRAPH_CASES = [
    {"formula": "x^2", "sizes": [(385, 385), (640, 360), (97, 313), (1, 1)]},
    {"formula": "ln(x)", "sizes": [(385, 385), (500, 200)]},
    {"formula": "x*sin(x)", "fields": {3: "-7", 4: "3", 5: "-2", 6: "9"}, "sizes": [(385, 385), (1600, 900)]},
    {"formula": "1/x", "fields": {3: "-5", 4: "5", 5: "-5", 6: "5"}, "sizes": [(300, 301)]},
    {"formula": "exp(x)", "checks": {2: True}, "fields": {3: "-5", 4: "5", 5: "-1", 6: "20"},
     "sizes": [(385, 385), (800, 250)]},
    {"formula": "(x^2-1)/(x^2-4)", "fields": {0: "-6", 1: "6", 7: "0,05"}, "checks": {2: False, 0: True},
     "sizes": [(385, 385), (700, 420)]},
    {"formula": "x^3-3*x", "checks": {1: True}, "sizes": [(385, 385), (420, 700)]},
    {"formula": "x^3-3*x", "checks": {1: False, 2: True}, "sizes": [(385, 385), (333, 222)]},
    # A constant under automatic zoom: f', f'' and f''' are zero everywhere.
    {"formula": "5", "checks": {2: False}, "sizes": [(385, 385), (150, 90)]},
]

TIMEOUT = 60.0
# The whole run: beyond it the remaining checks are not started (each counts as failed), so a
# browser that stops answering ends the test with its report well within CTest's limit.
RUN_LIMIT = 240.0

# ctest shows the lines as they come, also of a run that ends in its time-out.
print = functools.partial(print, flush=True)  # noqa: A001


class Failure(Exception):
    pass


def check_equal(what, page, cli):
    if page != cli:
        raise Failure("%s differs:\n  page: %r\n  cli:  %r" % (what, page, cli))


def run_cli(cli, args, settings):
    env = dict(os.environ, LC_ALL="de_DE.UTF-8", QT_QPA_PLATFORM="offscreen")
    return subprocess.run([cli, "--settings", settings] + args, capture_output=True, env=env, timeout=TIMEOUT)


def run_cli_on_terminal(cli, args, settings):
    """Standard output of funktiograph-cli on a terminal, where it writes UTF-8 text."""
    env = dict(os.environ, LC_ALL="de_DE.UTF-8", QT_QPA_PLATFORM="offscreen")
    master, slave = pty.openpty()
    try:
        process = subprocess.Popen([cli, "--settings", settings] + args, stdout=slave, stderr=subprocess.PIPE, env=env)
        os.close(slave)
        slave = None
        out = b""
        while True:
            ready, _, _ = select.select([master], [], [], TIMEOUT)
            if not ready:
                process.kill()
                raise Failure("funktiograph-cli %r gave no output in time" % args)
            try:
                chunk = os.read(master, 1 << 16)
            except OSError:  # the terminal's other side is closed: all read
                break
            if not chunk:
                break
            out += chunk
        process.wait(timeout=TIMEOUT)
    finally:
        if slave is not None:
            os.close(slave)
        os.close(master)
    # The terminal turns each line end into CR LF.
    return out.decode("utf-8").replace("\r\n", "\n")


def report_sections(report):
    """The formulas, the symmetry line, the zeros and the table rows of a report (UTF-8)."""
    lines = report.decode("windows-1252").split("\r\n")
    formulas = [lines[4 + k].split("=", 1)[1] for k in range(4)]
    symmetry = lines[9]
    i = lines.index("Nullstellen:") + 1
    zeros = []
    while lines[i] != "":
        zeros.append(lines[i])
        i += 1
    mono_start = lines.index("Monotonie") + 1
    curv_start = lines.index("Krümmung:")
    return formulas, symmetry, zeros, lines[mono_start:curv_start], lines[curv_start + 1:-1]


def cut_notes(zeros, monotony, curvature):
    """The notes of the report's cut tables: the line after a table's rows, "" where there is none."""
    def after(lines, rows):
        return lines[rows] if len(lines) > rows else ""
    note = zeros[-1] if zeros and zeros[-1].startswith("Liste ") else ""
    return [note, after(monotony, 4), after(curvature, 4)]


def value_of(text):
    """A value table number (German: "-1,5E-7") as a float, or None for any other text."""
    if not re.fullmatch(r"-?\d+(?:,\d+)?(?:E-?\d+)?", text):
        return None
    return float(text.replace(",", "."))


# The browser's long double is wider than the desktop's 80 bits, and its library's
# exponentials and logarithms are others: now and then an extended intermediate rounds to the
# neighbouring double, and a difference of terms (f'' of artanh, 2^x - x^7/1000 near 20)
# carries that into the 14th or 15th significant digit of the value table. Nothing shown to
# the precision (the tables, the report, the positions) may differ at all.
VALUE_TOLERANCE = 1e-12


def nearly_equal(page, cli):
    a, b = value_of(page), value_of(cli)
    if a is None or b is None:
        return False
    return abs(a - b) <= VALUE_TOLERANCE * max(abs(a), abs(b))


# A curve's point lands a pixel apart where the desktop's value of f lies exactly half-way
# between two pixels and the browser's differs from it in the last bit (see VALUE_TOLERANCE):
# ln(x) has f'(4) = 0,25 on the row between 102 and 103 of a 200 pixels high window -10..10.
# Everything else of a drawing (axes, ticks, labels, legend, where the curves break) is equal.
CURVE_POINTS_APART = 3


def drawing_apart(what, page, desktop):
    """The number of curve points a pixel apart between two drawing lists; any other
    difference fails."""
    def without_curves(d):
        return dict(d, items=[dict(i, polyline=len(i["polyline"])) if i.get("segmentwise") else i for i in d["items"]])
    if without_curves(page) != without_curves(desktop):
        check_equal(what, page, desktop)
    apart = 0
    for a, b in zip(page["items"], desktop["items"]):
        if not a.get("segmentwise"):
            continue
        for i, (u, v) in enumerate(zip(a["polyline"], b["polyline"])):
            if u != v:
                if i % 2 == 0 or abs(u - v) > 1:
                    check_equal(what, page, desktop)
                apart += 1
    if apart > CURVE_POINTS_APART:
        raise Failure("%s: %d curve points a pixel apart, more than %d" % (what, apart, CURVE_POINTS_APART))
    return apart


def grid_lines(rows):
    """The rows of a page table as the report writes them: each cell right-aligned in 10."""
    return ["".join(cell.rjust(10) for cell in row) for row in rows]


class PageTest:
    def __init__(self, browser, dist, cli, work, artifacts=None, drawing_list=None):
        self.artifacts = artifacts
        self.drawing_list = drawing_list and os.path.abspath(drawing_list)
        self.b = browser
        self.dist = dist
        self.cli = os.path.abspath(cli)
        self.work = work
        self.apart_cells = 0
        self.cells = 0
        self.curve_points_apart = 0
        self.drawings_compared = 0
        self.downloads = os.path.join(work, "downloads")
        os.makedirs(self.downloads)

    def after_failure(self, name):
        """Keeps a picture of the page for the failure, and starts the next check afresh: a
        dialog left open would hold up every check after it."""
        if self.artifacts:
            try:
                os.makedirs(self.artifacts, exist_ok=True)
                shot = self.b.send("Page.captureScreenshot", {"format": "png", "captureBeyondViewport": True})
                path = os.path.join(self.artifacts, re.sub(r"[^A-Za-z0-9_.-]+", "_", name) + ".png")
                with open(path, "wb") as f:
                    f.write(base64.b64decode(shot["data"]))
                print("     the page: %s" % path)
            except (DevToolsError, OSError) as e:
                print("     no picture of the page: %s" % e)
        self.b.send("Page.reload")
        self.b.wait_event("Page.loadEventFired")
        self.b.wait_for("window.funktiograph && Number(document.body.dataset.commands || 0) >= 1", TIMEOUT,
                        "the page after the reload")

    def js(self, expression):
        return self.b.evaluate(expression)

    def commands(self):
        return int(self.js("Number(document.body.dataset.commands || 0)"))

    def wait_command(self, before, what):
        self.b.wait_for("Number(document.body.dataset.commands || 0) > %d" % before, TIMEOUT, what)

    def focus(self, selector):
        self.js("document.querySelector(%s).focus()" % json.dumps(selector))

    def replace_text(self, selector, text):
        self.focus(selector)
        self.js("document.querySelector(%s).select()" % json.dumps(selector))
        self.b.type_text(text)

    def enter_key(self):
        self.b.press("Enter", "Enter", 13, "\r")

    def start(self):
        self.b.send("Browser.setDownloadBehavior", {"behavior": "allowAndName", "downloadPath": self.downloads,
                                                     "eventsEnabled": True}, session=False)
        self.b.open_page("file://" + os.path.join(os.path.abspath(self.dist), "index.html"))
        self.b.wait_for("window.funktiograph && Number(document.body.dataset.commands || 0) >= 1", TIMEOUT,
                        "the first results of the default formula")

    # ---- what the page shows ----

    def shown(self):
        return self.js("""(() => {
            const rows = (id) => [...document.getElementById(id).querySelectorAll('tr')]
                .map(tr => [...tr.children].map(c => c.textContent));
            return {
                formulas: [0, 1, 2, 3].map(k => document.getElementById('f' + k).textContent),
                symmetry: document.getElementById('symmetry').textContent,
                zeros: rows('zeros'),
                monotony: rows('monotony'),
                curvature: rows('curvature'),
                notes: ['zeros', 'monotony', 'curvature'].map(id => {
                    const note = document.getElementById(id + '-note');
                    return note.hidden ? '' : note.textContent;
                }),
                notices: [...document.querySelectorAll('#notices .notice')].map(p => p.textContent),
                message: document.getElementById('formula-message').textContent,
            };
        })()""")

    def visible_values(self):
        """The value table's cells on screen: {sample number: [x, f, f', f'', f''']}."""
        return self.js("""(() => {
            const out = {};
            for (const td of document.querySelectorAll('#values-table td')) {
                (out[td.dataset.sample] = out[td.dataset.sample] || []).push(td.textContent);
            }
            return out;
        })()""")

    # ---- the options dialog, as a user fills it ----

    def open_options(self):
        self.focus("#open-options")
        self.enter_key()
        self.b.wait_for("document.getElementById('options').open", TIMEOUT, "the options dialog")

    def type_options(self, fields):
        """Types each field's text, leaving the field with Tab as a user does."""
        for field, text in fields.items():
            self.replace_text("#opt-%d" % field, text)
            self.b.press("Tab", "Tab", 9)

    def set_options(self, fields, checks=None):
        before = self.commands()
        self.open_options()
        self.type_options(fields)
        for box, on in (checks or {}).items():
            self.focus("#chk-%d" % box)
            if bool(self.js("document.getElementById('chk-%d').checked" % box)) != on:
                self.b.press(" ", "Space", 32, " ")
            self.b.wait_for("document.getElementById('chk-%d').checked === %s" % (box, "true" if on else "false"),
                            TIMEOUT, "the box %d" % box)
        self.focus("#opt-7")
        self.enter_key()
        self.wait_options_closed()
        self.wait_command(before, "the results with the new options")
        ini = self.js("localStorage.getItem('funktiograph.fgraph.ini')")
        if ini is None:
            raise Failure("the options were not stored")
        for field, text in fields.items():
            shown = self.js("document.getElementById('opt-%d').value" % field)
            check_equal("options field %d after OK" % field, shown, text)
        return ini

    def wait_options_closed(self):
        """Until the dialog is closed and has given the focus back to "Optionen …": that comes
        with the dialog's close event, a task after closing, and would take the focus from
        whatever a check puts it in meanwhile."""
        self.b.wait_for("!document.getElementById('options').open && "
                        "document.activeElement === document.getElementById('open-options')",
                        TIMEOUT, "the options dialog to close")

    def options_texts(self):
        texts = self.js("(() => { window.funktiograph.openOptions();"
                        " const t = [...Array(8).keys()].map(f => document.getElementById('opt-' + f).value);"
                        " document.getElementById('options').close(); return t; })()")
        self.wait_options_closed()
        return texts

    def enter_formula(self, formula):
        before = self.commands()
        self.replace_text("#formula", formula)
        self.enter_key()
        self.wait_command(before, "the results of " + formula)

    def download(self, button):
        before = set(os.listdir(self.downloads))
        self.focus(button)
        self.enter_key()
        done = self.b.wait_event("Browser.downloadProgress", lambda p: p.get("state") in ("completed", "canceled"),
                                 TIMEOUT)
        if done["state"] != "completed":
            raise Failure("the download of %s was cancelled" % button)
        new = set(os.listdir(self.downloads)) - before
        if len(new) != 1:
            raise Failure("expected one downloaded file, found %r" % sorted(new))
        with open(os.path.join(self.downloads, new.pop()), "rb") as f:
            return f.read()

    # ---- the cases ----

    def check_values(self, values_cli):
        lines = values_cli.decode("utf-8").splitlines()
        samples = len(lines)
        check_equal("number of samples", int(self.js("window.funktiograph.sampleCount()")), samples)
        # Every cell, in the windows of columns the page takes them in.
        window = 5000
        apart = 0
        for first in range(0, samples, window):
            columns = json.loads(self.js("window.funktiograph.engine.valueColumns(%d, %d)" % (first + 1, window)))
            for i, column in enumerate(columns):
                expected = lines[first + i].split("\t")
                for row, (page, cli) in enumerate(zip(column, expected)):
                    if page == cli:
                        continue
                    if row == 0 or not nearly_equal(page, cli):
                        raise Failure("value table sample %d differs:\n  page: %r\n  cli:  %r"
                                      % (first + i, column, expected))
                    apart += 1
                check_equal("cells of value table sample %d" % (first + i), len(column), len(expected))
        self.apart_cells += apart
        self.cells += samples * 4
        positions = [("Home", 36), ("PageDown", 34), ("PageDown", 34), ("ArrowRight", 39), ("End", 35), ("PageUp", 33)]
        self.focus("#values")
        for key, code in positions:
            first = int(self.js("window.funktiograph.firstValue"))
            visible = int(self.js("window.funktiograph.visibleValueColumns()"))
            last = max(0, samples - visible)
            expected = {"Home": 0, "End": last, "PageDown": min(last, first + max(1, visible - 1)),
                        "PageUp": max(0, first - max(1, visible - 1)), "ArrowRight": min(last, first + 1)}[key]
            self.b.press(key, key, code)
            self.b.wait_for("window.funktiograph.firstValue === %d" % expected, TIMEOUT, "the value table at " + key)
            self.check_visible_values(lines, key)
        # The scroll bar dragged to a third of its way: the columns of that place.
        self.js("(() => { const v = document.getElementById('values');"
                " v.scrollLeft = Math.round((v.scrollWidth - v.clientWidth) / 3); })()")
        self.b.wait_for("(() => { const v = document.getElementById('values'), p = window.funktiograph;"
                        " const range = v.scrollWidth - v.clientWidth;"
                        " return p.firstValue === (range > 0 ? Math.round(v.scrollLeft / range * p.lastFirstValue()) : 0); })()",
                        TIMEOUT, "the value table to follow the scroll bar")
        self.check_visible_values(lines, "the scroll bar")

    def check_visible_values(self, lines, where):
        cells = self.visible_values()
        if not cells:
            raise Failure("the value table shows no cells after %s" % where)
        for sample, column in cells.items():
            if "\t".join(column) != lines[int(sample)]:
                expected = lines[int(sample)].split("\t")
                if len(column) != len(expected) or column[0] != expected[0] or not all(
                        a == b or nearly_equal(a, b) for a, b in zip(column, expected)):
                    raise Failure("value table sample %s after %s differs:\n  page: %r\n  cli:  %r"
                                  % (sample, where, column, expected))

    def check_case(self, case, index):
        if "fields" in case:
            ini = self.set_options(case["fields"])
        else:
            ini = self.js("localStorage.getItem('funktiograph.fgraph.ini') || ''")
        settings = os.path.join(self.work, "case%d.ini" % index)
        with open(settings, "wb") as f:
            f.write(ini.encode("windows-1252"))
        formula = case["formula"]
        self.enter_formula(formula)
        shown = self.shown()

        report_file = os.path.join(self.work, "report%d.txt" % index)
        table_file = os.path.join(self.work, "table%d.txt" % index)
        cli = run_cli(self.cli, ["--report", report_file, "--table", table_file, "--", formula], settings)
        if cli.returncode != 0:
            raise Failure("funktiograph-cli failed for %r: %s" % (formula, cli.stderr.decode()))
        with open(report_file, "rb") as f:
            report = f.read()
        with open(table_file, "rb") as f:
            table = f.read()
        formulas, symmetry, zeros, monotony, curvature = report_sections(report)
        notes = cut_notes(zeros, monotony, curvature)
        check_equal("notes of cut tables", shown["notes"], notes)
        if case.get("cut"):
            check_equal("tables that were cut", [bool(n) for n in notes], [True, True, True])
        if notes[0]:
            zeros = zeros[:-1]
        check_equal("formulas", shown["formulas"], formulas)
        check_equal("symmetry", shown["symmetry"], symmetry)
        check_equal("zeros", shown["zeros"][0] if shown["zeros"] else [], zeros)
        check_equal("monotony", grid_lines(shown["monotony"]), monotony[:len(shown["monotony"])])
        check_equal("curvature", grid_lines(shown["curvature"]), curvature[:len(shown["curvature"])])
        # What the tool says on standard error (a derivative that could not be formed) the page
        # says as a notice.
        for line in cli.stderr.decode().splitlines():
            if line not in shown["notices"]:
                raise Failure("the notice %r of funktiograph-cli is missing on the page: %r" % (line, shown["notices"]))

        # The error questions of "Eingeben" are one notice: the first message the tool prints
        # with --show-errors.
        shown_errors = run_cli(self.cli, ["--show-errors", "--report", report_file + ".again", "--", formula], settings)
        plain = cli.stderr.decode().splitlines()
        questions = [line for line in shown_errors.stderr.decode().splitlines() if line not in plain]
        notices = [n for n in shown["notices"] if n.startswith("Definitionslücken")]
        check_equal("notice of the error questions", notices,
                    ["Definitionslücken bei „Eingeben“: " + questions[0].strip(" ")] if questions else [])

        values = run_cli(self.cli, ["--values", "--", formula], settings)
        self.check_values(values.stdout)

        kind, a, b = case["integral"]
        self.js("document.querySelector('input[name=\"kind\"][value=\"%d\"]').click()" % kind)
        self.replace_text("#integral-from", a)
        self.replace_text("#integral-to", b)
        before = self.commands()
        self.enter_key()
        self.wait_command(before, "the integral")
        page_integral = self.js("document.getElementById('integral-result').textContent")
        kinds = ["flaeche", "rotationsvolumen", "mantelflaeche", "bogenlaenge"]
        integral = run_cli(self.cli, ["--integral", kinds[kind], "--from", a.replace(",", "."), "--to", b.replace(",", "."),
                                      "--", formula], settings)
        check_equal("integral", page_integral, integral.stdout.decode().rstrip("\n"))

        check_equal("downloaded report", self.download("#save-report"), report)
        check_equal("downloaded value table file", self.download("#save-table"), table)

        before = self.commands()
        self.focus("#show-discussion")
        self.enter_key()
        self.wait_command(before, "the discussion")
        check_equal("discussion", self.js("document.getElementById('discussion').textContent"),
                    run_cli_on_terminal(self.cli, ["--discussion", "--", formula], settings))

    # ---- the graph ----

    def desktop_drawing(self, formula, settings, width, height, svg=False):
        args = [self.drawing_list, "--settings", settings, "--size", "%dx%d" % (width, height)]
        if svg:
            args.append("--svg")
        done = subprocess.run(args + ["--", formula], capture_output=True, timeout=TIMEOUT)
        if done.returncode != 0:
            raise Failure("fg-drawing-list failed for %r: %s" % (formula, done.stderr.decode()))
        return done.stdout if svg else json.loads(done.stdout)

    def shown_drawing(self):
        return self.js("window.funktiograph.drawing")

    def graph_size(self):
        return self.js("(() => { const g = document.getElementById('graph');"
                       " return [g.clientWidth, g.clientHeight]; })()")

    def check_graph_case(self, case, index):
        ini = self.set_options(case.get("fields", {}), case.get("checks"))
        settings = os.path.join(self.work, "graph%d.ini" % index)
        with open(settings, "wb") as f:
            f.write(ini.encode("windows-1252"))
        formula = case["formula"]
        self.enter_formula(formula)
        width, height = self.graph_size()
        shown = self.shown_drawing()
        check_equal("size of the drawing shown", [shown["width"], shown["height"]], [width, height])
        shown_apart = self.compare_drawing("drawing shown for %r at %dx%d" % (formula, width, height), shown,
                                           self.desktop_drawing(formula, settings, width, height))
        check_equal("the graph's state", self.js("document.getElementById('graph').dataset.drawingList"), "drawn")
        for w, h in case["sizes"]:
            for quietly in ("true", "false"):
                page = self.js("JSON.parse(window.funktiograph.engine.graph(%d, %d, %s)).drawing" % (w, h, quietly))
                self.compare_drawing("drawing list of %r at %dx%d" % (formula, w, h), page,
                                     self.desktop_drawing(formula, settings, w, h))
        # "Zeichnen" draws the area's size again, and the downloads are of what it shows.
        before = self.commands()
        self.focus("#draw")
        self.enter_key()
        self.wait_command(before, "Zeichnen")
        check_equal("drawing after Zeichnen", self.shown_drawing(), shown)
        # Its error questions are its one notice: the first the tool asks drawing the same size.
        picture = os.path.join(self.work, "graph%d.bmp" % index)
        asked = run_cli(self.cli, ["--show-errors", "--graph", picture, "--size", "%dx%d" % (width, height), "--", formula],
                        settings).stderr.decode().splitlines()
        plain = run_cli(self.cli, ["--graph", picture, "--size", "%dx%d" % (width, height), "--", formula],
                        settings).stderr.decode().splitlines()
        questions = [line for line in asked if line not in plain]
        notices = [n for n in self.shown()["notices"] if n.startswith("Definitionslücken")]
        check_equal("notice of Zeichnen", notices,
                    ["Definitionslücken bei „Zeichnen“: " + questions[0].strip(" ")] if questions else [])
        svg = self.download("#save-svg")
        if not shown_apart:
            check_equal("downloaded SVG", svg, self.desktop_drawing(formula, settings, width, height, svg=True))
        else:  # the SVG of the page's own list, then
            check_equal("downloaded SVG", svg, json.loads(self.js("window.funktiograph.engine.graphSvg()"))["svg"].encode())
        return settings

    def compare_drawing(self, what, page, desktop):
        apart = drawing_apart(what, page, desktop)
        self.curve_points_apart += apart
        self.drawings_compared += 1
        return apart

    @staticmethod
    def png_size(data):
        if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
            raise Failure("the downloaded picture is no PNG")
        return [int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")]

    def wait_graph_fits(self, what, after=None):
        self.b.wait_for("(() => { const g = document.getElementById('graph'), p = window.funktiograph, d = p.drawing;"
                        " return p.drawings > %d && d.width === g.clientWidth && d.height === g.clientHeight; })()"
                        % (-1 if after is None else after), TIMEOUT, what)

    def check_resize_and_png(self, formula, settings):
        """A narrower window at twice the pixel density: the graph is drawn anew for its new
        size, the canvas has two device pixels per pixel, the PNG the drawing's own size."""
        before = int(self.js("window.funktiograph.drawings"))
        old = self.graph_size()
        self.b.send("Emulation.setDeviceMetricsOverride", {"width": 900, "height": 800, "deviceScaleFactor": 2,
                                                            "mobile": False})
        try:
            self.wait_graph_fits("the graph at its new size", before)
            width, height = self.graph_size()
            if [width, height] == old:
                raise Failure("the graph kept its size %r in a narrower window" % old)
            self.compare_drawing("drawing after the resize", self.shown_drawing(),
                                 self.desktop_drawing(formula, settings, width, height))
            self.b.wait_for("document.getElementById('graph-canvas').width === %d" % (2 * width), TIMEOUT,
                            "the canvas at density 2")
            check_equal("canvas pixels at density 2",
                        self.js("[document.getElementById('graph-canvas').width,"
                                " document.getElementById('graph-canvas').height]"), [2 * width, 2 * height])
            check_equal("size of the downloaded PNG", self.png_size(self.download("#save-png")), [width, height])
        finally:
            self.b.send("Emulation.clearDeviceMetricsOverride")
        self.wait_graph_fits("the graph back at its size")

    def readout(self, expected):
        """The readout once it shows `expected`, or what it shows after a few seconds."""
        text = "document.getElementById('graph-readout').textContent"
        try:
            self.b.wait_for("%s === %s" % (text, json.dumps(expected)), 5, "the readout %r" % expected)
        except DevToolsError:
            pass
        return self.js(text)

    def readout_at(self, px, py, expected):
        """Moves the pointer to pixel (px, py) of the graph; the readout then."""
        self.js("document.getElementById('graph').scrollIntoView({block: 'center'})")
        left, top = self.js("(() => { const g = document.getElementById('graph'), r = g.getBoundingClientRect();"
                            " return [r.left + g.clientLeft, r.top + g.clientTop]; })()")
        self.b.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": left + px, "y": top + py})
        return self.readout(expected)

    @staticmethod
    def general(value):
        """The status bar's numbers: six significant digits and the comma (the points here
        need no exponent)."""
        text = "%.6G" % value
        if "E" in text:
            raise Failure("%r needs an exponent; the test should choose another point" % value)
        return text.replace(".", ",")

    def expected_readout(self, formula, px, py, width, height):
        x = -10 + px * 20 / width
        y = -10 + (height - py) * 20 / height
        value = x * x if formula == "x^2" else (math.log(x) if x > 0 else None)
        return "x = %s   y = %s   f(x) = %s" % (self.general(x), self.general(y),
                                               "" if value is None else self.general(value))

    def check_readout(self):
        """x, y and f(x) under the pointer as the desktop's status bar shows them, for the
        manual window -10..10 by -10..10; nothing for f where it is not defined."""
        width, height = self.graph_size()
        for formula, points in (("x^2", [(0.75, 0.25), (0.6, 0.9), (0.31, 0.5)]), ("ln(x)", [(0.8, 0.3), (0.2, 0.7)])):
            self.enter_formula(formula)
            for fx, fy in points:
                px, py = round(fx * width), round(fy * height)
                expected = self.expected_readout(formula, px, py, width, height)
                check_equal("readout of %r at %d,%d" % (formula, px, py), self.readout_at(px, py, expected), expected)
        self.enter_formula("x^2")
        # At a size divisible by four, three quarters across and a quarter down is (5, 5).
        self.js("(() => { const g = document.getElementById('graph').style; g.width = '800px'; g.height = '400px'; })()")
        try:
            self.wait_graph_fits("the graph at its new size")
            width, height = self.graph_size()
            if width % 4 or height % 4:
                raise Failure("the graph is %dx%d, the test needs both divisible by four" % (width, height))
            check_equal("readout at three quarters",
                        self.readout_at(width * 3 // 4, height // 4, "x = 5   y = 5   f(x) = 25"), "x = 5   y = 5   f(x) = 25")
            # Off the graph the readout goes, as the status bar's.
            self.b.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": 1, "y": 1})
            self.b.wait_for("document.getElementById('graph-readout').textContent === ''", TIMEOUT,
                            "the readout to clear")
            # From the keyboard: the point starts in the middle; Shift+Right moves it 10 pixels.
            self.focus("#graph")
            self.b.wait_for("document.getElementById('graph-readout').textContent !== ''", TIMEOUT,
                            "the keyboard's readout")
            for kind in ("keyDown", "keyUp"):
                self.b.send("Input.dispatchKeyEvent", {"type": kind, "key": "ArrowRight", "code": "ArrowRight",
                                                       "windowsVirtualKeyCode": 39, "modifiers": 8})
            self.b.press("ArrowUp", "ArrowUp", 38)
            expected = self.expected_readout("x^2", width // 2 + 10, height // 2 - 1, width, height)
            check_equal("readout at the keyboard's point", self.readout(expected), expected)
            check_equal("the graph's label", self.js("document.getElementById('graph').getAttribute('aria-label')"),
                        "Graph von f(x) = X^2 mit f'(x), f''(x) und f'''(x)")
        finally:
            self.focus("#formula")
            self.js("(() => { const g = document.getElementById('graph').style; g.width = ''; g.height = ''; })()")
        self.wait_graph_fits("the graph back at its size")

    def check_graphs(self, report):
        """The graph cases, then the settings of before: the checks after them expect the
        manual window."""
        kept = self.js("localStorage.getItem('funktiograph.fgraph.ini') || ''")
        try:
            for index, case in enumerate(GRAPH_CASES):
                name = "graph %s %s %s" % (case["formula"], case.get("fields", ""), case.get("checks", ""))
                try:
                    settings = self.check_graph_case(case, index)
                    if index == 0:
                        self.check_resize_and_png(case["formula"], settings)
                    report(name, None)
                except (Failure, DevToolsError) as e:
                    report(name, e)
                    self.after_failure("graph%d" % index)
                if index == 0:
                    try:
                        self.check_readout()
                        report("the readout under the pointer", None)
                    except (Failure, DevToolsError) as e:
                        report("the readout under the pointer", e)
                        self.after_failure("readout")
        finally:
            self.js("localStorage.setItem('funktiograph.fgraph.ini', %s)" % json.dumps(kept))
            self.b.send("Page.reload")
            self.b.wait_event("Page.loadEventFired")
            self.b.wait_for("window.funktiograph && Number(document.body.dataset.commands || 0) >= 1", TIMEOUT,
                            "the page after the reload")

    def check_refused_options(self, fields, focused, message):
        stored = self.js("localStorage.getItem('funktiograph.fgraph.ini')")
        self.open_options()
        self.type_options(fields)
        self.focus("#opt-7")
        self.enter_key()
        try:
            self.b.wait_for("document.getElementById('options-message').textContent !== ''", TIMEOUT, "the refusal")
            state = self.js("""[document.getElementById('options').open,
                                document.getElementById('options-message').textContent,
                                document.activeElement.id,
                                document.getElementById('opt-%d').getAttribute('aria-invalid')]""" % focused)
            check_equal("the dialog after OK with %r" % fields, state, [True, message, "opt-%d" % focused, "true"])
        finally:
            # Escape leaves the dialog as "Abbrechen" does: nothing is taken over.
            self.b.press("Escape", "Escape", 27)
            self.wait_options_closed()
        check_equal("the stored settings after the refusal", self.js("localStorage.getItem('funktiograph.fgraph.ini')"),
                    stored)

    def check_window_group(self):
        """Automatic zoom hides the manual window's group and shows "Nullpunkt mitteln" in its
        place, as in the dialog; Space toggles the box from the keyboard."""
        shown = "[document.getElementById('manual-window').hidden, document.getElementById('center-origin').hidden]"
        self.open_options()
        try:
            check_equal("window group and centre box at first", self.js(shown), [False, True])
            self.focus("#chk-0")
            self.b.press(" ", "Space", 32, " ")
            self.b.wait_for("document.getElementById('chk-0').checked", TIMEOUT, "the box to be checked")
            check_equal("window group and centre box with automatic zoom", self.js(shown), [True, False])
            self.b.press(" ", "Space", 32, " ")
            self.b.wait_for("!document.getElementById('chk-0').checked", TIMEOUT, "the box to be cleared")
            check_equal("window group and centre box without automatic zoom", self.js(shown), [False, True])
        finally:
            self.b.press("Escape", "Escape", 27)
            self.wait_options_closed()

    def check_reload(self):
        """The settings stay in the browser: after a reload the page works with them."""
        ini = self.js("localStorage.getItem('funktiograph.fgraph.ini')")
        texts = self.options_texts()
        self.b.send("Page.reload")
        self.b.wait_event("Page.loadEventFired")
        self.b.wait_for("window.funktiograph && Number(document.body.dataset.commands || 0) >= 1", TIMEOUT,
                        "the page after the reload")
        after = self.options_texts()
        check_equal("the options after a reload", after, texts)
        check_equal("the stored settings after a reload", self.js("localStorage.getItem('funktiograph.fgraph.ini')"), ini)
        self.check_case({"formula": "x^2", "integral": (0, "-1", "1")}, 99)

    def check_fault(self, formula):
        settings = os.path.join(self.work, "fault.ini")
        with open(settings, "wb") as f:
            f.write(self.js("localStorage.getItem('funktiograph.fgraph.ini') || ''").encode("windows-1252"))
        self.enter_formula(formula)
        shown = self.shown()
        cli = run_cli(self.cli, ["--report", os.path.join(self.work, "fault.txt"), "--", formula], settings)
        check_equal("exit status of funktiograph-cli for %r" % formula, cli.returncode, 1)
        errors = self.js("[...document.querySelectorAll('#notices .notice.error')].map(p => p.textContent)")
        check_equal("error of %r" % formula, errors, [cli.stderr.decode().rstrip("\n")])
        check_equal("analyses after the fault of %r" % formula,
                    [shown["symmetry"], shown["zeros"], shown["monotony"], shown["curvature"],
                     self.js("window.funktiograph.sampleCount()")], ["", [], [], [], 0])

    def check_stored_settings_refused(self):
        """Settings in the browser that cannot be used: the page says what the tool says of the
        same file, and works with what applies instead."""
        ini = "[]\r\nschrittweite=0\r\nvon=abc\r\nbis=12\r\n"
        kept = self.js("localStorage.getItem('funktiograph.fgraph.ini') || ''")
        self.js("localStorage.setItem('funktiograph.fgraph.ini', %s)" % json.dumps(ini))
        try:
            self.check_stored(ini)
        finally:
            # The checks after this one take the settings the page had.
            self.js("localStorage.setItem('funktiograph.fgraph.ini', %s)" % json.dumps(kept))
            self.b.send("Page.reload")
            self.b.wait_event("Page.loadEventFired")
            self.b.wait_for("window.funktiograph && Number(document.body.dataset.commands || 0) >= 1", TIMEOUT,
                            "the page after the reload")

    def check_stored(self, ini):
        self.b.send("Page.reload")
        self.b.wait_event("Page.loadEventFired")
        self.b.wait_for("window.funktiograph && Number(document.body.dataset.commands || 0) >= 1", TIMEOUT,
                        "the page after the reload")
        folder = os.path.join(self.work, "stored")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "fgraph.ini"), "wb") as f:
            f.write(ini.encode("windows-1252"))
        env = dict(os.environ, LC_ALL="de_DE.UTF-8", QT_QPA_PLATFORM="offscreen")
        cli = subprocess.run([self.cli, "--settings", "fgraph.ini", "--values", "--", "x^2"], capture_output=True,
                             env=env, cwd=folder, timeout=TIMEOUT)
        messages = cli.stderr.decode().splitlines()
        if not messages:
            raise Failure("funktiograph-cli said nothing of %r" % ini)
        check_equal("notices of the stored settings", self.shown()["notices"][:len(messages)], messages)
        lines = cli.stdout.decode().splitlines()
        check_equal("samples with the settings that apply", int(self.js("window.funktiograph.sampleCount()")), len(lines))
        check_equal("first sample", "\t".join(json.loads(self.js("window.funktiograph.engine.valueColumns(1, 1)"))[0]),
                    lines[0])

    def check_refused(self, formula):
        settings = os.path.join(self.work, "refused.ini")
        with open(settings, "wb") as f:
            f.write(self.js("localStorage.getItem('funktiograph.fgraph.ini') || ''").encode("windows-1252"))
        self.enter_formula(formula)
        shown = self.shown()
        cli = run_cli(self.cli, ["--", formula], settings)
        check_equal("exit status of funktiograph-cli for %r" % formula, cli.returncode, 2)
        message = cli.stderr.decode().rstrip("\n")
        check_equal("message for %r" % formula, shown["message"], message)
        # A formula whose folding fails has no place of its own.
        found = re.search(r"position:(\d+)", message)
        # As the formula dialog puts it: before the byte the compiler names, counted from 1;
        # where it names none (0), where the typing left it.
        position = int(found.group(1)) if found else 0
        text = formula.encode()
        bytes_before = text[: min(position - 1, len(text))] if position > 0 else text
        caret = len(bytes_before.decode("utf-8", errors="ignore").encode("utf-16-le")) // 2
        state = self.js("(() => { const f = document.getElementById('formula');"
                        " return [document.activeElement === f, f.selectionStart, f.selectionEnd]; })()")
        check_equal("caret for %r (focused, start, end)" % formula, state, [True, caret, caret])
        check_equal("formulas after %r" % formula, shown["formulas"], ["", "", "", ""])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dist", required=True)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--drawing-list", required=True, help="fg-drawing-list: the desktop's drawing list")
    parser.add_argument("--artifacts", help="where pictures of the page at failures go")
    args = parser.parse_args()
    in_ci = os.environ.get("CI") == "true"

    def missing(why):
        if in_ci:
            print("FAILED: %s (scripts/install-deps and make web provide it in CI)" % why)
            return 1
        print("SKIPPED: %s" % why)
        return SKIP

    if not os.path.isfile(os.path.join(args.dist, "funktiograph.js")):
        return missing("no page in %s: make web builds it (needs emscripten)" % args.dist)
    chromium = find_chromium()
    if not chromium:
        return missing("no Chromium")

    failures = 0
    started = time.monotonic()

    def out_of_time(name):
        if time.monotonic() - started <= RUN_LIMIT:
            return False
        print("FAIL %s: not started, the run took longer than %.0f s" % (name, RUN_LIMIT))
        return True

    with tempfile.TemporaryDirectory(prefix="fg-page-test-") as work:
        browser = Browser(chromium, timeout=TIMEOUT)
        try:
            test = PageTest(browser, args.dist, args.cli, work, args.artifacts, args.drawing_list)
            test.start()
            def check(name, artifact, run):
                nonlocal failures
                if out_of_time(name):
                    failures += 1
                    return
                begun = time.monotonic()
                try:
                    run()
                    print("ok   %s (%.1f s)" % (name, time.monotonic() - begun))
                except (Failure, DevToolsError) as e:
                    failures += 1
                    print("FAIL %s: %s" % (name, e))
                    test.after_failure(artifact)

            for index, case in enumerate(CASES):
                check("%s %s" % (case["formula"], case.get("fields", "")), "case%d" % index,
                      functools.partial(test.check_case, case, index))

            def graph_report(name, error):
                nonlocal failures
                if error is None:
                    print("ok   %s" % name)
                else:
                    failures += 1
                    print("FAIL %s: %s" % (name, error))
            if out_of_time("the graph"):
                failures += 1
            else:
                test.check_graphs(graph_report)
            for fields, focused, message in REFUSED_OPTIONS:
                check("options refused %r" % fields, "options_%s" % focused,
                      functools.partial(test.check_refused_options, fields, focused, message))
            check("the manual window follows automatic zoom", "window_group", test.check_window_group)
            check("settings kept over a reload", "reload", test.check_reload)
            check("stored settings that cannot be used", "stored_settings", test.check_stored_settings_refused)
            for formula in FAULTS:
                check("fault %r" % formula, "fault_" + formula, functools.partial(test.check_fault, formula))
            for formula in REFUSED:
                check("refused %r" % formula, "refused_" + formula, functools.partial(test.check_refused, formula))
        except Exception:
            traceback.print_exc()
            failures += 1
        finally:
            browser.close()
        print("value table: %d of %d values apart in the last digits" % (test.apart_cells, test.cells))
        print("graph: %d curve points a pixel apart in %d drawing lists" % (test.curve_points_apart,
                                                                          test.drawings_compared))
    print("%d failed" % failures if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
