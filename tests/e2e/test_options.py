"""Drawing, then a new step width through "Optionen"."""

import fgdriver as d
import fgwindows as w

SETTINGS = {"von": "-2", "bis": "2", "schrittweite": "1"}


def painted_pixels(graph):
    """How many pixels of the paint box on the screen are not white."""
    x, y, width, height = d.extents(graph)
    assert width > 100 and height > 100, (x, y, width, height)
    return sum(1 for row in d.screen_pixels(x, y, width, height) for p in row if p != (255, 255, 255))


def ini_lines(program):
    with open(program.settings_path, "rb") as f:
        return f.read().decode("cp1252").split("\r\n")


def test_draw_then_a_new_step_width_gives_a_column_per_sample(e2e):
    with e2e.program(d.settings_text(SETTINGS)) as program:
        w.enter_formula(program, "x^2")
        w.expect_results_of_cli(program, e2e.cli, "x^2")
        main = program.main_window()
        graph = d.find(main, None, "Graph")
        assert painted_pixels(graph) == 0, "the paint box shows something before the first drawing"

        program.choose("Formel", "Zeichnen")
        # Axes across the box and the parabola: far more than a few hundred pixels.
        d.wait_until(lambda: painted_pixels(graph) > 500, "the graph in the paint box")

        program.choose("Formel", "Optionen")
        options = program.window("dialog", "Optionen")
        fields = {n: d.find(options, "text", n) for n in
                  ("von", "bis", "Genauigkeit", "xmin", "xmax", "ymin", "ymax", "Schrittweite")}
        shown = {n: d.text(f) for n, f in fields.items()}
        assert shown == {"von": "-2", "bis": "2", "Genauigkeit": "-8", "xmin": "-10", "xmax": "10",
                         "ymin": "-10", "ymax": "10", "Schrittweite": "1"}, shown

        # The dialog checks what is typed, so the new value goes in through the keyboard.
        step = fields["Schrittweite"]
        step.queryComponent().grabFocus()
        program.press_keys("Optionen", "ctrl+a")
        program.type_keys("Optionen", "0,5")
        d.eventually_equal(lambda: d.text(step), "0,5", "typed step width")
        d.press(d.find(options, "push button", "OK"))
        program.window_gone(options)

        values = w.grid(main, "Wertetabelle")
        d.eventually_equal(lambda: w.grid(main, "Wertetabelle")[0],
                           ["x=", "-2", "-1.5", "-1", "-0.5", "0", "0.5", "1", "1.5", "2"], "sample points")
        lines = ini_lines(program)
        assert "schrittweite=0,5" in lines, lines
        assert lines[0] == "[]" and "von=-2" in lines and "bis=2" in lines, lines
        # Everything in the window agrees with the engine run on the file just saved.
        w.expect_results_of_cli(program, e2e.cli, "x^2")
        values = w.grid(main, "Wertetabelle")
        assert len(values[0]) == 10, values

        # The graph is drawn anew and the program still answers.
        d.wait_until(lambda: painted_pixels(graph) > 500, "the graph after the options")
        assert d.name(program.main_window()) == w.TITLE + "X^2"


def test_cancel_keeps_file_and_results(e2e):
    with e2e.program(d.settings_text(SETTINGS)) as program:
        w.enter_formula(program, "x^2")
        main = program.main_window()
        before = w.expect_results_of_cli(program, e2e.cli, "x^2")
        with open(program.settings_path, "rb") as f:
            file_before = f.read()

        program.choose("Formel", "Optionen")
        options = program.window("dialog", "Optionen")
        step = d.find(options, "text", "Schrittweite")
        step.queryComponent().grabFocus()
        program.press_keys("Optionen", "ctrl+a")
        program.type_keys("Optionen", "0,25")
        d.eventually_equal(lambda: d.text(step), "0,25", "typed step width")
        d.press(d.find(options, "push button", "Abbrechen"))
        program.window_gone(options)

        # The analyses run again with the settings in force, so nothing changes.
        after = w.expect_results_of_cli(program, e2e.cli, "x^2")
        assert after == before
        assert len(w.grid(main, "Wertetabelle")[0]) == 6
        with open(program.settings_path, "rb") as f:
            assert f.read() == file_before
