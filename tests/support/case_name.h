#pragma once

#include <gtest/gtest.h>

#include <string>

namespace qm::test {

// Names parameterised cases after their `name` member.
struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& p) const {
        return p.param.name;
    }
};

}  // namespace qm::test
