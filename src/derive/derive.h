#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "formula/code.h"
#include "formula/enginecontext.h"
#include "formula/vartable.h"

namespace fg {

// The derivative of `code` with respect to the variable `name`, simplified once, or nil
// when it cannot be built (reported through engine.MathError as MathErrorKind::Derivative).
// Sets engine.ValidResult.
// The input list is left as it was (in postfix order, same cells and values).
// A derivative that needs more than MaxDerivativeCells cells before simplification cannot be
// built either: nested functions and powers grow with every derivative. A FloatingPointFault
// while the derivative is simplified is passed on; the input list is unchanged all the same.
TCode Derive(EngineContext& engine, const TCode& code, const TVarTable& vars, std::string_view name);
inline constexpr std::size_t MaxDerivativeCells = 1'000'000;

}  // namespace fg
