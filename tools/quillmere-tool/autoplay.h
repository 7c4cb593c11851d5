#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/save_data.h"

namespace qm::tool {

// A steady, simple player for balance runs: once a day it follows the tutorial and takes its
// rewards, keeps food, housing and storage ahead of the residents, builds the materials its
// plans lack, sells what would overflow, hires militia when asked to, and always keeps a money
// reserve. It acts only through the same rules as the city's buttons, and draws nothing
// random, so a seed replays exactly.
class Autoplay {
public:
    // tell receives one line for each thing done.
    explicit Autoplay(std::function<void(std::string_view)> tell) : tell_(std::move(tell)) {}

    // The player's turn after a day has passed.
    void Turn(SaveData& city);

    // Money kept back from building: about a fortnight of upkeep, never under 30.
    static float Reserve(const SaveData& city);

private:
    // Builds one of type if the money above the reserve (and, for missing materials, the
    // market) allows. Returns whether it was built; a shortage of a material is remembered
    // so that its producer is wanted next.
    bool TryBuild(SaveData& city, int type, std::string_view why);
    // The cheapest type of the group by money and materials for what its first effect gives,
    // among those under their limit; -1 when none is.
    static int BestOf(const SaveData& city, const std::vector<int>& group);
    void SellSurplus(SaveData& city);
    void FollowTutorial(SaveData& city);
    void HireMilitia(SaveData& city);
    void Tell(std::string_view text) const { tell_(text); }

    std::function<void(std::string_view)> tell_;
    std::vector<std::string> lacking_;  // materials the last refused plan was short of
};

}  // namespace qm::tool
