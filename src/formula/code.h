#pragma once
// Postfix code lists: a head cell followed by the cells in the order of execution.
// TCode owns its cells (head included) and frees them when it goes; inside the tree
// operations raw TCodeCell pointers are used freely.
#include <cstdint>
#include <utility>

#include "formula/symbols.h"

namespace fg {

struct TCodeCell {
    TCodeCell* Next = nullptr;
    TSymbol Symbol = symErr;
    union {
        double Value;           // CONST cells
        std::int32_t VarIndex;  // VAR cells
    };
    TCodeCell() : Value(0.0) {}
};

// Allocates one cell; for CONST the operand is the value, for VAR the index.
TCodeCell* NewCell(TSymbol symbol);
TCodeCell* NewConstCell(double value);
TCodeCell* NewVarCell(std::int32_t index);

// Frees a chain of cells starting at `first` (nullptr is fine).
void FreeCells(TCodeCell* first);

class TCode {
public:
    TCode() = default;
    explicit TCode(TCodeCell* head) : head_(head) {}
    TCode(const TCode&) = delete;
    TCode& operator=(const TCode&) = delete;
    TCode(TCode&& other) noexcept : head_(std::exchange(other.head_, nullptr)) {}
    TCode& operator=(TCode&& other) noexcept {
        if (this != &other) reset(std::exchange(other.head_, nullptr));
        return *this;
    }
    ~TCode() { reset(); }

    // A list holding only its head cell.
    static TCode NewEmpty() { return TCode(NewCell(symErr)); }

    TCodeCell* head() const { return head_; }
    TCodeCell* first() const { return head_ ? head_->Next : nullptr; }
    explicit operator bool() const { return head_ != nullptr; }
    bool isNil() const { return head_ == nullptr; }

    TCodeCell* release() { return std::exchange(head_, nullptr); }
    void reset(TCodeCell* head = nullptr) {
        TCodeCell* old = std::exchange(head_, head);
        FreeCells(old);
    }

private:
    TCodeCell* head_ = nullptr;
};

// Frees every cell, head included; the list becomes nil. A nil list stays nil.
inline void FreeCode(TCode& code) { code.reset(); }

// Builds a code list cell by cell, appending at its end.
class CodeBuilder {
public:
    CodeBuilder() : code_(TCode::NewEmpty()), tail_(code_.head()) {}
    // The head cell carries `headSymbol` (a copy keeps its original's).
    explicit CodeBuilder(TSymbol headSymbol) : code_(NewCell(headSymbol)), tail_(code_.head()) {}
    CodeBuilder(const CodeBuilder&) = delete;
    CodeBuilder& operator=(const CodeBuilder&) = delete;

    // Takes ownership of one cell that is linked to nothing else.
    void append(TCodeCell* cell) {
        cell->Next = nullptr;
        tail_->Next = cell;
        tail_ = cell;
    }
    void appendOperation(TSymbol symbol) { append(NewCell(symbol)); }
    void appendConst(double value) { append(NewConstCell(value)); }
    void appendVar(std::int32_t index) { append(NewVarCell(index)); }
    // A copy of `cell`, operand included.
    void appendCopy(const TCodeCell& cell) { append(new TCodeCell(cell)); }

    // The finished list; the builder is empty afterwards.
    TCode finish() {
        tail_ = nullptr;
        return std::move(code_);
    }

private:
    TCode code_;
    TCodeCell* tail_;
};

// A deep copy (nil stays nil).
TCode CopyCode(const TCode& code);

// Number of cells after the head (0 for nil or empty).
std::size_t CodeLength(const TCode& code);

}  // namespace fg
