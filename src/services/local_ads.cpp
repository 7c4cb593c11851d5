/*
 * Serves rewarded videos without a network: a loader request waits a moment and delivers a Video,
 * whose Show mounts a HouseVideoWindow and turns its yes-or-no answer into listener events.
 * Configure has to come before Start, which reports whether it did. Start and Load both answer
 * through AfterThen, so their callers don't hear back from inside their own call.
 */
#include "services/local_ads.h"

#include <chrono>
#include <string>
#include <utility>

#include "core/util/log.h"
#include "services/house_video_window.h"
#include "ui/interface.h"
#include "ui/routine.h"

namespace qm {
namespace {

constexpr long kExpireSeconds = 3600;  // how long a loaded house video stays good

// Parameters are taken by value because the coroutine outlives the call that started it. Zero
// seconds still waits one frame.
ui::Routine AfterThen(float seconds, std::function<void()> action) {
    if (seconds > 0) {
        co_await ui::Seconds{seconds};
    } else {
        co_await ui::NextFrame{};
    }
    action();
}

long long UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// One house video. It plays once; a released one still reports the events of its showing.
class LocalAds::Video final : public AdVideo, public std::enable_shared_from_this<Video> {
public:
    // The expiry is fixed at creation: a video made at second 1000 reports 4600.
    explicit Video(ui::Interface& ui) : ui_(ui), expires_(UnixNow() + kExpireSeconds) {}

    AdExtra MediaExtraInfo() const override {
        return {{"expireTimestamp", std::to_string(expires_)},
                {"materialMetaIsFromPreload", "false"}};
    }
    void SetInteractionListener(std::shared_ptr<AdInteractionListener> listener,
                                AdThread /*thread*/) override {
        play_ = std::move(listener);
    }
    // The house video offers no play-again video and advertises no app to download.
    void SetAgainInteractionListener(std::shared_ptr<AdInteractionListener> /*listener*/,
                                     AdThread /*thread*/) override {}
    void SetDownloadListener(std::shared_ptr<AdDownloadListener> /*listener*/,
                             AdThread /*thread*/) override {}
    void SetPlayAgainController(std::shared_ptr<AdPlayAgainController> /*controller*/,
                                AdThread /*thread*/) override {}

    void Show() override {
        ui::Node* root = ui_.root();
        // Refuses a second showing, a released video and a missing scene, with an error event in
        // place of a window.
        if (shown_ || released_ || !root) {
            log::Warning("自家视频无法播放：" + std::string(!root ? "没有场景" : "已播放过"));
            if (play_) play_->OnVideoError();
            return;
        }
        // Set before mounting, so a Show made from there on is refused. self goes into the
        // window's callback and keeps the video alive after its owner drops it, so the answer
        // still reaches the listener.
        shown_ = true;
        std::shared_ptr<Video> self = shared_from_this();
        ui::Mount<HouseVideoWindow>(*root, "HouseVideo",
                                    [self](bool completed) { self->Ended(completed); });
        if (play_) play_->OnAdShow();
    }
    void Release() override { released_ = true; }

private:
    // The listener is held for the call: an event may release the video.
    void Ended(bool completed) {
        std::shared_ptr<AdInteractionListener> play = play_;
        if (!play) return;
        // The reward comes before the completion, and the close comes last in both cases.
        if (completed) {
            play->OnRewardArrived(true, 0, {});
            play->OnVideoComplete();
        } else {
            play->OnVideoSkip();
        }
        play->OnAdClose();
    }

    ui::Interface& ui_;
    long long expires_;
    std::shared_ptr<AdInteractionListener> play_;
    bool shown_ = false;
    bool released_ = false;
};

class LocalAds::Loader final : public AdLoader {
public:
    explicit Loader(LocalAds& ads) : ads_(ads) {}
    void LoadRewardVideoAd(const AdSlot& /*slot*/, std::shared_ptr<AdLoadListener> listener,
                           AdThread /*thread*/) override {
        ads_.Load(listener);
    }

private:
    // A plain reference, so a loader must not outlive its LocalAds.
    LocalAds& ads_;
};

void LocalAds::Configure(const AdClientConfig& config) {
    configured_ = true;
    log::Info("广告服务已就绪（本地、离线，播放自家视频）：应用 " +
              (config.appId.empty() ? std::string("（未设置）") : config.appId));
}

void LocalAds::Start(InitCallback callback) {
    // Read now, not when the callback runs: a Configure that follows Start in the same frame
    // doesn't change the answer.
    const bool ready = configured_;
    ui_.routines().Start(alive_, AfterThen(0, [ready, callback = std::move(callback)] {
                             if (callback)
                                 callback(ready, ready ? "自家视频已就绪" : "广告服务尚未配置");
                         }));
}

std::unique_ptr<AdLoader> LocalAds::CreateLoader() {
    return std::make_unique<Loader>(*this);
}

void LocalAds::Load(const std::shared_ptr<AdLoadListener>& listener) {
    if (!listener) return;
    // The listener is captured by value and so kept until the load is due. Overlapping requests
    // each get their own routine and video.
    ui_.routines().Start(alive_, AfterThen(kLoadSeconds, [this, listener] {
                             auto video = std::make_shared<Video>(ui_);
                             listener->OnRewardVideoAdLoad(video);
                             listener->OnRewardVideoCached();
                             listener->OnRewardVideoCached(video);
                         }));
}

}  // namespace qm
