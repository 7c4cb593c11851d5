// The shipped table file and tips: what the game relies on beyond what the loader checks.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "core/battle/fight.h"
#include "core/config/global_excel.h"
#include "core/data/save_data.h"
#include "core/util/format.h"
#include "core/util/random.h"
#include "support/recording.h"

namespace qm {
namespace {

// Reads the file in binary, so the bytes reach the parser without newline translation. A file that
// cannot be opened comes back as an empty string, so the failure shows up where the text is parsed
// and not here.
std::string ReadContent(const std::string& name) {
    std::ifstream in(std::string(QM_CONTENT_DIR) + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Adds up the value of every field that Fields visits, counting one coin the same as one unit of
// any good. The const_cast is needed to call Fields on a const cost; the visitor takes each value
// by copy, so nothing is written through it.
int TotalCost(const Cost& cost) {
    int sum = 0;
    auto add = [&](std::string_view, int value) { sum += value; };
    const_cast<Cost&>(cost).Fields(add);
    return sum;
}

// The shipped tables, loaded and derived once; a test stops at once when they do not load.
class ShippedContent : public ::testing::Test {
protected:
    void SetUp() override {
        // The static initialiser runs in the first test that gets here, and later tests in the
        // same process reuse its result. The fixed seed keeps anything drawn during loading the
        // same from run to run.
        static const Result<GlobalExcel> tables = [] {
            Random random(1);
            return LoadTables(ReadContent("tables.json"), random);
        }();
        // A fatal failure in SetUp makes googletest skip the test body, so no test reaches Excel()
        // while excel_ is still null.
        ASSERT_TRUE(tables.ok()) << tables.message();
        excel_ = &tables.value();
    }
    const GlobalExcel& Excel() const { return *excel_; }

private:
    // Points into the static result in SetUp, which outlives each fixture object; the fixture owns
    // nothing.
    const GlobalExcel* excel_ = nullptr;
};

TEST_F(ShippedContent, HasSixtyBuildingTypesAllInTheFourTabs) {
    const GlobalExcel& excel = Excel();
    EXPECT_EQ(excel.building.size(), 60u);
    // The four tab lists together must be as long as the full building list.
    EXPECT_EQ(excel.building0.size() + excel.building1.size() + excel.building2.size() +
                  excel.building3.size(),
              60u);
    for (const auto& row : excel.building) {
        EXPECT_FALSE(row.title.empty()) << "type " << row.index;
        EXPECT_GE(row.limit, 1) << "type " << row.index;
    }
}

// Checks the leading effect slots that each role in kFixedRoles declares for its range of types. A
// zero in one of them would leave that building without the effect its role stands for.
TEST_F(ShippedContent, FixedRoleTypesHavePositiveEffects) {
    const GlobalExcel& excel = Excel();
    // Fatal, because the fixed type numbers below index the list directly and a shorter table
    // would be read out of bounds.
    ASSERT_EQ(excel.building.size(), 60u);
    for (const FixedRole& role : kFixedRoles) {
        for (const int type : role.types) {
            const auto& effect = excel.building[static_cast<std::size_t>(type)].effect;
            const auto slots = static_cast<std::size_t>(role.slots);
            // Also fatal, since the loop below reads effect[0] up to effect[slots - 1].
            ASSERT_GE(effect.size(), slots) << "type " << type;
            for (std::size_t s = 0; s < slots; ++s)
                EXPECT_GT(effect[s], 0.0f) << "type " << type << " slot " << s;
        }
    }
    for (const int type : kSmelters) {
        const auto& effect = excel.building[static_cast<std::size_t>(type)].effect;
        // The comparison is strict, so a smelter that turns ore into an equal amount of iron fails
        // too.
        EXPECT_LT(effect[kSmelterIronMade], effect[kSmelterOreUsed])
            << "smelter " << type << " makes more iron than ore";
    }
}

// The constants in code are positions in the shipped table. Exact titles tie the two together, so
// inserting or reordering rows fails here even when the row count stays at 60.
TEST_F(ShippedContent, TutorialBuildingsCarryTheirNames) {
    const GlobalExcel& excel = Excel();
    ASSERT_EQ(excel.building.size(), 60u);
    EXPECT_EQ(excel.building[kFishery].title, "渔湾");
    EXPECT_EQ(excel.building[kFarms.first].title, "小麦田");
    EXPECT_EQ(excel.building[kFoodStores.first].title, "迷你粮仓");
    EXPECT_EQ(excel.building[kTavern].title, "小酒馆");
    EXPECT_EQ(excel.building[kGarrisons.first].title, "步兵营地");
}

TEST_F(ShippedContent, FirstBuildingsAreAffordableForANewCity) {
    const GlobalExcel& excel = Excel();
    ASSERT_EQ(excel.building.size(), 60u);
    // A new city holds at least 55 money, 9 wood and 5 stone, and produces no wood or stone.
    for (int type : {15, 22}) {  // the first wood and stone producers
        const Cost& c = excel.building[static_cast<std::size_t>(type)].iCost;
        // The total can match money plus wood only when the other fields add up to nothing. With
        // 50 money and 8 wood the total is 58; one stone on top makes it 59 and the check fails.
        EXPECT_EQ(TotalCost(c), c.money + c.wood)
            << "type " << type << " needs more than money and wood";
        EXPECT_LE(c.money, 55) << "type " << type;
        EXPECT_LE(c.wood, 9) << "type " << type;
    }
    // The caps of 10 wood and 10 stone lie above the 9 and 5 a new city is sure to hold, so these
    // buildings may have to wait for the producers checked above.
    for (int type : {0, 12, 41}) {  // the first dwelling, granary and tavern
        const Cost& c = excel.building[static_cast<std::size_t>(type)].iCost;
        EXPECT_LE(c.money, 40) << "type " << type;
        EXPECT_LE(c.wood, 10) << "type " << type;
        EXPECT_LE(c.stone, 10) << "type " << type;
        // The remaining goods are summed into one check, so a failure names the type but not which
        // good is charged.
        EXPECT_EQ(c.skin + c.ore + c.iron + c.steel + c.porcelain + c.point, 0) << "type " << type;
    }
}

TEST_F(ShippedContent, EveryMaterialTheCityMakesIsSomeBuildingsCost) {
    const GlobalExcel& excel = Excel();
    // Counts, for each material key, the buildings that charge a positive amount of it.
    std::map<std::string, int> uses;
    for (const auto& row : excel.building) {
        for (const auto& [key, amount] : row.cost) {
            if (amount > 0) ++uses[key];
        }
    }
    for (const char* key : {"money", "wood", "stone", "ore", "iron", "skin"}) {
        // operator[] adds a missing key with the value 0, so a material no building charges fails
        // this check instead of throwing.
        EXPECT_GT(uses[key], 0) << key;
    }
}

// The numbers a text writes, as the game writes a figure.
std::set<std::string> NumbersIn(const std::string& text) {
    // Matches whole digits with an optional decimal part and no sign: a text with 3 and 0.5 gives
    // the set {"3", "0.5"}. The pattern is static so that it is compiled once and not for each
    // description.
    static const std::regex number(R"(\d+(\.\d+)?)");
    std::set<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number);
         it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

// Compares each description with the effect values in the same row, so that changing a number in
// the table without its text fails. The set holds whole figures, which means an effect of 5 is not
// satisfied by a 50 in the text.
TEST_F(ShippedContent, DescriptionsStateTheEffectsTheirTypesHave) {
    const GlobalExcel& excel = Excel();
    ASSERT_EQ(excel.building.size(), 60u);
    for (const FixedRole& role : kFixedRoles) {
        // A trade building's pull on vagrants is told in words, not as a figure.
        const int stated = role.types.first == kTradeAndLodging.first ? 1 : role.slots;
        for (const int type : role.types) {
            const auto& row = excel.building[static_cast<std::size_t>(type)];
            const std::set<std::string> numbers = NumbersIn(row.description);
            for (int s = 0; s < stated; ++s) {
                // The text must write the figure just as ShortestText does; the comparison is
                // between strings, so 1.50 does not stand for 1.5.
                const std::string figure = ShortestText(row.effect[static_cast<std::size_t>(s)]);
                EXPECT_TRUE(numbers.count(figure))
                    << row.title << " states no " << figure << ": " << row.description;
            }
        }
    }
}

// Steel and porcelain come only as spoils, are never made and their limits never grow: some
// target must deal them, something must spend them, and a squad or a building must cost well
// under what the stores hold.
TEST_F(ShippedContent, SteelAndPorcelainAreDealtAsSpoilsAndSpentWellUnderTheirLimits) {
    const GlobalExcel& excel = Excel();
    test::ScriptedRandom random(1);
    test::RecordingDialogs dialogs;
    test::RecordingHost host;
    CoreServices services{excel, random, dialogs, host, false};
    // The city is built only to read its starting limits, which is why the services around it are
    // test doubles while the tables are the shipped ones.
    const SaveData city(services);
    const int squad = excel.Const.armyTeamCount;
    for (const std::string key : {"steel", "porcelain"}) {
        SCOPED_TRACE(key);
        const float limit = city.resource.get(key + "Max");
        ASSERT_GT(limit, 0);
        int dealtBy = 0;
        for (const auto& target : excel.adventure) {
            // Only the first kSpoilsCards gifts are counted, so steel listed further down a
            // target's gifts does not count as dealt. The minimum keeps short lists in bounds.
            const std::size_t cards =
                std::min<std::size_t>(battle::kSpoilsCards, target.gifts.size());
            for (std::size_t i = 0; i < cards; ++i)
                dealtBy += target.gifts[i].key == key ? 1 : 0;
        }
        EXPECT_GT(dealtBy, 0) << "no target deals it";
        // Troop types and buildings share this counter, which starts again for each of the two
        // materials.
        int spentBy = 0;
        for (const auto& row : excel.army) {
            const int each = row.cost.get(key);
            // Rows that do not use the material are skipped, so they do not count as spenders.
            if (each == 0) continue;
            ++spentBy;
            // A troop is priced by the whole squad. With a limit of 90 and a squad of 10, a third
            // is 30, so one soldier may cost at most 3.
            EXPECT_LE(static_cast<float>(each * squad), limit / 3) << row.title;
        }
        for (const auto& row : excel.building) {
            const int amount = row.cost.get(key);
            if (amount == 0) continue;
            ++spentBy;
            EXPECT_LE(static_cast<float>(amount), limit / 3) << row.title;
        }
        EXPECT_GE(spentBy, 3) << "too few troops and buildings spend it";
    }
}

// Troop type 1 must be strictly cheapest in total cost, while its money cost alone may be equalled
// by another type.
TEST_F(ShippedContent, MilitiaIsTroopTypeOneAndTheCheapest) {
    const GlobalExcel& excel = Excel();
    ASSERT_GE(excel.army.size(), 2u);
    const auto& militia = excel.army[1];
    EXPECT_EQ(militia.title, "民兵");
    for (const auto& row : excel.army) {
        // Skips the militia by its own index field; compared with itself it would fail the strict
        // check below.
        if (row.index == 1) continue;
        EXPECT_GT(TotalCost(row.iCost), TotalCost(militia.iCost)) << row.title;
        EXPECT_GE(row.iCost.money, militia.iCost.money) << row.title;
    }
}

TEST_F(ShippedContent, TroopsOfferMeleeAndRangedTypes) {
    const GlobalExcel& excel = Excel();
    EXPECT_GE(excel.army.size(), 10u);
    bool melee = false;
    bool ranged = false;
    for (const auto& row : excel.army) {
        EXPECT_GE(row.range, 1) << row.title;
        EXPECT_LE(row.range, 5) << row.title;
        EXPECT_GT(row.hp, 0) << row.title;
        EXPECT_GT(row.power, 0) << row.title;
        // Ranges 1 to 2 count as melee and 3 to 5 as ranged. Together they cover the span allowed
        // above, so each valid row falls into exactly one group.
        melee = melee || (row.range >= 1 && row.range <= 2);
        ranged = ranged || (row.range >= 3 && row.range <= 5);
    }
    EXPECT_TRUE(melee);
    EXPECT_TRUE(ranged);
}

// Enemies need a range of at least 1 but, unlike the troop types, have no upper bound on it here.
TEST_F(ShippedContent, EnemyTypesAreAtLeastTwelve) {
    const GlobalExcel& excel = Excel();
    EXPECT_GE(excel.enemy.size(), 12u);
    for (const auto& row : excel.enemy) {
        EXPECT_GT(row.hp, 0) << row.title;
        EXPECT_GE(row.range, 1) << row.title;
    }
}

TEST_F(ShippedContent, ExpeditionTargetsRiseInDistanceAndPaySpoils) {
    const GlobalExcel& excel = Excel();
    ASSERT_GE(excel.adventure.size(), 10u);
    // The keys the spoils can pay; any other raises the unexpected-reward alert.
    const std::set<std::string> payable = {"money", "bread", "wood",  "stone",     "skin",
                                           "ore",   "iron",  "steel", "porcelain", "area"};
    const std::set<std::string> goods = {"wood", "stone", "ore",   "iron",
                                         "skin", "bread", "steel", "porcelain"};
    // Starting from 0 forces the first distance to be at least 1. Each later target must be
    // strictly farther than the one before, so table order is also distance order.
    int previous = 0;
    for (const auto& target : excel.adventure) {
        SCOPED_TRACE(target.title);
        EXPECT_GT(target.distance, previous);
        previous = target.distance;
        // Fatal, because the loop below reads three gifts without checking the length again.
        ASSERT_GE(target.gifts.size(), 3u);
        // A set drops repeats. As money and area are not among the goods, the three checks
        // together mean that the first three gifts are money, area and one good, in whatever
        // order.
        std::set<std::string> firstThree;
        for (std::size_t i = 0; i < 3; ++i)
            firstThree.insert(target.gifts[i].key);
        EXPECT_TRUE(firstThree.count("money"));
        EXPECT_TRUE(firstThree.count("area"));
        bool good = false;
        for (const auto& key : firstThree)
            good = good || goods.count(key) > 0;
        EXPECT_TRUE(good);
        // The whole gift list is checked here, including entries after the first three.
        for (const auto& gift : target.gifts) {
            EXPECT_TRUE(payable.count(gift.key)) << gift.key;
            EXPECT_LE(gift.minNumber, gift.maxNumber) << gift.key;
            EXPECT_GE(gift.minNumber, 0.0f) << gift.key;
        }
        int enemies = 0;
        std::set<int> cells;
        for (const auto& cell : target.armyList) {
            // insert reports false when the index is already there, which catches two entries
            // placed on the same cell.
            EXPECT_TRUE(cells.insert(cell.index).second) << "cell " << cell.index << " repeats";
            // An id of -1 marks an empty cell, so a target listing only such cells has no one to
            // fight and fails below.
            if (cell.id != -1) ++enemies;
        }
        EXPECT_GT(enemies, 0);
    }
}

TEST_F(ShippedContent, HeroTemplatesCoverEveryQuality) {
    const GlobalExcel& excel = Excel();
    // Fatal, and more than enough for the fixed template ids 0 to 5 read below.
    ASSERT_GE(excel.hero.size(), 20u);
    EXPECT_EQ(excel.hero[0].quality, 0);
    for (std::size_t id = 1; id <= 5; ++id)
        EXPECT_EQ(excel.hero[id].quality, 5) << "template " << id;
    // heroQualityList is indexed by quality, and each of the qualities 1 to 5 needs at least one
    // template to draw from. Quality 0 is left out of this check.
    for (std::size_t q = 1; q <= 5; ++q)
        EXPECT_FALSE(excel.heroQualityList[q].empty()) << "quality " << q;
    for (const auto& row : excel.hero)
        EXPECT_FALSE(row.title.empty()) << "template " << row.index;
}

// Needs no tables, so it does not use the fixture. Malformed JSON makes parse throw, which
// googletest reports as a failure of this test.
TEST(ShippedTips, TitleTipsAreAtLeastTwenty) {
    const auto doc = nlohmann::json::parse(ReadContent("tips.json"));
    // Must be fatal: doc is const, and reading a missing key from a const json object with
    // operator[] is undefined.
    ASSERT_TRUE(doc.contains("dissuasionList"));
    const auto& tips = doc["dissuasionList"];
    ASSERT_TRUE(tips.is_array());
    EXPECT_GE(tips.size(), 20u);
    for (const auto& tip : tips) {
        // Checked first because get<std::string>() throws on a value of another type.
        ASSERT_TRUE(tip.is_string());
        EXPECT_FALSE(tip.get<std::string>().empty());
    }
}

}  // namespace
}  // namespace qm
