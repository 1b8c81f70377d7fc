#pragma once
// A test that needs something of the system (a locale, a tool) skips where it is missing on a
// developer's machine; in CI, which installs everything through scripts/install-deps, the same
// gap means the set-up is broken, and a skip would hide that the test never ran.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace fg::test {

// CI=true is set by the CI runner.
inline bool InCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

}  // namespace fg::test

// Skips the test for `why`, or fails it in CI. Only in a function returning void, as GTEST_SKIP.
#define FG_SKIP_UNLESS_CI(why)                                                                 \
    do {                                                                                       \
        if (::fg::test::InCi()) FAIL() << why << " (scripts/install-deps provides it in CI)"; \
        GTEST_SKIP() << why;                                                                   \
    } while (false)
