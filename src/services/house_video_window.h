#pragma once

#include <functional>
#include <string>

#include "ui/node.h"
#include "ui/panel.h"

namespace qm {

namespace ui {
class Image;
class Label;
class ProgressBar;
}  // namespace ui

// The house video: a short animated card about the game, drawn over the scene. It counts
// down; after a few seconds it may be skipped (no reward); at its end only the close is left,
// and closing then completes it. It answers exactly once: completed or not (skipped, or its
// scene ended first).
class HouseVideoWindow final : public ui::Panel {
public:
    using Done = std::function<void(bool completed)>;

    static constexpr float kLength = 15;    // seconds
    static constexpr float kSkipAfter = 5;  // seconds before the skip control works
    static constexpr int kSlides = 4;

    explicit HouseVideoWindow(Done done) : done_(std::move(done)) {}
    ~HouseVideoWindow() override;
    HouseVideoWindow(const HouseVideoWindow&) = delete;
    HouseVideoWindow& operator=(const HouseVideoWindow&) = delete;

    void Build(ui::Node& root) override;
    void Update(float dt) override;
    // Escape is the skip control while it works and the close at the end.
    bool Back() override;

    void Skip();
    void Close();
    bool ended() const { return elapsed_ >= kLength; }
    int slide() const { return slide_; }

private:
    void ShowSlide(int index);
    void RefreshTime();
    void Finish(bool completed);

    Done done_;
    float elapsed_ = 0;
    int slide_ = -1;
    int shownSeconds_ = -1;
    ui::Image* picture_ = nullptr;
    ui::Label* heading_ = nullptr;
    ui::Label* line_ = nullptr;
    ui::Label* countdown_ = nullptr;
    ui::Label* skipLabel_ = nullptr;
    ui::ProgressBar* progress_ = nullptr;
    ui::NodeRef slideNode_;
    ui::NodeRef skip_;
    ui::NodeRef close_;
};

}  // namespace qm
