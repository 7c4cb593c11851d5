/*
 * Plays loaded WAV clips on fixed mixer channels and keeps its own record of what each channel
 * plays, so that its answers hold without a device too. The constructor settles opened_, and the
 * other methods branch on it. Load stores a clip and returns its index in clips_, which Play later
 * uses to find the samples and the length.
 */
#include "ui/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <string>

#include "core/util/log.h"

namespace qm::ui {

namespace {

int MixChannel(AudioChannel c) {
    return static_cast<int>(c);
}

// How long the decoded samples play, from the WAV's own format.
std::chrono::steady_clock::duration Length(const SDL_AudioSpec& decoded, Uint32 bytes) {
    // A frame is one sample for each channel: 16-bit stereo takes 16 / 8 * 2 = 4 bytes, so 88200
    // bytes at 22050 Hz are 22050 frames, or one second.
    const int frameBytes = SDL_AUDIO_BITSIZE(decoded.format) / 8 * decoded.channels;
    if (frameBytes <= 0 || decoded.freq <= 0) return {};
    const Uint32 frames = bytes / static_cast<Uint32>(frameBytes);  // a partial frame never plays
    const double seconds = static_cast<double>(frames) / decoded.freq;
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds));
}

}  // namespace

Audio::Audio() {
    std::string failure;
    // startedAudio_ is set only when this object started the subsystem, so audio that was already
    // running is not shut down here.
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            startedAudio_ = true;
        } else {
            failure = SDL_GetError();
        }
    }
    if (failure.empty()) {
        if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) == 0) {
            opened_ = true;
            Mix_AllocateChannels(static_cast<int>(channels_.size()));
        } else {
            failure = Mix_GetError();
        }
    }
    if (!opened_) {
        if (startedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        startedAudio_ = false;
        log::Warning("没有可用的音频设备，游戏静音运行：" + failure);
    }
    // Runs once opened_ is settled, so the mixer receives the starting volume as well as
    // channels_.
    for (AudioChannel c : {AudioChannel::Music, AudioChannel::Effects, AudioChannel::Interface}) {
        SetVolume(c, 1);
    }
}

Audio::~Audio() {
    if (opened_) {
        // Playback stops before the chunks it reads are freed, and the chunks go before the mixer
        // closes.
        Mix_HaltChannel(-1);
        for (Clip& clip : clips_) {
            Mix_FreeChunk(clip.chunk);
        }
        Mix_CloseAudio();
    }
    if (startedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Result<AudioClip> Audio::Load(std::vector<std::uint8_t> wav) {
    Clip clip;
    clip.wav = std::move(wav);
    const int size = static_cast<int>(clip.wav.size());
    // Decoding once without the mixer checks the bytes the same way with or without a device
    // and gives the clip's length for a silent is-playing.
    SDL_AudioSpec decoded{};
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV_RW(SDL_RWFromConstMem(clip.wav.data(), size), 1, &decoded, &samples, &bytes) ==
        nullptr) {
        return Error{std::string("音频无法读取：") + SDL_GetError()};
    }
    SDL_FreeWAV(samples);
    clip.length = Length(decoded, bytes);
    if (opened_) {
        // A failure here returns before push_back, so it uses up no id.
        clip.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(clip.wav.data(), size), 1);
        if (clip.chunk == nullptr) return Error{std::string("音频无法读取：") + Mix_GetError()};
    }
    clips_.push_back(std::move(clip));
    return AudioClip{static_cast<int>(clips_.size()) - 1};
}

void Audio::Play(AudioChannel c, AudioClip clip, bool loop) {
    Stop(c);
    if (!clip.valid() || clip.id >= static_cast<int>(clips_.size())) return;
    const Clip& played = clips_[static_cast<std::size_t>(clip.id)];
    if (opened_ && Mix_PlayChannel(MixChannel(c), played.chunk, loop ? -1 : 0) < 0) {
        log::Warning(std::string("音频无法播放：") + Mix_GetError());
        return;
    }
    Channel& ch = channel(c);
    ch.playing = true;
    ch.loop = loop;
    ch.ends = Clock::now() + played.length;
}

void Audio::Stop(AudioChannel c) {
    // The mixer and the record are both cleared; Play relies on this when it returns early.
    if (opened_) Mix_HaltChannel(MixChannel(c));
    channel(c).playing = false;
}

bool Audio::IsPlaying(AudioChannel c) const {
    // The mixer knows when a one-shot clip has run out. The playing flag stays set after the end,
    // so the silent path compares the clock with ends.
    if (opened_) return Mix_Playing(MixChannel(c)) != 0;
    const Channel& ch = channel(c);
    return ch.playing && (ch.loop || Clock::now() < ch.ends);
}

void Audio::SetVolume(AudioChannel c, float volume) {
    if (!(volume >= 0)) volume = 0;  // NaN too
    if (volume > 1) volume = 1;
    channel(c).volume = volume;
    if (opened_) {
        Mix_Volume(MixChannel(c), static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    }
}

float Audio::Volume(AudioChannel c) const {
    return channel(c).volume;
}

}  // namespace qm::ui
