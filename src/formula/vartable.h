#pragma once
// The small table of named variables: entries 1..count are the variables, entry 0 holds
// the count and serves as the end mark of a lookup.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "formula/enginecontext.h"

namespace fg {

struct TVarEntry {
    std::string Name;  // capitals, at most 10 characters
    double Value = 0.0;
};

inline constexpr int MaxVars = 10;
inline constexpr std::size_t MaxVarNameLength = 10;

using TVarTableData = std::array<TVarEntry, MaxVars + 1>;
using TVarTable = std::unique_ptr<TVarTableData>;  // nullptr is "no table"

TVarTable NewVarTable();
void FreeVarTable(TVarTable& table);
int VarCount(const TVarTable& table);
// Index 1..count of the most recently added variable of that name, or 0.
int FindVar(TVarTable& table, std::string_view name);
// Appends a variable with value 0; -1 when the table is nil or full.
int AddVar(TVarTable& table, std::string_view name);
// Reports "Wertzuweisung an unbekannte Variable" through the context's MathError for a bad index.
void SetVar(EngineContext& engine, TVarTable& table, int index, double value);

}  // namespace fg
