#pragma once
#include "derive/exprtree.h"

namespace fg {

// One bottom-up pass of the rule chain over the tree, folding numbers through EvalCode.
// True when every fold was accepted by the evaluator; a rejected fold still turns its node
// into the number the evaluator returned, and the pass goes on to the end, so that each
// rejected fold reports its own error. A FloatingPointFault of a fold propagates.
bool SimplifyTree(ExprTree& tree);

}  // namespace fg
