"""Start-up: the formula dialog comes at once; a confirmed formula fills the main window."""

import os

import fgdriver as d
import fgwindows as w

SETTINGS = d.settings_text({"von": "-2", "bis": "2", "schrittweite": "1"})


def test_start_asks_for_a_formula_and_enter_confirms_it(e2e):
    with e2e.program(SETTINGS) as program:
        dialog, field = w.formula_dialog(program)
        assert d.text(field) == "x^2", d.text(field)
        main = w.MainView(program)
        # Nothing is analysed while the dialog waits.
        assert main.caption() == w.TITLE, main.caption()
        assert "Symmetrieprüfung..." in main.labels(), main.labels()
        assert main.formulas() == ["", "", "", ""], main.formulas()

        program.press_keys(w.FORMULA_DIALOG, "Return")
        program.window_gone(dialog)

        d.eventually_equal(main.caption, w.TITLE + "X^2", "caption")
        assert main.formulas() == ["X^2", "2*X", "2", "0"], main.formulas()
        assert "Die Funktion ist achsensymmetrisch zur y-Achse" in main.labels(), main.labels()
        assert main.grid("Nullstellen") == [["0"]], main.grid("Nullstellen")
        values = main.grid("Wertetabelle")
        assert [row[0] for row in values] == ["x=", "f(x)=", "f'(x)=", "f''(x)=", "f'''(x)="], values
        assert values[0][1:] == ["-2", "-1", "0", "1", "2"], values[0]
        assert values[1][1:] == ["4", "1", "0", "1", "4"], values[1]
        assert main.grid_size("Monotonie")[0] == 4 and main.grid_size("Krümmungsverhalten")[0] == 4
        main.expect_results_of_cli(e2e.cli, "x^2")


def test_a_formula_typed_with_real_keys_replaces_the_results(e2e):
    with e2e.program(SETTINGS) as program:
        w.enter_formula(program, "x^2")
        main = w.MainView(program)
        main.expect_results_of_cli(e2e.cli, "x^2")

        program.choose("Formel", "Eingeben")
        dialog, field = w.formula_dialog(program)
        # The dialog keeps the text confirmed last.
        assert d.text(field) == "x^2", d.text(field)
        program.press_keys(w.FORMULA_DIALOG, "ctrl+a")
        program.type_keys(w.FORMULA_DIALOG, "x^3-3*x")
        d.eventually_equal(lambda: d.text(field), "x^3-3*x", "typed formula")
        program.press_keys(w.FORMULA_DIALOG, "Return")
        program.window_gone(dialog)
        main.expect_results_of_cli(e2e.cli, "x^3-3*x")


def test_without_a_settings_file_the_defaults_apply(e2e):
    with e2e.program(settings=None) as program:
        w.enter_formula(program, "sin(x)")
        main = w.MainView(program)
        report = main.expect_results_of_cli(e2e.cli, "sin(x)")
        assert report["formulas"] == ["SIN(X)", "COS(X)", "(-SIN(X))", "(-COS(X))"], report["formulas"]
        # von -100 to bis 100 in steps of 1, beside the label column.
        assert main.grid_size("Wertetabelle") == (5, 202), main.grid_size("Wertetabelle")
        # Only "Optionen" writes the settings; entering a formula adds it to the formula
        # history, a section of its own.
        with open(program.settings_path, "rb") as f:
            stored = f.read()
        assert b"[Formelverlauf]" in stored and b"1=sin(x)" in stored, stored
        assert b"[]" not in stored and b"von=" not in stored, stored
