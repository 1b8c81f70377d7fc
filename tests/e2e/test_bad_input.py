"""A formula that does not compile is reported and asked for again; the program goes on."""

import fgdriver as d
import fgwindows as w

SETTINGS = d.settings_text({"von": "-2", "bis": "2"})
# Texts the compiler rejects, each with a different fault.
REJECTED = ["x+*2", "", "sin(x", "2x)", "y+1"]


def test_rejected_formulas_are_reported_then_a_valid_one_works(e2e):
    with e2e.program(SETTINGS) as program:
        main = w.MainView(program)
        for formula in REJECTED:
            dialog, field = w.formula_dialog(program)
            d.set_text(field, formula)
            d.press(d.find(dialog, "push button", "OK"))
            box = program.message_box("Fehler in ")
            message = d.message_text(box)
            assert message.startswith("Fehler in " + formula), (formula, message)
            assert message == e2e.cli.rejection(program.settings_path, formula), (formula, message)
            d.press(d.find(box, "push button", "OK"))
            program.window_gone(box)
            # The dialog comes again, still holding the rejected text; nothing was analysed.
            dialog, field = w.formula_dialog(program)
            d.eventually_equal(lambda: d.text(field), formula, "text in the dialog after the error")
            assert main.caption() == w.TITLE, main.caption()

        w.enter_formula(program, "x^2")
        main.expect_results_of_cli(e2e.cli, "x^2")

        # Later too: a rejected formula leaves the dialog open until one compiles.
        program.choose("Formel", "Eingeben")
        dialog, field = w.formula_dialog(program)
        d.set_text(field, "x^")
        d.press(d.find(dialog, "push button", "OK"))
        box = program.message_box("Fehler in ")
        d.press(d.find(box, "push button", "OK"))
        program.window_gone(box)
        w.enter_formula(program, "sin(x)")
        main.expect_results_of_cli(e2e.cli, "sin(x)")
