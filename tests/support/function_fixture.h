#pragma once
// A function under discussion built from four formula texts: f and hand-written f', f'', f'''.
// Tests of the analyses use it so that they do not depend on the differentiation:
//   auto fn = MakeFunction("X*X-4", "2*X", "2", "0");
// The texts are compiled as the program compiles them (with the ";" appended here).
#include <stdexcept>
#include <string>
#include <string_view>

#include "formula/compiler.h"
#include "formula/functionstate.h"
#include "formula/enginecontext.h"

namespace fg::test {

inline FunctionState MakeFunction(std::string_view f, std::string_view f1, std::string_view f2,
                                  std::string_view f3) {
    FunctionState state;
    EngineContext engine;  // every name accepted, no boxes
    const std::string_view texts[4] = {f, f1, f2, f3};
    for (int k = 0; k < 4; ++k) {
        const std::string text = std::string(texts[k]) + ";";
        CompileExpression(engine, text, state.Vars, state.FCode[static_cast<std::size_t>(k)]);
        if (!engine.ValidResult || !state.FCode[static_cast<std::size_t>(k)])
            throw std::invalid_argument("MakeFunction: cannot compile '" + text + "'");
    }
    state.FormulaText = std::string(f) + ";";
    return state;
}

}  // namespace fg::test
