/*
 * Checks how records are saved as JSON text and loaded back, with a city and the settings as the
 * large examples. A record's Fields function names its members once for both directions, and the
 * text follows that order. The city tests share a fixture that writes a city, lets a test edit the
 * parsed document and loads the result. Loading starts from a new city or default settings, so
 * what the text leaves out keeps its starting value, while text of the wrong shape is refused with
 * a message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "core/io/json_value.h"
#include "core/io/record_json.h"
#include "core/io/save_text.h"
#include "support/case_name.h"
#include "support/recording.h"

namespace qm {
namespace {

using test::PrintTo;

using Json = nlohmann::ordered_json;

struct Numbers {
    float f = 0;
    double d = 0;
    int i = 0;
    std::optional<std::string> s;
    // One list serves both directions: v is the writer for ToJsonText and the reader for
    // FillFromJson. The order of the calls is the order in the text, so moving one breaks the
    // exact text expected below.
    template <class V>
    void Fields(V& v) {
        v("f", f);
        v("d", d);
        v("i", i);
        v("s", s);
    }
};

// The expected texts are the shortest digits that still give the same float. A whole value gets
// ".0", so 3 becomes 3.0, but exponent forms go without it, as in 1e+20. Negative zero keeps its
// sign.
TEST(SaveTextNumbers, FloatsAreShortestWithWholeValuesMarked) {
    const std::pair<float, const char*> cases[] = {{0.1f, "0.1"},
                                                   {3.0f, "3.0"},
                                                   {99999.0f, "99999.0"},
                                                   {0.7f, "0.7"},
                                                   {1.05f, "1.05"},
                                                   {-2.5f, "-2.5"},
                                                   {64000000.0f, "64000000.0"},
                                                   {-0.0f, "-0.0"},
                                                   {0.0f, "0.0"},
                                                   {1e-7f, "1e-07"},
                                                   {1e20f, "1e+20"},
                                                   {195000.0f, "195000.0"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(JsonFloatText(value), text) << value;
    EXPECT_EQ(JsonFloatText(NAN), "NaN");
    EXPECT_EQ(JsonFloatText(INFINITY), "Infinity");
    EXPECT_EQ(JsonFloatText(-INFINITY), "-Infinity");
}

TEST(SaveTextNumbers, EveryFloatReadsBackToItself) {
    Random random(11);
    for (int n = 0; n < 200000; ++n) {
        // Taking raw bits as a float, instead of converting a number, lets subnormals, infinities
        // and NaN come up too.
        const auto bits = static_cast<std::uint32_t>(random.Next());
        Numbers in;
        std::memcpy(&in.f, &bits, sizeof in.f);
        in.d = static_cast<double>(random.Next()) / 3.0e7;
        Result<JsonValue> json = ParseJson(ToJsonText(in, false));
        ASSERT_TRUE(json) << json.message();
        Numbers out;
        ASSERT_TRUE(FillFromJson(*json, out));
        // NaN has many bit patterns but one text, so the exact bits can't survive the trip.
        if (std::isnan(in.f)) {
            ASSERT_TRUE(std::isnan(out.f));
        } else {
            // Comparing bytes tells -0.0 from 0.0, which == treats as equal.
            ASSERT_EQ(std::memcmp(&in.f, &out.f, sizeof in.f), 0) << JsonFloatText(in.f);
        }
        ASSERT_EQ(in.d, out.d);
    }
}

// JSON has no number for NaN or infinity, so they are written as quoted words, and number fields
// accept the same words when read.
TEST(SaveTextNumbers, NonFiniteValuesTravelAsStrings) {
    Numbers in;
    in.f = NAN;
    in.d = -HUGE_VAL;
    const std::string text = ToJsonText(in, false);
    EXPECT_EQ(text, R"({"f":"NaN","d":"-Infinity","i":0,"s":null})");
    Numbers out;
    ASSERT_TRUE(FillFromJson(*ParseJson(R"({"f":"Infinity","d":"NaN","s":"x"})"), out));
    EXPECT_TRUE(std::isinf(out.f) && out.f > 0);
    EXPECT_TRUE(std::isnan(out.d));
    EXPECT_EQ(out.s, "x");
}

TEST(SaveTextLayout, IndentedFormUsesTwoSpacesPerLevel) {
    MarketPrice price;
    price.InitData(true, 1, 0.5f, 0);
    EXPECT_EQ(ToJsonText(price, true),
              "{\n"
              "  \"canTrade\": true,\n"
              "  \"nowPrice\": 1.0,\n"
              "  \"nowSellPrice\": 1.0,\n"
              "  \"step\": 0.5,\n"
              "  \"min\": 6.0,\n"
              "  \"gap\": 0,\n"
              "  \"historyPrice\": [\n"
              "    1.0\n"
              "  ]\n"
              "}");
    EXPECT_EQ(ToJsonText(price, false),
              R"({"canTrade":true,"nowPrice":1.0,"nowSellPrice":1.0,"step":0.5,"min":6.0,)"
              R"("gap":0,"historyPrice":[1.0]})");
    // An empty list stays on one line as [] even in the indented form, and an empty string is "",
    // not null.
    Troops empty;
    EXPECT_EQ(ToJsonText(empty, true),
              "{\n  \"index\": \"\",\n  \"heroSlot\": -1,\n  \"list\": []\n}");
}

class SavedCity : public ::testing::Test {
protected:
    // A city with something in every kind of field.
    void Populate() {
        // One Hero object is reset and stored twice, under keys 0 and 1. The rename falls between
        // the two resets, so it belongs to key 0.
        Hero hero;
        hero.Reset(3, 0, world.excel.hero[3], world.services);
        hero.Rename("老 王", world.dialogs);
        city.Hero.heroes.insert_or_assign(0, hero);
        hero.Reset(5, 1, world.excel.hero[5], world.services);
        city.Hero.heroes.insert_or_assign(1, hero);
        city.Hero.heroIdMax = 2;
        Troops& team = city.armyTeam["adventure"];
        team.heroSlot = 1;
        team.list[4].ResetValue(0, "民兵", 5);
        city.armyActive[0] = 5;
        city.adventure.SetStart(0, world.excel, city.time);
        city.chartDataMoney["8月"] = 120;
        city.chartDataMoney["9月"] = 80;
        city.resource["money"] = 123.45f;
        city.human = 7.333333f;
        city.building[41] = 1;
        city.time["day"] = 31;
    }

    Result<SaveData> Read(const std::string& text) { return ReadCityText(text, world.services); }
    // Makes a damaged or partial save from a good one: the current city is written, parsed,
    // edited, turned back into text and loaded. The edit works on the parsed document, so city
    // itself stays unchanged.
    Result<SaveData> ReadEdited(const std::function<void(Json&)>& edit) {
        Json doc = Json::parse(CityText(city, false));
        edit(doc);
        return Read(doc.dump());
    }

    // Must be declared before city: members are built in this order, and the city takes its
    // services from the world.
    test::TestWorld world;
    SaveData city{world.services};
};

// Fixes the names and order of the top-level members. Json is the ordered variant, which keeps
// them as they stand in the text; plain nlohmann::json would sort them and hide a move.
TEST_F(SavedCity, ListsTheSavedFieldsInDeclarationOrder) {
    const std::string text = CityText(city, false);
    const Json doc = Json::parse(text);
    std::vector<std::string> keys;
    for (const auto& item : doc.items())
        keys.push_back(item.key());
    const std::vector<std::string> want = {"lifetime",
                                           "heroExtract",
                                           "heroExtractByAD",
                                           "fightWin",
                                           "ver",
                                           "tutorial",
                                           "tutorialKey",
                                           "expPool",
                                           "Hero",
                                           "human",
                                           "vagrantBuilding",
                                           "shelter",
                                           "area",
                                           "areaIdle",
                                           "policyVagrant",
                                           "policyPlannedParenthood",
                                           "deathAid",
                                           "abortionAid",
                                           "rebellion",
                                           "disease",
                                           "isStarve",
                                           "adventure",
                                           "time",
                                           "seasonHappen",
                                           "chartDataMoney",
                                           "chartDataPeople",
                                           "chartDataBaby",
                                           "lastMonthDead",
                                           "lastMonthNewBaby",
                                           "lastMonthNewBabyAll",
                                           "lastMonthNewBabyDead",
                                           "monthDead",
                                           "monthNewBaby",
                                           "monthNewBabyAll",
                                           "monthNewBabyDead",
                                           "vagrant",
                                           "newPeople",
                                           "foodConsume",
                                           "moneyGot",
                                           "moneyArmyConsume",
                                           "breadArmyConsume",
                                           "moneyBuildConsume",
                                           "coolCollection30",
                                           "coolCollection308",
                                           "resourceProduct",
                                           "resource",
                                           "resourceDefaultMax",
                                           "market",
                                           "building",
                                           "armyShelter",
                                           "armyInactive",
                                           "armyActive",
                                           "fishProduct",
                                           "farmProduct",
                                           "woodProduct",
                                           "stoneProduct",
                                           "oreProduct",
                                           "ironProduct",
                                           "armyTeam"};
    EXPECT_EQ(keys, want);
    // With position 0, rfind can match at the start alone, so this is a starts-with check.
    EXPECT_EQ(text.rfind(R"({"lifetime":0.0,"heroExtract":0,)", 0), 0u);
    // In a new city, buildings 0 and 7 stand at 2 and building 8 at 1.
    EXPECT_NE(text.find(R"("building":[2,0,0,0,0,0,0,2,1,0,)"), std::string::npos);
    EXPECT_NE(text.find(R"("icon":null)"), std::string::npos);
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

// The title is written after the hero's own fields, so it must be the last key, just as "id" must
// be the first.
TEST_F(SavedCity, AHeroCarriesItsRankTitleAfterItsFields) {
    Populate();
    const Json doc = Json::parse(CityText(city, false));
    const Json& hero = doc["Hero"]["heroes"]["0"];
    EXPECT_EQ(hero["name"], "老 王");
    EXPECT_EQ(hero.items().begin().key(), "id");
    auto last = hero.end();
    --last;
    EXPECT_EQ(last.key(), "qualityText");
    EXPECT_EQ(hero["qualityText"], "<color='#ABAAFF'>侯爵</color>");
}

// Comparing the first text with the text saved after loading covers the saved fields without an
// equality operator on the records. Both layouts must pass.
TEST_F(SavedCity, ReadsBackToTheSameText) {
    Populate();
    for (bool indented : {false, true}) {
        const std::string text = CityText(city, indented);
        Result<SaveData> loaded = Read(text);
        ASSERT_TRUE(loaded) << loaded.message();
        EXPECT_EQ(CityText(*loaded, indented), text);
        EXPECT_EQ(loaded->Hero.heroes.find(0)->second.name, "老 王");
        EXPECT_EQ(loaded->time.get("day"), 31);  // kept until the next day rolls it over
    }
}

// A map that is missing as a whole leaves the new city's map untouched: five goods, with iron
// still at 40.
TEST_F(SavedCity, AMissingMarketKeepsTheNewCitysFive) {
    Result<SaveData> loaded = ReadEdited([](Json& d) { d.erase("market"); });
    ASSERT_TRUE(loaded) << loaded.message();
    ASSERT_EQ(loaded->market.size(), 5u);
    EXPECT_FLOAT_EQ(loaded->market.find("iron")->second.nowPrice, 40);
}

// The resource map is merged key by key. Keys in the text overwrite the new city's values in
// place, keys missing from it stay, and new keys go to the end, so "money" is still first.
TEST_F(SavedCity, AResourceMissingFromTheTextKeepsItsNewCityValue) {
    Result<SaveData> loaded = ReadEdited([](Json& d) {
        d["resource"].erase("porcelain");
        d["resource"].erase("porcelainMax");
        d["resource"]["bread"] = 33.5;
        d["resource"]["dragon"] = 2;  // a key the new city lacks is added at the end
    });
    ASSERT_TRUE(loaded) << loaded.message();
    EXPECT_FLOAT_EQ(loaded->resource.get("porcelain"), 0);
    EXPECT_FLOAT_EQ(loaded->resource.get("porcelainMax"), 80);
    EXPECT_FLOAT_EQ(loaded->resource.get("bread"), 33.5f);
    EXPECT_EQ((loaded->resource.end() - 1)->first, "dragon");
    EXPECT_EQ(loaded->resource.begin()->first, "money");
}

// Where a map holds records, an entry in the text replaces the new city's entry instead of merging
// with it. Bread gives two members here, and the others fall back to the defaults of MarketPrice.
TEST_F(SavedCity, AMapValueIsBuiltNewFromTheText) {
    Result<SaveData> loaded = ReadEdited([](Json& d) {
        d["market"]["bread"] = Json::parse(R"({"nowPrice": 2.5, "historyPrice": [2.0, 2.5]})");
        // One cell of 25 is given. The reader adds the others with id -1 and their own position as
        // index; cells 1 and 24 are the samples.
        d["armyTeam"]["adventure"] = Json::parse(R"({"index": "adventure", "heroSlot": -1,
            "list": [{"index": 0, "id": 1, "name": "弓手", "number": 5}]})");
    });
    ASSERT_TRUE(loaded) << loaded.message();
    const MarketPrice& bread = loaded->market.find("bread")->second;
    EXPECT_FLOAT_EQ(bread.nowPrice, 2.5f);
    EXPECT_FALSE(bread.canTrade);  // the record's own default, not the new city's
    EXPECT_FLOAT_EQ(bread.step, 0);
    EXPECT_EQ(bread.historyPrice, (std::vector<float>{2.0f, 2.5f}));
    const Troops& team = loaded->armyTeam.find("adventure")->second;
    ASSERT_EQ(team.list.size(), 25u);  // a short board is filled with empty cells
    EXPECT_EQ(team.list[0].id, 1);
    EXPECT_EQ(team.list[1].id, -1);
    EXPECT_EQ(team.list[24].index, 24);
}

TEST_F(SavedCity, IgnoresUnknownMembersAndTheRankTitle) {
    Populate();
    Result<SaveData> loaded = ReadEdited([](Json& d) {
        d["somethingNew"] = Json::parse(R"({"a": [1, 2]})");
        // The stored title is ignored on loading. Saving again works it out from the hero, so the
        // nonsense is gone from the next text.
        d["Hero"]["heroes"]["0"]["qualityText"] = "nonsense";
        d["adventure"]["unknown"] = 3;
    });
    ASSERT_TRUE(loaded) << loaded.message();
    EXPECT_EQ(Json::parse(CityText(*loaded, false))["Hero"]["heroes"]["0"]["qualityText"],
              "<color='#ABAAFF'>侯爵</color>");
}

// Unlike the resource map, the building array is not merged with the new city's. Eight entries are
// given, and the places after them become zero.
TEST_F(SavedCity, AShortBuildingArrayIsFilledWithZeros) {
    Result<SaveData> loaded = ReadEdited([](Json& d) {
        d["building"] = Json::array({5, 0, 0, 0, 0, 0, 0, 1});
    });
    ASSERT_TRUE(loaded) << loaded.message();
    EXPECT_EQ(loaded->building[0], 5);
    EXPECT_EQ(loaded->building[7], 1);
    EXPECT_EQ(loaded->building[8], 0);  // not the new city's 1: the array replaces as a whole
}

// One way to spoil a good save: name labels the test, edit does the damage, and error is a part of
// the message that must come back.
struct BadCity {
    const char* name;
    std::function<void(Json&)> edit;
    const char* error;
};

// SavedCity already derives from testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would add a second Test base.
class CityRefusals : public SavedCity, public ::testing::WithParamInterface<BadCity> {};

TEST_P(CityRefusals, NameWhatIsWrong) {
    // Needed before the edit, because several cases reach into hero 0 or the adventure team's
    // cells.
    Populate();
    Result<SaveData> loaded = ReadEdited(GetParam().edit);
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.message().find(GetParam().error), std::string::npos) << loaded.message();
}

// Apart from the last, each error starts with the path to the bad value: dots for members and map
// keys, brackets for list positions. One push_back takes the 60 buildings to 61, and 5000000000 is
// past 2147483647, the largest 32-bit int. The last case is valid JSON of the wrong kind, so its
// message differs from that for malformed text.
INSTANTIATE_TEST_SUITE_P(
    Damaged, CityRefusals,
    ::testing::Values(BadCity{"TooManyBuildings", [](Json& d) { d["building"].push_back(1); },
                              "building holds 61 entries, more than the 60 it can have"},
                      BadCity{"StringForANumber", [](Json& d) { d["resource"]["money"] = "lots"; },
                              "resource.money should be a number but is a string"},
                      BadCity{"NullMap", [](Json& d) { d["market"] = nullptr; },
                              "market should be an object but is null"},
                      BadCity{"FloatInAnInt", [](Json& d) { d["time"]["day"] = 3.5; },
                              "time.day is 3.5, not a whole number"},
                      BadCity{"HugeInt", [](Json& d) { d["expPool"] = 5000000000; },
                              "expPool is 5000000000, outside"},
                      BadCity{"BadHeroKey",
                              [](Json& d) { d["Hero"]["heroes"]["x"] = Json::object(); },
                              "Hero.heroes.x is not a whole-number key"},
                      BadCity{"UnknownHeroTemplate",
                              [](Json& d) { d["Hero"]["heroes"]["0"]["id"] = 42; },
                              "Hero.heroes.0.id: hero template 42 is not in the tables"},
                      BadCity{"UnknownTroopType",
                              [](Json& d) { d["armyTeam"]["adventure"]["list"][4]["id"] = 20; },
                              "armyTeam.adventure.list[4].id: troop type 20 is not in the tables"},
                      BadCity{"CellsOutOfOrder",
                              [](Json& d) { d["armyTeam"]["adventure"]["list"][2]["index"] = 7; },
                              "armyTeam.adventure.list[2].index is 7"},
                      BadCity{"UnknownTarget", [](Json& d) { d["adventure"]["adventureID"] = 9; },
                              "adventure.adventureID: expedition target 9 is not in the tables"},
                      BadCity{"NotAnObject", [](Json& d) { d = Json::array({1}); },
                              "the text is not a JSON object"}),
    test::CaseName());

// These fail in the parser, before a field is looked at: empty text, an unclosed object, a
// trailing comma, an unclosed array and a cut-off null.
TEST_F(SavedCity, MalformedTextIsRefused) {
    for (const char* text : {"", "{", R"({"human": 5,})", "[1, 2", "nul"}) {
        Result<SaveData> loaded = Read(text);
        ASSERT_FALSE(loaded) << text;
        EXPECT_NE(loaded.message().find("not valid JSON"), std::string::npos) << loaded.message();
    }
}

// Both loaded copies are compared in the compact form, so layout can't be mistaken for a
// difference in content.
TEST(SettingsText, IndentedAndCompactTextsLoadAlike) {
    ConfigData config;
    config.username = "旅人 一号";
    config.userToken = "t0k3n";
    // Too large for a 32-bit int, so the field needs 64 bits on both ways.
    config.checkUpdate = 1766000000123;
    config.firstHero = false;
    config.music = 0.25f;
    // This value is itself JSON text, so its quotes must be escaped on writing and restored on
    // reading.
    config.cloudSave = R"({"human":5.0})";
    Result<ConfigData> compact = ReadSettingsText(SettingsText(config, false));
    Result<ConfigData> indented = ReadSettingsText(SettingsText(config, true));
    ASSERT_TRUE(compact && indented);
    EXPECT_EQ(SettingsText(*compact, false), SettingsText(config, false));
    EXPECT_EQ(SettingsText(*indented, false), SettingsText(config, false));
    EXPECT_FALSE(compact->siteURL);  // null stays null
    // Missing members keep the defaults.
    Result<ConfigData> sparse = ReadSettingsText(R"({"sound": 1})");
    ASSERT_TRUE(sparse);
    EXPECT_FLOAT_EQ(sparse->sound, 1);
    EXPECT_FLOAT_EQ(sparse->music, 0.6f);
    EXPECT_TRUE(sparse->firstHeroFiveStar);
}

}  // namespace
}  // namespace qm
