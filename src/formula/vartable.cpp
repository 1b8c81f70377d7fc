/*
 * Keeps variables in a fixed array whose entry 0 holds the count as its value and, during a
 * lookup, the name being sought. Names are stored in capitals and cut to MaxVarNameLength, so a
 * name written in either case finds the same entry.
 */
#include "formula/vartable.h"

#include "platform/ascii.h"

namespace fg {

namespace {

// Only "a" to "z" become capitals; umlauts and everything else stay as they are.
std::string Normalise(std::string_view name) { return AsciiUpper(name); }

std::string Cut(std::string s) {
    if (s.size() > MaxVarNameLength) s.resize(MaxVarNameLength);
    return s;
}

}  // namespace

TVarTable NewVarTable() {
    auto table = std::make_unique<TVarTableData>();
    (*table)[0].Value = 0.0;
    return table;
}

void FreeVarTable(TVarTable& table) { table.reset(); }

int VarCount(const TVarTable& table) {
    return table ? static_cast<int>((*table)[0].Value) : 0;
}

int FindVar(TVarTable& table, std::string_view name) {
    if (!table) return 0;
    std::string cut = Cut(Normalise(name));
    // The search runs downward from the last entry, with the name planted in entry 0 as a stop. A
    // miss therefore ends at 0, and among duplicates, which AddVar allows, the highest index wins.
    int i = VarCount(table);
    (*table)[0].Name = cut;
    while ((*table)[i].Name != cut) --i;
    return i;
}

int AddVar(TVarTable& table, std::string_view name) {
    if (!table) return -1;
    int count = VarCount(table);
    if (count >= MaxVars) return -1;
    int index = count + 1;
    (*table)[0].Value = index;
    (*table)[index].Name = Cut(Normalise(name));
    (*table)[index].Value = 0.0;
    return index;
}

void SetVar(EngineContext& engine, TVarTable& table, int index, double value) {
    if (table && index >= 1 && index <= VarCount(table)) {
        (*table)[index].Value = value;
        return;
    }
    engine.MathError(MathErrorKind::None, "Wertzuweisung an unbekannte Variable");
}

}  // namespace fg
