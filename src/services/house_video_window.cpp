/*
 * Mounts a card that plays story slides against a clock and reports once whether it was watched to
 * the end. Build lays out the widgets and binds the pointers the other methods write through, so
 * it has to run before Update. Update advances the clock, changes the slide and refreshes the
 * countdown and buttons. Skip, Close and Back lead to Finish, which hands over the result and
 * destroys the node.
 */
#include "services/house_video_window.h"

#include <array>
#include <cmath>
#include <utility>

#include "core/util/format.h"
#include "ui/animator.h"
#include "ui/layout.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using namespace ui::layout;
using ui::Theme;

constexpr float kWidth = 760;
constexpr float kStageHeight = 300;
constexpr float kButtonWidth = 150;

struct Slide {
    const char* picture;
    const char* heading;
    const char* line;
};

// The card's story: the game's own pictures, one idea each.
constexpr std::array<Slide, HouseVideoWindow::kSlides> kStory{{
    {"ui/title_logo", "Quillmere", "一座中世纪小城，等你来治理。"},
    {"building/castle_barracks", "建设", "在有限的土地上盖房、开田、筑城，收成要存过四季。"},
    {"hero/du_tieyi", "英雄", "在酒馆招募英雄，给他们起名，带他们成长。"},
    {"army/heavy_cavalry", "出征", "练兵出征，在棋盘般的战场上一决胜负。"},
}};

// Each slide gets an equal share: 15 seconds over 4 slides is 3.75 seconds.
constexpr float kSlideLength = HouseVideoWindow::kLength / HouseVideoWindow::kSlides;

// Picture and node come back through the two references for ShowSlide, and the clip's name must
// match the one it fires.
Element Stage(ui::Image*& picture, ui::NodeRef& slide) {
    return Box("Stage",
               {Picture("Slide", kStory[0].picture)
                    .Stretch(24, 16, 24, 16)
                    .Bind(picture)
                    .Bind(slide)
                    .With([](ui::Node& node, const Theme&) {
                        node.As<ui::Image>()->preserveAspect = true;
                    })
                    .With(ui::Animated({ui::anim::Clip(
                        "SlideIn", {ui::anim::Fade(0, 1, 0.4f),
                                    ui::anim::Scale(0.85f, 1, 0.5f, ui::anim::Ease::BackOut)})}))})
        .Look(Theme::PanelLook::Inset)
        .Height(kStageHeight);
}

}  // namespace

// A window that goes unanswered pays nothing. Its node is being taken down: only the answer
// is given.
HouseVideoWindow::~HouseVideoWindow() {
    if (done_) std::exchange(done_, {})(false);
}

void HouseVideoWindow::Build(ui::Node& root) {
    const Theme& t = theme();
    root.Stretch();
    root.raycastTarget = true;
    root.modal = true;
    Make(root, Box("Dim").Look(Theme::PanelLook::Dim).Stretch());
    Make(root,
         Surface("Card", Theme::PanelLook::Card,
                 {Row("Top", {Text("Badge", Theme::Text::Muted, "自家视频").NoWrap().Middle(),
                              Text("Countdown", Theme::Text::Body)
                                  .NoWrap()
                                  .Right()
                                  .Middle()
                                  .Fill()
                                  .Bind(countdown_),
                              Button(
                                  "Skip", "", [this] { Skip(); }, Theme::ButtonLook::Secondary)
                                  .Width(kButtonWidth)
                                  .BindLabel(skipLabel_)
                                  .Bind(skip_),
                              Button("Close", "关闭，领取奖励", [this] { Close(); })
                                  .Width(kButtonWidth)
                                  .Hidden()
                                  .Bind(close_)})
                      .Gap(t.Space(2))
                      .Height(t.buttonHeight),
                  Stage(picture_, slideNode_),
                  Text("Heading", Theme::Text::Heading).Center().Bind(heading_),
                  Text("Line", Theme::Text::Body).Center().Bind(line_),
                  Progress("Time").Height(t.Space(1)).Bind(progress_)})
             .Padding(t.Space(3))
             .Gap(t.Space(2))
             .Centered(kWidth, 0)
             .FitHeight());
    // These write through the pointers bound above, so they must come after the layout is made.
    ShowSlide(0);
    RefreshTime();
}

void HouseVideoWindow::Update(float dt) {
    // done_ is empty once the answer is given, which stops the clock and the slides.
    if (!done_) return;
    elapsed_ = std::min(elapsed_ + dt, kLength);
    // At 8 seconds this gives 2. At the full 15 the division gives 4, one past the last slide, and
    // the cap keeps it at 3.
    const int index = std::min(static_cast<int>(elapsed_ / kSlideLength), kSlides - 1);
    if (index != slide_) ShowSlide(index);
    RefreshTime();
}

bool HouseVideoWindow::Back() {
    if (ended()) {
        Close();
    } else if (elapsed_ >= kSkipAfter) {
        Skip();
    }
    return true;  // the video holds the screen until it is skipped or closed
}

void HouseVideoWindow::Skip() {
    // Does nothing before 5 seconds or after the end, so a video watched through can't be answered
    // as skipped.
    if (elapsed_ >= kSkipAfter && !ended()) Finish(false);
}

void HouseVideoWindow::Close() {
    if (ended()) Finish(true);
}

void HouseVideoWindow::ShowSlide(int index) {
    slide_ = index;
    const Slide& s = kStory[static_cast<std::size_t>(index)];
    picture_->picture = s.picture;
    if (ui::Animator* animator = ui::Animator::Of(*slideNode_)) animator->Fire("SlideIn");
    heading_->text = s.heading;
    line_->text = s.line;
}

// Texts change once a second, so a label is drawn anew only then.
void HouseVideoWindow::RefreshTime() {
    progress_->SetValue(elapsed_ / kLength, 1);
    // Rounded up, so 0 comes only with ended(): 14.2 seconds left reads 15, and 0.1 reads 1.
    const int left = static_cast<int>(std::ceil(kLength - elapsed_));
    if (left == shownSeconds_) return;
    shownSeconds_ = left;
    if (ended()) {
        countdown_->text = "播放完毕";
        skip_->visible = false;
        close_->visible = true;
        return;
    }
    countdown_->text = Format("{0} 秒", left);
    // kLength and kSkipAfter lie a whole 10 seconds apart, so wait changes together with left: at
    // 4.9 seconds they are 1 and 11, at 5 they are 0 and 10. With a fractional gap the early
    // return above would delay the button.
    const int wait = static_cast<int>(std::ceil(kSkipAfter - elapsed_));
    skip_->interactable = wait <= 0;
    skipLabel_->text = wait > 0 ? Format("{0} 秒后可跳过", wait) : std::string("跳 过");
}

void HouseVideoWindow::Finish(bool completed) {
    // done_ is emptied before the call, so a callback that leads back here can't answer twice. It
    // may also take the node down, hence the check before Destroy.
    Done done = std::exchange(done_, {});
    if (!done) return;
    done(completed);
    if (!node().destroyed()) node().Destroy();
}

}  // namespace qm
