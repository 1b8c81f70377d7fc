#pragma once
// What one user of the engine carries through every compilation, evaluation, simplification
// and derivation: whether errors are shown, whether the last result is valid, which names a
// formula may use, and where the boxes go. The desktop session and the command-line tool own
// one each; a look the user did not ask for works on a quiet copy (see quiet()).
#include <cstdint>
#include <exception>
#include <functional>
#include <string_view>
#include <utility>

namespace fg {

class Prompter;

// What went wrong; the kind decides the message's prefix.
enum class MathErrorKind { None, DivisionByZero, Argument, Derivative };

// Thrown out of long work when the user stops it (the progress hook throws it); it unwinds
// to the command's wrapper, which shows nothing for it.
class Cancelled : public std::exception {
public:
    const char* what() const noexcept override { return "Berechnung abgebrochen"; }
};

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
    // Quiet work is still work the user waits for: the copy keeps the progress hook.
    EngineContext quiet() const {
        EngineContext copy;
        copy.ShowErrors = ShowErrors;
        copy.ValidResult = ValidResult;
        copy.OnlyKnownVars = OnlyKnownVars;
        copy.progressHook_ = progressHook_;
        copy.progress_ = progress_;
        copy.spanFrom_ = spanFrom_;
        copy.spanTo_ = spanTo_;
        return copy;
    }

    // Long work (evaluations, the nodes of a derivative) passes here at every step. Every
    // ProgressInterval-th step calls the progress hook, which may keep a window painted, show
    // how far the work has come and throw Cancelled. Without a hook it is a test and a count.
    static constexpr std::uint32_t ProgressInterval = 256;
    void checkpoint() {
        if (++steps_ >= ProgressInterval) {
            steps_ = 0;
            if (progressHook_) progressHook_();
        }
    }
    // How far the command's work has come, from 0 to 1; the hook reads it. A step of the work
    // is given its share with setProgressSpan and reports its own progress (0 to 1) within it.
    void setProgressSpan(double from, double to) {
        spanFrom_ = from;
        spanTo_ = to;
        progress_ = from;
    }
    void setProgress(double fraction) { progress_ = spanFrom_ + (spanTo_ - spanFrom_) * fraction; }
    double progress() const { return progress_; }
    void setProgressHook(std::function<void()> hook) {
        progressHook_ = std::move(hook);
        setProgressSpan(0.0, 1.0);
    }

private:
    Prompter* prompter_ = nullptr;
    std::function<void(bool)> hook_;
    std::function<void()> progressHook_;
    double progress_ = 0.0;
    double spanFrom_ = 0.0;
    double spanTo_ = 1.0;
    std::uint32_t steps_ = 0;
};

}  // namespace fg
