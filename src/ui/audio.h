#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "core/util/result.h"

struct Mix_Chunk;

namespace qm::ui {

// Music loops; effects and the interface's sounds play once, each on a channel of its own so
// that a click never cuts an effect short.
enum class AudioChannel { Music = 0, Effects = 1, Interface = 2 };

// A clip loaded into an output; meaningful only to the output that made it.
struct AudioClip {
    int id = -1;
    bool valid() const { return id >= 0; }
    friend bool operator==(AudioClip, AudioClip) = default;
};

// The channels, each playing one clip at a time at its own volume.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Takes a WAV file's bytes and keeps them as long as the output lives.
    virtual Result<AudioClip> Load(std::vector<std::uint8_t> wav) = 0;
    // Stops what the channel plays and starts clip from its beginning, repeating it while
    // loop is set. A clip this output did not make leaves the channel stopped.
    virtual void Play(AudioChannel channel, AudioClip clip, bool loop) = 0;
    virtual void Stop(AudioChannel channel) = 0;
    virtual bool IsPlaying(AudioChannel channel) const = 0;
    // 0 silent to 1 full; values outside are clamped.
    virtual void SetVolume(AudioChannel channel, float volume) = 0;
    virtual float Volume(AudioChannel channel) const = 0;
};

// The output on SDL_mixer: mixer channel 0 plays music, 1 effects and 2 the interface's
// sounds. When no audio device
// opens, it logs one warning and goes on silently: every call behaves the same, is-playing
// included, and nothing is heard. One at a time: the mixer is global.
class Audio final : public AudioOutput {
public:
    static constexpr int kFrequency = 22050;

    Audio();
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool silent() const { return !opened_; }

    Result<AudioClip> Load(std::vector<std::uint8_t> wav) override;
    void Play(AudioChannel channel, AudioClip clip, bool loop) override;
    void Stop(AudioChannel channel) override;
    bool IsPlaying(AudioChannel channel) const override;
    void SetVolume(AudioChannel channel, float volume) override;
    float Volume(AudioChannel channel) const override;

private:
    using Clock = std::chrono::steady_clock;

    struct Clip {
        std::vector<std::uint8_t> wav;
        Mix_Chunk* chunk = nullptr;  // null while silent
        Clock::duration length{};
    };
    // What a channel would play; kept while silent so that is-playing stays truthful.
    struct Channel {
        float volume = 1;
        bool playing = false;
        bool loop = false;
        Clock::time_point ends{};
    };

    Channel& channel(AudioChannel c) { return channels_[static_cast<std::size_t>(c)]; }
    const Channel& channel(AudioChannel c) const { return channels_[static_cast<std::size_t>(c)]; }

    std::vector<Clip> clips_;
    std::array<Channel, 3> channels_{};
    bool startedAudio_ = false;
    bool opened_ = false;
};

}  // namespace qm::ui
