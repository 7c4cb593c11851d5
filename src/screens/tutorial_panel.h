#pragma once

#include <string>

#include "screens/game_panel.h"
#include "ui/geometry.h"
#include "ui/node.h"
#include "ui/panel.h"

namespace qm {

namespace ui {
class Image;
class Label;
}  // namespace ui

// The tutorial's task card at the city's top left: the current task's text, submit and close.
// The player does the task anywhere and comes back to submit; a task done hands out its reward
// and the next text. Mounted on any node, it places itself at (24, 72) of it, shown while a
// task is open (0 to 5) and hidden for the closing text and a declined tutorial.
class TutorialPanel final : public GamePanel {
public:
    explicit TutorialPanel(GameContext& context) : GamePanel(context) {}

    void Build(ui::Node& root) override;
    void RefreshShow() override { Refresh(); }

    void OnClickShow();
    void OnClickCancel();
    // Submit: the task's reward and the next text, or the not-done alert.
    void OnClickDone();
    // The current task's text.
    void Refresh();

    bool shown() const { return node().visible; }

private:
    ui::Label* textInfo = nullptr;
};

// A pointing hand with a short text beside it, over a control the player should press. It
// takes no pointer, so the control under it stays pressable, and follows the control as it
// moves; while the control is hidden, so is the hand.
class TutorialStep final : public ui::Panel {
public:
    static constexpr float kHandSize = 64;

    void Build(ui::Node& root) override;
    void Update(float dt) override;

    void Show();
    void Hide();
    // Points at target (a node under the same canvas) with text, and shows the overlay.
    void PointAt(ui::Node& target, std::string text);

    bool shown() const { return shown_; }
    ui::Node* target() const { return target_.get(); }
    // Where the fingertip is, on the canvas, as last placed.
    ui::Point tip() const { return tip_; }

private:
    void Follow();

    ui::Image* background = nullptr;
    ui::Image* hand = nullptr;
    ui::Label* info = nullptr;
    ui::Node* handNode_ = nullptr;
    ui::Node* backgroundNode_ = nullptr;
    ui::NodeRef target_;
    ui::Point tip_;
    bool shown_ = false;
};

}  // namespace qm
