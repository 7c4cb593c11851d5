#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/data/save_data.h"

// The expedition's rules: the team board (squads placed from home, moved, sent home), the
// leader, the start and the recall. Refusals change nothing and say what stopped them.
namespace qm::actions {

// The expedition team's board and leader.
Troops& ExpeditionTeam(SaveData& city);
const Troops* ExpeditionTeam(const SaveData& city);

// Soldiers in a squad.
int SquadSize(const SaveData& city);

// A target row's line in the list: the whole text up to 30 characters (UTF-16 units), else
// its first 29 and "...".
std::string TargetLine(std::string_view description);

// The rows of the target list: 0 to lockID, as far as the table goes.
int UnlockedTargets(const SaveData& city);

// Whether a squad of the type can leave home for the board.
bool CanDrawSquad(const SaveData& city, int type);
// "提醒" with the squad size, for a troop entry with fewer than a squad at home.
std::string SquadShortTitle();
std::string SquadShortText(const SaveData& city);

// Puts a squad of the type from home on the cell, named title; a squad already there goes
// home first. False (nothing changes) for an unknown cell or type or too few at home.
bool PlaceSquad(SaveData& city, int cell, int type, const std::string& title);
// The cell's squad goes home and the cell is emptied; its type, or -1 when it held none.
int ReturnSquad(SaveData& city, int cell);
// Moves the squad of cell from onto cell to, which keeps from's soldier count; a squad on
// to goes home first (its type returned, -1 for none). Nothing changes when from == to or
// from is empty.
int MoveSquad(SaveData& city, int from, int to);

// The heroes without a job, in roster order (their slots).
std::vector<int> IdleHeroes(const SaveData& city);
// "英雄不足！": no hero is idle.
std::string NoIdleHeroTitle();
std::string NoIdleHeroText();
// Makes the hero at slot the leader; the previous leader is idle again. False (nothing
// changes) for a slot the roster does not have.
bool ChooseLeader(SaveData& city, int slot);

// The sum of the type hit points of the fighters on the board: one fighter per cell.
int TeamStrength(const SaveData& city);

struct StartResult {
    enum class Kind {
        Started,
        NoTroops,  // no squad on the board
        NoLeader,  // no hero leads the team
        Invalid,   // a running expedition or a locked or unknown target (logged)
    };
    Kind kind = Kind::Invalid;

    bool ok() const { return kind == Kind::Started; }
    // The refusal's alert; empty for Started and Invalid.
    std::string Title() const;
    std::string Text(std::string_view username) const;
};

// Sends the team to the target: the troops are checked before the leader; on success the
// march starts on the city's date and "FightTeamBoard" is marked. The caller clears the
// install's first-expedition flag and raises the day event.
StartResult StartExpedition(SaveData& city, int target);

// Sends the messenger that calls the column back; false (and nothing changes) when one is
// already on the way or no expedition runs.
bool Recall(SaveData& city);
std::string RecallSentTitle();
std::string RecallSentText(std::string_view username);

}  // namespace qm::actions
