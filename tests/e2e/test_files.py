"""Saving the report, the value table and the picture of the graph through the file dialogs."""

import os

import fgdriver as d
import fgwindows as w

SETTINGS = d.settings_text({"von": "-3", "bis": "3", "schrittweite": "0,5"})
FORMULA = "x^3-3*x"
FILE_DIALOG = "Dateinamen angeben "
PICTURE_DIALOG = "Bilddatei auswählen"
# Qt's own file dialog speaks the program's language: Qt's German translations are loaded.
FILE_NAME_FIELDS = ("Dateiname:",)
SAVE_BUTTONS = ("Speichern",)


def find_any(root, role, names):
    def probe():
        hits = [a for n in names for a in d.find_all(root, role, n)]
        return hits[0] if hits else None
    return d.wait_until(probe, f"{role} named one of {names}")


def save_through_dialog(program, menu_item, path, title=FILE_DIALOG):
    """Chooses the command, saves to path through its file dialog; returns the name the dialog proposed."""
    program.choose("Datei", menu_item)
    dialog = program.window("dialog", title)
    field = find_any(dialog, "text", FILE_NAME_FIELDS)
    proposed = d.text(field)
    d.set_text(field, path)
    d.press(find_any(dialog, "push button", SAVE_BUTTONS))
    program.window_gone(dialog)
    return proposed


def file_bytes(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def test_the_save_dialog_speaks_german(e2e):
    with e2e.program(SETTINGS) as program:
        w.enter_formula(program, FORMULA)
        program.choose("Datei", "=> Datei")
        dialog = program.window("dialog", FILE_DIALOG)
        buttons = {d.name(a) for a in d.find_all(dialog, "push button")}
        for german in ("Speichern", "Abbrechen"):
            assert german in buttons, buttons
        for english in ("Save", "Cancel", "Create New Folder"):
            assert english not in buttons, buttons
        labels = {d.name(a) for a in d.find_all(dialog, "label")} | {d.name(a) for a in d.find_all(dialog, "text")}
        assert "Dateiname:" in labels, labels
        d.press(d.find(dialog, "push button", "Abbrechen"))
        program.window_gone(dialog)
        assert not os.path.exists(os.path.join(program.work_dir, "fgraph.txt"))


def test_report_and_value_table_files_equal_the_command_line_tools(e2e):
    with e2e.program(SETTINGS) as program:
        main = w.MainView(program)
        w.enter_formula(program, FORMULA)
        main.expect_results_of_cli(e2e.cli, FORMULA)

        report = os.path.join(program.work_dir, "bericht.txt")
        # An older, longer file of that name is replaced without a question.
        with open(report, "wb") as f:
            f.write(b"alter Inhalt\r\n" * 500)
        expected = e2e.cli.report_bytes(program.settings_path, FORMULA)
        proposed = save_through_dialog(program, "=> Datei", report)
        assert proposed == "fgraph.txt", proposed
        d.eventually_equal(lambda: file_bytes(report), expected, "report file")
        assert not any(d.is_showing(a) for a in program.windows("alert")), program.window_list()

        table = os.path.join(program.work_dir, "tabelle.txt")
        proposed = save_through_dialog(program, "Wertetabelle speichern", table)
        d.eventually_equal(lambda: file_bytes(table), e2e.cli.table_bytes(program.settings_path, FORMULA),
                           "value table file")
        # The name chosen last is proposed again.
        assert os.path.basename(proposed) == "bericht.txt", proposed

        assert not any(d.is_showing(a) for a in program.windows("alert")), program.window_list()
        assert main.caption() == w.TITLE + "X^3-3*X"


def test_graph_picture_equals_the_command_line_tools(e2e):
    with e2e.program(SETTINGS) as program:
        main = w.MainView(program)
        w.enter_formula(program, FORMULA)
        program.choose("Formel", "Zeichnen")
        _, _, width, height = main.paint_box()
        expected = os.path.join(program.folder, "cli-graph.bmp")
        e2e.cli.graph(program.settings_path, FORMULA, width, height, expected)
        with open(expected, "rb") as f:
            expected_bytes = f.read()

        picture = os.path.join(program.work_dir, "bild.bmp")
        proposed = save_through_dialog(program, "Graph speichern", picture, PICTURE_DIALOG)
        assert proposed == "Graph.bmp", proposed
        d.eventually_equal(lambda: file_bytes(picture), expected_bytes, "picture file")
