"""Formel > Kurvendiskussion: the discussion in a window of its own beside the main window, as
funktiograph-cli --discussion writes it, following the formula."""

import fgdriver as d
import fgwindows as w

SETTINGS = d.settings_text({"von": "-5", "bis": "5", "schrittweite": "1"})
VIEW = "Text der Kurvendiskussion"


def discussion_lines(program):
    window = program.window("dialog", "Kurvendiskussion")
    view = d.find(window, None, VIEW)
    return window, [line.strip() for line in d.text(view).splitlines() if line.strip()]


def cli_lines(e2e, program, formula):
    text = e2e.cli.run("--settings", program.settings_path, "--discussion", "--", formula).decode("cp1252")
    return [line.strip() for line in text.splitlines() if line.strip()]


def in_letters(lines):
    """Piped, the tool spells out the signs Windows-1252 lacks; the window shows them."""
    signs = {"→": "->", "∞": "unendlich", "≤": "<=", "≥": ">=", "⁻": "-", "⁺": "+", "∪": "u"}
    signs.update({chr(0x2080 + i): str(i) for i in range(10)})
    return ["".join(signs.get(c, c) for c in line) for line in lines]


def test_the_window_shows_what_the_tool_writes_and_follows_the_formula(e2e):
    with e2e.program(SETTINGS) as program:
        w.enter_formula(program, "(x+1)/(x-2)")
        # The value table meets the pole at 2: one box, and "Nein" silences the rest.
        box = program.message_box()
        d.press(d.find(box, "push button", "Nein"))
        program.window_gone(box)
        w.MainView(program).expect_results_of_cli(e2e.cli, "(x+1)/(x-2)")

        program.choose("Formel", "Kurvendiskussion")
        window, shown = discussion_lines(program)
        for line in ("D = [-5; 5] \\ {2}", "senkrecht: x = 2", "waagerecht: y = 1", "N(-1 | 0) einfach",
                     "S_y(0 | -0.5)", "keine Extrempunkte", "keine Wendepunkte"):
            assert line in shown, (line, shown)
        tool = cli_lines(e2e, program, "(x+1)/(x-2)")
        # The window's text is the tool's below its title and the formula.
        assert in_letters(shown[-len(tool):]) == tool, (shown, tool)
        assert d.find(window, "push button", "Drucken…")
        assert d.find(window, "push button", "Kopieren")
        # Not modal: the main window's menu still works, and the window follows a new formula.
        program.choose("Formel", "Eingeben")
        w.enter_formula(program, "x^3-3*x")
        tool = cli_lines(e2e, program, "x^3-3*x")
        d.eventually_equal(lambda: in_letters(discussion_lines(program)[1][-len(tool):]), tool,
                           "the discussion of the new formula")
