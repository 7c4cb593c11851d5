/*
 * Runs one day of the city. NewDay clears the daily figures, moves the date, rolls the month when
 * needed, and then runs production, limits, upkeep, market, expedition and population in a fixed
 * order. The steps share the resource store and the daily figures, so each sees what the earlier
 * ones left.
 */
#include <cmath>

#include "core/data/save_data.h"
#include "core/util/format.h"
#include "core/util/numbers.h"
#include "core/util/random.h"

namespace qm {
namespace {

constexpr int kChartMonths = 12;

}  // namespace

void SaveData::NewDay() {
    _configDict = services_->excel.Const;
    // Must come before MonthStart and the steps below, which add to these figures; the subsidy,
    // for one, goes into moneyGot.
    for (auto& [key, amount] : resourceProduct)
        amount = 0;
    moneyGot = moneyArmyConsume = newPeople = foodConsume = breadArmyConsume = moneyBuildConsume =
        0;
    for (auto& [key, amount] : resource) {
        // A NaN would spread through every later sum, and the limit checks would miss it because
        // comparisons with NaN are false.
        if (std::isnan(amount)) amount = 0;
    }
    if (human < 0 || std::isnan(human)) human = 0;

    int& day = time["day"];
    day = SaturatingAdd(day, 1);
    // Days 4, 7, …, 28 and the day that ends a month, which still reads 31 here.
    if (day % 3 == 1) static_cast<void>(services_->host.StoreSave());
    // The save above can hold day 31. Loaded again, it steps to 32 and still rolls over, since the
    // test is for more than 30.
    if (day > 30) MonthStart();

    // In long long: the load keeps the calendar in range, but a city built in code may not.
    const long long numerator =
        30LL * time.get("month") + time.get("day") - 90LL * time.get("season") - 30;
    seasonHappen = static_cast<float>(numerator) / 90;

    // BuildingRefresh sets moneyMax before CityRefresh caps money by it. Upkeep is paid before the
    // tax comes in, so a day's tax cannot cover that same day's upkeep.
    BuildingProduct();
    BuildingRefresh();
    BuildingConsumeRefresh();
    ArmyConsumeRefresh();
    GoodsRefresh();
    AdventureRefresh();
    CityRefresh();
    services_->host.RaiseDayEvent();
}

void SaveData::MonthStart() {
    time["day"] = 1;
    int& month = time["month"];
    month = SaturatingAdd(month, 1);
    if (month > 12) {
        month = 1;
        int& year = time["year"];
        year = SaturatingAdd(year, 1);
    }
    // Needs the month already rolled over, as the season is derived from it.
    UpgradeSeason();

    const std::string label = Format("{0}月", time.get("month"));
    // Taken before the subsidy below, so the chart's figure for month 8 leaves it out.
    AddChartEntry(chartDataMoney, label, TruncateToInt(resource.get("money")));
    AddChartEntry(chartDataPeople, label, TruncateToInt(human));
    // The month's counters are copied before the line below zeroes them; the births chart then
    // reads the copy.
    lastMonthDead = monthDead;
    lastMonthNewBaby = monthNewBaby;
    lastMonthNewBabyAll = monthNewBabyAll;
    lastMonthNewBabyDead = monthNewBabyDead;
    monthDead = monthNewBaby = monthNewBabyAll = monthNewBabyDead = 0;
    // The births of the month just ended, under the label of the month that begins.
    AddChartEntry(chartDataBaby, label, TruncateToInt(lastMonthNewBaby));

    if (time.get("month") == 8) {
        const int subsidy = services_->random.Int(50, 74);
        services_->dialogs.SetRemind(
            Format("{0}年的王国农业补贴到账啦！共计{1}金币。", time.get("year"), subsidy), 1.8f);
        resource["money"] += static_cast<float>(subsidy);
        moneyGot += static_cast<float>(subsidy);
    }
    services_->host.RaiseMonthEvent();
}

void SaveData::AddChartEntry(OrderedMap<std::string, int>& chart, const std::string& label,
                             int value) {
    // Keeps the chart at 12 entries. Labels carry no year, so a value left under the same month is
    // removed before the new one goes in.
    if (chart.size() >= static_cast<std::size_t>(kChartMonths)) chart.erase(chart.begin());
    chart.erase(label);
    chart.insert_or_assign(label, value);
}

void SaveData::UpgradeSeason() {
    const int month = time.get("month");
    if (month < 1 || month > 12) return;
    // Stays 3 for months 11, 12 and 1, the season that spans the turn of the year.
    int season = 3;
    if (month >= 2 && month <= 4) {
        season = 0;
    } else if (month >= 5 && month <= 7) {
        season = 1;
    } else if (month >= 8 && month <= 10) {
        season = 2;
    }
    time["season"] = season;
}

void SaveData::CityRefresh() {
    // Runs first so that the tax is taken on the day's new population: 250 people bring 25 coins.
    PeopleChange();
    const float tax = human * 0.1f;
    float& money = resource["money"];
    money += tax;
    resourceProduct["money"] += tax;
    // Records the full tax, even when the limit below cuts part of it from the store.
    moneyGot += tax;
    const float limit = resource.get("moneyMax");
    if (money > limit) money = limit;
    if (money < 0) money = 0;
}

}  // namespace qm
