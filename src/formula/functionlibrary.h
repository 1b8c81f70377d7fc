#pragma once
// The evaluator's library of functions of one argument (NEG and SQR .. FAK), each with the
// guard that keeps it to its domain, the message the guard reports and the value the
// evaluation stops with when it does.
#include "formula/enginecontext.h"
#include "formula/symbols.h"

namespace fg {

// A function's outcome: its value, or (stops) the substitute value the evaluation ends with
// after the guard has reported through the context's MathError.
struct FunctionStep {
    double value;
    bool stops;
};

// Applies the function `symbol` to `arg`. Throws FloatingPointFault where the number unit
// faults inside the function; a result that is merely not finite is left to the caller's test.
// A symbol that is no function reports "Funktion nicht verfuegbar" and stops with `arg`.
FunctionStep ApplyFunction(EngineContext& engine, TSymbol symbol, double arg);

}  // namespace fg
