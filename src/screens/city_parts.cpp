#include "screens/city_parts.h"

namespace qm {

// Each page or panel joins here, in the menu's order:
//     parts.pages.push_back({"Building", "建造", SDLK_b, [](GameContext& g) {
//         return std::make_unique<Building>(g); }});
CityParts GameCityParts() {
    CityParts parts;
    return parts;
}

}  // namespace qm
