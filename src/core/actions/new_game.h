#pragma once

#include "core/data/save_data.h"

// The choice a new city starts with: the tutorial, or none and a one-off bonus instead.
namespace qm::actions {

inline constexpr float kStartBonusMoney = 1000;
inline constexpr float kStartBonusLand = 60;  // total and idle

// The tutorial from its first task.
void TakeTutorial(SaveData& city);
// No tutorial (-1): 1000 more gold, and 60 more land, total and idle.
void DeclineTutorial(SaveData& city);

}  // namespace qm::actions
