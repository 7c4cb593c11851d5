/*
 * Checks ParseForm on form-encoded text: accepted input has to give the exact list of pairs, order
 * and repeats included, and bad input has to fail with a non-empty message. Two tables feed those
 * tests, one for each outcome. A separate test covers looking up a value by name.
 */
#include <gtest/gtest.h>

#include "support/case_name.h"

#include "server/form.h"

namespace qm::server {
namespace {

using qm::test::PrintTo;

struct FormCase {
    const char* name;
    const char* text;
    std::vector<std::pair<std::string, std::string>> want;
};

class FormReads : public ::testing::TestWithParam<FormCase> {};

TEST_P(FormReads, PairsInOrder) {
    const auto form = ParseForm(GetParam().text);
    ASSERT_TRUE(form) << form.message();
    EXPECT_EQ(form->pairs, GetParam().want);
}

// Splitting comes before decoding: in PlusAndPercent %26 and %3D turn into & and = inside the
// value and separate nothing. The first = divides name from value, so a=b=c gives b=c.
INSTANTIATE_TEST_SUITE_P(
    Form, FormReads,
    ::testing::Values(FormCase{"Empty", "", {}},
                      FormCase{"Plain", "ver=70&save=abc", {{"ver", "70"}, {"save", "abc"}}},
                      FormCase{"PlusAndPercent", "a=x+y%2Bz%26%3D", {{"a", "x y+z&="}}},
                      FormCase{"Chinese", "name=%E4%BD%9A%E5%90%8D", {{"name", "佚名"}}},
                      FormCase{"LowerHex", "a=%e4%bd%9a", {{"a", "佚"}}},
                      FormCase{"NoEquals", "flag&b=", {{"flag", ""}, {"b", ""}}},
                      FormCase{"EmptyPieces", "&a=1&&b=2&", {{"a", "1"}, {"b", "2"}}},
                      FormCase{"RepeatsKept", "a=1&a=2", {{"a", "1"}, {"a", "2"}}},
                      FormCase{"EqualsInValue", "a=b=c", {{"a", "b=c"}}}),
    qm::test::CaseName());

TEST(Form, FindAnswersTheFirstValue) {
    const auto form = ParseForm("a=1&b=2&a=3");
    ASSERT_TRUE(form);
    ASSERT_NE(form->Find("a"), nullptr);
    EXPECT_EQ(*form->Find("a"), "1");
    EXPECT_EQ(form->Find("c"), nullptr);
}

struct BadCase {
    const char* name;
    const char* text;
};

class FormRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(FormRefuses, WithAMessage) {
    const auto form = ParseForm(GetParam().text);
    ASSERT_FALSE(form);
    EXPECT_FALSE(form.message().empty());
}

// Escapes can be valid hex and still be refused as UTF-8: %C0%AF spells a slash in two bytes,
// %ED%A0%80 is the surrogate U+D800 and %E4%BD lacks its third byte.
INSTANTIATE_TEST_SUITE_P(
    Form, FormRefuses,
    ::testing::Values(BadCase{"PercentAtEnd", "a=1%"}, BadCase{"OneHexDigit", "a=%4"},
                      BadCase{"NotHex", "a=%zz"}, BadCase{"BadInName", "%g0=1"},
                      BadCase{"InvalidUtf8", "a=%FF"}, BadCase{"Overlong", "a=%C0%AF"},
                      BadCase{"Surrogate", "a=%ED%A0%80"}, BadCase{"CutShort", "a=%E4%BD"},
                      BadCase{"RawInvalidByte", "a=\xff"}),
    qm::test::CaseName());

}  // namespace
}  // namespace qm::server
