/*
 * Builds a new city's starting state in memory, one group of fields per step. ResetData fixes the
 * order of the steps: the year is drawn before the money, so a seed replays the same city, and the
 * debug city comes after the ordinary values it overwrites. BuildingRefresh needs the final
 * building counts, and the day event comes last, so that screens redraw from finished values.
 */
#include "core/data/save_data.h"

#include "core/util/random.h"

namespace qm {

// Filled during static initialisation, so static initialisers in other files must not count on it
// being ready.
const OrderedMap<std::string, std::string> SaveData::ENGLISH_TO_TEXT = {
    {"armyShelter", "驻军上限"},
    {"money", "金币"},
    {"bread", "食物"},
    {"wood", "木料"},
    {"stone", "石材"},
    {"skin", "皮革"},
    {"ore", "铁矿"},
    {"iron", "铁锭"},
    {"steel", "钢锭"},
    {"porcelain", "瓷器"},
    {"dragon", "龙鳞"},
    {"point", "古钱币"},
    {"area", "领地"},
    {"human", "居民"},
};

// ResetData reads the tables, draws random numbers and calls the host at once, so all of these
// must be ready before a city is made.
SaveData::SaveData(CoreServices& services) : services_(&services) {
    ResetData();
}

void SaveData::ResetData() {
    ver = services_->excel.Const.ver;
    ResetArmy();
    ResetStartingBuildings();
    ResetMarket();
    ResetCalendar();   // draws the year
    ResetResources();  // draws the starting money, after the year
    if (services_->isDebug) GiveDebugPlenty();
    ResetTutorial();
    ResetCityState();
    BuildingRefresh();
    services_->host.RaiseDayEvent();
}

void SaveData::ResetArmy() {
    armyInactive.fill(0);
    armyActive.fill(0);
    Hero = HeroData{}.Reset();
    armyTeam.clear();
    // ResetData appends 25 cells, so it needs a fresh Troops; called on a used board it would
    // leave 50.
    armyTeam.insert_or_assign("adventure", Troops{}.ResetData("adventure"));
    adventure = AdventureInfo{}.ResetData(0, "", -1);
}

void SaveData::ResetStartingBuildings() {
    building.fill(0);
    BuildingCount(kDwellings.first) = 2;
    BuildingCount(kFishery) = 2;
    BuildingCount(kFarms.first) = 1;
    human = 5;
}

void SaveData::ResetMarket() {
    market.clear();
    // The arguments are tradable, price, step and floor. The band runs to ten times the floor:
    // bread starts at 1 within 0.15 to 1.5, iron at 40 within 5.6 to 56.
    market.insert_or_assign("bread", MarketPrice{}.InitData(true, 1, 0.01f, 0.15f));
    market.insert_or_assign("wood", MarketPrice{}.InitData(true, 1, 0.01f, 0.7f));
    market.insert_or_assign("stone", MarketPrice{}.InitData(true, 1.5f, 0.02f, 1.05f));
    market.insert_or_assign("ore", MarketPrice{}.InitData(true, 1.4f, 0.01f, 1));
    market.insert_or_assign("iron", MarketPrice{}.InitData(true, 40, 0.05f, 5.6f));
}

void SaveData::ResetCalendar() {
    time.clear();
    time["year"] = services_->random.Int(13, 39);
    time["month"] = 7;
    time["day"] = 22;
    time["season"] = 1;
    seasonHappen = 0;
    // Works from the month, so it must follow the month set above.
    UpgradeSeason();
}

void SaveData::ResetResources() {
    resource.clear();
    resourceDefaultMax.clear();
    resourceProduct.clear();
    shelter = 6;
    resourceDefaultMax["shelter"] = 6;
    resourceDefaultMax["armyShelter"] = 16;
    struct Start {
        const char* key;
        float amount;
        int limit;
    };
    // The money is drawn while this table is built, the only random draw of this step.
    const Start starts[] = {
        {"money", static_cast<float>(services_->random.Int(55, 64)), 99999},
        {"wood", 9, 90},
        {"stone", 5, 90},
        {"bread", 15, 90},
        {"ore", 0, 90},
        {"iron", 0, 90},
        {"steel", 0, 90},
        {"skin", 1, 90},
        {"porcelain", 0, 80},
        {"point", 5, 195000},
    };
    // A row fills three maps: wood gets a stock of 9, a woodMax of 90, a default limit of 90 and a
    // product figure of 0.
    for (const Start& s : starts) {
        const std::string key = s.key;
        resource[key] = s.amount;
        resource[key + "Max"] = static_cast<float>(s.limit);
        if (key == "bread") resource["lastBreadCost"] = 0;
        resourceDefaultMax[key] = s.limit;
        resourceProduct[key] = 0;
    }
}

// The developer's city: rich, crowded and full of producers from the first day.
void SaveData::GiveDebugPlenty() {
    // Multiplies the amount already drawn: 60 becomes 60000, still under the starting limit of
    // 99999.
    resource["money"] *= 1000;
    human = 500;
    for (const int type : {kDwellings.first, kFishery, kFarms.first})
        BuildingCount(type) = 2000;
    for (const int type : {kFarms.first + 1, kLeatherStore})
        BuildingCount(type) = 1000;
    // The second wood and stone producers and stores.
    for (const int type : {kWoodProducers.first + 1, kWoodStores.first + 1,
                           kStoneProducers.first + 1, kStoneStores.first + 1})
        BuildingCount(type) = 20;
}

void SaveData::ResetTutorial() {
    tutorial = 0;
    tutorialKey.clear();
    for (const char* task : {"ResourceBar", "BuildingFood", "BuildingFoodStorage",
                             "BuildingHeroBar", "TrainMilitia", "FightTeamBoard"}) {
        tutorialKey[task] = false;
    }
}

// Land, policies, the mood of the city and its monthly statistics.
void SaveData::ResetCityState() {
    area = areaIdle = 130;
    expPool = 0;
    deathAid = 0;
    abortionAid = 0;
    rebellion = 0.7f;
    disease = 1.7f;
    vagrantBuilding = 0;
    isStarve = 0;
    // Lets HouseResidents ask about vagrants, which it does only on day 12; starting on day 22,
    // the city meets the first question next month at the earliest.
    policyVagrant = true;
    policyPlannedParenthood = false;

    lastMonthDead = lastMonthNewBaby = lastMonthNewBabyAll = lastMonthNewBabyDead = 0;
    monthDead = monthNewBaby = monthNewBabyAll = monthNewBabyDead = 0;
    newPeople = foodConsume = moneyGot = 0;
    moneyArmyConsume = breadArmyConsume = moneyBuildConsume = 0;
    coolCollection30 = coolCollection308 = 0;
}

}  // namespace qm
