"""The windows of funktiograph as the tests meet them: names, and reading the main window."""

import os

import fgcli
import fgdriver as d

TITLE = "Funktiograph von: f(x)="
FORMULA_DIALOG = "Formeleingabe"
FORMULA_FIELDS = ["f(x)=", "f'(x)=", "f''(x)=", "f'''(x)="]
GRIDS = ["Wertetabelle", "Nullstellen", "Monotonie", "Krümmungsverhalten"]


def formula_dialog(program):
    dialog = program.window("dialog", FORMULA_DIALOG)
    return dialog, d.find(dialog, "text", "f(x)=")


def enter_formula(program, formula):
    """Confirms a formula in the formula dialog (which must be open or opening) with its OK button."""
    dialog, field = formula_dialog(program)
    d.set_text(field, formula)
    d.press(d.find(dialog, "push button", "OK"))
    program.window_gone(dialog)


class MainView:
    """The controls of the main window, found once; every read asks the program afresh.

    Walking the window's tree costs a D-Bus call per node, reading a found control one."""

    def __init__(self, program):
        self.program = program
        self.window = program.main_window()
        found = d.controls(self.window)

        def one(role, name):
            hits = found.get((role, name), [])
            if len(hits) != 1:
                raise AssertionError(f"{len(hits)} controls {role!r} named {name!r} in the main window, "
                                     f"expected one")
            return hits[0]
        self.fields = [one("text", n) for n in FORMULA_FIELDS]
        self.tables = {n: one("table", n) for n in GRIDS}
        graphs = [a for (_, name), hits in found.items() if name == "Graph" for a in hits]
        if len(graphs) != 1:
            raise AssertionError(f"{len(graphs)} controls named 'Graph' in the main window, expected one")
        self.graph = graphs[0]
        self.label_controls = [a for (role, _), hits in found.items() if role == "label" for a in hits]

    def caption(self):
        return d.name(self.window)

    def formulas(self):
        return [d.text(f) for f in self.fields]

    def labels(self):
        return [d.name(a) for a in self.label_controls]

    def grid(self, name):
        return d.table_cells(self.tables[name])

    def grid_size(self, name):
        return d.table_size(self.tables[name])

    def paint_box(self):
        """The paint box's rectangle on the screen: (x, y, width, height)."""
        rect = d.extents(self.graph)
        if rect[2] < 100 or rect[3] < 100:
            raise AssertionError(f"the paint box is only {rect[2]} x {rect[3]} pixels")
        return rect

    def expect_results_of_cli(self, cli, formula):
        """The window shows what funktiograph-cli computes for formula with the program's settings.

        Compared: caption, the four formulas, the symmetry verdict, every zero, every row of the
        monotony and curvature tables (with f at the points) and every cell of the value table.
        Returns the tool's report."""
        report = cli.report(self.program.settings_path, formula)
        d.eventually_equal(self.caption, TITLE + report["formulas"][0], "main window caption")
        d.eventually_equal(self.formulas, report["formulas"], f"formula fields for {formula!r}")
        d.eventually_equal(lambda: report["symmetry"] in self.labels(), True,
                           f"a label naming the symmetry verdict {report['symmetry']!r}; labels: {self.labels()}")
        d.eventually_equal(lambda: self.grid("Nullstellen"), [report["zeros"]], f"zeros of {formula!r}")
        for name, lines in (("Monotonie", report["monotony_lines"]),
                            ("Krümmungsverhalten", report["curvature_lines"])):
            rows = self.grid(name)
            if len(rows) != 4:
                raise AssertionError(f"the table {name!r} has {len(rows)} rows, not 4: {rows}")
            d.eventually_equal(lambda: [fgcli.report_row(r) for r in self.grid(name)[:len(lines)]], lines,
                               f"table {name!r} of {formula!r} in the report's row format")
        d.eventually_equal(lambda: self.grid("Wertetabelle"), cli.value_table(self.program.settings_path, formula),
                           f"value table of {formula!r}")
        return report


def engine_picture(program, cli, formula, rect):
    """The pixels of the graph that funktiograph-cli draws at the paint box's size."""
    path = os.path.join(program.folder, "cli-graph.bmp")
    cli.graph(program.settings_path, formula, rect[2], rect[3], path)
    return d.picture_pixels(path)
