#pragma once
// Names of parameterised cases, so that a failing case says which one it is: its index and
// its key (a formula, a code list, a number) spelt in the characters a test name may hold.
//   INSTANTIATE_TEST_SUITE_P(Table, Suite, ::testing::ValuesIn(kCases), test::NameBy<&Case::rpn>());
// gives names such as "Table/Suite.Run/3_X_2_pow".
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace fg::test {

inline std::string CaseName(std::string_view key, std::size_t index) {
    constexpr std::size_t kMaxKey = 48;
    std::string name = std::to_string(index) + '_';
    auto add = [&](std::string_view part) {
        if (name.back() != '_') name += '_';
        name += part;
    };
    for (const char c : key) {
        if (name.size() > kMaxKey) break;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            name += c;
            continue;
        }
        switch (c) {
        case '+': add("plus"); break;
        case '-': add("minus"); break;
        case '*': add("times"); break;
        case '/': add("over"); break;
        case '^': add("pow"); break;
        case '.': name += 'p'; break;
        case ',': name += 'c'; break;
        default:
            if (name.back() != '_') name += '_';
            break;
        }
        if (c != '.' && c != ',' && name.back() != '_') name += '_';
    }
    while (name.back() == '_') name.pop_back();
    return name;
}

inline std::string CaseName(double key, std::size_t index) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", key);
    return CaseName(text, index);
}

// The name generator for cases whose key is the member `Key` of the parameter.
template <auto Key>
struct NameBy {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return CaseName(info.param.*Key, info.index);
    }
};

}  // namespace fg::test
