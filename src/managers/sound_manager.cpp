#include "managers/sound_manager.h"

#include <cstdint>
#include <vector>

#include "core/util/log.h"
#include "managers/sound_clips.h"

namespace qm {

namespace {

ui::AudioClip LoadClip(ui::AudioOutput& output, std::vector<std::uint8_t> wav) {
    Result<ui::AudioClip> clip = output.Load(std::move(wav));
    if (!clip) {
        log::Error(clip.message());
        return {};
    }
    return *clip;
}

}  // namespace

SoundManager::SoundManager(ui::AudioOutput& output, ConfigData& config, Random& random)
    : LiveInstance("SoundManager"), output_(output), config_(config), random_(random) {
    if (removed()) return;
    musicClips = {LoadClip(output_, clips::CityTheme()), LoadClip(output_, clips::BattleTheme())};
    soundClips = {LoadClip(output_, clips::FightStart()), LoadClip(output_, clips::FightEnd()),
                  LoadClip(output_, clips::FightFit())};
    output_.SetVolume(ui::AudioChannel::Music, config.music);
    output_.SetVolume(ui::AudioChannel::Effects, config.sound);
}

void SoundManager::PlayMusicByScene(std::string_view scene) {
    if (removed()) return;
    if (scene == "City") {
        PlayMusic(musicClips[0]);
    } else if (scene == "Fight") {
        PlayMusic(musicClips[1]);
    } else {
        log::Error("未知的场景");
        StopMusic();
    }
}

void SoundManager::PlaySoundByScene(std::string_view scene) {
    if (removed()) return;
    if (scene == "FightStart") {
        PlaySound(soundClips[0]);
    } else if (scene == "FightEnd") {
        PlaySound(soundClips[1]);
    } else if (scene == "FightFit") {
        PlaySound(soundClips[2]);
    } else {
        log::Error("未知的场景");
        StopSound();
    }
}

void SoundManager::PlayMusic(ui::AudioClip clip, bool isLoop) {
    if (removed()) return;
    output_.Play(ui::AudioChannel::Music, clip, isLoop);
}

void SoundManager::PlaySound(ui::AudioClip clip, bool isLoop) {
    if (removed()) return;
    soundLoop_ = isLoop;
    output_.Play(ui::AudioChannel::Effects, clip, isLoop);
}

void SoundManager::RandomizeSfx(std::span<const ui::AudioClip> clips) {
    if (removed() || clips.empty()) return;
    const int pick = random_.Int(0, static_cast<int>(clips.size()) - 1);
    output_.Play(ui::AudioChannel::Effects, clips[static_cast<std::size_t>(pick)], soundLoop_);
}

void SoundManager::StopMusic() {
    if (removed()) return;
    output_.Stop(ui::AudioChannel::Music);
}

void SoundManager::StopSound() {
    if (removed()) return;
    output_.Stop(ui::AudioChannel::Effects);
}

float SoundManager::musicVolume() const {
    return output_.Volume(ui::AudioChannel::Music);
}

void SoundManager::SetMusicVolume(float volume) {
    if (removed()) return;
    output_.SetVolume(ui::AudioChannel::Music, volume);
    config_.music = output_.Volume(ui::AudioChannel::Music);
}

float SoundManager::soundVolume() const {
    return output_.Volume(ui::AudioChannel::Effects);
}

void SoundManager::SetSoundVolume(float volume) {
    if (removed()) return;
    output_.SetVolume(ui::AudioChannel::Effects, volume);
    config_.sound = output_.Volume(ui::AudioChannel::Effects);
}

}  // namespace qm
