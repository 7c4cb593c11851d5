#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/config/global_excel.h"
#include "core/data/adventure_info.h"
#include "core/data/base_data.h"
#include "core/data/hero_data.h"
#include "core/data/market_price.h"
#include "core/data/services.h"
#include "core/data/troops.h"
#include "core/util/ordered_map.h"

namespace qm {

// One city's whole state. Fields are in the order of the save text.
class SaveData final : public BaseData {
public:
    // A new city (ResetData); touches no file.
    explicit SaveData(CoreServices& services);

    // Sets every field to a new city's value, refreshes the building totals and raises the
    // day event.
    void ResetData() override;
    // Recomputes housing, soldier places, storage limits, child-care aid and vagrant
    // attraction from the buildings.
    void BuildingRefresh();
    // Sets the season from the month; a month outside 1 to 12 changes nothing.
    void UpgradeSeason();

    // One game day, called by the clock: the calendar (saving every third day, the month
    // start), then production, building totals, upkeep and pay, market, expedition,
    // population and taxes, and finally the day event. Never fails.
    void NewDay();

    // The steps of a day, in the order NewDay runs them.
    void BuildingProduct();
    void BuildingConsumeRefresh();
    void ArmyConsumeRefresh();
    void GoodsRefresh();
    void AdventureRefresh();
    void CityRefresh();  // population change, then taxes
    void PeopleChange();
    void TicketOpen30();
    void TicketOpen308();
    void AdventureAttackEvent();

    CoreServices& services() const { return *services_; }
    const std::vector<BuildingItemFormat>& buildData() const { return services_->excel.building; }
    const std::vector<ArmyItemFormat>& armyData() const { return services_->excel.army; }

    // Display names of the resource keys (and of area, human, armyShelter).
    static const OrderedMap<std::string, std::string> ENGLISH_TO_TEXT;

    float lifetime = 0;  // seconds of play on this city
    int heroExtract = 0;
    int heroExtractByAD = 0;
    int fightWin = 0;
    int ver = 0;
    int tutorial = 0;  // -1 when declined
    OrderedMap<std::string, bool> tutorialKey;
    int expPool = 0;
    HeroData Hero;
    float human = 0;
    float vagrantBuilding = 0;
    int shelter = 0;
    float area = 0;
    float areaIdle = 0;
    bool policyVagrant = false;
    bool policyPlannedParenthood = false;
    float deathAid = 0;
    float abortionAid = 0;
    float rebellion = 0;
    float disease = 0;
    float isStarve = 0;  // starvation level, 0 when fed
    AdventureInfo adventure;
    OrderedMap<std::string, int> time;  // year, month, day, season
    float seasonHappen = 0;
    OrderedMap<std::string, int> chartDataMoney;
    OrderedMap<std::string, int> chartDataPeople;
    OrderedMap<std::string, int> chartDataBaby;
    float lastMonthDead = 0;
    float lastMonthNewBaby = 0;
    float lastMonthNewBabyAll = 0;
    float lastMonthNewBabyDead = 0;
    float monthDead = 0;
    float monthNewBaby = 0;
    float monthNewBabyAll = 0;
    float monthNewBabyDead = 0;
    float vagrant = 0;  // admitted, joining tomorrow
    float newPeople = 0;
    float foodConsume = 0;
    float moneyGot = 0;
    float moneyArmyConsume = 0;
    float breadArmyConsume = 0;
    float moneyBuildConsume = 0;
    int coolCollection30 = 0;  // days to the lottery draws; 0 with no ticket
    int coolCollection308 = 0;
    OrderedMap<std::string, float> resourceProduct;
    OrderedMap<std::string, float> resource;
    OrderedMap<std::string, int> resourceDefaultMax;
    OrderedMap<std::string, MarketPrice> market;
    std::array<int, kBuildingTypes> building{};
    int armyShelter = 0;  // free soldier places; negative when overfull
    std::array<int, kTroopTypes> armyInactive{};
    std::array<int, kTroopTypes> armyActive{};
    float fishProduct = 0;
    float farmProduct = 0;
    float woodProduct = 0;
    float stoneProduct = 0;
    float oreProduct = 0;
    float ironProduct = 0;
    OrderedMap<std::string, Troops> armyTeam;

