#pragma once

#include <memory>

#include "services/ad_service.h"

namespace qm {

namespace ui {
class Interface;
}

// The ad service as the game ships it: local and offline. Its only video is the house video
// (HouseVideoWindow), drawn over the active scene; a load takes a moment of frame time, then
// the video is ready. It offers no play-again videos and no app downloads. Every callback
// arrives on the interface thread, on a later frame than the call that asked.
class LocalAds final : public AdClient {
public:
    static constexpr float kLoadSeconds = 1.5f;

    explicit LocalAds(ui::Interface& ui) : ui_(ui) {}
    LocalAds(const LocalAds&) = delete;
    LocalAds& operator=(const LocalAds&) = delete;

    void Configure(const AdClientConfig& config) override;
    void Start(InitCallback callback) override;
    std::unique_ptr<AdLoader> CreateLoader() override;

    bool configured() const { return configured_; }

    class Video;

private:
    class Loader;
    void Load(const std::shared_ptr<AdLoadListener>& listener);

    ui::Interface& ui_;
    bool configured_ = false;
    std::shared_ptr<const void> alive_ = std::make_shared<int>(0);
};

}  // namespace qm
