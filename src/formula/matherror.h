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

}  // namespace fg
