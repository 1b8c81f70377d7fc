#pragma once
#include "formula/code.h"
#include "formula/enginecontext.h"
#include "formula/vartable.h"

namespace fg {

// Runs postfix code against the variable table. Sets engine.ValidResult; domain errors go
// through engine.MathError and yield their substitute value; unguarded faults throw
// FloatingPointFault. The validity stays in the context rather than in a returned pair, so
// the loop stores nothing more per evaluation than it must: read it right after the call.
double EvalCode(EngineContext& engine, const TCodeCell* head, const TVarTableData* vars);
inline double EvalCode(EngineContext& engine, const TCode& code, const TVarTable& vars) {
    return EvalCode(engine, code.head(), vars.get());
}

// The same with the variable xIndex (1..MaxVars) read as x: the table stays as it is, so a
// function can be evaluated at any point through a const reference.
double EvalCodeAt(EngineContext& engine, const TCodeCell* head, const TVarTableData* vars, int xIndex, double x);
inline double EvalCodeAt(EngineContext& engine, const TCode& code, const TVarTable& vars, int xIndex, double x) {
    return EvalCodeAt(engine, code.head(), vars.get(), xIndex, x);
}

}  // namespace fg
