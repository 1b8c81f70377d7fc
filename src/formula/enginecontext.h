#pragma once
// What one user of the engine carries through every compilation, evaluation, simplification
// and derivation: whether errors are shown, whether the last result is valid, which names a
// formula may use, and where the boxes go. The desktop session and the command-line tool own
// one each; a look the user did not ask for works on a quiet copy (see quiet()).
#include <functional>
#include <string_view>
#include <utility>

namespace fg {

class Prompter;

// What went wrong; the kind decides the message's prefix.
enum class MathErrorKind { None, DivisionByZero, Argument, Derivative };

class EngineContext {
public:
    // The start-up state: ShowErrors and ValidResult true, every name accepted, no boxes.
    EngineContext() = default;
    explicit EngineContext(Prompter* prompter) : prompter_(prompter) {}

    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;
    EngineContext(EngineContext&&) = default;
    EngineContext& operator=(EngineContext&&) = default;

    bool ShowErrors = true;     // true: every MathError asks its question
    bool ValidResult = true;    // outcome of the last compilation, evaluation, simplification, derivation
    bool OnlyKnownVars = false; // true: a name not yet in the table is "unbekanntes Symbol"

    // The single reporting point for run-time errors: asks the error question while ShowErrors
    // is on and a prompter is there (the answer becomes ShowErrors and goes to the hook), and
    // marks the result invalid in any case.
    void MathError(MathErrorKind kind, std::string_view text);

    // Where the boxes go; with nullptr nothing is shown and ShowErrors stays as it is.
    Prompter* prompter() const { return prompter_; }
    void setPrompter(Prompter* prompter) { prompter_ = prompter; }
    // Called with the new state of ShowErrors after each question (the menu's check mark).
    void setShowErrorsHook(std::function<void(bool)> hook) { hook_ = std::move(hook); }

    // A context of its own for looks the user did not ask for (the status bar's readout, the
    // domain scan's refinements, the drawing's search for poles): the same ShowErrors,
    // ValidResult and OnlyKnownVars, but no prompter and no hook, so it shows nothing, and
    // what it records stays with it.
    EngineContext quiet() const {
        EngineContext copy;
        copy.ShowErrors = ShowErrors;
        copy.ValidResult = ValidResult;
        copy.OnlyKnownVars = OnlyKnownVars;
        return copy;
    }

private:
    Prompter* prompter_ = nullptr;
    std::function<void(bool)> hook_;
};

}  // namespace fg
