#pragma once

#include <functional>
#include <utility>

#include "services/rewarded_video.h"

namespace qm::test {

// A rewarded video a test plays by hand: each request is held until the test watches it to
// the end (the action runs) or skips it (it never does).
class ScriptedVideo final : public RewardedVideo {
public:
    void PlayRewardAd(std::function<void()> action) override {
        ++requests;
        pending_ = std::move(action);
    }
    bool playing() const { return static_cast<bool>(pending_); }
    void Watch() {
        std::function<void()> action = std::exchange(pending_, {});
        if (action) action();
    }
    void Skip() { pending_ = {}; }

    int requests = 0;

private:
    std::function<void()> pending_;
};

}  // namespace qm::test
