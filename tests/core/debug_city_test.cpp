// The rich debug city on the shipped tables, run for ten game years: every number in the
// city stays finite and, except the -1 markers for "none", never goes below zero.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "core/data/save_data.h"
#include "core/io/save_text.h"
#include "support/recording.h"

namespace qm {
namespace {

// Fields where -1 means "none" (no target, no leader, an empty cell, an empty slot, no job,
// a declined tutorial).
const std::set<std::string> kNoneMarkers = {"adventureID", "heroSlot", "id",      "propsA",
                                            "propsB",      "job",      "tutorial"};

// The first bad number under value, as "path = value", or "" when there is none.
std::string FirstBadNumber(const nlohmann::json& value, const std::string& path,
                           const std::string& key) {
    if (value.is_object()) {
        for (const auto& [k, v] : value.items()) {
            std::string bad = FirstBadNumber(v, path + "." + k, k);
            if (!bad.empty()) return bad;
        }
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            std::string bad = FirstBadNumber(value[i], path + "[" + std::to_string(i) + "]", key);
            if (!bad.empty()) return bad;
        }
    } else if (value.is_number()) {
        const double n = value.get<double>();
        const bool marker = n == -1 && kNoneMarkers.count(key) > 0;
        // Winter's progress is counted from the season's start in the previous year.
        const bool mayBeNegative = key == "seasonHappen";
        if (n < 0 && !marker && !mayBeNegative) return path + " = " + value.dump();
    }
    return {};
}

std::string ShippedTables() {
    std::ifstream in(std::string(QM_CONTENT_DIR) + "/tables.json", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(DebugCity, TenYearsLeaveNoNaNAndNoNegativeValue) {
    test::LogCapture quiet;  // the daily population lines
    Random tablesRandom(3);
    Result<GlobalExcel> excel = LoadTables(ShippedTables(), tablesRandom);
    ASSERT_TRUE(excel.ok()) << excel.message();
    test::ScriptedRandom random(11);
    test::RecordingDialogs dialogs;
    test::RecordingHost host;
    CoreServices services{*excel, random, dialogs, host, true};
    SaveData city(services);
    ASSERT_EQ(city.human, 500);

    const int days = 10 * 360;
    for (int day = 1; day <= days; ++day) {
        city.NewDay();
        // Vagrants are let in, so the city keeps changing.
        for (test::Popup& popup : dialogs.popups) {
            if (popup.sure) popup.sure();
        }
        dialogs.popups.clear();
        if (day % 30 != 0) continue;
        const std::string text = CityText(city, false);
        // The save text writes a non-finite float as a bare NaN or Infinity.
        ASSERT_EQ(text.find("NaN"), std::string::npos) << "day " << day;
        ASSERT_EQ(text.find("Infinity"), std::string::npos) << "day " << day;
        const nlohmann::json parsed = nlohmann::json::parse(text);
        ASSERT_EQ(FirstBadNumber(parsed, "city", ""), "") << "day " << day;
    }
    // Still a living city, not one that ran down to nothing.
    EXPECT_GT(city.human, 100);
}

TEST(DebugCity, TheCheckFindsANegativeStoreAndIgnoresTheNoneMarkers) {
    const nlohmann::json fine = {{"adventure", {{"adventureID", -1}}}, {"human", 3.5}};
    EXPECT_EQ(FirstBadNumber(fine, "city", ""), "");
    const nlohmann::json bad = {{"resource", {{"wood", 4}, {"stone", -0.5}}}};
    EXPECT_EQ(FirstBadNumber(bad, "city", ""), "city.resource.stone = -0.5");
}

}  // namespace
}  // namespace qm
