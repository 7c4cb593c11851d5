#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace qm {

// The rewarded-video ad service's client, as the game uses it: set up once, then one loader
// request per video, listeners attached to each loaded video, show and release. The client
// may be an outside service's or the game's own house videos (LocalAds).

// Where the client delivers a listener's callbacks. The game asks for the interface thread
// every time, so what it holds needs no locking.
enum class AdThread : std::uint8_t { Main, Service };

struct AdPrivacy {
    bool canUsePhoneState = false;
    bool canUseRecordAudio = true;
    bool canUseLocation = false;
    double latitude = 39.4;  // reported in place of a location
    double longitude = 115.7;
};

struct AdClientConfig {
    std::string appId;
    std::string appName;
    bool useMediation = false;
    bool debug = false;
    AdPrivacy privacy;
};

enum class AdOrientation : std::uint8_t { Portrait, Landscape };

// What one loader request asks for.
struct AdSlot {
    std::string codeId;
    bool supportDeepLink = false;
    int imageWidth = 0;  // pixels
    int imageHeight = 0;
    std::string userId;
    std::string mediaExtra;
    AdOrientation orientation = AdOrientation::Portrait;
};

using AdExtra = std::map<std::string, std::string>;

// Play events of a shown video (the first showing or a play-again one).
class AdInteractionListener {
public:
    virtual ~AdInteractionListener() = default;
    virtual void OnAdShow() = 0;
    virtual void OnAdVideoBarClick() = 0;
    virtual void OnAdClose() = 0;
    virtual void OnVideoComplete() = 0;
    virtual void OnVideoError() = 0;
    virtual void OnVideoSkip() = 0;
    virtual void OnRewardArrived(bool valid, int rewardType, const AdExtra& extraInfo) = 0;
};

// Download events of an app a video advertises.
class AdDownloadListener {
public:
    virtual ~AdDownloadListener() = default;
    virtual void OnIdle() = 0;
    virtual void OnDownloadActive(long total, long current, const std::string& file,
                                  const std::string& app) = 0;
    virtual void OnDownloadPaused(long total, long current, const std::string& file,
                                  const std::string& app) = 0;
    virtual void OnDownloadFailed(long total, long current, const std::string& file,
                                  const std::string& app) = 0;
    virtual void OnDownloadFinished(long total, const std::string& file,
                                    const std::string& app) = 0;
    virtual void OnInstalled(const std::string& file, const std::string& app) = 0;
};

// The game's answer to the service's offer of another video after this one.
struct AdPlayAgainReply {
    bool allowed = false;
    std::string rewardName;
    std::string rewardAmount;
};

class AdPlayAgainController {
public:
    using Reply = std::function<void(const AdPlayAgainReply&)>;
    virtual ~AdPlayAgainController() = default;
    virtual void GetPlayAgainCondition(int nextPlayAgainCount, Reply reply) = 0;
};

// A loaded rewarded video.
class AdVideo {
public:
    virtual ~AdVideo() = default;
    // Holds the keys "expireTimestamp" and "materialMetaIsFromPreload".
    virtual AdExtra MediaExtraInfo() const = 0;
    virtual void SetInteractionListener(std::shared_ptr<AdInteractionListener> listener,
                                        AdThread thread) = 0;
    virtual void SetAgainInteractionListener(std::shared_ptr<AdInteractionListener> listener,
                                             AdThread thread) = 0;
    virtual void SetDownloadListener(std::shared_ptr<AdDownloadListener> listener,
                                     AdThread thread) = 0;
    virtual void SetPlayAgainController(std::shared_ptr<AdPlayAgainController> controller,
                                        AdThread thread) = 0;
    virtual void Show() = 0;
    // Discards the video; its events that are under way still arrive.
    virtual void Release() = 0;
};

// Results of one request: exactly one of OnError and OnRewardVideoAdLoad, and perhaps the
// cached notices after a load.
class AdLoadListener {
public:
    virtual ~AdLoadListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnRewardVideoAdLoad(std::shared_ptr<AdVideo> video) = 0;
    virtual void OnRewardVideoCached() = 0;
    virtual void OnRewardVideoCached(std::shared_ptr<AdVideo> video) = 0;
    virtual void OnExpressRewardVideoAdLoad(std::shared_ptr<AdVideo> video) = 0;
};

class AdLoader {
public:
    virtual ~AdLoader() = default;
    virtual void LoadRewardVideoAd(const AdSlot& slot, std::shared_ptr<AdLoadListener> listener,
                                   AdThread thread) = 0;
};

class AdClient {
public:
    using InitCallback = std::function<void(bool success, const std::string& message)>;
    virtual ~AdClient() = default;
    virtual void Configure(const AdClientConfig& config) = 0;
    // Calls back once, later, with whether the client is ready.
    virtual void Start(InitCallback callback) = 0;
    virtual std::unique_ptr<AdLoader> CreateLoader() = 0;
};

}  // namespace qm
