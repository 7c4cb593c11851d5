/*
 * Draws the battle's arrow and board, and builds the elements that a battle screen is made of:
 * board, marker, projectile, fighters and spoils cards. The builders only describe nodes; pointers
 * to the parts that change later are handed back through reference parameters, which are filled
 * when the element is made. Marker, projectile and damage number start hidden, and it is left to
 * their user to show and place them.
 */
#include "screens/fight_parts.h"

#include <array>
#include <cmath>

#include "core/battle/board.h"
#include "ui/graphics.h"
#include "ui/node.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using namespace ui::layout;
using ui::Theme;

constexpr float kArrowLength = 30;
constexpr float kHeadLength = 9;
// Half the width of the head: it is laid off on both sides of the shaft, which makes the head 10
// wide.
constexpr float kHeadWidth = 5;
constexpr float kBarHeight = 5;

}  // namespace

// At angle 0 the axis is (1, 0): the tail lies 15 right of the centre, the tip 15 left and the
// head's base 6 left, with its corners 5 above and below. The shaft is then 30 - 9 = 21 long.
void ProjectileArrow::Draw(ui::DrawContext& ctx, const ui::Node& node) {
    const ui::Point c = node.rect().Center();
    const float dx = std::cos(angle);
    const float dy = std::sin(angle);
    const float half = kArrowLength / 2;
    // Tail towards the shooter (+axis), head towards the target (-axis).
    const ui::Point tail{c.x + dx * half, c.y + dy * half};
    const ui::Point tip{c.x - dx * half, c.y - dy * half};
    const ui::Point base{tip.x + dx * kHeadLength, tip.y + dy * kHeadLength};
    // The node's opacity is carried into the colour, so the arrow fades with its node.
    const ui::Color ink = ctx.theme.palette.ink.WithAlpha(ctx.opacity);
    // The shaft stops at the base of the head, not at the tip, so the two do not cover the same
    // pixels when the ink is translucent.
    ctx.graphics.DrawLine(tail, base, ink, 2);
    const std::array<ui::Point, 3> head{
        tip, ui::Point{base.x - dy * kHeadWidth, base.y + dx * kHeadWidth},
        ui::Point{base.x + dy * kHeadWidth, base.y - dx * kHeadWidth}};
    ctx.graphics.FillTriangles(head, ink);
}

void BoardCells::Draw(ui::DrawContext& ctx, const ui::Node& node) {
    const ui::Rect r = node.rect();
    const float w = r.w / battle::kBoardColumns;
    const float h = r.h / battle::kBoardRows;
    const Theme::Palette& p = ctx.theme.palette;
    ctx.graphics.FillRect(r, ui::Darker(p.parchment, 0.25f));
    for (int row = 0; row < battle::kBoardRows; ++row) {
        // The enemy's half lies above the middle, the player's below.
        const ui::Color base = row < battle::kBoardRows / 2 ? ui::Darker(p.parchment, 0.05f)
                                                            : ui::Lighter(p.parchment, 0.1f);
        for (int col = 0; col < battle::kBoardColumns; ++col) {
            // An even sum of row and column keeps the half's base colour and an odd one darkens
            // it, giving a checkerboard within each half.
            const ui::Color shade = (row + col) % 2 == 0 ? base : ui::Darker(base, 0.06f);
            ctx.graphics.FillRect({r.x + static_cast<float>(col) * w + 1,
                                   r.y + static_cast<float>(row) * h + 1, w - 2, h - 2},
                                  shade);
        }
    }
    // Drawn last so that the cells do not cover the frame.
    ctx.graphics.StrokeRect(r, p.line, 2);
}

