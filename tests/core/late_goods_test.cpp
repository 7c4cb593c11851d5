// The shipped tables' late game through the city's own rules: the elite troops and the late
// buildings that cost steel and porcelain, and the treasury's room for a rich city's savings.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/actions/army.h"
#include "core/actions/building.h"
#include "core/data/save_data.h"
#include "support/case_name.h"
#include "support/recording.h"

namespace qm {
namespace {

using test::PrintTo;
using Keys = std::vector<std::string>;

constexpr int kRoyalGuard = 10;
constexpr int kThroneHall = 59;

const GlobalExcel& Shipped() {
    static const GlobalExcel excel = [] {
        std::ifstream in(std::string(QM_CONTENT_DIR) + "/tables.json", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        Random random(1);
        Result<GlobalExcel> tables = LoadTables(text.str(), random);
        if (!tables) throw std::runtime_error(tables.message());
        return std::move(tables.value());
    }();
    return excel;
}

// A grown city with plenty of everything the city makes, and none of what only spoils bring.
class LateGoods : public ::testing::Test {
protected:
    LateGoods() {
        for (const char* key : {"money", "bread", "wood", "stone", "skin", "ore", "iron"}) {
            city.resource[std::string(key) + "Max"] = 20000;
            city.resource[key] = 10000;
        }
        city.human = 300;
        city.shelter = 400;
        city.armyShelter = 100;
        city.area = city.areaIdle = 200;
    }
    const GlobalExcel& excel = Shipped();
    test::ScriptedRandom random{1};
    test::RecordingDialogs dialogs;
    test::RecordingHost host;
    CoreServices services{excel, random, dialogs, host, false};
    SaveData city{services};
};

TEST_F(LateGoods, RoyalGuardsTakeSteelForEachSoldier) {
    const ArmyItemFormat& guard = excel.army[kRoyalGuard];
    ASSERT_EQ(guard.title, "御林军");
    const int each = guard.cost.get("steel");
    ASSERT_GT(each, 0);
    const int squad = excel.Const.armyTeamCount;

    // One short of a squad: a single guard is hired, the squad is refused for steel alone.
    city.resource["steel"] = static_cast<float>(each * squad - 1);
    ASSERT_TRUE(actions::Employ(city, kRoyalGuard, 1).ok());
    EXPECT_FLOAT_EQ(city.resource["steel"], static_cast<float>(each * (squad - 1) - 1));
    const float money = city.resource["money"];
    const actions::EmployResult refused = actions::Employ(city, kRoyalGuard, 2);
    EXPECT_EQ(refused.kind, actions::EmployResult::Kind::Short);
    EXPECT_EQ(refused.missing, Keys{"steel"});
    EXPECT_NE(refused.Text("阿明").find("钢锭"), std::string::npos) << refused.Text("阿明");
    EXPECT_FLOAT_EQ(city.resource["money"], money);
    EXPECT_EQ(city.armyInactive[kRoyalGuard], 1);

    city.resource["steel"] = static_cast<float>(each * squad);
    ASSERT_TRUE(actions::Employ(city, kRoyalGuard, 2).ok());
    EXPECT_FLOAT_EQ(city.resource["steel"], 0);
    EXPECT_EQ(city.armyInactive[kRoyalGuard], 1 + squad);
    // The barracks' entry lists the steel with the rest of the training cost.
    EXPECT_NE(actions::ArmyDescription(guard).find("钢锭x" + std::to_string(each)),
              std::string::npos);
}

struct BuildingCase {
    const char* name;
    int type;
    const char* title;
};

class LateBuilding : public LateGoods, public ::testing::WithParamInterface<BuildingCase> {};

TEST_P(LateBuilding, IsRefusedWithoutItsSpoilsAndTakesThem) {
    const BuildingCase& c = GetParam();
    const BuildingItemFormat& row = excel.building[static_cast<std::size_t>(c.type)];
    ASSERT_EQ(row.title, c.title);
    Keys rare;
    for (const char* key : {"steel", "porcelain"}) {
        const int amount = row.cost.get(key);
        if (amount > 0) rare.emplace_back(key);
        city.resource[key] = static_cast<float>(std::max(amount - 1, 0));
    }
    ASSERT_FALSE(rare.empty()) << "costs neither steel nor porcelain";

    const actions::BuildResult refused = actions::Build(city, c.type);
    EXPECT_EQ(refused.kind, actions::BuildResult::Kind::Short);
    EXPECT_EQ(refused.missing, rare);
    EXPECT_EQ(city.building[static_cast<std::size_t>(c.type)], 0);
    // The entry's cost line names them.
    const std::string costText = actions::BuildingCostText(city, c.type);
    for (const std::string& key : rare) {
        const std::string named =
            SaveData::ENGLISH_TO_TEXT.get(key) + " x " + std::to_string(row.cost.get(key));
        EXPECT_NE(costText.find(named), std::string::npos) << costText;
    }

    for (const std::string& key : rare)
        city.resource[key] += 3;
    ASSERT_TRUE(actions::Build(city, c.type).ok());
    for (const std::string& key : rare)
        EXPECT_FLOAT_EQ(city.resource[key], 2) << key;
    EXPECT_EQ(city.building[static_cast<std::size_t>(c.type)], 1);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LateBuilding,
                         ::testing::Values(BuildingCase{"FlowerGarden", 51, "百花园"},
                                           BuildingCase{"Library", 57, "藏书阁"},
                                           BuildingCase{"TriumphalArch", 58, "凯旋门"},
                                           BuildingCase{"ThroneHall", kThroneHall, "王座大殿"}),
                         test::CaseName());

// A city at the base money limit loses each day's tax; one treasury makes room for a long
// while of savings (half the base at least), and the day's tax is kept.
TEST_F(LateGoods, ATreasuryLetsACityAtTheMoneyLimitKeepSaving) {
    const float base = static_cast<float>(city.resourceDefaultMax.get("money"));
    city.BuildingRefresh();
    city.resource["money"] = base;
    city.CityRefresh();
    EXPECT_FLOAT_EQ(city.resource["money"], base);

    city.resource["money"] = base + 1000;  // the treasury's price, kept over the limit
    ASSERT_TRUE(actions::Build(city, kTreasury).ok());
    EXPECT_GE(city.resource.get("moneyMax"), 1.5f * base);
    const float before = city.resource["money"];
    city.CityRefresh();
    EXPECT_GT(city.resource["money"], before);
    EXPECT_GT(city.resource["money"], base);
}

}  // namespace
}  // namespace qm
