#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/actions/adventure.h"
#include "core/actions/army.h"
#include "core/actions/building.h"
#include "core/actions/trade.h"
#include "core/io/save_text.h"
#include "support/battle_world.h"
#include "support/json_numbers.h"

// Every number a city saves, one at a time, at the ends of its range: the load refuses it
// naming that very field, or the days, the buttons and the next save run on it, and what
// they write loads again. The sanitizer build turns any overflow on the way into an abort.
namespace qm {
namespace {

using Json = nlohmann::ordered_json;

using Leaf = test::NumberLeaf;

// The counters by type each feed their own rules; the entries of a history or a team board all
// go through the same code, so the first two and the last stand for them.
bool SampledEntry(const std::string& path, std::size_t i, std::size_t size) {
    const bool byType = path == "building" || path == "armyInactive" || path == "armyActive";
    return byType || i <= 1 || i + 1 == size;
}

// A busy city: a hero leading a squad on a march, idle troops,
// a date that rolls the month and the year on the next day.
std::string BusyCityText() {
    test::BattleWorld w;
    w.Squad(0, 0);
    w.city.armyInactive[0] = 12;
    w.city.adventure.nowDistance = 2;
    w.city.adventure.sentryAim = AdventureInfo::SentryAim::Back;
    w.city.time["day"] = 30;
    w.city.time["month"] = 12;
    w.city.coolCollection30 = 1;
    return CityText(w.city, false);
}

// The day step and the buttons that count, as a player would press them.
void Play(SaveData& city) {
    for (int day = 0; day < 3; ++day)
        city.NewDay();
    static_cast<void>(actions::Employ(city, 0, 2));
    static_cast<void>(actions::Dismiss(city, 0, 2));
    static_cast<void>(actions::PlaceSquad(city, 1, 0, "民兵"));
    static_cast<void>(actions::ReturnSquad(city, 1));
    static_cast<void>(actions::Build(city, 0));
    static_cast<void>(actions::Destroy(city, 0));
    static_cast<void>(actions::Buy(city, "wood", 3, "城主"));
    static_cast<void>(actions::Sell(city, "wood", 3, "城主"));
    city.BuildingRefresh();
    city.NewDay();
}

TEST(ExtremeCity, EveryNumberAtItsEndsIsRefusedByNameOrRuns) {
    const Json base = Json::parse(BusyCityText());
    std::vector<Leaf> leaves;
    test::CollectNumbers(base, "", Json::json_pointer(), leaves, SampledEntry);
    ASSERT_GT(leaves.size(), 100u);
    const test::LogCapture quiet;

    const std::vector<Json> wholes = {INT_MAX, INT_MIN, -1};
    const std::vector<Json> amounts = {3.4e38, -3.4e38, "NaN", "Infinity", "-Infinity"};
    int loaded = 0;
    int refused = 0;
    for (const Leaf& leaf : leaves) {
        for (const Json& extreme : leaf.whole ? wholes : amounts) {
            Json edited = base;
            edited[leaf.pointer] = extreme;
            const std::string where = leaf.path + " = " + extreme.dump();

            test::TestWorld w;
            Result<SaveData> city = ReadCityText(edited.dump(), w.services);
            if (!city) {
                ++refused;
                EXPECT_EQ(city.message().rfind(leaf.path, 0), 0u)
                    << where << ": " << city.message();
                continue;
            }
            ++loaded;
            PrepareLoadedCity(*city, w.excel.Const.ver);
            Play(*city);
            Result<SaveData> again = ReadCityText(CityText(*city, false), w.services);
            EXPECT_TRUE(again) << where << ": " << again.message();
        }
    }
    // Both ways are taken: most values run, the counts and the calendar are refused.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace qm
