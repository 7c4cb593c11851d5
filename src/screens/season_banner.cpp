/*
 * Drops in a banner with a season's name, holds it and fades it out. Play fires the season's
 * trigger, which sets the name and starts the entrance clip, and then starts a routine that lowers
 * the opacity frame by frame. The two share runs_: each Play raises it, and an older routine that
 * finds another number stops. Build has to come first, as it fills the animator, image and label
 * pointers the other steps use.
 */
#include "screens/season_banner.h"

#include <array>
#include <string>
#include <vector>

#include "ui/animator.h"
#include "ui/layout.h"
#include "ui/widgets.h"

namespace qm {
namespace {

// Indexed by season, in step with kNames: Fire finds a trigger's name by its position here.
constexpr std::array<std::string_view, 4> kTriggers{"SpringStart", "SummerStart", "AutumnStart",
                                                    "WinterStart"};
constexpr std::array<std::string_view, 4> kNames{"春天", "夏天", "秋天", "冬天"};

// The banner drops in and settles as it fades in; its name follows once it is still.
ui::anim::Clip Entrance(std::string_view trigger) {
    using namespace ui::anim;
    // The banner's fade ends at 0.35 and its drop at 0.5; the name fades in from 0.35 to 0.7.
    return Clip(std::string(trigger), {Show(0, true), Fade(0, 1, 0.35f, Ease::EaseOut),
                                       Move({0, -32}, {0, 0}, 0.5f, Ease::BackOut),
                                       Fade(0, 1, 0.35f, Ease::EaseOut).At(0.35f).On("Name")});
}

}  // namespace

std::string_view SeasonBanner::SeasonTrigger(int season) {
    // The range is checked before the cast, which would turn -1 into a huge index.
    return season >= 0 && season < 4 ? kTriggers[static_cast<std::size_t>(season)]
                                     : std::string_view();
}

std::string_view SeasonBanner::SeasonName(int season) {
    return season >= 0 && season < 4 ? kNames[static_cast<std::size_t>(season)]
                                     : std::string_view();
}

void SeasonBanner::Build(ui::Node& root) {
    using namespace ui::layout;
    std::vector<ui::anim::Clip> clips;
    // Four entrances and the clip that hides the banner.
    clips.reserve(kTriggers.size() + 1);
    for (std::string_view trigger : kTriggers)
        clips.push_back(Entrance(trigger));
    clips.push_back(ui::anim::Clip("SeasonStart", {ui::anim::Show(0, false)}));
    const ui::Theme& t = theme();
    ui::Node& made = Make(root, Box("Banner", {Text("Name", ui::Theme::Text::OnWoodTitle)
                                                   .Center()
                                                   .Middle()
                                                   .NoWrap()
                                                   .Stretch(t.Space(2), 0, t.Space(2), 0)
                                                   .Bind(name_)})
                                    .Stretch()
                                    .Hidden()
                                    .With([](ui::Node& node, const ui::Theme&) {
                                        auto& image = node.Attach<ui::Image>();
                                        image.picture = std::string(kPicture);
                                        image.preserveAspect = true;
                                    })
                                    .With(ui::Animated(std::move(clips)))
                                    .Bind(image_));
    animator_ = ui::Animator::Of(made);
}

ui::Node& SeasonBanner::banner() const {
    // Valid only after Build, which sets animator_.
    return animator_->node();
}

void SeasonBanner::Fire(std::string_view trigger) {
    // The name is written before the clip starts. "SeasonStart" matches no season, so the old name
    // stays while the banner is hidden.
    for (std::size_t i = 0; i < kTriggers.size(); ++i) {
        if (trigger == kTriggers[i]) name_->text = std::string(kNames[i]);
    }
    animator_->Fire(trigger);
}

void SeasonBanner::Play(int season) {
    Fire(SeasonTrigger(season));
    // If run 1 is still fading, a second Play makes runs_ 2, and run 1 stops after its next
    // checked wait.
    StartRoutine(HideSeasonAnimator(++runs_));
}

void SeasonBanner::SetOpacity(float opacity) {
    // The picture white and the banner's group faded, so its name fades with it.
    image_->color = ui::Color{255, 255, 255, 255};
    banner().opacity = opacity;
}

// One step a displayed frame. A later Play takes over: this one then stops where it is.
ui::Routine SeasonBanner::HideSeasonAnimator(int run) {
    co_await ui::NextFrame{};
    // One wait has already passed, so the fade starts after 251 frames in all.
    for (int frame = 0; frame < kShownFrames; ++frame) {
        co_await ui::NextFrame{};
        // Checked after the wait, because a later Play can only come in while this routine is
        // suspended.
        if (run != runs_) co_return;
    }
    SetOpacity(1);
    // Runs from frame 1 to 499, so the opacity goes from 0.998 down to 0.002; the hiding clip
    // removes what is left.
    for (int frame = 1; frame < kFadeFrames; ++frame) {
        SetOpacity(1 - kFadeStep * static_cast<float>(frame));
        co_await ui::NextFrame{};
        if (run != runs_) co_return;
    }
    Fire("SeasonStart");
    // The hiding clip gets a frame to take effect before the opacity returns to 1; restored at
    // once, the banner could flash up again.
    co_await ui::NextFrame{};
    if (run != runs_) co_return;
    SetOpacity(1);
}

}  // namespace qm
