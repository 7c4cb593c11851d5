/*
 * Keeps the expedition's soldier counts, board cells and leader in step. A squad moves from
 * armyInactive to armyActive in PlaceSquad and back through Home, while its cell records type,
 * title and number. StartExpedition reads those active counts and the leader set by ChooseLeader
 * before it starts the march, and Recall has an effect only once an expedition runs. The checks
 * come before the squad and leader changes, so a refused move leaves the counts and the board
 * agreeing.
 */
#include "core/actions/adventure.h"

#include "core/util/format.h"
#include "core/util/log.h"
#include "core/util/numbers.h"
#include "core/util/utf8.h"

namespace qm::actions {
namespace {

constexpr std::size_t kLineUnits = 30;
constexpr const char* kTeam = "adventure";

// An empty cell's id of -1 fails here, so callers can pass a cell's id without testing it first.
bool IsType(const SaveData& city, int type) {
    return type >= 0 && static_cast<std::size_t>(type) < city.armyData().size() &&
           static_cast<std::size_t>(type) < city.armyInactive.size();
}

// The pointer leads into the team's own list, so it must not be kept across a change to that
// list's size. Null means the cell number was out of range, which has been logged.
TroopItem* CellOf(SaveData& city, int cell) {
    Troops& team = ExpeditionTeam(city);
    if (cell < 0 || static_cast<std::size_t>(cell) >= team.list.size()) {
        log::Error(Format("远征：格子 {0} 不存在", cell));
        return nullptr;
    }
    return &team.list[static_cast<std::size_t>(cell)];
}

// A squad of the type goes home from the board.
void Home(SaveData& city, int type) {
    if (!IsType(city, type)) return;
    const auto t = static_cast<std::size_t>(type);
    // Both counts shift by one squad: with a squad of 50, 120 at home and 50 active become 170 and
    // 0.
    city.armyInactive[t] = SaturatingAdd(city.armyInactive[t], SquadSize(city));
    city.armyActive[t] = SaturatingSub(city.armyActive[t], SquadSize(city));
}

}  // namespace

// Creates the team on first use, so this overload always has one to return; the const overload
// cannot insert and gives null instead.
Troops& ExpeditionTeam(SaveData& city) {
    auto it = city.armyTeam.find(kTeam);
    if (it == city.armyTeam.end()) {
        city.armyTeam.insert_or_assign(kTeam, Troops{}.ResetData(kTeam));
        it = city.armyTeam.find(kTeam);
    }
    return it->second;
}

const Troops* ExpeditionTeam(const SaveData& city) {
    const auto it = city.armyTeam.find(kTeam);
    return it == city.armyTeam.end() ? nullptr : &it->second;
}

int SquadSize(const SaveData& city) {
    return city.services().excel.Const.armyTeamCount;
}

std::string TargetLine(std::string_view description) {
    // A text of 30 units stays whole, while one of 31 is cut to 29 plus three dots.
    if (Utf16Length(description) <= kLineUnits) return std::string(description);
    return Utf16Prefix(description, kLineUnits - 1) + "...";
}

int UnlockedTargets(const SaveData& city) {
    const int rows = static_cast<int>(city.services().excel.adventure.size());
    // With 5 rows, a lockID of 2 gives 3 targets, -1 gives none and 9 gives 5.
    return std::max(0, std::min(rows, SaturatingAdd(city.adventure.lockID, 1)));
}

bool CanDrawSquad(const SaveData& city, int type) {
    return IsType(city, type) &&
           city.armyInactive[static_cast<std::size_t>(type)] >= SquadSize(city);
}

std::string SquadShortTitle() {
    return "提醒";
}

std::string SquadShortText(const SaveData& city) {
    return "士兵数量至少一小队（" + std::to_string(SquadSize(city)) + " 人）";
}

bool PlaceSquad(SaveData& city, int cell, int type, const std::string& title) {
    TroopItem* target = CellOf(city, cell);
    if (!target || !CanDrawSquad(city, type)) return false;
    // The old squad goes home after the check above, so its soldiers do not count towards the
    // draw: replacing a squad with its own type still needs a full squad at home.
    if (target->id != -1) Home(city, target->id);
    const auto t = static_cast<std::size_t>(type);
    city.armyInactive[t] = SaturatingSub(city.armyInactive[t], SquadSize(city));
    city.armyActive[t] = SaturatingAdd(city.armyActive[t], SquadSize(city));
    target->ResetValue(type, title, SquadSize(city));
    return true;
}

int ReturnSquad(SaveData& city, int cell) {
    TroopItem* from = CellOf(city, cell);
    if (!from || from->id == -1) return -1;
    // The type is read before ResetValue overwrites it, since the log line and the return value
    // need it.
    const int type = from->id;
    Home(city, type);
    from->ResetValue(-1, "", 0);
    log::Info(Format("移除位置: {0}, 军队ID：{1}", cell, type));
    return type;
}

int MoveSquad(SaveData& city, int from, int to) {
    TroopItem* source = CellOf(city, from);
    TroopItem* target = CellOf(city, to);
    if (!source || !target || source->id == -1) return -1;
    // This must come before the changes below: with one and the same cell, the squad would be sent
    // home and its cell then emptied.
    if (from == to) {
        log::Info("还原位置");
        return -1;
    }
    const int occupant = target->id;
    if (occupant != -1) Home(city, occupant);
    log::Info("矫正位置");
    // The moved squad is already counted as active, so only the cells change. The copy must
    // precede the clearing of the source.
    target->ResetValue(source->id, source->name, source->number);
    source->ResetValue(-1, "", 0);
    return occupant;
}

std::vector<int> IdleHeroes(const SaveData& city) {
    std::vector<int> slots;
    for (const auto& [slot, hero] : city.Hero.heroes) {
        if (hero.job == -1) slots.push_back(slot);
    }
    return slots;
}

std::string NoIdleHeroTitle() {
    return "英雄不足！";
}

std::string NoIdleHeroText() {
    return "没有空闲英雄啦！赶紧去英雄酒馆骗个……\n咳咳，招募一位强力而聪明的英雄吧！";
}

bool ChooseLeader(SaveData& city, int slot) {
    Hero* hero = city.Hero.getHeroBySlot(slot);
    if (!hero) {
        log::Error(Format("远征：英雄 {0} 不存在", slot));
        return false;
    }
    Troops& team = ExpeditionTeam(city);
    // Choosing the current leader again skips the release. A previous slot no longer in the roster
    // is passed over.
    if (team.heroSlot != -1 && team.heroSlot != slot) {
        if (Hero* previous = city.Hero.getHeroBySlot(team.heroSlot)) previous->job = -1;
    }
    hero->job = 1;
    team.heroSlot = slot;
    return true;
}

int TeamStrength(const SaveData& city) {
    const Troops* team = ExpeditionTeam(city);
    if (!team) return 0;
    int sum = 0;
    for (const TroopItem& cell : team->list) {
        // Each occupied cell adds its type's hp once, whatever its number: cells of 30 and 45 hp
        // give 75.
        if (IsType(city, cell.id)) {
            sum = SaturatingAdd(sum, city.armyData()[static_cast<std::size_t>(cell.id)].hp);
        }
    }
    return sum;
}

std::string StartResult::Title() const {
    return kind == Kind::NoTroops || kind == Kind::NoLeader ? "注意" : "";
}

std::string StartResult::Text(std::string_view username) const {
    switch (kind) {
        case Kind::NoTroops:
            return std::string(username) +
                   "长官，您是不是忘了排兵布阵这种“小事”？\n\n"
                   "一位优秀的领导者，可不会让他的将军独自上阵！";
        case Kind::NoLeader:
            return std::string(username) + "长官，您得先任命一位英雄，否则队伍谁来带？";
        default:
            return {};
    }
}

StartResult StartExpedition(SaveData& city, int target) {
    using Kind = StartResult::Kind;
    if (city.adventure.adventureID != -1 || target < 0 || target >= UnlockedTargets(city)) {
        log::Error(Format("远征：目标 {0} 不可选", target));
        return {Kind::Invalid};
    }
    bool troops = false;
    // Troops are judged by the active counts, not by reading the board's cells.
    for (int n : city.armyActive)
        troops = troops || n > 0;
    if (!troops) return {Kind::NoTroops};
    if (ExpeditionTeam(city).heroSlot == -1) return {Kind::NoLeader};
    city.adventure.SetStart(target, city.services().excel, city.time);
    city.tutorialKey["FightTeamBoard"] = true;
    return {Kind::Started};
}

bool Recall(SaveData& city) {
    AdventureInfo& a = city.adventure;
    if (a.adventureID == -1 || a.sentryAim == AdventureInfo::SentryAim::Back) return false;
    // Only the aim changes; adventureID stays set, so StartExpedition keeps refusing a new target.
    a.sentryAim = AdventureInfo::SentryAim::Back;
    return true;
}

std::string RecallSentTitle() {
    return "Ticktock!";
}

std::string RecallSentText(std::string_view username) {
    return std::string(username) +
           "阁下，我们已经派出一位阻止行军的传令兵了。\n\n保持耐心，耐心是绅士的美德。";
}

}  // namespace qm::actions
