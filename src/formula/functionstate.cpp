/*
 * Creates a fresh variable table and records the index AddVar gives "X".
 */
#include "formula/functionstate.h"

namespace fg {

FunctionState::FunctionState() : Vars(NewVarTable()) {
    XIndex = AddVar(Vars, "X");
}

}  // namespace fg
