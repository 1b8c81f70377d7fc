"""The integral dialog and its result box."""

import fgdriver as d
import fgwindows as w

SETTINGS = d.settings_text({"von": "-2", "bis": "2"})
RESULT_START = "Integral:              I = "


def one_line_break(s):
    """The box's text ends its first line with a CR; the command-line tool writes LF."""
    return s.replace("\r\n", "\n").replace("\r", "\n")


def compute(program, kind=None):
    """Opens "Integrale", picks a kind if asked, presses "Berechnen"; returns the result box text."""
    program.choose("Formel", "Integrale")
    dialog = program.window("dialog", "Integral berechnen")
    if kind is not None:
        radio = d.find(dialog, "radio button", kind)
        d.press(radio)
        d.wait_until(lambda: d.is_checked(radio), f"radio button {kind!r} checked")
    d.press(d.find(dialog, "push button", "Berechnen"))
    box = program.message_box(RESULT_START)
    text = d.message_text(box)
    d.press(d.find(box, "push button", "OK"))
    program.window_gone(box)
    return text


def test_area_under_a_parabola_and_a_volume(e2e):
    with e2e.program(SETTINGS) as program:
        main = w.MainView(program)
        w.enter_formula(program, "x*x")
        main.expect_results_of_cli(e2e.cli, "x*x")

        program.choose("Formel", "Integrale")
        dialog = program.window("dialog", "Integral berechnen")
        bounds = {n: d.text(d.find(dialog, "text", n)) for n in ("von", "bis", "Genauigkeit")}
        assert bounds == {"von": "-5.0", "bis": "5.0", "Genauigkeit": "0.0010000000"}, bounds
        kinds = {n: d.is_checked(d.find(dialog, "radio button", n))
                 for n in ("Fläche", "Rotationsvolumen", "Mantelfläche", "Bogenlänge")}
        assert kinds == {"Fläche": True, "Rotationsvolumen": False, "Mantelfläche": False,
                         "Bogenlänge": False}, kinds
        d.press(d.find(dialog, "push button", "Berechnen"))
        box = program.message_box(RESULT_START)
        area = one_line_break(d.message_text(box))
        assert area == "Integral:              I = 83.3333333333333\nRelativer Fehler:     dI = 0", repr(area)
        assert area == e2e.cli.integral_text(program.settings_path, "x*x", "flaeche", "-5", "5", "0.001")
        d.press(d.find(box, "push button", "OK"))
        program.window_gone(box)

        # The dialog keeps bounds and kind between uses.
        volume = one_line_break(compute(program, "Rotationsvolumen"))
        assert volume == e2e.cli.integral_text(program.settings_path, "x*x", "rotationsvolumen", "-5", "5",
                                               "0.001"), repr(volume)
        again = one_line_break(compute(program))
        assert again == volume, repr(again)

        # The results of the analysis stay as they were, and the program answers.
        main.expect_results_of_cli(e2e.cli, "x*x")
