#pragma once
// The single reporting point for run-time errors of the formula engine.
#include <functional>
#include <string_view>

namespace fg {

class Prompter;

// Program-wide, as the engine has always had them.
extern bool ShowErrors;   // true: every MathError asks its question
extern bool ValidResult;  // outcome of the last compilation, evaluation, simplification, derivation

// What went wrong; the kind decides the message's prefix.
enum class MathErrorKind { None, DivisionByZero, Argument, Derivative };

void MathError(MathErrorKind kind, std::string_view text);

// Where the boxes go; with nullptr nothing is shown and ShowErrors stays as it is.
void SetPrompter(Prompter* prompter);
Prompter* CurrentPrompter();
// Called with the new state of ShowErrors after each question (the menu's check mark).
void SetShowErrorsHook(std::function<void(bool)> hook);

// Back to the start-up state: ShowErrors and ValidResult true, no prompter, no hook.
void ResetErrorReporting();

// Evaluations inside its lifetime show no box; ShowErrors and ValidResult are as they were
// afterwards. For looks the user did not ask for: the status bar's readout, the domain scan's
// refinements, the drawing's search for poles.
class QuietErrors {
public:
    QuietErrors() : showErrors_(ShowErrors), validResult_(ValidResult), prompter_(CurrentPrompter()) {
        SetPrompter(nullptr);  // MathError then shows nothing and leaves ShowErrors as it is
    }
    ~QuietErrors() {
        SetPrompter(prompter_);
        ShowErrors = showErrors_;
        ValidResult = validResult_;
    }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    bool showErrors_;
    bool validResult_;
    Prompter* prompter_;
};

}  // namespace fg
