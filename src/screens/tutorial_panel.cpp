#include "screens/tutorial_panel.h"

#include <algorithm>
#include <utility>

#include "core/actions/tutorial.h"
#include "managers/data_manager.h"
#include "managers/gui_manager.h"
#include "ui/animator.h"
#include "ui/layout.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using namespace ui::layout;
using ui::Theme;

// A strip between the city's header and its pages (which start at y 232), left of the
// resource bar, so the task never hides the page it asks the player to use.
constexpr float kLeft = 24;
constexpr float kTop = 62;
constexpr float kWidth = 976;
constexpr float kHeight = 166;
constexpr float kButtonWidth = 132;
constexpr int kLastTask = 5;

// The fingertip in the hand's picture, which points up and to the left.
constexpr ui::Point kFingertip{6, 4};
constexpr float kInfoWidth = 280;
constexpr float kGap = 4;
constexpr float kClearTop = 64;  // below the city's header
constexpr float kEdgeMargin = 8;

// The hand nudges towards what it points at, and back.
ui::anim::Clip Nudge(std::string name, ui::Point towards) {
    using namespace ui::anim;
    return Clip(std::move(name), {Move({0, 0}, towards, 0.4f, Ease::EaseOut),
                                  Move(towards, {0, 0}, 0.4f, Ease::Linear).At(0.4f)})
        .Loop();
}

}  // namespace

void TutorialPanel::Build(ui::Node& root) {
    const Theme& t = theme();
    root.Stretch();
    Make(
        root,
        Surface(
            "Card", Theme::PanelLook::Card,
            {Row("Strip",
                 {Column("Body", {Text("Text", Theme::Text::Small).Bind(textInfo)}).Fill(),
                  Column("Buttons",
                         {Text("Title", Theme::Text::Heading, "新手指引").NoWrap(),
                          Button("Done", "提交任务", [this] { OnClickDone(); }).Width(kButtonWidth),
                          Button(
                              "Cancel", "关 闭", [this] { OnClickCancel(); },
                              Theme::ButtonLook::Secondary)
                              .Width(kButtonWidth)})
                      .Align(ui::Align::Center)
                      .Gap(t.Space(1.5f))})
                 .Stretch()
                 .Padding(ui::Insets::Sides(t.Space(2), t.Space(1.5f)))
                 .Gap(t.Space(2))})
            .At(kLeft, kTop, kWidth, kHeight));
    if (ui::Node* card = root.Find("Card")) card->raycastTarget = true;
    const int task = game.data.Save.tutorial;
    root.visible = task >= 0 && task <= kLastTask;
}

void TutorialPanel::OnClickShow() {
    node().visible = true;
    Refresh();
}

void TutorialPanel::OnClickCancel() {
    node().visible = false;
}

void TutorialPanel::OnClickDone() {
    if (actions::CheckQuestDone(game.data.Save)) {
        Refresh();
        // The reward shows at once wherever the city's stock is shown.
        game.data.RaiseDayEvent();
    } else {
        game.gui.SetAlert(actions::kQuestNotDoneTitle, actions::kQuestNotDoneText);
    }
}

void TutorialPanel::Refresh() {
    textInfo->text = actions::TutorialText(game.data.Save.tutorial);
}

// ---- TutorialStep

void TutorialStep::Build(ui::Node& root) {
    const Theme& t = theme();
    root.Stretch();
    Make(root, Picture("Hand", "ui/hand")
                   .Size(kHandSize, kHandSize)
                   .With(ui::Animated({Nudge("PointLeft", {-6, -6}), Nudge("PointRight", {6, -6})}))
                   .Bind(hand));
    Make(root, Column("Background", {Text("Info", Theme::Text::OnWood).Bind(info)})
                   .Look(Theme::PanelLook::Toast)
                   .Padding(ui::Insets::Sides(t.Space(1.5f), t.Space(1)))
                   .Width(ui::Sizing::Fit(kInfoWidth))
                   .FitHeight()
                   .Bind(background));
    handNode_ = root.Find("Hand");
    backgroundNode_ = root.Find("Background");
    root.visible = false;
    root.layer = true;  // over whatever it points at
}

void TutorialStep::Show() {
    shown_ = true;
    Follow();
}

void TutorialStep::Hide() {
    shown_ = false;
    node().visible = false;
}

void TutorialStep::PointAt(ui::Node& target, std::string text) {
    target_ = target;
    info->text = std::move(text);
    Show();
}

void TutorialStep::Update(float) {
    if (shown_) Follow();
}

// The hand below the target with its fingertip low on it, pointing in from the side with more
// room; the text under the hand (over it near the bottom), all within the canvas.
void TutorialStep::Follow() {
    ui::Node* target = target_.get();
    const bool visible = shown_ && (!target || target->ShownInTree());
    node().visible = visible;
    if (!visible || !target) return;
    const ui::Rect r = target->rect();
    const bool right = r.Center().x > static_cast<float>(ui::kCanvasWidth) / 2;
    tip_ = {r.Center().x, r.Bottom() - std::min(r.h / 4, 12.0f)};
    const float tipX = right ? kHandSize - kFingertip.x : kFingertip.x;
    const float maxX = static_cast<float>(ui::kCanvasWidth) - kHandSize;
    const float maxY = static_cast<float>(ui::kCanvasHeight) - kHandSize;
    const float x = std::clamp(tip_.x - tipX, 0.0f, maxX);
    const float y = std::clamp(tip_.y - kFingertip.y, 0.0f, maxY);
    const ui::Point origin{node().rect().x, node().rect().y};
    handNode_->SetRect(x - origin.x, y - origin.y, kHandSize, kHandSize);
    ui::Animator* nudge = ui::Animator::Of(*handNode_);
    if (nudge && (hand->flipX != right || !nudge->Playing())) {
        hand->flipX = right;
        nudge->Fire(right ? "PointRight" : "PointLeft");
    }
    const float infoHeight = backgroundNode_->rect().h;
    // A tab on the screen's side edge has the pages beside it and the city's sky above it:
    // the text goes above, where it hides nothing of a page.
    const float edge = static_cast<float>(ui::kCanvasWidth);
    const bool sideTab = r.x <= 0 || r.Right() >= edge - 1;
    if (sideTab && r.y - kGap - infoHeight >= kClearTop) {
        backgroundNode_->Place(
            0, 0, right ? 1.0f : 0.0f, 1.0f,
            (right ? std::min(r.Right(), edge - kEdgeMargin) : std::max(r.x, kEdgeMargin)) -
                origin.x,
            r.y - kGap - origin.y, 0, 0);
        return;
    }
    const bool below = y + kHandSize + kGap + infoHeight <= static_cast<float>(ui::kCanvasHeight);
    const float infoY = below ? y + kHandSize + kGap : y - kGap;
    backgroundNode_->Place(0, 0, right ? 1.0f : 0.0f, below ? 0.0f : 1.0f,
                           (right ? x + kHandSize : x) - origin.x, infoY - origin.y, 0, 0);
}

}  // namespace qm
