// The battle scene's side of the model's events: what each fighter, the marker and the
// projectile show, and how they move between events.
#include <algorithm>
#include <cmath>

#include "core/battle/fight.h"
#include "core/util/format.h"
#include "managers/sound_manager.h"
#include "screens/fight_screen.h"
#include "ui/node.h"
#include "ui/widgets.h"

namespace qm {
namespace {

constexpr float kDamageRise = 26;  // pixels the number climbs while it shows

bool AtCellCentre(battle::Vec2 p) {
    return std::abs(p.x - std::round(p.x)) < 1e-3f && std::abs(p.y - std::round(p.y)) < 1e-3f;
}

}  // namespace

void Fight::FighterPlaced(const battle::FightArmyItem& f) {
    const auto uid = static_cast<std::size_t>(f.uid);
    if (fighters_.size() <= uid) fighters_.resize(uid + 1);
    FighterView& v = fighters_[uid];
    v.player = f.belong != battle::Belong::Enemy;
    v.position = v.home = f.position;
    v.facingLeft = !v.player;  // each side faces the other's half at first
    v.barMax = std::max(1.0f, static_cast<float>(f.barMax));
    Make(*layer_, fight::FighterBox(f.uid, kCell, f.path, v.player, v.parts));
    v.parts.bar->fillAmount = std::clamp(f.barValue / v.barMax, 0.0f, 1.0f);
    ++(v.player ? playersLeft_ : enemiesLeft_);
    ShowFighter(v, 0);
}

void Fight::FighterMoved(const battle::FightArmyItem& f) {
    FighterView& v = fighters_[static_cast<std::size_t>(f.uid)];
    // It turns the way it leaves a cell, and not as it steps back from a blow into it.
    const float before = std::abs(v.position.x - v.home.x);
    const float after = std::abs(f.position.x - v.home.x);
    if (after > before + 1e-4f) v.facingLeft = f.position.x < v.home.x;
    v.position = f.position;
    if (AtCellCentre(f.position)) v.home = f.position;
}

void Fight::FighterStruck(const battle::FightArmyItem& target, float damage) {
    FighterView& v = fighters_[static_cast<std::size_t>(target.uid)];
    v.parts.bar->fillAmount = std::clamp(target.barValue / v.barMax, 0.0f, 1.0f);
    v.parts.damage->text = damage > 0 ? Format("-{0}", FixedText(damage, 1)) : "闪避";
    v.hurt = 0;
    game.sound.PlaySoundByScene("FightFit");
}

void Fight::FighterRemoved(const battle::FightArmyItem& f) {
    FighterView& v = fighters_[static_cast<std::size_t>(f.uid)];
    // The survivors of a victory leave the board too; they stay in sight until it closes.
    if (v.dying >= 0 || f.hp > 0) return;
    v.dying = 0;
    --(v.player ? playersLeft_ : enemiesLeft_);
    ShowCounts();
}

void Fight::ProjectileShown(battle::Vec2 position, float angle) {
    projectile_->angle = angle;
    ProjectileMoved(position);
    projectileNode_->visible = true;
}

void Fight::ProjectileMoved(battle::Vec2 position) {
    const ui::Point at = ToCanvas(position);
    projectileNode_->SetRect(at.x, at.y, kCell, kCell);
}

void Fight::ProjectileHidden() {
    projectileNode_->visible = false;
}

void Fight::MarkerMoved(int cell) {
    const int column = cell % battle::kBoardColumns;
    const int row = cell / battle::kBoardColumns;  // whole rows
    const battle::Vec2 centre{static_cast<float>(column + 1), static_cast<float>(row + 1)};
    const ui::Point at = ToCanvas(centre);
    marker_->SetRect(at.x, at.y, kCell, kCell);
    marker_->visible = !spoils_->visible;
}

// Moves a fighter's node to its last reported place and plays its number and its fall.
void Fight::ShowFighter(FighterView& v, float dt) {
    fight::FighterParts& p = v.parts;
    if (!p.node) return;
    const ui::Point at = ToCanvas(v.position);
    p.node->SetRect(at.x, at.y, kCell, kCell);
    p.picture->flipX = v.facingLeft;
    if (v.hurt >= 0) {
        v.hurt += dt;
        const float k = std::min(1.0f, v.hurt / kDamageSeconds);
        p.damageNode->visible = k < 1;
        p.damageNode->opacity = 1 - k * k;
        p.damageNode->SetRect(-kCell / 2, -24 - kDamageRise * k, kCell * 2, 24);
        if (k >= 1) v.hurt = -1;
    }
    if (v.dying >= 0) {
        v.dying += dt;
        const float k = std::min(1.0f, v.dying / kDeathSeconds);
        p.picture->scale = 1 - 0.3f * k;
        p.node->opacity = 1 - k;
        // The number of the last blow floats on while the body fades.
        p.node->visible = k < 1 || v.hurt >= 0;
    }
}

}  // namespace qm
