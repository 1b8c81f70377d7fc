#pragma once
// The function under discussion: the variable table, the index of X and the code of
// f, f', f'', f''' together with the formula text. Owned by the application (or the CLI)
// and passed by reference to everything that evaluates.
#include <array>
#include <string>

#include "formula/code.h"
#include "formula/vartable.h"

namespace fg {

struct FunctionState {
    TVarTable Vars;
    int XIndex = 0;
    std::array<TCode, 4> FCode;
    std::string FormulaText;

    // A table with the variable "X", all four lists nil.
    FunctionState();
};

}  // namespace fg
