/*
 * Writes the tutorial choice into the city; declining adds the bonus on each call, so call it
 * once.
 */
#include "core/actions/new_game.h"

namespace qm::actions {

void TakeTutorial(SaveData& city) {
    city.tutorial = 0;
}

void DeclineTutorial(SaveData& city) {
    city.tutorial = -1;
    city.resource["money"] += kStartBonusMoney;
    city.area += kStartBonusLand;
    city.areaIdle += kStartBonusLand;
}

}  // namespace qm::actions
