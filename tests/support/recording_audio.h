/*
 * Stands in for a sound device: loaded bytes are kept undecoded, and play and stop requests go
 * both into an ordered log and into the per-channel state that IsPlaying reads. Volumes are held
 * apart and never enter the log. Channel values index arrays of three without a bounds check, so
 * they must stay within 0 to 2.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/audio.h"

namespace qm::test {

// An audio output that plays nothing and remembers every request. A channel "plays" from a
// Play until a Stop, whatever the clip's length.
class RecordingAudio final : public ui::AudioOutput {
public:
    struct Call {
        std::string what;  // "play" or "stop"
        ui::AudioChannel channel;
        ui::AudioClip clip;  // for "play"
        bool loop = false;
        friend bool operator==(const Call&, const Call&) = default;
    };

    Result<ui::AudioClip> Load(std::vector<std::uint8_t> wav) override {
        loaded.push_back(std::move(wav));
        // The id is the clip's index in loaded: the first clip gets 0, and the same bytes loaded
        // twice get two ids.
        return ui::AudioClip{static_cast<int>(loaded.size()) - 1};
    }
    void Play(ui::AudioChannel channel, ui::AudioClip clip, bool loop) override {
        calls.push_back({"play", channel, clip, loop});
        // A clip that was never loaded still replaces the channel's state but leaves it not
        // playing: with two clips loaded, id 2 fails the bound.
        state(channel) = {clip.valid() && clip.id < static_cast<int>(loaded.size()), clip, loop};
    }
    void Stop(ui::AudioChannel channel) override {
        calls.push_back({"stop", channel, {}, false});
        state(channel) = {};
    }
    bool IsPlaying(ui::AudioChannel channel) const override { return state(channel).playing; }
    void SetVolume(ui::AudioChannel channel, float volume) override {
        volumes[static_cast<std::size_t>(channel)] =
            std::clamp(volume, 0.0f, 1.0f);  // as outputs do
    }
    float Volume(ui::AudioChannel channel) const override {
        return volumes[static_cast<std::size_t>(channel)];
    }

    struct Playing {
        bool playing = false;
        ui::AudioClip clip;
        bool loop = false;
    };
    Playing& state(ui::AudioChannel channel) { return channels[static_cast<std::size_t>(channel)]; }
    const Playing& state(ui::AudioChannel channel) const {
        return channels[static_cast<std::size_t>(channel)];
    }

    std::vector<std::vector<std::uint8_t>> loaded;
    std::vector<Call> calls;
    std::array<Playing, 3> channels{};
    std::array<float, 3> volumes{1, 1, 1};
};

}  // namespace qm::test