    DictConst _configDict;  // the tables' constants, refreshed each day

    template <class V>
    void Fields(V& v) {
        v("lifetime", lifetime);
        v("heroExtract", heroExtract);
        v("heroExtractByAD", heroExtractByAD);
        v("fightWin", fightWin);
        v("ver", ver);
        v("tutorial", tutorial);
        v("tutorialKey", tutorialKey);
        v("expPool", expPool);
        v("Hero", Hero);
        v("human", human);
        v("vagrantBuilding", vagrantBuilding);
        v("shelter", shelter);
        v("area", area);
        v("areaIdle", areaIdle);
        v("policyVagrant", policyVagrant);
        v("policyPlannedParenthood", policyPlannedParenthood);
        v("deathAid", deathAid);
        v("abortionAid", abortionAid);
        v("rebellion", rebellion);
        v("disease", disease);
        v("isStarve", isStarve);
        v("adventure", adventure);
        v("time", time);
        v("seasonHappen", seasonHappen);
        v("chartDataMoney", chartDataMoney);
        v("chartDataPeople", chartDataPeople);
        v("chartDataBaby", chartDataBaby);
        v("lastMonthDead", lastMonthDead);
        v("lastMonthNewBaby", lastMonthNewBaby);
        v("lastMonthNewBabyAll", lastMonthNewBabyAll);
        v("lastMonthNewBabyDead", lastMonthNewBabyDead);
        v("monthDead", monthDead);
        v("monthNewBaby", monthNewBaby);
        v("monthNewBabyAll", monthNewBabyAll);
        v("monthNewBabyDead", monthNewBabyDead);
        v("vagrant", vagrant);
        v("newPeople", newPeople);
        v("foodConsume", foodConsume);
        v("moneyGot", moneyGot);
        v("moneyArmyConsume", moneyArmyConsume);
        v("breadArmyConsume", breadArmyConsume);
        v("moneyBuildConsume", moneyBuildConsume);
        v("coolCollection30", coolCollection30);
        v("coolCollection308", coolCollection308);
        v("resourceProduct", resourceProduct);
        v("resource", resource);
        v("resourceDefaultMax", resourceDefaultMax);
        v("market", market);
        v("building", building);
        v("armyShelter", armyShelter);
        v("armyInactive", armyInactive);
        v("armyActive", armyActive);
        v("fishProduct", fishProduct);
        v("farmProduct", farmProduct);
        v("woodProduct", woodProduct);
        v("stoneProduct", stoneProduct);
        v("oreProduct", oreProduct);
        v("ironProduct", ironProduct);
        v("armyTeam", armyTeam);
    }

private:
    int& BuildingCount(int type) { return building[static_cast<std::size_t>(type)]; }

    // The steps of ResetData, in its order.
    void ResetArmy();
    void ResetStartingBuildings();
    void ResetMarket();
    void ResetCalendar();
    void ResetResources();
    void GiveDebugPlenty();
    void ResetTutorial();
    void ResetCityState();

    // The steps of PeopleChange.
    float EatDailyFood();
    float PeopleWithSoldiers() const;
    void HouseResidents();
    void BirthsAndDeaths(float fed, float total);

    // The steps of BuildingProduct; Produce adds to a store and to the day's figure.
    void Produce(const char* key, float amount);
    void ProduceFood();
    void SmeltIron();
    void EarnMoney();

    void MonthStart();
    void AddChartEntry(OrderedMap<std::string, int>& chart, const std::string& label, int value);
    void AskVagrants();
    void PayLottery(const char* title, int prizeClass, int coins);
    // Cuts a resource back to its limit.
    void Clamp(const char* key, const char* limitKey);

    // E(k, s): effect slot s of building type k times the number of such buildings.
    float Effect(int type, int slot) const;
    // E(k, slot) of the types in order: added one by one to start, or summed from the first.
    float AddEffects(float start, TypeRange types, int slot) const;
    float EffectSum(TypeRange types, int slot) const;

    CoreServices* services_;
};

}  // namespace qm
