#pragma once
// Shared by the derive tests: a variable table with X at index 1 (and A, B, C, Y for formulas
// over more names), compiling and printing helpers and a scripted prompter.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "code_builder.h"
#include "derive/derive.h"
#include "derive/printer.h"
#include "derive/simplify.h"
#include "fake_prompter.h"
#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/enginecontext.h"

namespace fg::test {

inline const std::string kQuestionTail = "\n\rWollen sie eventuelle weitere Fehler sehen ?";
inline const std::string kNoDerivative =
    " Die Ableitung der Funktion kann nicht ermittelt werden" + kQuestionTail;
inline const std::string kDivisionByZero = "Division durch Null " + kQuestionTail;
inline const std::string kUndefined = "Funktion ist nicht definiert !";

// The cells of a list as a comparable value: symbol and operand of every cell.
struct CellImage {
    int symbol;
    double value;
    int index;
    bool operator==(const CellImage&) const = default;
};

inline std::vector<CellImage> Cells(const TCode& code) {
    std::vector<CellImage> out;
    for (const TCodeCell* c = code.first(); c; c = c->Next)
        out.push_back({c->Symbol, c->Symbol == symConst ? c->Value : 0.0,
                       c->Symbol == symVar ? c->VarIndex : 0});
    return out;
}

class DeriveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine.setPrompter(&prompter);
        vars = NewVarTable();
        for (const char* name : {"X", "A", "B", "C", "Y"}) AddVar(vars, name);
    }

    // The compiled code of a formula (without its ";"), unsimplified.
    TCode Compile(std::string_view formula) {
        TCode code;
        CompileExpression(engine, std::string(formula) + ";", vars, code);
        EXPECT_TRUE(engine.ValidResult && code) << "does not compile: " << formula;
        return code;
    }

    // Compiled and simplified once, as the formula cycle hands it to Derive.
    TCode CompileSimplified(std::string_view formula) {
        TCode code = Compile(formula);
        SimplifyCode(engine, code);
        EXPECT_TRUE(engine.ValidResult && code) << "refused by the simplifier: " << formula;
        return code;
    }

    // A nil list prints as "<nil>", which no formula is.
    std::string Print(const TCode& code) { return CodeToText(code, vars).value_or("<nil>"); }

    double Eval(const TCode& code, double x) {
        SetVar(engine, vars, 1, x);
        return EvalCode(engine, code, vars);
    }

    std::vector<std::string> Questions() const { return prompter.texts(FakePrompter::Kind::Question); }
    std::vector<std::string> Messages() const { return prompter.texts(FakePrompter::Kind::Message); }

    FakePrompter prompter;
    EngineContext engine;  // new for every test: ShowErrors and ValidResult true
    TVarTable vars;
};

}  // namespace fg::test
