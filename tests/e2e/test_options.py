"""Drawing, and the settings changed through "Optionen"."""

import fgdriver as d
import fgwindows as w

SETTINGS = {"von": "-2", "bis": "2", "schrittweite": "1"}
WHITE = (255, 255, 255)


def ini_lines(program):
    with open(program.settings_path, "rb") as f:
        return f.read().decode("cp1252").split("\r\n")


def type_into(program, dialog_title, field, keys):
    """Replaces a field's text by typing, so that the dialog's own handling of typed text runs."""
    field.queryComponent().grabFocus()
    program.press_keys(dialog_title, "ctrl+a")
    program.type_keys(dialog_title, keys)
    d.eventually_equal(lambda: d.text(field), keys, f"text typed into {d.name(field)!r}")


def test_draw_then_a_new_step_width_gives_a_column_per_sample(e2e):
    with e2e.program(d.settings_text(SETTINGS)) as program:
        main = w.MainView(program)
        w.enter_formula(program, "x^2")
        main.expect_results_of_cli(e2e.cli, "x^2")
        box = main.paint_box()
        blank = d.Picture.filled(box[2], box[3], WHITE)
        d.expect_screen(box, blank, "an empty paint box before the first drawing")

        program.choose("Formel", "Zeichnen")
        expected = w.engine_picture(program, e2e.cli, "x^2", box)
        assert expected != blank
        # The paint box on the screen shows, pixel for pixel, the picture the engine draws.
        d.expect_screen(box, expected, "the paint box equal to funktiograph-cli's picture")

        program.choose("Formel", "Optionen")
        options = program.window("dialog", "Optionen")
        fields = {n: d.find(options, "text", n) for n in
                  ("von", "bis", "Genauigkeit", "xmin", "xmax", "ymin", "ymax", "Schrittweite")}
        shown = {n: d.text(f) for n, f in fields.items()}
        assert shown == {"von": "-2", "bis": "2", "Genauigkeit": "-8", "xmin": "-10", "xmax": "10",
                         "ymin": "-10", "ymax": "10", "Schrittweite": "1"}, shown

        # The dialog checks what is typed, so the new value goes in through the keyboard.
        type_into(program, "Optionen", fields["Schrittweite"], "0,5")
        d.press(d.find(options, "push button", "OK"))
        program.window_gone(options)

        d.eventually_equal(lambda: main.grid("Wertetabelle")[0],
                           ["x=", "-2", "-1.5", "-1", "-0.5", "0", "0.5", "1", "1.5", "2"], "sample points")
        lines = ini_lines(program)
        assert "schrittweite=0,5" in lines, lines
        assert lines[0] == "[]" and "von=-2" in lines and "bis=2" in lines, lines
        # Everything in the window agrees with the engine run on the file just saved.
        main.expect_results_of_cli(e2e.cli, "x^2")

        # The graph is drawn anew after the dialog, still the engine's picture.
        d.expect_screen(box, w.engine_picture(program, e2e.cli, "x^2", box), "the paint box after the options")


def test_new_manual_window_redraws_the_graph(e2e):
    with e2e.program(d.settings_text(SETTINGS)) as program:
        main = w.MainView(program)
        w.enter_formula(program, "x^3-3*x")
        box = main.paint_box()
        program.choose("Formel", "Zeichnen")
        first = w.engine_picture(program, e2e.cli, "x^3-3*x", box)
        d.expect_screen(box, first, "the paint box equal to funktiograph-cli's picture")

        program.choose("Formel", "Optionen")
        options = program.window("dialog", "Optionen")
        type_into(program, "Optionen", d.find(options, "text", "xmax"), "3")
        type_into(program, "Optionen", d.find(options, "text", "ymin"), "1")
        d.press(d.find(options, "push button", "OK"))
        program.window_gone(options)

        lines = ini_lines(program)
        assert "xmax=3" in lines and "ymin=1" in lines, lines
        expected = w.engine_picture(program, e2e.cli, "x^3-3*x", box)
        assert expected != first, "the new window should change the picture"
        d.expect_screen(box, expected, "the paint box with the new window equal to funktiograph-cli's picture")


def test_cancel_keeps_file_and_results(e2e):
    with e2e.program(d.settings_text(SETTINGS)) as program:
        main = w.MainView(program)
        w.enter_formula(program, "x^2")
        before = main.expect_results_of_cli(e2e.cli, "x^2")
        with open(program.settings_path, "rb") as f:
            file_before = f.read()

        program.choose("Formel", "Optionen")
        options = program.window("dialog", "Optionen")
        type_into(program, "Optionen", d.find(options, "text", "Schrittweite"), "0,25")
        d.press(d.find(options, "push button", "Abbrechen"))
        program.window_gone(options)

        # The analyses run again with the settings in force, so nothing changes.
        after = main.expect_results_of_cli(e2e.cli, "x^2")
        assert after == before
        assert len(main.grid("Wertetabelle")[0]) == 6
        with open(program.settings_path, "rb") as f:
            assert f.read() == file_before


def test_negative_bounds_typed_with_real_keys_reach_the_graph(e2e):
    with e2e.program(d.settings_text(SETTINGS)) as program:
        main = w.MainView(program)
        w.enter_formula(program, "x^3-3*x")
        box = main.paint_box()
        program.choose("Formel", "Zeichnen")
        first = w.engine_picture(program, e2e.cli, "x^3-3*x", box)
        d.expect_screen(box, first, "the paint box equal to funktiograph-cli's picture")

        program.choose("Formel", "Optionen")
        options = program.window("dialog", "Optionen")
        # Key by key: "-" stays "-" (not 0) until the digit follows.
        for field in ("xmin", "ymin"):
            type_into(program, "Optionen", d.find(options, "text", field), "-5")
        type_into(program, "Optionen", d.find(options, "text", "Genauigkeit"), "-12")
        d.press(d.find(options, "push button", "OK"))
        program.window_gone(options)

        lines = ini_lines(program)
        assert "xmin=-5" in lines and "ymin=-5" in lines and "genauigkeit 10^-=-12" in lines, lines
        expected = w.engine_picture(program, e2e.cli, "x^3-3*x", box)
        assert expected != first, "the new window should change the picture"
        d.expect_screen(box, expected, "the paint box with xmin and ymin -5")


def test_a_text_set_through_accessibility_is_judged_by_ok(e2e):
    with e2e.program(d.settings_text(SETTINGS)) as program:
        w.enter_formula(program, "x^2")
        with open(program.settings_path, "rb") as f:
            file_before = f.read()

        program.choose("Formel", "Optionen")
        options = program.window("dialog", "Optionen")
        von = d.find(options, "text", "von")
        # As a screen reader or dictation sets it: no key reaches the field.
        d.set_text(von, "abc")
        d.press(d.find(options, "push button", "OK"))
        box = program.message_box()
        text = d.message_text(box)
        assert '"abc"' in text and '"von"' in text, text
        d.press(d.find(box, "push button", "OK"))
        program.window_gone(box)
        assert d.is_showing(options)
        with open(program.settings_path, "rb") as f:
            assert f.read() == file_before

        d.set_text(von, "-1,5")
        d.press(d.find(options, "push button", "OK"))
        program.window_gone(options)
        d.eventually_equal(lambda: "von=-1,5" in ini_lines(program), True, "von stored as the field showed it")
