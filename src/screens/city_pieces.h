#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ui/animator.h"

// The city view's pictures and clips, shared by the city screen and the gallery.
namespace qm::city {

// The production sites by resource, with their build triggers.
struct Site {
    std::string_view kind;     // farm, wood, stone, ore, iron
    std::string_view trigger;  // "BuildFarmSlot" ...
};
inline constexpr std::array<Site, 5> kSites{{{"farm", "BuildFarmSlot"},
                                             {"wood", "BuildWoodSlot"},
                                             {"stone", "BuildStoneSlot"},
                                             {"ore", "BuildOreSlot"},
                                             {"iron", "BuildIronSlot"}}};

// A site being built: its scaffold pops up, then the finished site stands.
ui::anim::Clip BuildClip(const Site& site);
std::string SitePicture(std::string_view kind, bool built);

// The town picture of a size (0 a hamlet to kTownSizes - 1 a walled city), with or without
// towers.
inline constexpr int kTownSizes = 5;
std::string TownPicture(int size, bool towers);

// The landscapes: 0 summer, 1 autumn, 2 winter.
inline constexpr std::array<std::string_view, 3> kLandscapes{
    "city/landscape_summer", "city/landscape_autumn", "city/landscape_winter"};

}  // namespace qm::city
