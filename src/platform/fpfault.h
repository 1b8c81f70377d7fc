#pragma once
// A fault of the number unit (overflow, division by zero, invalid operation, an integer
// conversion out of range). It ends the command in progress; the command wrapper shows
// what() in the general error box.
#include <stdexcept>

namespace fg {

class FloatingPointFault : public std::runtime_error {
public:
    enum class Kind { InvalidOperation, DivisionByZero, Overflow };

    explicit FloatingPointFault(Kind kind) : std::runtime_error(message(kind)), kind_(kind) {}

    Kind kind() const { return kind_; }

    static const char* message(Kind kind) {
        switch (kind) {
        case Kind::InvalidOperation: return "Fehler bei Fließkommaoperation";
        case Kind::DivisionByZero: return "Fließkommadivision durch Null";
        case Kind::Overflow: return "Überlauf bei Fließkommaoperation";
        }
        return "Fehler bei Fließkommaoperation";
    }

private:
    Kind kind_;
};

}  // namespace fg
