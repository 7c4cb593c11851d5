/*
 * Plays a city's turn for one day. Turn checks the tutorial task, sells goods that near their
 * limit, may hire militia, then lists building plans by urgency and tries them through TryBuild.
 * Small helpers read prices, output and upkeep from the city's tables and market; BestOf uses them
 * to choose a type from a group, and TryBuild buys lacking materials before it builds. What one
 * turn leaves to the next inside the player is lacking_: TryBuild fills it, and the next Turn
 * plans producers from it.
 */
#include "autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/actions/army.h"
#include "core/actions/building.h"
#include "core/actions/stock.h"
#include "core/actions/trade.h"
#include "core/actions/tutorial.h"
#include "core/util/format.h"
#include "core/util/numbers.h"

namespace qm::tool {
namespace {

// The types of a role, and any single types after them: a list the planner chooses from.
std::vector<int> Group(TypeRange types, std::initializer_list<int> more = {}) {
    std::vector<int> group(types.begin(), types.end());
    group.insert(group.end(), more);
    return group;
}

// The types the tutorial asks to build.
constexpr int kGranaryTask = kFoodStores.first;
constexpr int kTavernTask = kTavern;
constexpr int kMilitia = 1;

// The goods the market trades.
constexpr const char* kGoods[] = {"bread", "wood", "stone", "ore", "iron"};

using actions::detail::Limit;
using actions::detail::Stock;

// The type indexes the table unchecked, which is why Output and BestOf ask IsBuildingType before
// they call this.
const BuildingItemFormat& Row(const SaveData& city, int type) {
    return city.buildData()[static_cast<std::size_t>(type)];
}

int Count(const SaveData& city, int type) {
    return city.building[static_cast<std::size_t>(type)];
}

// What a group of buildings gives through its first effect slot.
float Output(const SaveData& city, const std::vector<int>& group) {
    float total = 0;
    for (int type : group) {
        if (!actions::IsBuildingType(city, type)) continue;
        const BuildingItemFormat& row = Row(city, type);
        if (!row.effect.empty()) total += row.effect[0] * static_cast<float>(Count(city, type));
    }
    return total;
}

// A good the market does not list costs infinity. A building that needs it then loses in BestOf to
// a rival with a finite price.
float BuyPrice(const SaveData& city, std::string_view key) {
    auto it = city.market.find(std::string(key));
    return it == city.market.end() ? std::numeric_limits<float>::infinity() : it->second.nowPrice;
}

// Money a building takes now, its materials valued at the market's buying price.
double Price(const SaveData& city, int type) {
    double price = static_cast<double>(actions::MoneyCost(city, type));
    for (const auto& [key, amount] : Row(city, type).cost) {
        // MoneyCost has already counted the money. Zero amounts must be skipped because 0 times an
        // infinite price is NaN, which would spoil the comparison in BestOf.
        if (key == "money" || amount == 0) continue;
        price += amount * static_cast<double>(BuyPrice(city, key));
    }
    return price;
}

// Soldiers cost the same whether active or idle, so both counts are added for each troop type.
float DailyUpkeep(const SaveData& city) {
    float upkeep = 0;
    for (const BuildingItemFormat& row : city.buildData())
        upkeep += row.moneyConsume * static_cast<float>(Count(city, row.index));
    for (const ArmyItemFormat& row : city.armyData()) {
        const auto i = static_cast<std::size_t>(row.index);
        upkeep += row.moneyConsume * static_cast<float>(city.armyActive[i] + city.armyInactive[i]);
    }
    return upkeep;
}

float ArmyFood(const SaveData& city) {
    float food = 0;
    for (const ArmyItemFormat& row : city.armyData()) {
        const auto i = static_cast<std::size_t>(row.index);
        food += row.breadConsume * static_cast<float>(city.armyActive[i] + city.armyInactive[i]);
    }
    return food;
}

}  // namespace

// With an upkeep of 1.5 the product is 22.5, so 30 is kept; with an upkeep of 4 it is 60.
float Autoplay::Reserve(const SaveData& city) {
    return std::max(30.0f, 15 * DailyUpkeep(city));
}

// Compares price per unit of effect: 100 for an effect of 5 is 20 a unit and beats 60 for an
// effect of 2, which is 30. On a tie the earlier type in the group stays.
int Autoplay::BestOf(const SaveData& city, const std::vector<int>& group) {
    int best = -1;
    double bestPrice = 0;
    for (int type : group) {
        if (!actions::IsBuildingType(city, type)) continue;
        const BuildingItemFormat& row = Row(city, type);
        // The effect is the divisor below, so a type without a positive one cannot be ranked.
        if (row.effect.empty() || row.effect[0] <= 0) continue;
        if (Count(city, type) >= row.limit) continue;
        if (static_cast<float>(row.areaOccupy) > city.areaIdle) continue;
        const double price = Price(city, type) / static_cast<double>(row.effect[0]);
        if (best == -1 || price < bestPrice) {
            best = type;
            bestPrice = price;
        }
    }
    return best;
}

bool Autoplay::TryBuild(SaveData& city, int type, std::string_view why) {
    if (type < 0) return false;
    const BuildingItemFormat& row = Row(city, type);
    const float spare = Stock(city, "money") - Reserve(city);
    const auto money = static_cast<float>(actions::MoneyCost(city, type));
    // Leaving here keeps lacking_ as it was: a plan refused for its money cost alone says nothing
    // new about materials.
    if (money > spare) return false;

    // Buy what the stores lack if the money allows it, with the reserve kept.
    std::vector<std::pair<std::string, int>> purchases;
    // The purchases are only gathered in this loop and made once the whole sum is known, so a plan
    // too dear in total buys nothing.
    float toPay = money;
    lacking_.clear();
    for (const auto& [key, amount] : row.cost) {
        if (key == "money" || amount == 0) continue;
        const float missing = static_cast<float>(amount) - Stock(city, key);
        if (!(missing > 0)) continue;  // a NaN stock is not a shortage the market can fill
        lacking_.push_back(key);
        // The market deals in whole units, so a shortage of 2.3 means buying 3.
        const int units = TruncateToInt(std::ceil(missing));
        // Buying is also ruled out when the store has no room for the units. The material is
        // already in lacking_ by now, but those after it in the cost list are not looked at.
        if (!actions::CanTrade(city, key) ||
            Limit(city, key) - Stock(city, key) < static_cast<float>(units)) {
            return false;
        }
        purchases.emplace_back(key, units);
        toPay += BuyPrice(city, key) * static_cast<float>(units);
    }
    if (toPay > spare) return false;
    for (const auto& [key, units] : purchases) {
        if (!actions::Buy(city, key, units, "").done) return false;
        Tell(Format("buy {0} {1}", units, key));
    }
    const actions::BuildResult built = actions::Build(city, type);
    if (!built.ok()) return false;
    // The building stands, so its shortages no longer call for producers.
    lacking_.clear();
    Tell(Format("build {0} {1} ({2})", type, row.title, why));
    return true;
}

void Autoplay::FollowTutorial(SaveData& city) {
    if (city.tutorial < 0) return;
    // The player looks at the resource panel from the first day.
    city.tutorialKey["ResourceBar"] = true;
    // Read before the check, so the message names the task that was checked even if the tutorial
    // moves on.
    const int before = city.tutorial;
    if (actions::CheckQuestDone(city)) Tell(Format("tutorial task {0} done", before));
}

void Autoplay::SellSurplus(SaveData& city) {
    for (const char* key : kGoods) {
        if (!actions::CanTrade(city, key)) continue;
        const float limit = Limit(city, key);
        const float stock = Stock(city, key);
        // Food is kept; only what the full granary would spill goes.
        const float keep = limit * (std::string_view(key) == "bread" ? 0.97f : 0.9f);
        // With a limit of 1000 and 950 wood in store, 900 are kept and 50 sold. One turn sells at
        // most 100 units of a good.
        const int units = std::min(100, TruncateToInt(stock - keep));
        if (units < 1) continue;
        if (actions::Sell(city, key, units, "").done) Tell(Format("sell {0} {1}", units, key));
    }
}

void Autoplay::HireMilitia(SaveData& city) {
    if (!actions::IsTroopType(city, kMilitia)) return;
    // The militia task wants more than 15 idle; hire squads once the city can spare them.
    if (city.armyInactive[kMilitia] > 15 || city.human < 30) return;
    const int squad = city.services().excel.Const.armyTeamCount;
    const ArmyItemFormat& row = city.armyData()[kMilitia];
    float price = 0;
    for (const auto& [key, amount] : row.cost)
        price += static_cast<float>(amount) * (key == "money" ? 1 : BuyPrice(city, key));
    // The price of the whole squad must fit into the money above the reserve, as in TryBuild.
    if (price * static_cast<float>(squad) > Stock(city, "money") - Reserve(city)) return;
    if (actions::Employ(city, kMilitia, 2).ok()) Tell(Format("hire {0} militia", squad));
}

// Selling comes before hiring and building so that the day's takings can pay for them.
void Autoplay::Turn(SaveData& city) {
    FollowTutorial(city);
    SellSurplus(city);
    if (city.tutorial == 4) HireMilitia(city);

    // Food is planned for full homes: 40 people with room for 50 count as 50, who eat 10 a day,
    // and the army's bread comes on top.
    const float residents = std::max(city.human, static_cast<float>(city.shelter));
    const float eat = residents * 0.2f + ArmyFood(city);
    const float freeHomes = static_cast<float>(city.shelter) - city.human;

    // The plans, most pressing first. The first one the money cannot pay for stops the day's
    // building, so that the money is saved for it; one the land or the limits rule out is
    // passed over.
    struct Plan {
        int type;
        const char* why;
    };
    std::vector<Plan> plans;
    // Output must exceed need by a fifth: with 10 eaten a day, a fishery is planned while the
    // fisheries give less than 12.
    if (Output(city, {kFishery}) < eat * 1.2f) plans.push_back({kFishery, "food outside autumn"});
    if (Output(city, Group(kFarms)) < eat * 1.2f)
        plans.push_back({BestOf(city, Group(kFarms)), "autumn food"});
    if (city.tutorial == 2 && Count(city, kGranaryTask) == 0)
        plans.push_back({kGranaryTask, "tutorial"});
    if (city.tutorial == 3 && Count(city, kTavernTask) == 0)
        plans.push_back({kTavernTask, "tutorial"});
    if (city.tutorial == 4 && city.armyShelter < city.services().excel.Const.armyTeamCount) {
        plans.push_back({BestOf(city, Group(kGarrisons)), "soldier places"});
    }
    // Wants room for 15% more people, and at least 2 places: a city of 40 plans a dwelling when
    // fewer than 6 are free.
    if (freeHomes < std::max(2.0f, city.human * 0.15f))
        plans.push_back({BestOf(city, Group(kDwellings)), "housing"});
    // The bread limit should cover 45 days of eating, so 10 a day asks for 450. A granary over
    // nine tenths full calls for more room whatever its size.
    if (Limit(city, "bread") < eat * 45 || Stock(city, "bread") > Limit(city, "bread") * 0.9f) {
        plans.push_back({BestOf(city, Group(kFoodStores)), "food storage"});
    }
    // These shortages come from an earlier turn, since TryBuild does not run until the list is
    // complete.
    for (const std::string& key : lacking_) {
        if (key == "wood") plans.push_back({BestOf(city, Group(kWoodProducers)), "wood"});
        if (key == "stone") plans.push_back({BestOf(city, Group(kStoneProducers)), "stone"});
        if (key == "ore") plans.push_back({BestOf(city, Group(kOreProducers)), "ore"});
        if (key == "iron") plans.push_back({BestOf(city, Group(kSmelters)), "iron"});
    }
    // Stores are wanted from 80% on, below the 90% that SellSurplus keeps, so selling the surplus
    // does not cancel the plan for more room.
    if (Stock(city, "wood") > Limit(city, "wood") * 0.8f)
        plans.push_back({BestOf(city, Group(kWoodStores)), "wood storage"});
    if (Stock(city, "stone") > Limit(city, "stone") * 0.8f)
        plans.push_back({BestOf(city, Group(kStoneStores)), "stone storage"});
    if (Stock(city, "money") > Limit(city, "money") * 0.8f &&
        actions::IsBuildingType(city, kTreasury)) {
        plans.push_back({kTreasury, "treasury"});
    }
    // Last in the list, so income buildings get only what the more pressing plans leave.
    plans.push_back({BestOf(city, Group(kTradeAndLodging, {kIncomeBuilding})), "income"});

    for (const Plan& plan : plans) {
        // BestOf returned -1: no type of the group can be built now.
        if (plan.type < 0) continue;
        const BuildingItemFormat& row = Row(city, plan.type);
        // Checked again because plans with a fixed type never went through BestOf, and a building
        // put up earlier in this loop may have used the land or reached the limit.
        if (Count(city, plan.type) >= row.limit ||
            static_cast<float>(row.areaOccupy) > city.areaIdle)
            continue;
        // Several plans can be built in one day while the money lasts. A refusal over a material
        // ends the day too, and leaves lacking_ for the next turn.
        if (!TryBuild(city, plan.type, plan.why)) break;
    }
}

}  // namespace qm::tool
