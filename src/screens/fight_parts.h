#pragma once

#include "ui/layout.h"
#include "ui/widget.h"

namespace qm::ui {
class Image;
class Label;
}  // namespace qm::ui

namespace qm {

// The projectile: an arrow drawn through its node's centre. The angle is the model's, the
// direction of its right-hand axis, which points from the target back to the shooter; the
// head is drawn at the other end, so nothing is turned twice.
class ProjectileArrow final : public ui::Widget {
public:
    float angle = 0;
    const char* Kind() const override { return "Projectile"; }
    void Draw(ui::DrawContext& ctx, const ui::Node& node) override;
};

// The board: ten columns of eighteen cells, the two sides' halves told apart.
class BoardCells final : public ui::Widget {
public:
    const char* Kind() const override { return "Board"; }
    void Draw(ui::DrawContext& ctx, const ui::Node& node) override;
};

namespace fight {

// Stores the made node in out.
ui::layout::Element::Make NodeInto(ui::Node*& out);

ui::layout::Element Board(float cell, float x, float y);
ui::layout::Element Marker(float cell);
ui::layout::Element Projectile(float cell);
// The widgets of a fighter the scene changes.
struct FighterParts {
    ui::Node* node = nullptr;
    ui::Image* picture = nullptr;
    ui::Image* bar = nullptr;
    ui::Label* damage = nullptr;
    ui::Node* damageNode = nullptr;
};
// A fighter's picture, hit point bar and damage number, named by its uid.
ui::layout::Element FighterBox(int uid, float cell, const std::string& picture, bool player,
                               FighterParts& parts);
// A spoils card: its face ("Card": "Icon" and "Number") under its back ("Unknown").
ui::layout::Element SpoilsCard(int index, float w, float h, ui::Node*& card, ui::Node*& back,
                               ui::Image*& icon, ui::Label*& number);

}  // namespace fight
}  // namespace qm
