#pragma once

#include "core/data/save_data.h"
#include "core/util/result.h"

namespace qm {

// The values a loaded city must hold for the day step, the pages and the battle to run:
// no negative building, troop or team-cell counts, and a calendar date the month roll
// understands (month 1 to 12, season 0 to 3, day 1 to 31: a city saved on the day that
// ends a month reads 31). Counts above a building's limit are fine; older cities and the
// developer's city hold them. The first value outside is named in the error.
Status CheckCityRanges(const SaveData& city);

}  // namespace qm
