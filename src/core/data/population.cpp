#include <cmath>

#include "core/data/save_data.h"
#include "core/util/format.h"
#include "core/util/log.h"
#include "core/util/random.h"

namespace qm {

void SaveData::PeopleChange() {
    if (human <= 0) isStarve = 0;
    const float fed = EatDailyFood();
    const float total = PeopleWithSoldiers();
    HouseResidents();
    BirthsAndDeaths(fed, total);
}

// Each resident eats 0.2 food a day; a short day raises the starvation level, a fed day
// lowers it. Returns how well fed the city was: 1 in full, less on a short day.
float SaveData::EatDailyFood() {
    const float need = human * 0.2f;
    float& bread = resource["bread"];
    const float s = isStarve;
    float fed = 0;
    if (bread > need) {
        foodConsume = need;
        bread -= need;
        if (s > 0) isStarve = std::max(0.0f, s - (std::pow(s, 1.1f) - s) - 1);
        fed = 1;
    } else if (bread > 0) {
        foodConsume = bread;
        bread = 0;
        isStarve = s + (std::pow(s, 1.08f) - s) + 1;
        if (human > 0) fed = foodConsume / 0.2f / human * 0.5f;
    } else {
        isStarve = s + (std::pow(s, 1.16f) - s) + 1;
    }
    return fed;
}

// Soldiers are people too, for births and deaths.
float SaveData::PeopleWithSoldiers() const {
    float total = human;
    for (int n : armyInactive)
        total += static_cast<float>(n);
    for (int n : armyActive)
        total += static_cast<float>(n);
    return total;
}

void SaveData::HouseResidents() {
    if (human > static_cast<float>(shelter)) {
        human = static_cast<float>(shelter);  // the homeless leave; they are not deaths
    } else if (human < static_cast<float>(shelter) && policyVagrant && time.get("season") != 3 &&
               time.get("day") == 12) {
        AskVagrants();
    }
}

void SaveData::BirthsAndDeaths(float fed, float total) {
    const DictConst& c = _configDict;
    float births = fed * total * c.childRate;
    if (policyPlannedParenthood) births *= 0.4f;
    const float infantDeaths = std::max(0.0f, births * c.childAbortionRate - abortionAid);
    const float survivors = std::max(0.0f, births - infantDeaths);
    const float deaths = total * (c.deathRate + std::pow(isStarve, c.starveEffectRate) / 1600);
    newPeople = survivors + (vagrant - deaths);

    monthDead += deaths;
    monthNewBaby += survivors;
    monthNewBabyAll += births;
    monthNewBabyDead += infantDeaths;

    if (log::IsEnabled(log::Level::Info)) {
        log::Info(
            Format("newPeople: {0}, isStarve: {1}, baby: {2}, dead: {3}, vagrant: {4}, "
                   "people: {5}",
                   newPeople, isStarve, survivors, deaths, vagrant, total));
    }

    const float before = human;
    human += newPeople;
    if (human < 0) {
        newPeople = -before;
        human = 0;
    }
    vagrant = 0;
}

void SaveData::AskVagrants() {
    Random& random = services_->random;
    // Separate statements: + leaves the order of its operands unspecified, and the draws must
    // come in this order for a seed to replay.
    const float base = random.Float(1, 2.96f);
    const float offered = base + random.Float(vagrantBuilding * 0.25f, vagrantBuilding * 2);
    GameHost& host = services_->host;
    host.SetPause(true);
    // The day goes on at once; the answer, whenever it comes, settles them tomorrow.
    const bool asked = services_->dialogs.SetConfirm(
        "流民到来",
        Format("一群流民来到了领地附近，他们派人过来询问，是否可以入城讨生活。\n\n"
               "　　传讯官大致看了一眼，有{0:0}位流浪的人聚集在外面。如果您允许他们进来，"
               "需要一天来安置。",
               offered),
        [this, offered, &host] {
            vagrant = offered;
            host.SetPause(false);
        },
        [this, &host] {
            vagrant = 0;
            host.SetPause(false);
        },
        "驱赶", "安置");
    if (!asked) {
        // Nobody can answer, so they are turned away and the clock must not wait for it.
        log::Error("流民到来的询问无法显示，按驱赶处理");
        vagrant = 0;
        host.SetPause(false);
    }
}

}  // namespace qm
