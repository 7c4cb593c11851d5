/*
 * Turns scene, event and button names into playback on three channels of one audio output. The
 * constructor makes the clips up front from text recipes and stores them in fixed arrays, so a
 * later request by name comes down to an array index. An unknown name is logged and silences its
 * channel instead of leaving the previous clip running. The methods that play, stop or set a
 * volume first ask removed(), because a removed duplicate holds empty clips and must not touch the
 * output and settings it shares with the live instance.
 */
#include "managers/sound_manager.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/io/files.h"
#include "core/util/log.h"
#include "sound/wav.h"

namespace qm {

namespace {

// The clip made from the recipe file name.txt in the folder; an invalid clip, logged, when
// the recipe cannot be read or made.
ui::AudioClip LoadClip(ui::AudioOutput& output, const std::filesystem::path& recipes,
                       const std::string& name) {
    const std::string file = name + ".txt";
    Result<std::string> text = ReadFileBytes(recipes / file);
    // A failed read hands its error to wav, and wav hands its own to clip, so the single check
    // below covers reading, making and loading.
    Result<std::vector<std::uint8_t>> wav =
        text ? sound::MakeClip(*text) : Result<std::vector<std::uint8_t>>(text.error());
    Result<ui::AudioClip> clip = wav ? output.Load(std::move(wav.value())) : wav.error();
    if (!clip) {
        log::Error("声音 " + file + " 无法使用：" + clip.message());
        return {};
    }
    return *clip;
}

}  // namespace

SoundManager::SoundManager(ui::AudioOutput& output, ConfigData& config, Random& random,
                           const std::filesystem::path& recipes)
    : LiveInstance("SoundManager"), output_(output), config_(config), random_(random) {
    // A removed duplicate leaves before the volumes are set; otherwise it would reset the channels
    // the live instance is using.
    if (removed()) return;
    // The order inside these lists is what the lookups by name index, so a reordered clip needs
    // its index changed there too.
    musicClips = {LoadClip(output_, recipes, "city"), LoadClip(output_, recipes, "battle")};
    soundClips = {LoadClip(output_, recipes, "fight_start"),
                  LoadClip(output_, recipes, "fight_end"), LoadClip(output_, recipes, "fight_fit")};
    interfaceClips = {LoadClip(output_, recipes, "click"), LoadClip(output_, recipes, "strike")};
    output_.SetVolume(ui::AudioChannel::Music, config.music);
    output_.SetVolume(ui::AudioChannel::Effects, config.sound);
    output_.SetVolume(ui::AudioChannel::Interface, config.sound);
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
        // Goes through PlaySound with its default, which also resets soundLoop_, so a later
        // RandomizeSfx plays once.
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

void SoundManager::PlayInterfaceSound(std::string_view name) {
    if (removed()) return;
    if (name == "Click") {
        // Bypasses PlaySound on purpose of state: soundLoop_ describes the effect channel alone.
        output_.Play(ui::AudioChannel::Interface, interfaceClips[0], false);
    } else if (name == "Strike") {
        output_.Play(ui::AudioChannel::Interface, interfaceClips[1], false);
    } else {
        log::Error("未知的界面声音");
        output_.Stop(ui::AudioChannel::Interface);
    }
}

void SoundManager::PlayMusic(ui::AudioClip clip, bool isLoop) {
    if (removed()) return;
    output_.Play(ui::AudioChannel::Music, clip, isLoop);
}

void SoundManager::PlaySound(ui::AudioClip clip, bool isLoop) {
    if (removed()) return;
    // Remembered for RandomizeSfx: after PlaySound(clip, true) a random pick loops too. StopSound
    // leaves the value as it is.
    soundLoop_ = isLoop;
    output_.Play(ui::AudioChannel::Effects, clip, isLoop);
}

void SoundManager::RandomizeSfx(std::span<const ui::AudioClip> clips) {
    // An empty span has to be refused before the draw, whose range would otherwise be 0 to -1.
    if (removed() || clips.empty()) return;
    // Both ends can be drawn: three clips give 0 to 2.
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
    // Read back after the set, so the settings hold the value the output reports and not the raw
    // argument.
    config_.music = output_.Volume(ui::AudioChannel::Music);
}

float SoundManager::soundVolume() const {
    return output_.Volume(ui::AudioChannel::Effects);
}

void SoundManager::SetSoundVolume(float volume) {
    if (removed()) return;
    output_.SetVolume(ui::AudioChannel::Effects, volume);
    output_.SetVolume(ui::AudioChannel::Interface, volume);
    config_.sound = output_.Volume(ui::AudioChannel::Effects);
}

}  // namespace qm
