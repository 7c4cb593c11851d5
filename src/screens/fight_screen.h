#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/battle/battle_host.h"
#include "screens/fight_parts.h"
#include "screens/game_panel.h"
#include "ui/geometry.h"

namespace qm {

class SaveData;

namespace battle {
class Fight;
}
namespace ui {
class Button;
class Image;
class Label;
}  // namespace ui

// The battle scene: draws the battle model from the events it reports, plays its music and
// videos, and takes the player's few choices (speed, flight, the spoils). The model runs the
// battle; the scene only shows it.
class Fight final : public GamePanel, public battle::BattleHost, public battle::BattleView {
public:
    explicit Fight(GameContext& context);
    ~Fight() override;
    Fight(const Fight&) = delete;
    Fight& operator=(const Fight&) = delete;

    void Build(ui::Node& root) override;
    void RefreshShow() override;
    void Update(float dt) override;
    // Space toggles the speed.
    bool KeyPressed(SDL_Keycode key, Uint16 mods) override;

    // The buttons.
    void ToggleSpeed();
    void Flee();
    void WatchVideo();
    void TurnCard(int card);
    void BackToCity();

    battle::Fight& battle() { return *battle_; }

    // The host.
    void PlayMusicByScene(std::string_view scene) override;
    void StopMusic() override;
    void PlaySoundByScene(std::string_view name) override;
    void PlayRewardAd(std::function<void()> watched) override;
    void LoadScene(std::string_view name) override;

    // The events of the model.
    void FighterPlaced(const battle::FightArmyItem& f) override;
    void FighterMoved(const battle::FightArmyItem& f) override;
    void FighterStruck(const battle::FightArmyItem& target, float damage) override;
    void FighterRemoved(const battle::FightArmyItem& f) override;
    void ProjectileShown(battle::Vec2 position, float angle) override;
    void ProjectileMoved(battle::Vec2 position) override;
    void ProjectileHidden() override;
    void MarkerMoved(int cell) override;
    void SpoilsDealt() override;

    // Board geometry: the top-left corner of a world position's picture, in canvas pixels.
    static constexpr float kCell = 38;
    static constexpr float kBoardX = (1280 - 10 * kCell) / 2;
    static constexpr float kBoardY = 18;
    static ui::Point ToCanvas(battle::Vec2 p);

    // What the scene shows of a fighter, kept from the events.
    struct FighterView {
        fight::FighterParts parts;
        battle::Vec2 position;
        battle::Vec2 home;  // the cell centre it last stood on
        bool player = true;
        bool facingLeft = false;
        float barMax = 1;
        float hurt = -1;   // seconds since the last blow, -1 when none shows
        float dying = -1;  // seconds since it fell, -1 while it stands
    };
    const std::vector<FighterView>& fighters() const { return fighters_; }
    static constexpr float kDamageSeconds = 1.0f;
    static constexpr float kDeathSeconds = 0.5f;

private:
    void BuildSides(ui::Node& root);
    void BuildSpoils(ui::Node& root);
    void ShowFighter(FighterView& v, float dt);
    void ShowCounts();
    // Fades a turned card in: a little more each frame, as the card's face is drawn.
    void FadeCardIn(int card);

    std::unique_ptr<battle::Fight> battle_;
    std::vector<FighterView> fighters_;  // by the model's uid
    ui::Node* board_ = nullptr;
    ui::Node* layer_ = nullptr;  // the fighters
    ui::Node* marker_ = nullptr;
    ui::Node* projectileNode_ = nullptr;
    ProjectileArrow* projectile_ = nullptr;
    ui::Node* flee_ = nullptr;
    ui::Node* speedNode_ = nullptr;
    ui::Label* speedLabel_ = nullptr;
    ui::Label* counts_ = nullptr;
    ui::Label* leaderName_ = nullptr;
    ui::Image* portrait_ = nullptr;
    ui::Node* portraitNode_ = nullptr;
    ui::Node* leaderPanel_ = nullptr;
    ui::Node* controls_ = nullptr;
    ui::Node* spoils_ = nullptr;
    ui::Node* video_ = nullptr;
    std::vector<ui::Node*> cards_;
    std::vector<ui::Node*> cardBacks_;
    std::vector<ui::Image*> cardIcons_;
    std::vector<ui::Label*> cardNumbers_;
    bool shownOver_ = false;  // the end as the buttons show it
    int playersLeft_ = 0;
    int enemiesLeft_ = 0;
};

// Opened with no expedition running (--scene Fight, for testing), the battle is at target 0,
// and an empty team gets five squads.
void PrepareTestBattle(SaveData& save);

}  // namespace qm
