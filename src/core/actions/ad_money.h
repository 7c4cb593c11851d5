#pragma once

#include <string>
#include <string_view>

#include "core/data/save_data.h"
#include "core/util/random.h"

// The settings' gold bonus for a watched video: a prize drawn from a fixed table.
namespace qm::actions {

struct ADMoneyPrize {
    std::string_view name;
    int gold = 0;

    // The fading notice that tells the player what was paid.
    std::string Remind() const;
};

// One roll of 0..99, then the prize's gold: 0 pays 500..999, 1..4 pay 250..499, 5..14 pay
// 150..249, the rest a flat 120.
ADMoneyPrize RollADMoney(Random& random);
// The prize's gold into the city's money (not held to the store's limit).
void PayADMoney(SaveData& city, const ADMoneyPrize& prize);

}  // namespace qm::actions
