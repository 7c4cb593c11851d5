#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "core/config/adventure_item_format.h"
#include "core/config/army_item_format.h"
#include "core/config/building_item_format.h"
#include "core/config/building_roles.h"
#include "core/config/dict_const.h"
#include "core/config/hero_item_format.h"
#include "core/util/result.h"

namespace qm {

class Random;

inline constexpr int kBuildingTypes = 60;                     // counters in a city
inline constexpr int kMinBuildingRows = kIncomeBuilding + 1;  // up to the last fixed role
inline constexpr int kTroopTypes = 20;                        // counters in a city
inline constexpr int kHeroQualities = 6;                      // 0 (the enemy's leader) to 5

// The balancing tables, read once at start and never written after their derivation.
// Rows are reached by position: building[i] is type i, enemy[id], adventure[id], hero[id].
struct GlobalExcel {
    DictConst Const;
    std::vector<BuildingItemFormat> building;
    std::vector<BuildingItemFormat> buildingSort;  // carried, unused
    std::vector<BuildingItemFormat> building0;     // derived: the four construction tabs
    std::vector<BuildingItemFormat> building1;
    std::vector<BuildingItemFormat> building2;
    std::vector<BuildingItemFormat> building3;
    std::vector<ArmyItemFormat> army;
    std::vector<ArmyItemFormat> armySort;  // carried, unused
    std::vector<ArmyItemFormat> enemy;
    std::vector<AdventureItemFormat> adventure;
    std::vector<HeroItemFormat> hero;
    // Derived: per quality, the template numbers of that quality in file order.
    std::array<std::vector<int>, kHeroQualities> heroQualityList;

    // Checks the rows and derives the lookup lists. Fails, naming the row and field, when
    // the content breaks a rule the game relies on; then nothing is derived.
    Status RevertDictionary(Random& random);

    // The members read from the table file.
    template <class V>
    void Fields(V& v) {
        v("Const", Const);
        v("building", building);
        v("buildingSort", buildingSort);
        v("army", army);
        v("armySort", armySort);
        v("enemy", enemy);
        v("adventure", adventure);
        v("hero", hero);
    }
};

// Every rule the game relies on, checked on rows as read (before the derivation).
Status CheckTables(const GlobalExcel& excel);

// Parses a table file and derives it.
Result<GlobalExcel> LoadTables(std::string_view text, Random& random);

// Every picture path the tables name (types, heroes, gifts), each once, sorted.
std::vector<std::string> PicturePaths(const GlobalExcel& excel);

}  // namespace qm
