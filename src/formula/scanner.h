#pragma once
// The compiler's scanner: cuts a formula text into symbols, reads numbers and keeps the first
// diagnostic. Positions are 1-based byte indices into the text; the formula language is ASCII,
// and any other byte is an unknown symbol whose error comes before every later position.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formula/compiler.h"
#include "formula/symbols.h"

namespace fg {

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    // Reads the next symbol. A capitalised word that is no keyword comes back as symVar with
    // its name in tokenText(); the caller resolves it to an index.
    void next();

    // Records a diagnostic (only the first counts) and turns the current symbol into symErr,
    // so that the parser stops building on it.
    void fail(std::int64_t position, std::string_view message);

    TSymbol symbol() const { return sym_; }
    TSymbol previousSymbol() const { return prevSym_; }
    const std::string& tokenText() const { return tokenText_; }
    std::int64_t mark() const { return mark_; }  // where the current symbol starts (0-based)
    std::int64_t position() const { return pos_; }
    char currentChar() const { return curChar_; }
    bool atEnd() const { return atEnd_; }
    // The value of the last number, or the index of the last name once the caller set it.
    // The typed word CONST reads this as it stands: 0 before any number or name was read.
    double operand() const { return numValue_; }
    void setOperand(double value) { numValue_ = value; }

    const std::optional<CompileDiagnostic>& diagnostic() const { return diagnostic_; }

private:
    char rawAt(std::int64_t pos) const;
    void nextChar();
    void scanNumber();
    double numberValue(std::string_view mantissa, bool negativeExponent, std::string_view exponentDigits,
                       std::int64_t errorPos);
    void lookupSymbol();

    std::string_view text_;
    std::int64_t pos_ = 0;
    char curChar_ = ' ';
    bool atEnd_ = false;
    std::int64_t mark_ = 0;
    std::string tokenText_;
    TSymbol sym_ = symErr;
    TSymbol prevSym_ = symErr;
    double numValue_ = 0.0;
    std::optional<CompileDiagnostic> diagnostic_;
};

}  // namespace fg
