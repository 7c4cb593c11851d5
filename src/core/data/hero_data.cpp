/*
 * Keeps the hero roster and repairs its ties to the expedition after a load. RefreshHeroJob
 * rebuilds armyActive from the team's cells and then checks the leader against the roster.
 */
#include "core/data/hero_data.h"

#include "core/data/save_data.h"
#include "core/util/numbers.h"

namespace qm {

HeroData& HeroData::Reset() {
    heroes.clear();
    heroIdMax = 0;
    normalColling = 0;
    ADColling = 0;
    return *this;
}

void HeroData::NewDay() {
    if (normalColling > 0) normalColling -= 1;
    if (ADColling > 0) ADColling -= 1;
}

Hero* HeroData::getHeroBySlot(int slot) {
    auto it = heroes.find(slot);
    return it == heroes.end() ? nullptr : &it->second;
}

const Hero* HeroData::getHeroBySlot(int slot) const {
    auto it = heroes.find(slot);
    return it == heroes.end() ? nullptr : &it->second;
}

void HeroData::RefreshHeroJob(SaveData& city) {
    // The cells are added up below, so the loaded counts have to go first or soldiers would count
    // twice.
    city.armyActive.fill(0);
    Troops& team = city.armyTeam["adventure"];
    for (const TroopItem& cell : team.list) {
        // The load refuses cells whose troop type the city has no counter for.
        if (cell.id >= 0 && cell.id < static_cast<int>(city.armyActive.size())) {
            int& count = city.armyActive[static_cast<std::size_t>(cell.id)];
            count = SaturatingAdd(count, cell.number);
        }
    }
    // A living leader keeps the expedition as loaded. A team with no leader falls through as well,
    // and its record is reset.
    if (team.heroSlot != -1 && getHeroBySlot(team.heroSlot)) return;
    if (team.heroSlot != -1) team.heroSlot = -1;
    city.adventure.ResetData();
}

}  // namespace qm
