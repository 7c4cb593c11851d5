/*
 * Runs the battle turn by turn. Start places both sides and calls ShellSort, which orders them and
 * takes the first Idle step; after that Update ticks the current state. When a state returns a
 * value other than its own, TickCheck builds the next one. An Idle step first asks whether the
 * battle is over, then picks a fighter, a target and either an attack or a path. The objects
 * belong to fighters_, while armyList points to those still in the fight.
 */
#include "core/battle/fight.h"

#include <cmath>
#include <cstdlib>

#include "core/battle/fight_state_attack.h"
#include "core/battle/fight_state_move.h"
#include "core/util/format.h"
#include "core/util/log.h"
#include "core/util/numbers.h"

namespace qm::battle {
namespace {

// After an Idle step that found nothing to do while both sides still stand, the finished
// action must not play again: wait a little, then try the Idle step anew.
class FightStateWait final : public FightState {
public:
    // Exit is this state's own value, so Update sees no change and keeps it until Tick returns
    // Idle.
    FightStateWait() : FightState(StateList::Exit) {}
    // Counts calls and ignores the time passed: 29 ticks return Exit and the 30th returns Idle.
    StateList Tick(float) override { return --frames_ > 0 ? StateList::Exit : StateList::Idle; }

private:
    int frames_ = 30;
};

}  // namespace

void FightArmyItem::ResetFighter(const std::string& picture, float maxHp,
                                 const ArmyItemFormat& config) {
    attack = static_cast<float>(config.attack);
    defence = static_cast<float>(config.defence);
    evasion = static_cast<float>(config.evasion);
    precise = static_cast<float>(config.precise);
    range = static_cast<float>(config.range);
    power = powerOrigin = static_cast<float>(config.power);
    speed = static_cast<float>(config.speed);
    // hpOrigin keeps the starting value, which SendSurvivorsHome later divides by.
    hp = hpOrigin = static_cast<float>(config.hp);
    barMax = TruncateToInt(std::ceil(hp));
    barValue = maxHp;
    path = picture;
}

HeroBonus HeroBonus::Of(const Hero& h) {
    return {h.attack, h.defence, h.precise, h.evasion};
}

Fight::Fight(SaveData& save, ConfigData& config, BattleHost& host, BattleView& view)
    : save_(save), config_(config), host_(host), view_(view) {}

Fight::~Fight() = default;

FightArmyItem& Fight::AddFighter(int cell, Belong side, int id, const ArmyItemFormat& row) {
    auto item = std::make_unique<FightArmyItem>();
    item->uid = static_cast<int>(fighters_.size());
    item->board = cell;
    item->belong = side;
    item->id = id;
    item->position = board.cell(cell).Position();
    item->ResetFighter(row.path, static_cast<float>(row.hp), row);
    board.SetOccupied(cell, true);
    armyList.push_back(item.get());
    fighters_.push_back(std::move(item));
    // item has been moved from by now, so the fighter is reached through fighters_. Growth of that
    // vector moves only the owning pointers, so the returned reference stays valid.
    view_.FighterPlaced(*fighters_.back());
    return *fighters_.back();
}

void Fight::Start() {
    CoreServices& services = save_.services();
    const GlobalExcel& excel = services.excel;
    services.host.SetPause(true);
    started_ = true;

    const Troops& team = save_.armyTeam["adventure"];
    for (const TroopItem& item : team.list) {
        if (item.id == -1) continue;
        const int k = item.index;
        // The team's grid is five cells wide and begins at cell 135, which is x 6, y 14. Index 7
        // gives 2 + 10 + 135 = 147, which is x 8, y 15.
        const int cell = (k % 5) + (k / 5) * 10 + 135;
        AddFighter(cell, Belong::Player, item.id, excel.army[static_cast<std::size_t>(item.id)]);
    }
    const AdventureItemFormat& target =
        excel.adventure[static_cast<std::size_t>(save_.adventure.adventureID)];
    for (const ArmyBoardItem& item : target.armyList) {
        if (item.id == -1) continue;
        const int k = item.index;
        // The same layout begins at cell 0 here: index 7 gives cell 12, which is x 3, y 2.
        const int cell = (k % 5) + (k / 5) * 10;
        AddFighter(cell, Belong::Enemy, item.id, excel.enemy[static_cast<std::size_t>(item.id)]);
    }

    host_.PlayMusicByScene("Fight");
    host_.PlaySoundByScene("FightStart");

    hero = save_.Hero.getHeroBySlot(team.heroSlot);
    // A dismissed leader (no slot) or a damaged save: fight on with a leader who adds nothing.
    if (!hero && team.heroSlot != -1) log::Error(Format("远征队的英雄不存在：{0}", team.heroSlot));
    enemyHero.Reset(0, 0, excel.hero[0], services);

    // Comes last because it also opens the first turn, which needs the fighters and the leader in
    // place.
    ShellSort();
}

// Sorts by rising speed with gaps of n/2, n/4 and so on down to 1, so turns pass from low speed to
// high. Fighters of equal speed may change places. It then takes the first Idle step.
void Fight::ShellSort() {
    const std::size_t n = armyList.size();
    for (std::size_t gap = n / 2; gap > 0; gap /= 2) {
        for (std::size_t i = gap; i < n; ++i) {
            FightArmyItem* item = armyList[i];
            // j is the free slot; the fighter compared sits a gap before it.
            std::size_t j = i;
            while (j >= gap && armyList[j - gap]->speed > item->speed) {
                armyList[j] = armyList[j - gap];
                j -= gap;
            }
            armyList[j] = item;
        }
    }
    isGameOver = false;
    TickCheck(StateList::Idle);
}

FightArmyItem* Fight::GetNextFighter() {
    if (armyList.empty()) return nullptr;
    activeArmy += 1;
    // Also covers a list that removals have made shorter than the old index.
    if (activeArmy >= static_cast<int>(armyList.size())) activeArmy = 0;
    return armyList[static_cast<std::size_t>(activeArmy)];
}

FightArmyItem* Fight::GetNextTarget(const FightArmyItem& current) const {
    const FightBoardItem& from = board.cell(current.board);
    FightArmyItem* choice = nullptr;
    // Larger than any distance on the board, which is at most 9 + 17 = 26, so the first opponent
    // found is taken. Later ones must be strictly nearer, so a tie goes to the one earlier in
    // armyList. Without opponents the result is null.
    int best = std::abs(from.x - 99999) + std::abs(from.y - 99999);
    for (FightArmyItem* p : armyList) {
        if (p->belong == current.belong) continue;
        const FightBoardItem& at = board.cell(p->board);
        const int distance = std::abs(from.x - at.x) + std::abs(from.y - at.y);
        if (distance < best) {
            choice = p;
            best = distance;
        }
    }
    return choice;
}

bool Fight::CanAttack() const {
    const FightBoardItem& a = board.cell(fighter->board);
    const FightBoardItem& b = board.cell(enemy->board);
    const auto dx = static_cast<float>(a.x - b.x);
    const auto dy = static_cast<float>(a.y - b.y);
    // Measured in a straight line, unlike the steps counted in GetNextTarget. A range of 2 does
    // not reach the next cell, since 1 + 1 is not below 2; a range of 2.5 reaches it, and the
    // diagonal one too.
    return fighter->range > std::sqrt(dx * dx + dy * dy) + 1;
}

StateList Fight::IdleTick() {
    if (GameOver(false)) {
        log::Info("GG，状态机将休眠");
        return StateList::Exit;
    }
    // A fighter that can neither strike nor find a path passes the turn on. The bound ends the
    // search when nobody can act.
    for (int pick = 0; pick < kMaxPicks; ++pick) {
        fighter = GetNextFighter();
        enemy = fighter ? GetNextTarget(*fighter) : nullptr;
        if (!enemy) continue;
        if (CanAttack()) return StateList::Attack;
        if (router_.AStarRouter(board, fighter->board, enemy->board, fighter->range, 0,
                                routeList)) {
            // An empty route leaves no cell to walk, so the fighter attacks from where it stands.
            return routeList.empty() ? StateList::Attack : StateList::Move;
        }
    }
    log::Error("Error!");
    return StateList::Exit;
}

void Fight::TickCheck(StateList newState) {
    switch (newState) {
        case StateList::Idle: {
            // Idle gets no state object of its own: it turns at once into Move or Attack through
            // one nested call, or into a wait if the battle is still open.
            const StateList next = IdleTick();
            if (next == StateList::Move || next == StateList::Attack) {
                TickCheck(next);
            } else if (!isGameOver) {
                currentState_ = std::make_unique<FightStateWait>();
            }
            break;
        }
        case StateList::Move:
            currentState_ = std::make_unique<FightStateMove>(*this, *fighter, routeList);
            break;
        case StateList::Attack:
            currentState_ = std::make_unique<FightStateAttack>(*this, *fighter, *enemy);
            break;
        case StateList::Exit:
            break;
    }
}

void Fight::Update(float dt) {
    if (isGameOver) {
        // A negative ggTime means that the clock is not running; DealSpoils sets it to 0.
        if (ggTime >= 0) ggTime += dt;
        return;
    }
    if (!currentState_) return;
    const StateList next = currentState_->Tick(dt);
    // TickCheck may destroy the state that has just ticked, so it is called only after Tick has
    // returned.
    if (next != currentState_->GetState()) TickCheck(next);
}

void Fight::RemoveFighter(FightArmyItem& dead) {
    board.SetOccupied(dead.board, false);
    // Drops the pointer only; the object stays in fighters_, so the lines below may still use it.
    std::erase(armyList, &dead);
    dead.alive = false;
    view_.FighterRemoved(dead);
}

}  // namespace qm::battle
