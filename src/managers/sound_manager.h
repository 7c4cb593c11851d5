#pragma once

#include <array>
#include <filesystem>
#include <span>
#include <string_view>

#include "core/data/config_data.h"
#include "core/util/random.h"
#include "managers/live_instance.h"
#include "ui/audio.h"

namespace qm {

// The game's music and effects, asked for by scene or event name. Three channels: music,
// which loops, effects, which play once, and the interface's own sounds (a click, a strike),
// which play once beside the effects and never cut them short. Lives for the whole run; a
// second one made while the first lives is removed and does nothing.
class SoundManager final : public LiveInstance<SoundManager> {
public:
    // Makes the game's clips from the recipes in the folder (content/sound), loads them into
    // output and sets the channels' volumes from the settings. A recipe that cannot be read
    // or made is logged and leaves its clip silent.
    SoundManager(ui::AudioOutput& output, ConfigData& config, Random& random,
                 const std::filesystem::path& recipes);

    // "City" and "Fight" loop their music; any other name stops the music.
    void PlayMusicByScene(std::string_view scene);
    // "FightStart", "FightEnd" and "FightFit" play their effect once; any other name stops
    // the effect channel.
    void PlaySoundByScene(std::string_view scene);
    // "Click" (a button) and "Strike" (a blow in a battle) play once on the interface's
    // channel; any other name stops that channel.
    void PlayInterfaceSound(std::string_view name);
    // Each restarts its channel with clip from the beginning, even when it is the clip
    // already playing.
    void PlayMusic(ui::AudioClip clip, bool isLoop = true);
    void PlaySound(ui::AudioClip clip, bool isLoop = false);
    // Plays one of clips, drawn evenly, on the effect channel, looping as it last did.
    void RandomizeSfx(std::span<const ui::AudioClip> clips);
    void StopMusic();
    void StopSound();

    // The channels' volumes, 0 to 1, as the settings panel shows and moves them. Setting one
    // applies it to its channel and keeps the channel's value in the settings (music, sound);
    // writing the settings file is the caller's (a deferred save). The interface's sounds
    // follow the effects' volume.
    float musicVolume() const;
    void SetMusicVolume(float volume);
    float soundVolume() const;
    void SetSoundVolume(float volume);

    std::array<ui::AudioClip, 2> musicClips{};      // 0 city, 1 battle
    std::array<ui::AudioClip, 3> soundClips{};      // 0 FightStart, 1 FightEnd, 2 FightFit
    std::array<ui::AudioClip, 2> interfaceClips{};  // 0 Click, 1 Strike
    // A pitch range for effects; nothing uses it yet.
    float lowPitchRange = 0.95f;
    float highPitchRange = 1.05f;

private:
    ui::AudioOutput& output_;
    ConfigData& config_;
    Random& random_;
    bool soundLoop_ = false;  // the effect channel's looping, as RandomizeSfx keeps it
};

}  // namespace qm
