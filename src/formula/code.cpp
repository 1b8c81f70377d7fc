#include "formula/code.h"

namespace fg {

TCodeCell* NewCell(TSymbol symbol) {
    auto* cell = new TCodeCell;
    cell->Symbol = symbol;
    return cell;
}

TCodeCell* NewConstCell(double value) {
    auto* cell = NewCell(symConst);
    cell->Value = value;
    return cell;
}

TCodeCell* NewVarCell(std::int32_t index) {
    auto* cell = NewCell(symVar);
    cell->VarIndex = index;
    return cell;
}

void FreeCells(TCodeCell* first) {
    while (first) {
        TCodeCell* next = first->Next;
        delete first;
        first = next;
    }
}

TCode CopyCode(const TCode& code) {
    if (!code) return TCode();
    TCode copy(NewCell(code.head()->Symbol));
    TCodeCell* tail = copy.head();
    for (const TCodeCell* c = code.first(); c; c = c->Next) {
        auto* cell = new TCodeCell(*c);
        cell->Next = nullptr;
        tail->Next = cell;
        tail = cell;
    }
    return copy;
}

std::size_t CodeLength(const TCode& code) {
    std::size_t n = 0;
    for (const TCodeCell* c = code.first(); c; c = c->Next) ++n;
    return n;
}

}  // namespace fg
