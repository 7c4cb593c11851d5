/*
 * Decides whether freshly read tables obey the rules that let other code use their indexes, ids
 * and qualities as subscripts. CheckTables runs the checks in turn and returns the first Error it
 * meets, whose text tells where the tables break a rule; the rows themselves are never changed.
 * Building rows may stand in any order, because they are sorted later, while army, enemy,
 * adventure and hero rows must already stand at their index.
 */
#include <cmath>
#include <string>

#include "core/config/building_roles.h"
#include "core/config/global_excel.h"
#include "core/util/format.h"

namespace qm {
namespace {

// The returned pointer leads into the constant kFixedRoles and stays valid. Type 45, which no
// range contains, gives null, as does any type from 47 on.
const FixedRole* RoleOf(int type) {
    for (const auto& role : kFixedRoles) {
        if (role.types.Contains(type)) return &role;
    }
    return nullptr;
}

// These tables are used in the order they are read, so a gap, a repeat or a swap fails at the
// first row out of place. An empty table passes.
template <class Row>
Status CheckIndexOrder(const std::vector<Row>& rows, const char* table) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].index != static_cast<int>(i)) {
            return Error{
                Format("{0}[{1}].index: is {2}; rows must be listed in index order "
                       "from 0, so this row must have index {1}",
                       table, i, rows[i].index)};
        }
    }
    return Status::Ok();
}

Status CheckBuildings(const std::vector<BuildingItemFormat>& rows) {
    const int n = static_cast<int>(rows.size());
    if (n < kMinBuildingRows || n > kBuildingTypes) {
        return Error{Format("building: holds {0} rows; the game needs {1} to {2}", n,
                            kMinBuildingRows, kBuildingTypes)};
    }
    // Holds the row that claimed each type, -1 while it is free. With n rows, n possible types and
    // no repeats, passing means that every type from 0 to n - 1 occurs. If rows 3 and 9 both have
    // index 5, row 9 finds 3 here and the error names both.
    std::vector<int> rowOfType(static_cast<std::size_t>(n), -1);
    for (int i = 0; i < n; ++i) {
        const int type = rows[static_cast<std::size_t>(i)].index;
        if (type < 0 || type >= n) {
            return Error{Format("building[{0}].index: {1} is outside 0 to {2}", i, type, n - 1)};
        }
        int& seen = rowOfType[static_cast<std::size_t>(type)];
        if (seen != -1) {
            return Error{Format("building[{0}].index: {1} repeats the index of building[{2}]", i,
                                type, seen)};
        }
        seen = i;
    }
    for (int i = 0; i < n; ++i) {
        const auto& row = rows[static_cast<std::size_t>(i)];
        const FixedRole* role = RoleOf(row.index);
        // The role is looked up by row.index, since i is only the position in the file. Surplus
        // effect values pass; a smelter such as type 34 with a single value fails, because its
        // role reads two slots.
        if (role && static_cast<int>(row.effect.size()) < role->slots) {
            return Error{
                Format("building[{0}].effect: type {1} is a {2} and needs {3} effect "
                       "values, but the row has {4}",
                       i, row.index, role->role, role->slots, row.effect.size())};
        }
    }
    return Status::Ok();
}

Status CheckHeroes(const std::vector<HeroItemFormat>& rows) {
    bool has[kHeroQualities] = {};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int q = rows[i].quality;
        if (q < 0 || q >= kHeroQualities) {
            return Error{Format("hero[{0}].quality: {1} is outside 0 to 5", i, q)};
        }
        has[q] = true;
    }
    // Starts at 1 because quality 0 is accepted above but not demanded. An empty hero table fails
    // here at quality 1.
    for (int q = 1; q < kHeroQualities; ++q) {
        if (!has[q]) {
            return Error{
                Format("hero: no template has quality {0}; the tavern draws a quality "
                       "first, so each of 1 to 5 needs one",
                       q)};
        }
    }
    return Status::Ok();
}

// Spoils are paid as floats and shown as whole numbers; past a billion a float has long lost
// its units, and NaN or an infinity would poison the store they are paid into.
constexpr float kMaxSpoils = 1e9f;

Status CheckGifts(const std::vector<Gift>& gifts, std::size_t row) {
    for (std::size_t g = 0; g < gifts.size(); ++g) {
        const std::pair<const char*, float> bounds[] = {{"minNumber", gifts[g].minNumber},
                                                        {"maxNumber", gifts[g].maxNumber}};
        for (const auto& [name, value] : bounds) {
            // Negated because every comparison with NaN is false: NaN is refused here, while a
            // test for fabs(value) > kMaxSpoils would let it through. Exactly 1e9 of either sign
            // passes.
            if (!(std::fabs(value) <= kMaxSpoils)) {
                return Error{Format(
                    "adventure[{0}].gifts[{1}].{2}: {3} is outside -1000000000 to 1000000000", row,
                    g, name, value)};
            }
        }
    }
    return Status::Ok();
}

Status CheckAdventures(const std::vector<AdventureItemFormat>& rows, std::size_t enemies) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (Status s = CheckGifts(rows[i].gifts, i); !s) return s;
        const auto& cells = rows[i].armyList;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const int id = cells[c].id;
            // RevertArmy subscripts enemy with this id, so the row count is its bound; with no
            // enemy rows, only -1 passes.
            if (id != -1 && (id < 0 || static_cast<std::size_t>(id) >= enemies)) {
                return Error{
                    Format("adventure[{0}].armyList[{1}].id: {2} is not a row of enemy "
                           "(0 to {3}) nor -1",
                           i, c, id, static_cast<int>(enemies) - 1)};
            }
            if (cells[c].index < 0 || cells[c].index >= 25) {
                return Error{
                    Format("adventure[{0}].armyList[{1}].index: {2} is not a cell of the "
                           "5 by 5 board (0 to 24)",
                           i, c, cells[c].index)};
            }
        }
    }
    return Status::Ok();
}

}  // namespace

Status CheckTables(const GlobalExcel& excel) {
    // Negated so that NaN is refused along with zero and negative values.
    if (!(excel.Const.oneDay > 0)) {
        return Error{Format("Const.oneDay: {0} must be above 0 seconds", excel.Const.oneDay)};
    }
    if (excel.Const.armyTeamCount < 1) {
        return Error{
            Format("Const.armyTeamCount: {0} must be at least 1", excel.Const.armyTeamCount)};
    }
    if (Status s = CheckBuildings(excel.building); !s) return s;
    if (excel.army.size() > static_cast<std::size_t>(kTroopTypes)) {
        return Error{Format("army: holds {0} rows; a city has counters for at most {1}",
                            excel.army.size(), kTroopTypes)};
    }
    if (Status s = CheckIndexOrder(excel.army, "army"); !s) return s;
    if (Status s = CheckIndexOrder(excel.enemy, "enemy"); !s) return s;
    if (Status s = CheckIndexOrder(excel.adventure, "adventure"); !s) return s;
    if (Status s = CheckIndexOrder(excel.hero, "hero"); !s) return s;
    if (Status s = CheckHeroes(excel.hero); !s) return s;
    return CheckAdventures(excel.adventure, excel.enemy.size());
}

}  // namespace qm
