#pragma once
// The command line of funktiograph-cli.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/integrals.h"

namespace fg {

struct CliOptions {
    bool help = false;
    bool version = false;
    std::optional<std::string> settingsFile;  // default: the user's fgraph.ini
    std::optional<std::string> reportFile;    // "-": standard output
    std::optional<std::string> tableFile;     // "-": standard output
    bool values = false;
    std::vector<double> at;
    std::optional<IntegralKind> integralKind;
    double integralFrom = -5.0;       // the integral dialog's initial fields
    double integralTo = 5.0;
    double integralTolerance = 0.001;
    std::optional<std::string> graphFile;
    int graphWidth = 385;  // the paint box at 120 dots per inch
    int graphHeight = 385;
    std::optional<std::string> worksheetFile;  // "-": standard output
    bool discussion = false;  // the curve discussion as text on standard output
    bool showErrors = false;
    std::string formula;

    // Without any output option the report goes to standard output.
    bool anyOutput() const {
        return reportFile || tableFile || values || !at.empty() || integralKind || graphFile || worksheetFile || discussion;
    }
};

// Wrong arguments; the message says what is wrong, in German.
class CliUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// args without the program name. Throws CliUsageError.
CliOptions ParseCliArguments(const std::vector<std::string>& args);

// The text of --help.
std::string CliHelpText();

}  // namespace fg