namespace fight {

// The returned function keeps a reference to out and writes it only when the node is made. The
// pointer must therefore stay at the same address until then: a member or a vector slot that no
// longer moves, not a local of the builder.
Element::Make NodeInto(ui::Node*& out) {
    return [&out](ui::Node& n, const Theme&) { out = &n; };
}

Element Board(float cell, float x, float y) {
    return Box("FightBoard")
        .At(x, y, cell * battle::kBoardColumns, cell * battle::kBoardRows)
        .With([](ui::Node& n, const Theme&) { n.Attach<BoardCells>(); });
}

Element Marker(float cell) {
    return Box("FightMarker").Size(cell, cell).Hidden().With([](ui::Node& n, const Theme& t) {
        auto& ring = n.Attach<ui::Image>(t.palette.gold.WithAlpha(0.25f), 4);
        ring.border = t.palette.gold;
        ring.borderWidth = 2;
    });
}

Element Projectile(float cell) {
    return Box("FightProjectile").Size(cell, cell).Hidden().With([](ui::Node& n, const Theme&) {
        n.Attach<ProjectileArrow>();
    });
}

// The picture is larger than its cell and overhangs it: with a cell of 40 it is 52 wide, from -6
// to 46, and reaches 4 above and 8 below. The damage number has a box two cells wide, centred over
// the fighter and ending at its top edge, so long numbers fit. parts must outlive the making of
// the element, which fills it.
Element FighterBox(int uid, float cell, const std::string& picture, bool player,
                   FighterParts& parts) {
    return Box("Fighter" + std::to_string(uid),
               {Picture("Picture", picture)
                    .At(-cell * 0.15f, -cell * 0.1f, cell * 1.3f, cell * 1.3f)
                    .With(
                        [](ui::Node& n, const Theme&) { n.As<ui::Image>()->preserveAspect = true; })
                    .Bind(parts.picture),
                Box("BarBack").At(3, 0, cell - 6, kBarHeight).With([](ui::Node& n, const Theme& t) {
                    n.Attach<ui::Image>(t.palette.ink.WithAlpha(0.6f), 2);
                }),
                Box("Bar")
                    .At(3, -kBarHeight, cell - 6, kBarHeight)
                    .With([player](ui::Node& n, const Theme& t) {
                        // The colour tells the sides apart and is fixed when the fighter is made.
                        n.Attach<ui::Image>(player ? t.palette.leaf : t.palette.brick, 2);
                    })
                    .Bind(parts.bar),
                Text("Damage", Theme::Text::Bad)
                    .Bold()
                    .NoWrap()
                    .Center()
                    .At(-cell / 2, -24, cell * 2, 24)
                    .Hidden()
                    .Bind(parts.damage)
                    .With(NodeInto(parts.damageNode))})
        .Size(cell, cell)
        .With(NodeInto(parts.node));
}

// Face and back both stretch over the whole card, and the back comes second, so it covers the face
// until its node is hidden. The icon starts without a picture; icon and number let the caller fill
// them in later.
Element SpoilsCard(int index, float w, float h, ui::Node*& card, ui::Node*& back, ui::Image*& icon,
                   ui::Label*& number) {
    return Box("Card" + std::to_string(index),
               {Surface("Card", Theme::PanelLook::Card,
                        {Picture("Icon", "")
                             .Size(96, 96)
                             .With([](ui::Node& n, const Theme&) {
                                 n.As<ui::Image>()->preserveAspect = true;
                             })
                             .Bind(icon),
                         Text("Number", Theme::Text::Heading).Center().NoWrap().Bind(number)})
                    .Stretch(0, 0, 0, 0)
                    .Padding(16)
                    .Gap(12)
                    .Align(ui::Align::Center)
                    .Justify(ui::Align::Center),
                Surface("Unknown", Theme::PanelLook::Wood,
                        {Text("Mark", Theme::Text::OnWoodTitle, "?").Center()})
                    .Stretch(0, 0, 0, 0)
                    .Justify(ui::Align::Center)
                    .With(NodeInto(back))})
        .Tag("card")
        .Size(w, h)
        .With(NodeInto(card));
}

}  // namespace fight
}  // namespace qm
