"""The smaller commands: "Fehler zeigen" with the error boxes, "About" and "Exit"."""

import fgdriver as d
import fgwindows as w

SETTINGS = d.settings_text({"von": "-2", "bis": "2"})
QUESTION = "Wollen sie eventuelle weitere Fehler sehen ?"
GAPPY = "ln(x)"  # undefined for the samples up to 0


def error_switch(program):
    return d.is_checked(program.menu_item("Formel", "Fehler zeigen"))


def answer_error_box(program, expected_first_line, answer):
    box = program.message_box(expected_first_line)
    assert d.name(box) == "Fehler", d.name(box)
    lines = d.message_text(box).replace("\r", "\n").split("\n")
    assert [line for line in lines if line] == [expected_first_line, QUESTION], lines
    d.press(d.find(box, "push button", answer))
    program.window_gone(box)


def test_error_boxes_until_no_and_the_menu_switch(e2e):
    with e2e.program(SETTINGS) as program:
        main = w.MainView(program)
        messages = e2e.cli.error_messages(program.settings_path, GAPPY)
        assert len(messages) > 3, messages
        assert error_switch(program)

        w.enter_formula(program, GAPPY)
        # One box per failed evaluation, in the engine's order, while the answer is "Ja".
        answer_error_box(program, messages[0], "Ja")
        answer_error_box(program, messages[1], "Ja")
        answer_error_box(program, messages[2], "Nein")
        # "Nein" silences the rest: the command ends and shows what the silent tool computes.
        main.expect_results_of_cli(e2e.cli, GAPPY)
        assert not any(d.is_showing(a) for a in program.windows("alert")), program.window_list()
        d.eventually_equal(lambda: error_switch(program), False, "check mark of \"Fehler zeigen\" after Nein")

        program.choose("Formel", "Fehler zeigen")
        d.eventually_equal(lambda: error_switch(program), True, "check mark after choosing \"Fehler zeigen\"")
        program.choose("Formel", "Eingeben")
        w.enter_formula(program, GAPPY)
        answer_error_box(program, messages[0], "Nein")
        main.expect_results_of_cli(e2e.cli, GAPPY)

        # Switched on and off again by hand: no box at all.
        program.choose("Formel", "Fehler zeigen")
        d.eventually_equal(lambda: error_switch(program), True, "check mark switched on")
        program.choose("Formel", "Fehler zeigen")
        d.eventually_equal(lambda: error_switch(program), False, "check mark switched off")
        program.choose("Formel", "Eingeben")
        w.enter_formula(program, "x^2")
        program.choose("Formel", "Eingeben")
        w.enter_formula(program, GAPPY)
        main.expect_results_of_cli(e2e.cli, GAPPY)


def test_about_box_does_not_block_and_exit_ends_the_program(e2e):
    with e2e.program(SETTINGS) as program:
        main = w.MainView(program)
        w.enter_formula(program, "x^2")
        program.choose("Hilfe", "About")
        about = program.window("dialog", "Aboutform")
        credits = d.text(d.find(about, "text"))
        assert "Funktiograph" in credits, credits

        # The main window goes on working while the box is open.
        program.choose("Formel", "Eingeben")
        w.enter_formula(program, "x^3")
        main.expect_results_of_cli(e2e.cli, "x^3")
        d.press(d.find(about, "push button", "Ok"))
        program.window_gone(about)

        program.choose("Hilfe", "About")
        about = program.window("dialog", "Aboutform")
        assert d.text(d.find(about, "text")) == credits

        program.choose("Datei", "Exit")
        assert program.wait_exit() == 0
