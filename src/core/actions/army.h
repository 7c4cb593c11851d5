#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/data/save_data.h"

// The barracks' rules: recruiting idle soldiers from the residents and dismissing them back.
// Refusals change nothing and say what stopped them.
namespace qm::actions {

// Whether the tables have a troop type of this number (and the city counters for it).
bool IsTroopType(const SaveData& city, int type);

// The soldiers a button's number means: above 1 it is a squad of armyTeamCount.
int SquadNumber(const SaveData& city, int number);

// The entry's description: training cost, upkeep, summary.
std::string ArmyDescription(const ArmyItemFormat& item);

struct EmployResult {
    enum class Kind {
        Recruited,
        Short,    // `missing`: cost keys in cost-record order, then "human", then "armyShelter"
        Invalid,  // no such troop type or a number below 1 (logged); nothing to show
    };
    Kind kind = Kind::Invalid;
    int number = 0;  // the soldiers asked for, after the squad rule
    std::vector<std::string> missing;

    bool ok() const { return kind == Kind::Recruited; }
    // Short's alert; empty otherwise.
    std::string Title() const;
    std::string Text(std::string_view username) const;
};

// Recruits `number` (squad rule applied) idle soldiers of a type: checks every stock, the
// residents and the free army housing; on success takes them, marks "TrainMilitia" past 15
// idle militia and raises the day event.
EmployResult Employ(SaveData& city, int type, int number);

struct DismissResult {
    enum class Kind {
        Dismissed,
        TooFew,   // fewer idle soldiers of the type than asked
        Crowded,  // the residents' housing would not hold them: ask, then Release
        Invalid,  // no such troop type or a number below 1 (logged); nothing to show
    };
    Kind kind = Kind::Invalid;
    int number = 0;  // the soldiers asked for, after the squad rule

    bool ok() const { return kind == Kind::Dismissed; }
    // TooFew's alert, or Crowded's confirmation (default buttons); empty otherwise.
    std::string Title() const;
    std::string Text(std::string_view username) const;
};

// Dismisses `number` (squad rule applied) idle soldiers into the residents at once, or asks
// first (Crowded) when the free housing is not more than that. Raises no day event.
DismissResult Dismiss(SaveData& city, int type, int number);

// The dismissal itself, after the player confirmed: residents, idle soldiers and army housing
// change by the number (squad rule applied). Does nothing (logged) when there are too few.
void Release(SaveData& city, int type, int number);

}  // namespace qm::actions
