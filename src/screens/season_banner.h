#pragma once

#include <string_view>

#include "ui/panel.h"
#include "ui/routine.h"

namespace qm {

namespace ui {
class Animator;
class Image;
class Label;
}  // namespace ui

// The banner that names a new season over the city. Its triggers "SpringStart",
// "SummerStart", "AutumnStart" and "WinterStart" bring it in with that season's name, and
// "SeasonStart" hides it again. Play fires a season's trigger and then fades the banner out,
// counted in frames: 250 fully shown, 500 fading by 0.002 a frame, then "SeasonStart", and
// a frame later the banner is opaque again for the next season.
class SeasonBanner final : public ui::Panel {
public:
    static constexpr std::string_view kPicture = "ui/banner_season";
    static constexpr int kShownFrames = 250;
    static constexpr int kFadeFrames = 500;
    static constexpr float kFadeStep = 0.002f;

    void Build(ui::Node& root) override;

    // The trigger of a season (0 spring to 3 winter); empty for any other number.
    static std::string_view SeasonTrigger(int season);
    // "春天", "夏天", "秋天", "冬天"; empty for any other number.
    static std::string_view SeasonName(int season);

    // A trigger on the banner; a season's writes that season's name on it first.
    void Fire(std::string_view trigger);
    // The season's trigger, then the fade (a fade still running is given up).
    void Play(int season);

    ui::Animator& animator() const { return *animator_; }
    ui::Node& banner() const;
    ui::Label& name() const { return *name_; }

private:
    ui::Routine HideSeasonAnimator(int run);
    void SetOpacity(float opacity);

    ui::Animator* animator_ = nullptr;
    ui::Image* image_ = nullptr;
    ui::Label* name_ = nullptr;
    int runs_ = 0;
};

}  // namespace qm
