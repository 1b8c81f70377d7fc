#pragma once
// funktiograph-cli as a function, so that tests can run it in-process.
#include <iosfwd>
#include <string>
#include <vector>

namespace fg {

enum CliExitCode : int {
    cliDone = 0,
    cliFailed = 1,      // a floating-point fault or a file error ended the work
    cliWrongUsage = 2,  // wrong arguments, or the formula was refused
};

// Runs the tool: `args` without the program name; `separator` is the decimal separator of
// the user's locale. `outIsTerminal` says that `out` is shown on a terminal: the report and the
// value table file written there are then converted to UTF-8 with plain line ends, while
// anything else gets the files' exact bytes. Returns the exit status.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, char separator,
           bool outIsTerminal = false);

// The decimal separator of the locale named by LC_ALL, LC_NUMERIC or LANG; "." when that
// locale's separator is not a single ASCII character.
char SystemDecimalSeparator();

}  // namespace fg
