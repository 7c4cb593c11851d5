#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace qm::test {

// Names parameterised cases after their `name` member.
struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& p) const {
        return p.param.name;
    }
};

// Prints a case as its name where a failure shows the parameter, instead of its bytes.
// gtest finds PrintTo only next to the case's own type, so the namespace that holds a
// file's case structs says `using test::PrintTo;`.
template <class C>
requires requires(const C& c) {
    std::string_view(c.name);
}
void PrintTo(const C& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace qm::test
