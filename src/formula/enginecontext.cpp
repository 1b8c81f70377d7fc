/*
 * Reports run-time math errors. It builds the message from a kind-specific prefix and the text,
 * then lets the prompter's answer decide whether later errors are still shown.
 */
#include "formula/enginecontext.h"

#include <string>

#include "platform/prompter.h"

namespace fg {

namespace {
std::string_view Prefix(MathErrorKind kind) {
    switch (kind) {
    case MathErrorKind::DivisionByZero: return "Division durch Null";
    case MathErrorKind::Argument: return "Argumentfehler in ";
    case MathErrorKind::None:
    case MathErrorKind::Derivative: break;
    }
    // None and Derivative have no prefix, so their message starts with the space.
    return "";
}
}  // namespace

void EngineContext::MathError(MathErrorKind kind, std::string_view text) {
    if (ShowErrors && prompter_) {
        std::string message(Prefix(kind));
        message += ' ';
        message += text;
        message += "\n\rWollen sie eventuelle weitere Fehler sehen ?";
        // A "no" answer turns ShowErrors off, so later errors ask nothing.
        ShowErrors = prompter_->askErrorQuestion(message);
        if (hook_) hook_(ShowErrors);
    }
    // Set even when no question was asked.
    ValidResult = false;
}

}  // namespace fg
