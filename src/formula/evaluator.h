#pragma once
#include "formula/code.h"
#include "formula/vartable.h"

namespace fg {

// Runs postfix code against the variable table. Sets ValidResult; domain errors go through
// MathError and yield their substitute value; unguarded faults throw FloatingPointFault.
double EvalCode(const TCodeCell* head, const TVarTableData* vars);
inline double EvalCode(const TCode& code, const TVarTable& vars) {
    return EvalCode(code.head(), vars.get());
}

// The same with the variable xIndex (1..MaxVars) read as x: the table stays as it is, so a
// function can be evaluated at any point through a const reference.
double EvalCodeAt(const TCodeCell* head, const TVarTableData* vars, int xIndex, double x);
inline double EvalCodeAt(const TCode& code, const TVarTable& vars, int xIndex, double x) {
    return EvalCodeAt(code.head(), vars.get(), xIndex, x);
}

}  // namespace fg
