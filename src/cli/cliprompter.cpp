/*
 * Shows the Prompter's boxes as lines on the error stream, with CR LF and lone CR turned into
 * newlines and each line flushed. An error question either prints its message and answers yes, or
 * keeps the message in silenced_ and answers no.
 */
#include "cli/cliprompter.h"

#include <utility>

namespace fg {

// Cuts at the first CR or LF: "Division durch Null\r\nWeiter?" gives "Division durch Null". A text
// without a break comes back whole.
std::string CliPrompter::MessageOfQuestion(const std::string& text) {
    // The question follows the message after its line break.
    const auto cut = text.find_first_of("\r\n");
    return cut == std::string::npos ? text : text.substr(0, cut);
}

void CliPrompter::line(const std::string& text) {
    // A box may hold several lines; the terminal gets plain newlines.
    std::string out = text;
    // "a\r\nb" becomes "a\nb" by erasing the CR, and "a\rb" becomes "a\nb" by replacing it.
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\r') {
            if (i + 1 < out.size() && out[i + 1] == '\n') out.erase(i, 1);
            else out[i] = '\n';
        }
    }
    err_ << out << '\n';
    err_.flush();
}

void CliPrompter::showMessage(const std::string&, const std::string& text) { line(text); }

bool CliPrompter::askErrorQuestion(const std::string& text) {
    if (showErrors_) {
        line(MessageOfQuestion(text));
        return true;
    }
    silenced_.push_back(MessageOfQuestion(text));
    return false;
}

void CliPrompter::showInformation(const std::string&, const std::string& text) { line(text); }

void CliPrompter::showError(const std::string& text) { line(text); }

std::vector<std::string> CliPrompter::takeSilenced() { return std::exchange(silenced_, {}); }

}  // namespace fg
