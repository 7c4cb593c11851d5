#pragma once

namespace qm {

// The tables' global constants.
struct DictConst {
    int ver = 0;
    float buildingMoneyIncreaseRate = 0;  // money price grows by this factor per building owned
    float oneDay = 0;                     // real seconds per game day
    float childAbortionRate = 0;          // share of births that die
    float childRate = 0;                  // births per person per day at full food
    float deathRate = 0;                  // base deaths per person per day
    float starveEffectRate = 0;           // exponent on the starvation level
    float sellPriceMaxRate = 0;           // sell price / buy price, upper bound
    float sellPriceMinRate = 0;           // and lower bound
    int armyTeamCount = 0;                // soldiers in a squad

    template <class V>
    void Fields(V& v) {
        v("ver", ver);
        v("buildingMoneyIncreaseRate", buildingMoneyIncreaseRate);
        v("oneDay", oneDay);
        v("childAbortionRate", childAbortionRate);
        v("childRate", childRate);
        v("deathRate", deathRate);
        v("starveEffectRate", starveEffectRate);
        v("sellPriceMaxRate", sellPriceMaxRate);
        v("sellPriceMinRate", sellPriceMinRate);
        v("armyTeamCount", armyTeamCount);
    }
};

}  // namespace qm
