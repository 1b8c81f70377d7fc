"""What funktiograph-cli says about a formula: the expected contents of the desktop program.

The command-line tool runs the same engine with the same settings file and locale, and writes the
report and the value table of the window as text; the end-to-end tests compare what the window
shows with that."""

import os
import subprocess

REPORT_ENCODING = "cp1252"
VALUE_TABLE_LABELS = ["x=", "f(x)=", "f'(x)=", "f''(x)=", "f'''(x)="]


class Cli:
    def __init__(self, binary, locale="C.UTF-8"):
        self.binary = binary
        self.locale = locale

    def _run(self, args):
        env = dict(os.environ)
        for key in ("LANG", "LANGUAGE", "LC_NUMERIC"):
            env.pop(key, None)
        env["LC_ALL"] = self.locale
        return subprocess.run([self.binary, *args], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=30)

    def run(self, *args):
        done = self._run(args)
        if done.returncode != 0:
            raise AssertionError(f"funktiograph-cli {' '.join(args)} ended with {done.returncode}: "
                                 f"{done.stderr.decode('utf-8', 'replace')}")
        return done.stdout

    def rejection(self, settings_path, formula):
        """The messages with which the tool refuses a formula (one box's text per line)."""
        done = self._run(["--settings", settings_path, "--", formula])
        if done.returncode != 2:
            raise AssertionError(f"funktiograph-cli accepted {formula!r} (exit code {done.returncode})")
        return done.stderr.decode("utf-8").rstrip("\n")

    def error_messages(self, settings_path, formula):
        """The run-time error messages of the analysis, in the order the boxes would show them."""
        done = self._run(["--settings", settings_path, "--show-errors", "--values", "--", formula])
        if done.returncode != 0:
            raise AssertionError(f"funktiograph-cli --show-errors {formula!r} ended with {done.returncode}")
        return done.stderr.decode("utf-8").split("\n")[:-1]

    def report_bytes(self, settings_path, formula):
        return self.run("--settings", settings_path, "--report", "-", "--", formula)

    def table_bytes(self, settings_path, formula):
        return self.run("--settings", settings_path, "--table", "-", "--", formula)

    def report(self, settings_path, formula):
        """The results report, split into its parts."""
        lines = self.report_bytes(settings_path, formula).decode(REPORT_ENCODING).split("\r\n")
        zeros_end = lines.index("", 11)
        monotony = lines.index("Monotonie", zeros_end)
        curvature = lines.index("Krümmung:", monotony)
        return {
            "formulas": [lines[4][len("f(x)="):], lines[5][len("f'(x)="):], lines[6][len("f''(x)="):],
                         lines[7][len("f'''(x)="):]],
            "symmetry": lines[9],
            "zeros": lines[11:zeros_end],
            "monotony_lines": lines[monotony + 1:curvature],
            "curvature_lines": lines[curvature + 1:curvature + 5],
        }

    def graph(self, settings_path, formula, width, height, path):
        """Draws the graph as "Graph speichern" saves it, into a BMP file."""
        self.run("--settings", settings_path, "--graph", path, "--size", f"{width}x{height}", "--", formula)

    def value_table(self, settings_path, formula):
        """The value table of the window as its grid holds it: five rows, the labels in column 0."""
        out = self.run("--settings", settings_path, "--values", "--", formula).decode("utf-8")
        samples = [line.split("\t") for line in out.splitlines() if line]
        return [[label] + [sample[row] for sample in samples] for row, label in enumerate(VALUE_TABLE_LABELS)]

    def integral_text(self, settings_path, formula, kind, lower, upper, tolerance):
        out = self.run("--settings", settings_path, "--integral", kind, "--from", lower, "--to", upper,
                       "--tolerance", tolerance, "--", formula)
        return out.decode("utf-8").rstrip("\n")


def report_row(cells):
    """A grid row as the report writes it: every cell right-aligned in 10 characters."""
    return "".join(cell.rjust(10) for cell in cells)
