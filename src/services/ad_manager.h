#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "services/ad_service.h"
#include "services/rewarded_video.h"

namespace qm {

// The install's settings for the ad service: the app id and the rewarded-video slot code.
// None is built into the game; the house videos need neither.
struct AdSettings {
    std::string appId;
    std::string slotCode;
};

// What the ads need of the game around them.
struct AdHooks {
    // A pop-up with a title and a text.
    std::function<void(std::string_view title, std::string_view text)> alert;
    // The screen's size in pixels, for the slot's accepted image size.
    std::function<std::pair<int, int>()> screenSize;
};

// The game's side of the ad service: it keeps one video loaded ahead of time, shows it on
// request, runs the caller's action when it is watched to the end and loads the next one.
// Every callback arrives on the interface thread.
class AdFunctional : public std::enable_shared_from_this<AdFunctional> {
public:
    static constexpr bool useMediation = true;

    AdFunctional(AdClient& client, AdSettings settings, AdHooks hooks);
    ~AdFunctional();
    AdFunctional(const AdFunctional&) = delete;
    AdFunctional& operator=(const AdFunctional&) = delete;

    void InitAd();
    void LoadRewardAd();
    void ShowRewardAd(std::function<void()> action);
    void SdkInitCallback(bool success, const std::string& message);
    static AdPrivacy GetPrivacyConfiguration();

    // The video ready to show, if any.
    const std::shared_ptr<AdVideo>& rewardAd() const { return rewardAd_; }
    static int nowPlayAgainCount() { return mNowPlayAgainCount; }
    int nextPlayAgainCount() const { return mNextPlayAgainCount; }

    class RewardVideoAdListener;
    class RewardAdInteractionListener;
    class RewardAgainAdInteractionListener;
    class AppDownloadListener;
    class RewardAdPlayAgainController;

private:
    void Loaded(const std::shared_ptr<AdVideo>& video);
    void LoadFailed(int code, const std::string& message);
    void Completed();
    void Closed();
    void Dropped();
    void PlayFailed();
    void ReleaseHeld();

    // The play-again number in the logs; the service counts its offers, the game does not.
    static constexpr int mNowPlayAgainCount = 0;

    AdClient& client_;
    AdSettings settings_;
    AdHooks hooks_;
    std::shared_ptr<AdVideo> rewardAd_;
    std::function<void()> callbackComplete_;
    int mNextPlayAgainCount = 0;
};

// The one ad manager of a run. A second one made while the first lives removes itself: it
// starts nothing and hands requests to the first, which keeps its loaded video.
class AdManager final : public RewardedVideo {
public:
    AdManager(AdClient& client, AdSettings settings, AdHooks hooks);
    ~AdManager() override;
    AdManager(const AdManager&) = delete;
    AdManager& operator=(const AdManager&) = delete;

    static AdManager* instance() { return instance_; }
    bool removed() const { return !ad_; }

    // Shows a rewarded video; the action runs at most once, only when it is watched to the
    // end. With no video ready the player is told so, a load starts and the action is dropped.
    void PlayRewardAd(std::function<void()> action) override;

    AdFunctional* ad() const { return ad_.get(); }

private:
    static inline AdManager* instance_ = nullptr;
    std::shared_ptr<AdFunctional> ad_;
};

}  // namespace qm
