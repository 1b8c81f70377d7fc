#pragma once
// The message boxes of the command-line tool: every box becomes one line on standard error.
// The error question is answered "Ja" with --show-errors (each error is printed as it
// happens) and "Nein" without, which silences the rest; the silenced message is kept, so a
// formula refused for it can still say why.
#include <ostream>
#include <string>
#include <vector>

#include "platform/prompter.h"

namespace fg {

class CliPrompter : public Prompter {
public:
    CliPrompter(std::ostream& err, bool showErrors) : err_(err), showErrors_(showErrors) {}

    void showMessage(const std::string& caption, const std::string& text) override;
    bool askErrorQuestion(const std::string& text) override;
    void showInformation(const std::string& caption, const std::string& text) override;
    void showError(const std::string& text) override;

    // Error messages that were not printed, oldest first; cleared by the call.
    std::vector<std::string> takeSilenced();

    // The question's text without the question itself: the message alone.
    static std::string MessageOfQuestion(const std::string& text);

private:
    void line(const std::string& text);

    std::ostream& err_;
    bool showErrors_;
    std::vector<std::string> silenced_;
};

}  // namespace fg
