/*
 * Shows a battle and passes the player's clicks to it, while the rules themselves run in
 * battle::Fight. Build makes the nodes, then creates the battle with this screen as its view and
 * its host, and starts it. Each frame Update advances the battle and then the fighters' views; the
 * battle calls back for sound, videos, scene changes and the dealing of spoils. RefreshShow copies
 * the battle's state into the panels and cards, so it needs battle_ to exist.
 */
#include "screens/fight_screen.h"

#include "core/battle/fight.h"
#include "core/util/format.h"
#include "managers/data_manager.h"
#include "managers/sound_manager.h"
#include "screens/fight_parts.h"
#include "services/rewarded_video.h"
#include "ui/interface.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using namespace ui::layout;
using ui::Theme;

constexpr float kSideWidth = 300;
constexpr float kCardWidth = 200;
constexpr float kCardHeight = 230;
// Opacity gained per frame, not per second: a full fade takes about 500 frames, some 8 seconds at
// 60 frames a second.
constexpr float kFadeStep = 0.002f;

}  // namespace

Fight::Fight(GameContext& context) : GamePanel(context) {}

Fight::~Fight() {
    // The callback set in Build captures this, so it must be gone before the screen is.
    game.data.settleOnQuit = nullptr;
}

// Battle cells count from 1: (1, 1) is the board's top left corner, and (3, 2) lies two cells
// right of it and one down. Fractions give places between cells.
ui::Point Fight::ToCanvas(battle::Vec2 p) {
    return {kBoardX + (p.x - 1) * kCell, kBoardY + (p.y - 1) * kCell};
}

// Gives a save without an adventure something to fight. An adventure already begun is kept, and so
// is a team with even one filled cell.
void PrepareTestBattle(SaveData& save) {
    const GlobalExcel& excel = save.services().excel;
    if (save.adventure.adventureID < 0) {
        save.adventure.SetStart(0, excel, save.time);
        // Comes after SetStart and puts the distance covered at the full distance, as if the
        // journey were done.
        save.adventure.nowDistance = save.adventure.allDistance;
    }
    Troops& team = save.armyTeam["adventure"];
    for (const TroopItem& cell : team.list) {
        // An id of -1 marks an empty cell.
        if (cell.id != -1) return;
    }
    const int count = excel.Const.armyTeamCount;
    // Fills at most five cells with troop types 0, 1, 0, 1, 0, each with the full count; a shorter
    // team list ends the loop earlier.
    for (int cell = 0; cell < 5 && cell < static_cast<int>(team.list.size()); ++cell) {
        const int type = cell % 2;
        team.list[static_cast<std::size_t>(cell)].ResetValue(
            type, excel.army[static_cast<std::size_t>(type)].title, count);
    }
}

void Fight::Build(ui::Node& root) {
    root.Attach<ui::Image>(theme().panel(Theme::PanelLook::Backdrop));
    if (game.data.Save.adventure.adventureID < 0) {
        // Storing is stopped before the test values go into the live save.
        game.data.StopStoringCity();
        PrepareTestBattle(game.data.Save);
    }

    // Made from back to front: the marker lies on the board, the fighters above both, the
    // projectile over the fighters and the spoils box over all of these.
    board_ = &Make(root, fight::Board(kCell, kBoardX, kBoardY));
    marker_ = &Make(root, fight::Marker(kCell));
    layer_ = &Make(root, Box("FightFighters").Stretch(0, 0, 0, 0));
    projectileNode_ = &Make(root, fight::Projectile(kCell));
    projectile_ = projectileNode_->As<ProjectileArrow>();
    BuildSides(root);
    BuildSpoils(root);

    battle_ = std::make_unique<battle::Fight>(game.data.Save, game.data.Config, *this, *this);
    // Starting is a step of its own, after battle_ is set and the nodes exist, because callbacks
    // such as SpoilsDealt use both.
    battle_->Start();
    game.data.settleOnQuit = [this] { return battle_->SettleOnQuit(); };
}

