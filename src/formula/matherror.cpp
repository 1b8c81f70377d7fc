/*
 * Reports engine run-time errors through MathError, which builds a prefixed message, asks the
 * installed prompter about further errors while ShowErrors is true, and clears ValidResult. The
 * prompter and hook are file-local, set by SetPrompter and SetShowErrorsHook; ResetErrorReporting
 * restores start-up state.
 */
#include "formula/matherror.h"

#include <string>

#include "platform/prompter.h"

namespace fg {

bool ShowErrors = true;
bool ValidResult = true;

namespace {
Prompter* g_prompter = nullptr;
std::function<void(bool)> g_hook;

std::string_view Prefix(MathErrorKind kind) {
    switch (kind) {
    case MathErrorKind::DivisionByZero: return "Division durch Null";
    case MathErrorKind::Argument: return "Argumentfehler in ";
    case MathErrorKind::None:
    case MathErrorKind::Derivative: break;
    }
    return "";
}
}  // namespace

void MathError(MathErrorKind kind, std::string_view text) {
    if (ShowErrors) {
        std::string message(Prefix(kind));
        message += ' ';
        message += text;
        message += "\n\rWollen sie eventuelle weitere Fehler sehen ?";
        if (g_prompter) {
            // The answer becomes ShowErrors, so declining silences every later question until
            // something sets it true again.
            ShowErrors = g_prompter->askErrorQuestion(message);
            if (g_hook) g_hook(ShowErrors);
        }
    }
    // Cleared even when no box is shown.
    ValidResult = false;
}

void SetPrompter(Prompter* prompter) { g_prompter = prompter; }
Prompter* CurrentPrompter() { return g_prompter; }
void SetShowErrorsHook(std::function<void(bool)> hook) { g_hook = std::move(hook); }

void ResetErrorReporting() {
    ShowErrors = true;
    ValidResult = true;
    g_prompter = nullptr;
    g_hook = nullptr;
}

}  // namespace fg
