// Differential test of the power: the evaluator forms small whole powers by multiplying when it
// can prove the rounded result equal, so over millions of bases every result must be bit for
// bit the one of e^(b ln|a|) in extended precision, and every guard and fault must come where
// that definition puts them.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "code_builder.h"
#include "formula/evaluator.h"
#include "formula/enginecontext.h"
#include "platform/fpfault.h"

namespace fg {
namespace {

using Ext = long double;

// What an evaluation of a^b ends with.
struct Outcome {
    enum Kind { Value, Guard, Fault } kind = Value;
    double value = 0;  // the result, or the substitute of the guard
    FloatingPointFault::Kind fault = FloatingPointFault::Kind::InvalidOperation;

    bool operator==(const Outcome& o) const {
        if (kind != o.kind) return false;
        if (kind == Fault) return fault == o.fault;
        return std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(o.value);
    }
};

std::string Describe(const Outcome& o) {
    char buf[64];
    switch (o.kind) {
    case Outcome::Value: std::snprintf(buf, sizeof buf, "%a", o.value); break;
    case Outcome::Guard: std::snprintf(buf, sizeof buf, "guard, substitute %g", o.value); break;
    case Outcome::Fault: std::snprintf(buf, sizeof buf, "fault %d", static_cast<int>(o.fault)); break;
    }
    return buf;
}

// The power written out from its definition, for exponents whose cut fits 32 bits.
Outcome ByDefinition(double a, double b) {
    if (a == 0) {
        if (b < 0) return {Outcome::Guard, 0};  // the division by zero it is
        return {Outcome::Value, b == 0 ? 1.0 : 0.0};
    }
    if (a < 0 && b != std::trunc(b)) return {Outcome::Guard, 10000000};  // no real power
    const Ext t = Ext(b) * std::log(std::fabs(Ext(a)));
    if (std::fabs(t) > 712) return {Outcome::Guard, 10000000};
    const Ext m = std::exp(t);
    const bool odd = a < 0 && (static_cast<std::int64_t>(std::trunc(b)) & 1);
    const double v = static_cast<double>(odd ? -m : m);
    if (!std::isfinite(v)) return {Outcome::Fault, 0, FloatingPointFault::Kind::Overflow};
    return {Outcome::Value, v};
}

class PowerDifferential : public ::testing::TestWithParam<double> {
protected:
    EngineContext engine;
    void SetUp() override {
        // no prompter: guards report without a box
        vars = NewVarTable();
        ASSERT_EQ(AddVar(vars, "X"), 1);
        char exponent[32];
        std::snprintf(exponent, sizeof exponent, "%.17g", GetParam());
        code = test::Rpn(std::string("X ") + exponent + " ^");
    }

    Outcome ByEvaluator(double a) {
        SetVar(engine, vars, 1, a);
        try {
            const double v = EvalCode(engine, code, vars);
            return {engine.ValidResult ? Outcome::Value : Outcome::Guard, v};
        } catch (const FloatingPointFault& f) {
            return {Outcome::Fault, 0, f.kind()};
        }
    }

    // Counts the bases where the evaluator and the definition part; shows the first few.
    int Mismatches(const std::vector<double>& bases) {
        int count = 0;
        for (double a : bases) {
            const Outcome want = ByDefinition(a, GetParam());
            const Outcome got = ByEvaluator(a);
            if (got == want) continue;
            if (++count <= 3)
                ADD_FAILURE() << "(" << std::hexfloat << a << ")^" << std::defaultfloat << GetParam()
                              << ": evaluator " << Describe(got) << ", definition " << Describe(want);
        }
        return count;
    }

    TVarTable vars;
    TCode code;
};

// Random bases of either sign with full mantissas and binary exponents from lo to hi.
std::vector<double> RandomBases(std::size_t count, int lo, int hi, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> exponent(lo, hi);
    std::vector<double> bases(count);
    for (double& a : bases) {
        const std::uint64_t mantissa = rng() & ((std::uint64_t(1) << 52) - 1);
        const std::uint64_t sign = rng() & 1;
        const int e = exponent(rng);
        // Exponents below -1022 give subnormal bases.
        const std::uint64_t field = e < -1022 ? 0 : static_cast<std::uint64_t>(e + 1023);
        a = std::bit_cast<double>((sign << 63) | (field << 52) | mantissa);
    }
    return bases;
}

// Where formulas are evaluated day to day: |a| from 1/256 to 256, a few hundred thousand bases,
// so that thousands of them fall close to a rounding boundary of the result.
TEST_P(PowerDifferential, BitIdenticalForEverydayBases) {
    EXPECT_EQ(Mismatches(RandomBases(300000, -8, 8, 1)), 0);
}

// Every binary exponent of a double, subnormal bases included: tiny and subnormal results,
// the 712 guard on both sides and the overflow fault just inside it.
TEST_P(PowerDifferential, SameOutcomeOverTheWholeRange) {
    EXPECT_EQ(Mismatches(RandomBases(100000, -1074, 1023, 2)), 0);
}

// The abscissas of a value table: StepWidth added up in double.
TEST_P(PowerDifferential, BitIdenticalOnValueTableAbscissas) {
    std::vector<double> bases;
    for (double x = -100; x <= 100; x += 0.01) bases.push_back(x);
    EXPECT_EQ(Mismatches(bases), 0);
}

// Where the outcome changes near the limits: the last normal results, the subnormal ones, the
// 712 guard for tiny and for huge bases, the overflow fault; and the bases that are no numbers.
TEST_P(PowerDifferential, SameOutcomeAtTheEdges) {
    const double b = GetParam();
    std::vector<double> bases = {0.0, -0.0, 1.0, -1.0, 2.0, -2.0, 0.5, 3.0};
    for (double limit : {709.0, 709.78, 709.8, 711.9, 712.0, 712.1, -700.0, -708.4, -709.0, -712.0,
                         -712.1, -744.0, -746.0}) {
        const double a = std::exp(limit / b);
        bases.push_back(a);
        bases.push_back(-a);
        bases.push_back(std::nextafter(a, 0.0));
        bases.push_back(std::nextafter(a, 1e300));
    }
    EXPECT_EQ(Mismatches(bases), 0);
}

// The whole exponents the evaluator may multiply out, their neighbours, and one that is not whole.
INSTANTIATE_TEST_SUITE_P(Exponents, PowerDifferential,
                         ::testing::Values(1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 2.5),
                         [](const ::testing::TestParamInfo<double>& info) {
                             std::string name = std::to_string(info.param);
                             name.erase(name.find_last_not_of('0') + 1);
                             if (name.back() == '.') name.pop_back();
                             for (char& c : name)
                                 if (c == '.') c = '_';
                             return name;
                         });

}  // namespace
}  // namespace fg
