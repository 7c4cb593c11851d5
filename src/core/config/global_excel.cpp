/*
 * Turns the text of a table file into tables that can be looked up by position. LoadTables parses
 * the text, fills a GlobalExcel and calls RevertDictionary, which runs CheckTables first and then
 * derives costs, tabs, estimates and quality lists from the checked rows. A failure at any step
 * ends the load with an Error, so the caller never receives half-derived tables.
 */
#include "core/config/global_excel.h"

#include <set>

#include "core/io/json_value.h"
#include "core/io/record_json.h"
#include "core/util/format.h"
#include "core/util/numbers.h"
#include "core/util/random.h"

namespace qm {

CostMap CostToMap(const Cost& cost) {
    CostMap map;
    // Fields is a non-const member, hence the const_cast; this visitor takes each value as a copy,
    // so cost stays unchanged.
    auto add = [&](std::string_view name, int value) { map.insert_or_assign(name, value); };
    const_cast<Cost&>(cost).Fields(add);
    return map;
}

// Cells with hp 100 and 150 and one empty cell sum to 250, so the draw runs from about 200 to 300
// and loses its fraction. A second call on the same row would append a second sentence to
// description.
void AdventureItemFormat::RevertArmy(const std::vector<ArmyItemFormat>& enemy, Random& random) {
    int sum = 0;
    for (const auto& cell : armyList) {
        if (cell.id != -1) sum = SaturatingAdd(sum, enemy[static_cast<std::size_t>(cell.id)].hp);
    }
    estimate =
        TruncateToInt(random.Float(static_cast<float>(sum) * 0.8f, static_cast<float>(sum) * 1.2f));
    description += Format("\n　　我军哨兵送来情报，敌人总血量约为：{0}。", estimate);
}

Status GlobalExcel::RevertDictionary(Random& random) {
    // The subscripts taken from index, id and quality below have no bounds test of their own and
    // rely on this check.
    if (Status checked = CheckTables(*this); !checked) return checked;

    building0.clear();
    building1.clear();
    building2.clear();
    building3.clear();
    for (auto& row : building) {
        // The tabs hold copies, so the cost is filled first.
        row.RevertCost();
        switch (row.category) {
            case 0:
                building0.push_back(row);
                break;
            case 1:
                building1.push_back(row);
                break;
            case 2:
                building2.push_back(row);
                break;
            case 3:
                building3.push_back(row);
                break;
            default:
                break;
        }
    }
    std::vector<BuildingItemFormat> byIndex(building.size());
    // Each index occurs once within 0 to n - 1, so every slot is filled. The tabs were copied
    // before this move and keep the file's order.
    for (auto& row : building)
        byIndex[static_cast<std::size_t>(row.index)] = std::move(row);
    building = std::move(byIndex);

    for (auto& row : army)
        row.RevertCost(false);
    for (auto& row : enemy)
        row.RevertCost(true);
    for (auto& row : adventure)
        row.RevertArmy(enemy, random);
    for (auto& list : heroQualityList)
        list.clear();
    for (const auto& row : hero)
        heroQualityList[static_cast<std::size_t>(row.quality)].push_back(row.index);
    return Status::Ok();
}

Result<GlobalExcel> LoadTables(std::string_view text, Random& random) {
    Result<JsonValue> json = ParseJson(text);
    if (!json) return Error{"table file: " + json.message()};
    if (!json->IsObject()) return Error{"table file: the text is not a JSON object"};
    // Fields does not visit these four, and RevertDictionary clears them, so rows given for them
    // could not survive the load.
    for (const char* derived : {"building0", "building1", "building2", "building3"}) {
        if (json->Find(derived)) {
            return Error{
                Format("table file: {0} is derived from building and must not be in "
                       "the file",
                       derived)};
        }
    }
    GlobalExcel excel;
    if (Status filled = FillFromJson(*json, excel); !filled) {
        return Error{"table file: " + filled.message()};
    }
    if (Status derived = excel.RevertDictionary(random); !derived) {
        return Error{"table file: " + derived.message()};
    }
    return excel;
}

std::vector<std::string> PicturePaths(const GlobalExcel& excel) {
    std::set<std::string> paths;
    for (const auto& b : excel.building)
        paths.insert(b.path);
    for (const auto& a : excel.army)
        paths.insert(a.path);
    for (const auto& e : excel.enemy)
        paths.insert(e.path);
    for (const auto& h : excel.hero)
        paths.insert(h.path);
    for (const auto& t : excel.adventure) {
        for (const auto& g : t.gifts)
            paths.insert(g.iconPath);
    }
    paths.erase("");
    return {paths.begin(), paths.end()};
}

}  // namespace qm
