/*
 * Allocates, frees, copies and counts postfix code cells. Each New*Cell call allocates with new
 * and sets the symbol and operand, and FreeCells deletes a chain by following Next.
 */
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
    // The copy's head keeps the original head's symbol; each cell after the head is copied through
    // CodeBuilder, which relinks Next.
    CodeBuilder copy(code.head()->Symbol);
    for (const TCodeCell* c = code.first(); c; c = c->Next) copy.appendCopy(*c);
    return copy.finish();
}

std::size_t CodeLength(const TCode& code) {
    std::size_t n = 0;
    for (const TCodeCell* c = code.first(); c; c = c->Next) ++n;
    return n;
}

}  // namespace fg
