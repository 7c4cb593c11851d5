#pragma once

#include <functional>

namespace qm {

// The one entry shared by the features that pay for a watched video (the tavern's free draw,
// the battle's multiplier, the settings' gold bonus). The action carries the whole reward: it
// runs at most once, and only when the video was watched to the end.
class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    virtual void PlayRewardAd(std::function<void()> action) = 0;
};

}  // namespace qm
