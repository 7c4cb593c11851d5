#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/battle/battle_host.h"
#include "core/battle/board.h"
#include "core/battle/fight_army_item.h"
#include "core/battle/fight_state.h"
#include "core/battle/router.h"
#include "core/config/adventure_item_format.h"
#include "core/data/config_data.h"
#include "core/data/hero.h"
#include "core/data/save_data.h"

namespace qm::battle {

inline constexpr int kSpoilsCards = 3;
inline constexpr int kMaxPicks = 200;

// One spoils card: what it pays and how it shows.
struct FightGift {
    std::string key;  // a resource key, or "area"
    float number = 0;
    float bound = 1;  // the video's multiplier
};

struct SpoilsCard {
    std::string name;  // "Card0", "Card1", ...
    FightGift gift;
    std::string iconPath;
    std::string numberText;
    bool turned = false;
};

// A leader's bonuses to the values of the fighters of its side.
struct HeroBonus {
    float attack = 0;
    float defence = 0;
    float precise = 0;
    float evasion = 0;
    static HeroBonus Of(const Hero& hero);
};

// The battle at the running expedition's target: the board, the fighters in turn order, the
// state being played, and the end with its spoils. Everything but the drawing.
class Fight {
public:
    Fight(SaveData& save, ConfigData& config, BattleHost& host, BattleView& view);
    ~Fight();
    Fight(const Fight&) = delete;
    Fight& operator=(const Fight&) = delete;

    // The scene opens: stops the clock, lays out both sides, starts the music, finds the
    // leaders and sorts the turn order, which starts the first action.
    void Start();
    // One frame of dt seconds.
    void Update(float dt);

    // Settles the battle when one side has no hit points left or the player leaves; false
    // while it goes on.
    bool GameOver(bool isLeave);
    // The flee button: asks, and a confirmation ends the battle as a defeat without losses
    // of the leader.
    void OnClickLeave();
    // The speed button: 1x ↔ 2x from the next action on; returns the button's new label.
    std::string OnClickSpeed();
    // The video button: a watched video multiplies every card.
    void OnClickAD();
    // A spoils card; ignored before 0.8 s have passed or when already turned.
    bool OnClickTrophy(int card);
    // Pays every card and returns to the city.
    void OnClickBackCity();
    // The game quits in the battle scene; returns whether the city may be written. During the
    // fight it may not (its file keeps the city as it was before the battle). After the end it
    // is settled as a player closing every alert would: a victory's cards dealt if they were
    // not yet, every card paid and the win counted in the city and the settings.
    bool SettleOnQuit();

    // The turn order and the Idle step, for the states and for tests.
    void ShellSort();
    FightArmyItem* GetNextFighter();
    StateList IdleTick();
    void TickCheck(StateList newState);
    FightArmyItem* GetNextTarget(const FightArmyItem& current) const;
    bool CanAttack() const;
    // A fighter with no hit points leaves the board and the turn order.
    void RemoveFighter(FightArmyItem& dead);

    // The bonuses a fighter of this side strikes and defends with; none for a missing leader.
    HeroBonus BonusOf(Belong side) const {
        if (side == Belong::Enemy) return HeroBonus::Of(enemyHero);
        return hero ? HeroBonus::Of(*hero) : HeroBonus{};
    }
    SaveData& save() { return save_; }
    BattleView& view() { return view_; }
    Random& random() { return save_.services().random; }

    BattleBoard board;
    std::vector<FightArmyItem*> armyList;  // the living, in turn order
    int activeArmy = 0;
    float speedUnit = 0.95f;  // world units a second at normal speed
    float speedBound = 1;     // speed factor, 1 or 2
    Hero* hero = nullptr;     // the leader; none when the save names no hero
    Hero enemyHero;
    bool isGameOver = true;
    FightArmyItem* fighter = nullptr;  // picked by the last Idle step, and its target
    FightArmyItem* enemy = nullptr;
    std::vector<int> routeList;
    std::vector<std::string> trophyClicked;
    float ggTime = -1;  // seconds since the spoils were dealt
    std::vector<SpoilsCard> cards;
    bool adButtonShown = true;
    bool showingSpoils = false;
    int playerLeft = 0;  // fighters of each side standing when the battle ended
    int enemyLeft = 0;
    const FightState* currentState() const { return currentState_.get(); }

    // Puts a fighter of a troop row on a cell at the end of the turn order.
    FightArmyItem& AddFighter(int cell, Belong side, int id, const ArmyItemFormat& row);

private:
    // The steps of GameOver.
    void Lose(bool isLeave);
    std::string LeaderFateAfterDefeat();
    void Win();
    void SendSurvivorsHome();
    void ClearBoard();

    void EndTeam();
    void DealSpoils();

    SaveData& save_;
    ConfigData& config_;
    BattleHost& host_;
    BattleView& view_;
    Router router_;
    std::vector<std::unique_ptr<FightArmyItem>> fighters_;
    std::unique_ptr<FightState> currentState_;
    void PaySpoils();

    std::vector<Gift> wonGifts_;
    bool firstWin_ = false;
    bool started_ = false;
    bool won_ = false;
    bool paid_ = false;
};

}  // namespace qm::battle
