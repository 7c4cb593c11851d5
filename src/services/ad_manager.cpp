/*
 * Loads reward videos ahead of need, shows the held one on request and runs the caller's action
 * when it completes. AdManager registers a single instance and passes requests to AdFunctional,
 * which holds at most one video in rewardAd_ and one pending action in callbackComplete_. Starting
 * the client leads to a load, and a load to Loaded, which attaches the listeners before it keeps
 * the video. Their events come back through weak pointers and pay or drop the pending action.
 * AdFunctional must be owned by a shared_ptr before InitAd runs, since those weak pointers come
 * from weak_from_this.
 */
#include "services/ad_manager.h"

#include <string>

#include "core/util/format.h"
#include "core/util/log.h"

namespace qm {
namespace {

constexpr std::string_view kTag = "<Ad Log>...";
constexpr std::string_view kNoVideo =
    "未检测到加载好的广告，现在尝试加载新广告。\n\n请确认联网，并在最多 30 秒后再试";

std::string Tagged(std::string_view text) {
    return std::string(kTag) + std::string(text);
}

std::string Flag(bool value) {
    return value ? "true" : "false";
}

// "key=value" pairs in the keys' order.
std::string ExtraText(const AdExtra& extra) {
    std::string text;
    for (const auto& [key, value] : extra) {
        if (!text.empty()) text += ',';
        text += key;
        text += '=';
        text += value;
    }
    return text;
}

// A missing key gives an empty string, so the log line is still written.
std::string ValueOf(const AdExtra& extra, const std::string& key) {
    const auto found = extra.find(key);
    return found == extra.end() ? std::string() : found->second;
}

// The play-again listener's lines: "<Ad Log>...Callback --> 第 N 次再看 rewardPlayAgain …".
std::string Again(std::string_view what) {
    // The count is read when the event arrives, and from a static function, so no AdFunctional is
    // needed for it.
    return Tagged(Format("Callback --> 第 {0} 次再看 rewardPlayAgain {1}",
                         AdFunctional::nowPlayAgainCount(), what));
}

}  // namespace

// Each listener reports to the AdFunctional that made it, if it still lives: a video the
// client still plays may outlast the game's side.
class AdFunctional::RewardVideoAdListener final : public AdLoadListener {
public:
    explicit RewardVideoAdListener(std::weak_ptr<AdFunctional> ad) : ad_(std::move(ad)) {}
    void OnError(int code, const std::string& message) override {
        if (auto ad = ad_.lock()) ad->LoadFailed(code, message);
    }
    void OnRewardVideoAdLoad(std::shared_ptr<AdVideo> video) override {
        if (auto ad = ad_.lock()) ad->Loaded(video);
    }
    void OnRewardVideoCached() override { log::Info(Tagged("OnRewardVideoCached")); }
    // The video is not kept from here; the one to show is taken from OnRewardVideoAdLoad.
    void OnRewardVideoCached(std::shared_ptr<AdVideo> /*video*/) override {
        log::Info("OnRewardVideoCached RewardVideoAd ad");
    }
    void OnExpressRewardVideoAdLoad(std::shared_ptr<AdVideo> /*video*/) override {}

private:
    std::weak_ptr<AdFunctional> ad_;
};

class AdFunctional::RewardAdInteractionListener final : public AdInteractionListener {
public:
    RewardAdInteractionListener(std::weak_ptr<AdFunctional> ad, std::function<void()> callback)
        : ad_(std::move(ad)), callback_(std::move(callback)) {}
    void OnAdShow() override { log::Info(Tagged("rewardVideoAd show")); }
    void OnAdVideoBarClick() override { log::Info(Tagged("rewardVideoAd bar click")); }
    void OnAdClose() override {
        log::Info(Tagged("rewardVideoAd close"));
        if (auto ad = ad_.lock()) ad->Closed();
    }
    void OnVideoComplete() override {
        log::Info(Tagged("rewardVideoAd complete"));
        // The locked pointer is held to the end, so the AdFunctional survives even if the reward
        // drops its last other owner.
        auto ad = ad_.lock();
        if (!ad) return;
        ad->Completed();
        // The next video is requested after the reward has run.
        if (callback_) callback_();
    }
    void OnVideoError() override {
        if (auto ad = ad_.lock()) ad->PlayFailed();
    }
    // Drops the pending action but leaves the video held; OnAdClose is what releases it.
    void OnVideoSkip() override {
        log::Info(Tagged("rewardVideoAd skip"));
        if (auto ad = ad_.lock()) ad->Dropped();
    }
    // The pending action is run by OnVideoComplete; this event is just logged.
    void OnRewardArrived(bool valid, int rewardType, const AdExtra& extraInfo) override {
        log::Info(Tagged("OnRewardArrived verify:" + Flag(valid) + " rewardType:" +
                         std::to_string(rewardType) + " extraInfo:" + ExtraText(extraInfo)));
    }

private:
    // Weak, because a shared pointer could close a ring in which the AdFunctional holds the video,
    // the video its listener and the listener the AdFunctional, and none would be freed.
    std::weak_ptr<AdFunctional> ad_;
    std::function<void()> callback_;
};

// A play-again video pays nothing: its events are only logged.
class AdFunctional::RewardAgainAdInteractionListener final : public AdInteractionListener {
public:
    void OnAdShow() override { log::Info(Again("show")); }
    void OnAdVideoBarClick() override { log::Info(Again("bar click")); }
    void OnAdClose() override { log::Info("OnAdClose"); }
    void OnVideoComplete() override { log::Info(Again("complete")); }
    void OnVideoError() override { log::Info(Again("error")); }
    void OnVideoSkip() override { log::Info(Again("has OnVideoSkip")); }
    void OnRewardArrived(bool valid, int rewardType, const AdExtra& extraInfo) override {
        log::Info(Tagged("again OnRewardArrived verify:" + Flag(valid) + " rewardType:" +
                         std::to_string(rewardType) + " extraInfo:" + ExtraText(extraInfo)));
    }
};

// Downloads change nothing in the game: the events become log lines, apart from OnIdle, which does
// nothing.
class AdFunctional::AppDownloadListener final : public AdDownloadListener {
public:
    void OnIdle() override {}
    void OnDownloadActive(long /*total*/, long /*current*/, const std::string& /*file*/,
                          const std::string& /*app*/) override {
        log::Info(Tagged("下载中，点击下载区域暂停"));
    }
    void OnDownloadPaused(long /*total*/, long /*current*/, const std::string& /*file*/,
                          const std::string& /*app*/) override {
        log::Info(Tagged("下载暂停，点击下载区域继续"));
    }
    void OnDownloadFailed(long /*total*/, long /*current*/, const std::string& /*file*/,
                          const std::string& /*app*/) override {
        log::Info(Tagged("下载失败，点击下载区域重新下载"));
    }
    void OnDownloadFinished(long /*total*/, const std::string& /*file*/,
                            const std::string& /*app*/) override {
        log::Info(Tagged("下载完成"));
    }
    void OnInstalled(const std::string& /*file*/, const std::string& /*app*/) override {
        log::Info(Tagged("安装完成，点击下载区域打开"));
    }
};

// The reply only labels the service's offer; the game grants nothing for it.
class AdFunctional::RewardAdPlayAgainController final : public AdPlayAgainController {
public:
    explicit RewardAdPlayAgainController(std::weak_ptr<AdFunctional> ad) : ad_(std::move(ad)) {}
    // The reply is sent even when the AdFunctional is gone, so the client still gets its answer;
    // only storing the count needs it alive. A count of 2 is answered with "金币" and "2个".
    void GetPlayAgainCondition(int nextPlayAgainCount, Reply reply) override {
        log::Info("Reward GetPlayAgainCondition");
        if (auto ad = ad_.lock()) ad->mNextPlayAgainCount = nextPlayAgainCount;
        if (reply) reply({true, "金币", std::to_string(nextPlayAgainCount) + "个"});
    }

private:
    std::weak_ptr<AdFunctional> ad_;
};

AdFunctional::AdFunctional(AdClient& client, AdSettings settings, AdHooks hooks)
    : client_(client), settings_(std::move(settings)), hooks_(std::move(hooks)) {}

AdFunctional::~AdFunctional() {
    // Dropping the shared pointer alone would not call Release on the video.
    ReleaseHeld();
}

// Phone state and location are refused and audio recording is allowed; the coordinates are
// constants, not read from the device.
AdPrivacy AdFunctional::GetPrivacyConfiguration() {
    AdPrivacy privacy;
    privacy.canUsePhoneState = false;
    privacy.canUseRecordAudio = true;
    privacy.canUseLocation = false;
    privacy.latitude = 39.4;
    privacy.longitude = 115.7;
    return privacy;
}

void AdFunctional::InitAd() {
    // The values are matched by position, so their order matters. The client is configured before
    // it is started.
    client_.Configure(
        {settings_.appId, "Quillmere", useMediation, true, GetPrivacyConfiguration()});
    // The client may answer after this object is gone, so the callback holds it weakly. In a
    // constructor weak_from_this would still be empty and the answer would be lost, which is why
    // this is a separate call.
    std::weak_ptr<AdFunctional> self = weak_from_this();
    client_.Start([self](bool success, const std::string& message) {
        if (auto ad = self.lock()) ad->SdkInitCallback(success, message);
    });
}

// A failed start is only logged: the load is tried all the same.
void AdFunctional::SdkInitCallback(bool success, const std::string& message) {
    log::Info("SdkInitCallback success: " + Flag(success) + " message: " + message);
    LoadRewardAd();
}

void AdFunctional::LoadRewardAd() {
    log::Info("Load ExpressReward");
    // The held video is given up before the request, so rewardAd_ stays empty until Loaded runs,
    // and also if the load fails.
    ReleaseHeld();
    AdSlot slot;
    slot.codeId = settings_.slotCode;
    slot.supportDeepLink = true;
    // Without the hook the slot keeps its own default size.
    if (hooks_.screenSize) std::tie(slot.imageWidth, slot.imageHeight) = hooks_.screenSize();
    slot.userId = "user123";
    slot.mediaExtra = "media_extra";
    slot.orientation = AdOrientation::Landscape;
    std::unique_ptr<AdLoader> loader = client_.CreateLoader();
    // Ends quietly without a loader; the next ShowRewardAd that finds no video tries again.
    if (!loader) return;
    // The loader is destroyed on return, while the listener is shared so that the client can keep
    // it for the answer. Events are asked for on the main thread because the members they change
    // have no lock.
    loader->LoadRewardVideoAd(slot, std::make_shared<RewardVideoAdListener>(weak_from_this()),
                              AdThread::Main);
}

void AdFunctional::Loaded(const std::shared_ptr<AdVideo>& video) {
    // A null video is ignored and the one already held stays.
    if (!video) return;
    const AdExtra info = video->MediaExtraInfo();
    log::Info("OnRewardVideoAdLoad info:  expireTimestamp=" + ValueOf(info, "expireTimestamp") +
              ",materialMetaIsFromPreload=" + ValueOf(info, "materialMetaIsFromPreload"));
    log::Info(Tagged("OnRewardVideoAdLoad"));
    std::weak_ptr<AdFunctional> self = weak_from_this();
    // The listeners are attached before the video goes into rewardAd_, so ShowRewardAd cannot play
    // one whose completion would go unheard.
    video->SetInteractionListener(
        std::make_shared<RewardAdInteractionListener>(self,
                                                      [self] {
                                                          if (auto ad = self.lock())
                                                              ad->LoadRewardAd();
                                                      }),
        AdThread::Main);
    video->SetAgainInteractionListener(std::make_shared<RewardAgainAdInteractionListener>(),
                                       AdThread::Main);
    video->SetDownloadListener(std::make_shared<AppDownloadListener>(), AdThread::Main);
    video->SetPlayAgainController(std::make_shared<RewardAdPlayAgainController>(self),
                                  AdThread::Main);
    // Two loads under way (a request that found nothing, then another) leave only the last
    // video held; the one it replaces is discarded rather than forgotten.
    if (rewardAd_ && rewardAd_ != video) rewardAd_->Release();
    // The comparison above matters when the same video is delivered twice: it would otherwise be
    // released and then kept.
    rewardAd_ = video;
}

// No new load is started from here; the next ShowRewardAd without a video does that.
void AdFunctional::LoadFailed(int code, const std::string& message) {
    const std::string text =
        Format("广告OnRewardVideoAdLoadError: code {0}; message {1}", code, message);
    log::Error(Tagged(text));
    if (hooks_.alert) hooks_.alert("", "广告加载失败，请截图并告知开发组：\n" + text);
}

void AdFunctional::ShowRewardAd(std::function<void()> action) {
    if (rewardAd_) {
        // Stored before Show, so it is in place even if events arrive during that call. It
        // replaces an action still pending.
        callbackComplete_ = std::move(action);
        rewardAd_->Show();
        return;
    }
    // With no video the action is discarded, not queued: once the load succeeds, the caller has to
    // ask again.
    LoadRewardAd();
    if (hooks_.alert) hooks_.alert("", kNoVideo);
    log::Info(Tagged(kNoVideo));
}

// The reward runs once: the pending action is taken before it runs.
void AdFunctional::Completed() {
    // A second complete event finds nothing to run. Emptying the member first also means that a
    // reward which calls ShowRewardAd keeps the new action it stores.
    std::function<void()> reward = std::exchange(callbackComplete_, {});
    if (reward) reward();
}

// A video closed without its complete event never pays afterwards.
void AdFunctional::Closed() {
    ReleaseHeld();
    Dropped();
}

void AdFunctional::Dropped() {
    callbackComplete_ = {};
}

void AdFunctional::PlayFailed() {
    // Dropped before the alert, so an action stored by whatever the alert sets off is not wiped.
    Dropped();
    const std::string text = "rewardVideoAd error ";
    log::Info(Tagged(text));
    if (hooks_.alert) hooks_.alert("", "广告播放失败，请截图并告知开发组：\n" + text);
}

void AdFunctional::ReleaseHeld() {
    // The member is emptied before Release, so a close event raised during that call finds nothing
    // held and cannot release the video twice.
    if (std::shared_ptr<AdVideo> held = std::exchange(rewardAd_, {})) held->Release();
}

AdManager::AdManager(AdClient& client, AdSettings settings, AdHooks hooks) {
    // A second manager keeps its ad_ null and starts no client; its PlayRewardAd hands requests to
    // the first.
    if (instance_ != nullptr) {
        log::Warning("AdManager 已经存在，新建的一份已移除");
        return;
    }
    instance_ = this;
    ad_ = std::make_shared<AdFunctional>(client, std::move(settings), std::move(hooks));
    // Called once make_shared has returned, when weak_from_this works.
    ad_->InitAd();
    log::Info("AdManager 创建完毕");
}

AdManager::~AdManager() {
    // Only the registered manager clears the pointer, so destroying a duplicate leaves the first
    // in service.
    if (instance_ == this) instance_ = nullptr;
}

void AdManager::PlayRewardAd(std::function<void()> action) {
    if (ad_) {
        ad_->ShowRewardAd(std::move(action));
    } else if (instance_ != nullptr) {
        // This goes one level deep at most, because the registered manager got its ad_ in its
        // constructor. With no manager registered the action is dropped without running.
        instance_->PlayRewardAd(std::move(action));
    }
}

}  // namespace qm
