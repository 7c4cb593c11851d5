// Cities with far more map keys than the game makes: loading must still keep every key,
// in text order, with the merge rules of a small city.
#include <gtest/gtest.h>

#include <string>

#include "core/io/save_text.h"
#include "support/recording.h"

namespace qm {
namespace {

constexpr int kResourceKeys = 100000;
constexpr int kHeroes = 20000;
constexpr int kRepeats = kResourceKeys / 4;

// The default city's first resource comes last in the text, so a merge that appended it
// again, or lost its place, shows.
std::string LargeCityText(const std::string& firstDefault) {
    std::string text = R"({"resource": {)";
    for (int i = 0; i < kResourceKeys; ++i)
        text += "\"extra" + std::to_string(i) + "\": " + std::to_string(i) + ".5, ";
    text += "\"extra7\": -1.0, \"" + firstDefault + "\": 42.0}, \"Hero\": {\"heroes\": {";
    for (int slot = kHeroes - 1; slot >= 0; --slot) {
        text += "\"" + std::to_string(slot) +
                "\": {\"id\": 1, \"level\": " + std::to_string(slot % 50) + "}" +
                (slot > 0 ? ", " : "");
    }
    return text + "}}}";
}

TEST(LargeCityLoad, KeepsEveryKeyInPlace) {
    test::TestWorld world;
    const SaveData fresh(world.services);
    ASSERT_FALSE(fresh.resource.empty());
    const std::string firstDefault = fresh.resource.begin()->first;

    const Result<SaveData> city = ReadCityText(LargeCityText(firstDefault), world.services);
    ASSERT_TRUE(city) << city.message();

    const auto& resource = city->resource;
    ASSERT_EQ(resource.size(), fresh.resource.size() + kResourceKeys);
    EXPECT_EQ(resource.begin()->first, firstDefault);
    EXPECT_EQ(resource.begin()->second, 42.0f);
    // New keys follow the defaults in text order; a repeat keeps the first place.
    auto it = resource.begin() + static_cast<std::ptrdiff_t>(fresh.resource.size());
    EXPECT_EQ(it->first, "extra0");
    EXPECT_EQ((it + 7)->first, "extra7");
    EXPECT_EQ((it + 7)->second, -1.0f);
    EXPECT_EQ((resource.end() - 1)->first, "extra" + std::to_string(kResourceKeys - 1));
    EXPECT_EQ(resource.get("extra12345"), 12345.5f);

    const auto& heroes = city->Hero.heroes;
    ASSERT_EQ(heroes.size(), static_cast<std::size_t>(kHeroes));
    EXPECT_EQ(heroes.begin()->first, kHeroes - 1);
    EXPECT_EQ((heroes.end() - 1)->first, 0);
    ASSERT_TRUE(heroes.contains(1234));
    EXPECT_EQ(heroes.find(1234)->second.level, 1234 % 50);
}

// Each repeat of a member is merged in turn into a map that is large by then.
TEST(LargeCityLoad, RepeatedMembersMergeInTurn) {
    std::string text = R"({"resource": {)";
    for (int i = 0; i < kResourceKeys / 2; ++i)
        text += "\"k" + std::to_string(i) + "\": 1.0, ";
    text += R"("k0": 3.0})";
    for (int i = 0; i < kRepeats; ++i)
        text +=
            ", \"resource\": {\"r" + std::to_string(i % 1000) + "\": " + std::to_string(i) + "}";
    text += "}";
    test::TestWorld world;
    const SaveData fresh(world.services);
    const Result<SaveData> city = ReadCityText(text, world.services);
    ASSERT_TRUE(city) << city.message();
    const auto& resource = city->resource;
    EXPECT_EQ(resource.size(), fresh.resource.size() + kResourceKeys / 2 + 1000);
    EXPECT_EQ(resource.get("k0"), 3.0f);
    // r999 came last at 24999; r0 first took 0, last 24000.
    EXPECT_EQ((resource.end() - 1)->first, "r999");
    EXPECT_EQ(resource.get("r999"), static_cast<float>(kRepeats - 1));
    EXPECT_EQ(resource.get("r0"), static_cast<float>(kRepeats - 1000));
}

}  // namespace
}  // namespace qm
