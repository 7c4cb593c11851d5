#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "services/ad_service.h"

namespace qm::test {

// A loaded video of the scripted client: it keeps what the game attached, and the test plays
// its events through those listeners by hand.
class ScriptedAdVideo final : public AdVideo {
public:
    AdExtra MediaExtraInfo() const override { return extra; }
    void SetInteractionListener(std::shared_ptr<AdInteractionListener> listener,
                                AdThread thread) override {
        play = std::move(listener);
        threads.push_back(thread);
    }
    void SetAgainInteractionListener(std::shared_ptr<AdInteractionListener> listener,
                                     AdThread thread) override {
        again = std::move(listener);
        threads.push_back(thread);
    }
    void SetDownloadListener(std::shared_ptr<AdDownloadListener> listener,
                             AdThread thread) override {
        download = std::move(listener);
        threads.push_back(thread);
    }
    void SetPlayAgainController(std::shared_ptr<AdPlayAgainController> controller,
                                AdThread thread) override {
        playAgain = std::move(controller);
        threads.push_back(thread);
    }
    void Show() override { ++shows; }
    void Release() override { ++releases; }

    AdExtra extra{{"expireTimestamp", "1767225600"}, {"materialMetaIsFromPreload", "true"}};
    std::shared_ptr<AdInteractionListener> play;
    std::shared_ptr<AdInteractionListener> again;
    std::shared_ptr<AdDownloadListener> download;
    std::shared_ptr<AdPlayAgainController> playAgain;
    std::vector<AdThread> threads;
    int shows = 0;
    int releases = 0;
};

// An ad service client a test answers by hand: it records what the game passed and holds
// the start callback and every load request until the test answers them.
class ScriptedAds final : public AdClient {
public:
    struct Request {
        AdSlot slot;
        std::shared_ptr<AdLoadListener> listener;
        AdThread thread;
    };

    void Configure(const AdClientConfig& c) override {
        config = c;
        ++configures;
    }
    void Start(InitCallback callback) override { started = std::move(callback); }
    std::unique_ptr<AdLoader> CreateLoader() override { return std::make_unique<Loader>(*this); }

    // Answers the start.
    void FinishStart(bool success = true, const std::string& message = "ok") {
        InitCallback callback = std::exchange(started, {});
        if (callback) callback(success, message);
    }
    // Answers the oldest open request with a video, or with a failure.
    std::shared_ptr<ScriptedAdVideo> Load() {
        auto video = std::make_shared<ScriptedAdVideo>();
        if (Request r = Take(); r.listener) r.listener->OnRewardVideoAdLoad(video);
        return video;
    }
    void Fail(int code, const std::string& message) {
        if (Request r = Take(); r.listener) r.listener->OnError(code, message);
    }
    Request Take() {
        if (open.empty()) return {};
        Request r = std::move(open.front());
        open.erase(open.begin());
        return r;
    }

    AdClientConfig config;
    int configures = 0;
    InitCallback started;
    std::vector<Request> open;  // requests not yet answered, oldest first
    int requests = 0;

private:
    class Loader final : public AdLoader {
    public:
        explicit Loader(ScriptedAds& ads) : ads_(ads) {}
        void LoadRewardVideoAd(const AdSlot& slot, std::shared_ptr<AdLoadListener> listener,
                               AdThread thread) override {
            ++ads_.requests;
            ads_.open.push_back({slot, std::move(listener), thread});
        }

    private:
        ScriptedAds& ads_;
    };
};

}  // namespace qm::test
