#pragma once
// funktiograph-cli as a function, so that tests can run it in-process.
#include <csignal>
#include <iosfwd>
#include <string>
#include <vector>

namespace fg {

enum CliExitCode : int {
    cliDone = 0,
    cliFailed = 1,      // a floating-point fault or a file error ended the work
    cliWrongUsage = 2,  // wrong arguments, or the formula was refused
    cliInterrupted = 130,  // stopped by Ctrl+C (128 + SIGINT, as the shells count it)
};

// How a long run shows itself and is stopped. With `errIsTerminal`, work that takes longer
// than a second shows a progress line on standard error (rewritten in place, removed at the
// end). Once `*interrupted` is set (by the SIGINT handler) the work stops at its next
// checkpoint; a file being written is then not written at all.
struct CliWatch {
    bool errIsTerminal = false;
    const volatile std::sig_atomic_t* interrupted = nullptr;
};

// Runs the tool: `args` without the program name; `separator` is the decimal separator of
// the user's locale. `outIsTerminal` says that `out` is shown on a terminal: the report and the
// value table file written there are then converted to UTF-8 with plain line ends, while
// anything else gets the files' exact bytes. Returns the exit status.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, char separator,
           bool outIsTerminal = false, CliWatch watch = {});

// The decimal separator of the locale named by LC_ALL, LC_NUMERIC or LANG; "." when that
// locale's separator is not a single ASCII character.
char SystemDecimalSeparator();

}  // namespace fg