void Fight::BuildSides(ui::Node& root) {
    const Theme& t = theme();
    const float pad = t.Space(2.5f);
    leaderPanel_ = &Make(
        root,
        Surface(
            "FightLeader", Theme::PanelLook::Parchment,
            {Text("FightLeaderTitle", Theme::Text::Muted, "统帅"),
             Picture("FightPortrait", "")
                 .Size(kSideWidth - 2 * pad, 200)
                 .With([](ui::Node& n, const Theme&) { n.As<ui::Image>()->preserveAspect = true; })
                 .Bind(portrait_)
                 .With(fight::NodeInto(portraitNode_)),
             Text("FightLeaderName", Theme::Text::Heading).Center().Bind(leaderName_),
             Text("FightCounts", Theme::Text::Body).Bind(counts_)})
            .At(t.Space(5), t.Space(5), kSideWidth, 0)
            .Height(ui::Sizing::Fit())
            .Padding(pad)
            .Gap(t.Space(1.5f)));
    // Mirrors the leader panel: the same margin, measured from the right edge of the canvas.
    const float x = ui::kCanvasWidth - t.Space(5) - kSideWidth;
    controls_ = &Make(
        root, Surface("FightControls", Theme::PanelLook::Parchment,
                      {Button(
                           "FightSpeed", "倍速：1x", [this] { ToggleSpeed(); },
                           Theme::ButtonLook::Secondary)
                           .BindLabel(speedLabel_)
                           .With(fight::NodeInto(speedNode_))
                           .Tooltip("空格键切换"),
                       Button(
                           "FightFlee", "逃离战场", [this] { Flee(); }, Theme::ButtonLook::Danger)
                           .With(fight::NodeInto(flee_))})
                  .At(x, t.Space(5), kSideWidth, 0)
                  .Height(ui::Sizing::Fit())
                  .Padding(pad)
                  .Gap(t.Space(1.5f)));
}

void Fight::BuildSpoils(ui::Node& root) {
    const Theme& t = theme();
    std::vector<Element> cards;
    // The four lists get their full size before any card is described, because the card elements
    // keep references to these slots; growing a list later would leave those references dangling.
    cards_.assign(battle::kSpoilsCards, nullptr);
    cardBacks_.assign(battle::kSpoilsCards, nullptr);
    cardIcons_.assign(battle::kSpoilsCards, nullptr);
    cardNumbers_.assign(battle::kSpoilsCards, nullptr);
    for (int i = 0; i < battle::kSpoilsCards; ++i) {
        // The slot number is also the index into the battle's cards, and the click handler
        // captures its own copy of it.
        const auto k = static_cast<std::size_t>(i);
        cards.push_back(fight::SpoilsCard(i, kCardWidth, kCardHeight, cards_[k], cardBacks_[k],
                                          cardIcons_[k], cardNumbers_[k])
                            .OnClick([this, i] { TurnCard(i); }));
    }
    Make(root,
         Surface("FightSpoils", Theme::PanelLook::Parchment,
                 {Text("FightSpoilsTitle", Theme::Text::Title, "战利品").Center(),
                  Text("FightSpoilsHint", Theme::Text::Muted, "点击卡片翻开，所得全部带回城中。")
                      .Center(),
                  Row("FightCards", std::move(cards)).Gap(t.Space(3)).Justify(ui::Align::Center),
                  Row("FightSpoilsActions",
                      {Button(
                           "FightVideo", "看视频，奖励最多三倍", [this] { WatchVideo(); },
                           Theme::ButtonLook::Secondary)
                           .With(fight::NodeInto(video_)),
                       Button("FightBackCity", "带回城中", [this] { BackToCity(); })})
                      .Gap(t.Space(3))
                      .Justify(ui::Align::Center)})
             .Centered(760, 0)
             .Height(ui::Sizing::Fit())
             .Padding(t.Space(3))
             .Gap(t.Space(2))
             .Hidden()
             .With(fight::NodeInto(spoils_)));
}

