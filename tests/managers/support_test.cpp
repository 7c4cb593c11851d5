/*
 * Checks the name pools of Support and the random names built from them. Pools looks at each
 * pool's size, its ends and where its longer entries begin. RandomName scripts the draws and
 * checks the name together with the ranges asked for, while the RandomNameDraws tests call it with
 * seeded sources to check membership, balance, logging and a second instance.
 */
#include "managers/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/case_name.h"
#include "support/recording.h"

namespace qm {
namespace {

using test::PrintTo;

// UTF-8 length of n Chinese characters.
constexpr std::size_t Chars(std::size_t n) {
    // Holds for characters up to U+FFFF, which take three bytes each, so Chars(2) is 6. A rarer
    // one beyond that takes four and would fail the length checks.
    return 3 * n;
}

bool In(std::span<const std::string_view> pool, std::string_view entry) {
    return std::find(pool.begin(), pool.end(), entry) != pool.end();
}

struct PoolCase {
    const char* name;
    std::span<const std::string_view> (*pool)();
    std::size_t size;
    std::string_view first;
    std::string_view last;
    std::size_t oneCharacter;  // entries before the first one of two characters
    long twoCharacter;         // entries of two characters in all
};

class Pools : public ::testing::TestWithParam<PoolCase> {};

TEST_P(Pools, HoldTheirEntriesInOrder) {
    const PoolCase& c = GetParam();
    const std::span<const std::string_view> pool = c.pool();
    // ASSERT, because front, back and the index c.oneCharacter below rely on a pool of this size.
    ASSERT_EQ(pool.size(), c.size);
    EXPECT_EQ(pool.front(), c.first);
    EXPECT_EQ(pool.back(), c.last);
    for (std::size_t i = 0; i < pool.size(); ++i) {
        // Single entries must fill the front; after that either length may appear. Of the surnames
        // 501 - 408 = 93 follow, 59 of them with two characters. For the given names 249 - 200 =
        // 49 and 275 - 213 = 62 match twoCharacter, so there each later entry has two.
        if (i < c.oneCharacter) {
            EXPECT_EQ(pool[i].size(), Chars(1)) << i << " " << pool[i];
        } else {
            EXPECT_TRUE(pool[i].size() == Chars(1) || pool[i].size() == Chars(2)) << i;
        }
    }
    EXPECT_EQ(pool[c.oneCharacter].size(), Chars(2));
    EXPECT_EQ(std::count_if(pool.begin(), pool.end(),
                            [](std::string_view e) { return e.size() == Chars(2); }),
              c.twoCharacter);
}

// Given names: one character, then two. Surnames: the compound ones after the others, with
// a few single ones among them.
INSTANTIATE_TEST_SUITE_P(
    Support, Pools,
    ::testing::Values(PoolCase{"Surnames", Support::Surnames, 501, "赵", "佟", 408, 59},
                      PoolCase{"Female", Support::FemaleNames, 249, "賢", "黛玉", 200, 49},
                      PoolCase{"Male", Support::MaleNames, 275, "伟", "宝玉", 213, 62}),
    test::CaseName{});

// draws are the values fed in and ranges the bounds that must be asked for, both ends included,
// one pair per draw. A family of {} means that a surname is drawn; an empty string counts as given
// and costs no draw.
struct NameCase {
    const char* name;
    int sex;
    std::optional<std::string> family;
    std::vector<int> draws;
    std::vector<std::pair<int, int>> ranges;
    std::string want;
};

class RandomName : public ::testing::TestWithParam<NameCase> {};

// The draws in their order: the surname unless one is given, the pool when sex is 0 (1
// female), then the given name.
TEST_P(RandomName, DrawsTheSurnameThePoolAndTheGivenName) {
    const NameCase& c = GetParam();
    test::LogCapture quiet;
    test::ScriptedRandom random;
    random.ints = c.draws;
    // Draws come from the script alone, so a case has to list a value for each one it expects.
    random.drawWhenEmpty = false;
    Support support(random);
    EXPECT_EQ(support.RandomName(c.sex, c.family), c.want);
    EXPECT_EQ(random.intRanges, c.ranges);
}

// In the first case the draw 0 is the first surname, 1 chooses the female pool and 248 is the last
// of its 249 names.
INSTANTIATE_TEST_SUITE_P(
    Support, RandomName,
    ::testing::Values(
        NameCase{
            "EitherGivesFemaleOnOne", 0, {}, {0, 1, 248}, {{0, 500}, {0, 1}, {0, 248}}, "赵黛玉"},
        NameCase{
            "EitherGivesMaleOnZero", 0, {}, {500, 0, 274}, {{0, 500}, {0, 1}, {0, 274}}, "佟宝玉"},
        NameCase{"FemaleWithFamily", 1, "李", {199}, {{0, 248}}, "李熙"},
        NameCase{"Male", 2, {}, {3, 0}, {{0, 500}, {0, 274}}, "李伟"},
        NameCase{"EmptyFamilyGivesTheGivenNameAlone", 2, "", {213}, {{0, 274}}, "世炜"},
        NameCase{"OtherSexGivesTheSurnameAlone", 3, {}, {408}, {{0, 500}}, "万俟"},
        NameCase{"OtherSexWithFamilyDrawsNothing", -1, "欧阳", {}, {}, "欧阳"}),
    test::CaseName{});

TEST(RandomNameDraws, ComeFromThePools) {
    test::LogCapture quiet;
    Random random(11);
    Support support(random);
    for (int i = 0; i < 300; ++i) {
        const std::string female = support.RandomName(1, "李");
        // rfind from position 0 tests for a prefix. The surname is one character, so cutting off
        // Chars(1) leaves the given name.
        ASSERT_EQ(female.rfind("李", 0), 0u) << female;
        EXPECT_TRUE(In(Support::FemaleNames(), std::string_view(female).substr(Chars(1))))
            << female;
        EXPECT_TRUE(In(Support::Surnames(), support.RandomName(3)));
    }
}

TEST(RandomNameDraws, EitherSexComesUpAboutEquallyOften) {
    test::LogCapture quiet;
    test::ScriptedRandom random(5);
    Support support(random);
    constexpr int kCalls = 4000;
    int female = 0;
    int male = 0;
    for (int i = 0; i < kCalls; ++i) {
        // Clears the ranges of the call before, so that the two counted below belong to this call:
        // one for the pool and one for the name. The upper end of the last tells the pool, 248 for
        // female and 274 for male.
        random.Forget();
        support.RandomName(0, "");
        ASSERT_EQ(random.intRanges.size(), 2u);
        const int last = random.intRanges.back().second;
        if (last == 248) ++female;
        if (last == 274) ++male;
    }
    EXPECT_EQ(female + male, kCalls);
    // More than 1800 of the 4000 calls for each sex; the fixed seed makes the result repeatable.
    EXPECT_GT(female, kCalls * 45 / 100);
    EXPECT_GT(male, kCalls * 45 / 100);
}

TEST(RandomNameDraws, EachCallWritesTheDebugLine) {
    test::LogCapture log;
    Random random(2);
    Support support(random);
    support.RandomName();
    support.RandomName(3, "王");
    using Line = std::pair<log::Level, std::string>;
    const Line line{log::Level::Info, "Function call: RandomName"};
    EXPECT_EQ(log.lines, (std::vector<Line>{line, line}));
}

TEST(RandomNameDraws, ASecondSupportIsRemovedAndNamesNothing) {
    Random random(2);
    Support first(random);
    test::LogCapture log;
    Support second(random);
    EXPECT_EQ(Support::instance(), &first);
    EXPECT_TRUE(second.removed());
    EXPECT_EQ(second.RandomName(3, "王"), "");
    // Has to come before the call on first, which writes this very line.
    EXPECT_FALSE(log.Contains(log::Level::Info, "RandomName"));
    EXPECT_EQ(first.RandomName(3, "王"), "王");
}

}  // namespace
}  // namespace qm
