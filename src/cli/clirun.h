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
// the user's locale. Returns the exit status.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, char separator);

// The decimal separator of the locale named by LC_ALL, LC_NUMERIC or LANG; "." when that
// locale's separator is not a single ASCII character.
char SystemDecimalSeparator();

}  // namespace fg