// Can be called again at any time after Build, as it only copies state from the battle to the
// nodes.
void Fight::RefreshShow() {
    const battle::Fight& b = *battle_;
    if (b.hero) {
        leaderName_->text = b.hero->name;
        portrait_->picture =
            game.data.services().excel.hero[static_cast<std::size_t>(b.hero->id)].path;
    } else {
        leaderName_->text = "无人统领";
        portrait_->picture.clear();
    }
    // Without a hero the portrait node is hidden as well, so the panel keeps only its texts.
    portraitNode_->visible = b.hero != nullptr;
    // The spoils box takes the middle; the side panels make way.
    leaderPanel_->visible = !b.showingSpoils;
    controls_->visible = !b.isGameOver;
    ShowCounts();
    speedLabel_->text = Format("倍速：{0}x", static_cast<int>(b.speedBound));
    // Remembers which state is on screen, so that Update refreshes only when the battle's end has
    // not been shown yet.
    shownOver_ = b.isGameOver;
    flee_->visible = !b.isGameOver;
    speedNode_->visible = !b.isGameOver;
    video_->visible = b.adButtonShown;
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        // Slots beyond the cards the battle holds are hidden and skipped, since they have no entry
        // to read.
        const bool dealt = i < b.cards.size();
        cards_[i]->visible = dealt;
        if (!dealt) continue;
        cardBacks_[i]->visible = !b.cards[i].turned;
        cardIcons_[i]->picture = b.cards[i].iconPath;
        cardNumbers_[i]->text = b.cards[i].numberText;
    }
}

void Fight::ShowCounts() {
    counts_->text = Format("我军 {0} 队\n敌军 {1} 队", playersLeft_, enemiesLeft_);
}

void Fight::Update(float dt) {
    // The battle moves first, so the views are given this frame's state and not the last one's.
    battle_->Update(dt);
    for (FighterView& v : fighters_)
        ShowFighter(v, dt);
    // The battle may also end from a button or a pop-up's answer.
    if (shownOver_ != battle_->isGameOver) RefreshShow();
}

// Space does the same as the speed button. Once the battle is over the key is reported as unused.
bool Fight::KeyPressed(SDL_Keycode key, Uint16) {
    if (key != SDLK_SPACE || battle_->isGameOver) return false;
    ToggleSpeed();
    return true;
}

void Fight::ToggleSpeed() {
    // The battle changes the speed and returns the new label, so no other refresh is needed.
    speedLabel_->text = battle_->OnClickSpeed();
}

void Fight::Flee() {
    if (battle_->isGameOver) return;
    battle_->OnClickLeave();
}

void Fight::WatchVideo() {
    // Refreshed at once for whatever the click changed; PlayRewardAd refreshes again when the
    // video has been watched.
    battle_->OnClickAD();
    RefreshShow();
}

void Fight::TurnCard(int card) {
    // A refused card changes nothing, so it neither refreshes nor fades again.
    if (!battle_->OnClickTrophy(card)) return;
    RefreshShow();
    FadeCardIn(card);
}

// Fades the whole card, not just its face. RefreshShow has already removed the back, so the face
// is what comes into view.
void Fight::FadeCardIn(int card) {
    ui::Node* face = cards_[static_cast<std::size_t>(card)];
    face->opacity = 0;
    // The node is passed as an argument because arguments are copied into the coroutine. A
    // captured pointer would be lost with the temporary lambda at the end of this statement, while
    // the routine still runs.
    StartRoutine([](ui::Node* n) -> ui::Routine {
        co_await ui::NextFrame{};
        while (n->opacity + kFadeStep < 1) {
            n->opacity += kFadeStep;
            co_await ui::NextFrame{};
        }
    }(face));
}

void Fight::BackToCity() {
    battle_->OnClickBackCity();
}

// From here down are the calls the battle makes on this screen; the sound and scene ones pass
// straight to the managers.
void Fight::PlayMusicByScene(std::string_view scene) {
    game.sound.PlayMusicByScene(scene);
}

void Fight::StopMusic() {
    game.sound.StopMusic();
}

void Fight::PlaySoundByScene(std::string_view name) {
    game.sound.PlaySoundByScene(name);
}

void Fight::PlayRewardAd(std::function<void()> watched) {
    // A video that ends after the scene has gone pays nothing.
    game.ads.PlayRewardAd([this, alive = node().token(), watched = std::move(watched)] {
        if (alive.expired()) return;
        watched();
        RefreshShow();
    });
}

void Fight::LoadScene(std::string_view name) {
    game.ui.LoadScene(name);
}

// Swaps the battlefield for the spoils box. The refresh then hides the leader panel and fills the
// cards, which the battle must have dealt by now.
void Fight::SpoilsDealt() {
    board_->visible = false;
    layer_->visible = false;
    marker_->visible = false;
    spoils_->visible = true;
    RefreshShow();
}

}  // namespace qm
