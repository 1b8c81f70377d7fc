#pragma once
// The simplifier: a fixed chain of rules applied bottom-up, numbers folded through the evaluator.
#include "derive/exprtree.h"
#include "formula/code.h"
#include "formula/enginecontext.h"

namespace fg {

// Simplifies the list in place with the fixed rule chain; a constant fold that the evaluator
// rejects frees the list (nil) and leaves engine.ValidResult false. A nil list: ValidResult false.
// A FloatingPointFault of a fold frees the list the same way and is passed on to the caller,
// who reports it. The list is never left half rewritten.
void SimplifyCode(EngineContext& engine, TCode& code);

// One bottom-up pass of the rule chain over the tree, folding numbers through EvalCode.
// True when every fold was accepted by the evaluator; a rejected fold still turns its node
// into the number the evaluator returned, and the pass goes on to the end, so that each
// rejected fold reports its own error. A FloatingPointFault of a fold propagates.
bool SimplifyTree(EngineContext& engine, ExprTree& tree);

}  // namespace fg
