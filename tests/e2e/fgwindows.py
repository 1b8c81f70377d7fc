"""The windows of funktiograph as the tests meet them: names, and reading the main window."""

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


def formulas(main):
    return [d.text(d.find(main, "text", field)) for field in FORMULA_FIELDS]


def grid(main, grid_name):
    return d.table_cells(d.find(main, "table", grid_name))


def labels(main):
    return [d.name(a) for a in d.find_all(main, "label")]


def expect_results_of_cli(program, cli, formula):
    """The main window shows what funktiograph-cli computes for formula with the program's settings.

    Compared: caption, the four formulas, the symmetry verdict, every zero, the monotony table,
    the first two rows of the curvature table (the report does not carry the third) and every
    cell of the value table."""
    report = cli.report(program.settings_path, formula)
    main = program.main_window()
    d.eventually_equal(lambda: d.name(program.main_window()), TITLE + report["formulas"][0], "main window caption")
    d.eventually_equal(lambda: formulas(main), report["formulas"], f"formula fields for {formula!r}")
    d.eventually_equal(lambda: report["symmetry"] in labels(main), True,
                       f"a label naming the symmetry verdict {report['symmetry']!r}; labels: {labels(main)}")
    d.eventually_equal(lambda: grid(main, "Nullstellen"), [report["zeros"]], f"zeros of {formula!r}")

    monotony = grid(main, "Monotonie")
    if len(monotony) != 3:
        raise AssertionError(f"the monotony table has {len(monotony)} rows, not 3: {monotony}")
    d.eventually_equal(lambda: [fgcli.report_row(r) for r in grid(main, "Monotonie")], report["monotony_lines"],
                       f"monotony table of {formula!r} in the report's row format")
    curvature = grid(main, "Krümmungsverhalten")
    if len(curvature) != 3:
        raise AssertionError(f"the curvature table has {len(curvature)} rows, not 3: {curvature}")
    d.eventually_equal(lambda: [fgcli.report_row(r) for r in grid(main, "Krümmungsverhalten")[:2]],
                       report["curvature_lines"], f"curvature table of {formula!r} in the report's row format")

    d.eventually_equal(lambda: grid(main, "Wertetabelle"), cli.value_table(program.settings_path, formula),
                       f"value table of {formula!r}")
    return report
