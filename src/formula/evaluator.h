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

}  // namespace fg
