#include "managers/sound_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "managers/sound_clips.h"
#include "support/case_name.h"
#include "support/recording.h"
#include "support/recording_audio.h"

namespace qm {
namespace {

using test::PrintTo;

using ui::AudioChannel;
using Call = test::RecordingAudio::Call;

Call Play(AudioChannel channel, ui::AudioClip clip, bool loop) {
    return {"play", channel, clip, loop};
}
Call Stop(AudioChannel channel) {
    return {"stop", channel, {}, false};
}

class Sound : public ::testing::Test {
protected:
    SoundManager& Start() {
        manager = std::make_unique<SoundManager>(audio, config, random);
        return *manager;
    }
    std::vector<Call> On(AudioChannel channel) const {
        std::vector<Call> out;
        for (const Call& c : audio.calls) {
            if (c.channel == channel) out.push_back(c);
        }
        return out;
    }

    test::RecordingAudio audio;
    ConfigData config;
    test::ScriptedRandom random{3};
    test::LogCapture log;
    std::unique_ptr<SoundManager> manager;
};

TEST_F(Sound, StartLoadsTheClipsAndTakesTheVolumesFromTheSettings) {
    config.music = 0.25f;
    config.sound = 0.8f;
    SoundManager& sound = Start();
    EXPECT_EQ(SoundManager::instance(), &sound);
    EXPECT_EQ(audio.loaded.size(), 5u);
    EXPECT_FLOAT_EQ(audio.Volume(AudioChannel::Music), 0.25f);
    EXPECT_FLOAT_EQ(audio.Volume(AudioChannel::Effects), 0.8f);
    EXPECT_FLOAT_EQ(sound.musicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(sound.soundVolume(), 0.8f);
    EXPECT_TRUE(audio.calls.empty());  // the title asks for nothing, so nothing plays yet
}

struct SceneCase {
    const char* name;
    bool music;  // asked through PlayMusicByScene, else PlaySoundByScene
    int index;   // into musicClips or soundClips
    std::function<std::vector<std::uint8_t>()> clip;
};

class SceneNames : public Sound, public ::testing::WithParamInterface<SceneCase> {};

// The name picks its clip; asking again restarts it rather than letting it run on.
TEST_P(SceneNames, PlayTheirClipFromTheBeginning) {
    const SceneCase& c = GetParam();
    SoundManager& sound = Start();
    const ui::AudioClip clip = c.music ? sound.musicClips[static_cast<std::size_t>(c.index)]
                                       : sound.soundClips[static_cast<std::size_t>(c.index)];
    ASSERT_TRUE(clip.valid());
    EXPECT_EQ(audio.loaded[static_cast<std::size_t>(clip.id)], c.clip());

    const AudioChannel channel = c.music ? AudioChannel::Music : AudioChannel::Effects;
    for (int i = 0; i < 2; ++i) {
        c.music ? sound.PlayMusicByScene(c.name) : sound.PlaySoundByScene(c.name);
    }
    const Call play = Play(channel, clip, c.music);
    EXPECT_EQ(audio.calls, (std::vector<Call>{play, play}));
    EXPECT_TRUE(audio.IsPlaying(channel));
    EXPECT_TRUE(log.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Sound, SceneNames,
                         ::testing::Values(SceneCase{"City", true, 0, clips::CityTheme},
                                           SceneCase{"Fight", true, 1, clips::BattleTheme},
                                           SceneCase{"FightStart", false, 0, clips::FightStart},
                                           SceneCase{"FightEnd", false, 1, clips::FightEnd},
                                           SceneCase{"FightFit", false, 2, clips::FightFit}),
                         test::CaseName{});

struct UnknownCase {
    const char* name;
    const char* scene;
    bool music;
};

class UnknownNames : public Sound, public ::testing::WithParamInterface<UnknownCase> {};

TEST_P(UnknownNames, StopTheirChannelAndLogAnError) {
    const UnknownCase& c = GetParam();
    SoundManager& sound = Start();
    sound.PlayMusicByScene("City");
    sound.PlaySoundByScene("FightStart");
    audio.calls.clear();

    c.music ? sound.PlayMusicByScene(c.scene) : sound.PlaySoundByScene(c.scene);

    const AudioChannel channel = c.music ? AudioChannel::Music : AudioChannel::Effects;
    const AudioChannel other = c.music ? AudioChannel::Effects : AudioChannel::Music;
    EXPECT_EQ(audio.calls, std::vector<Call>{Stop(channel)});
    EXPECT_FALSE(audio.IsPlaying(channel));
    EXPECT_TRUE(audio.IsPlaying(other));
    using Line = std::pair<log::Level, std::string>;
    EXPECT_EQ(log.lines, (std::vector<Line>{{log::Level::Error, "未知的场景"}}));
}

// Scene names belong to one channel only, and the title and credits have no music.
INSTANTIATE_TEST_SUITE_P(Sound, UnknownNames,
                         ::testing::Values(UnknownCase{"MusicMain", "Main", true},
                                           UnknownCase{"MusicCredits", "Credits", true},
                                           UnknownCase{"MusicForAnEffect", "FightStart", true},
                                           UnknownCase{"MusicLowerCase", "city", true},
                                           UnknownCase{"EffectEmpty", "", false},
                                           UnknownCase{"EffectForAScene", "Fight", false}),
                         test::CaseName{});

TEST_F(Sound, MusicAtVolumeZeroPlaysSilentlyAndEffectsKeepTheirOwn) {
    config.music = 0;
    SoundManager& sound = Start();
    sound.PlayMusicByScene("City");
    sound.PlaySoundByScene("FightStart");
    EXPECT_TRUE(audio.IsPlaying(AudioChannel::Music));
    EXPECT_TRUE(audio.IsPlaying(AudioChannel::Effects));
    EXPECT_FLOAT_EQ(audio.Volume(AudioChannel::Music), 0);
    EXPECT_FLOAT_EQ(audio.Volume(AudioChannel::Effects), 0.6f);
}

// A battle from its start to the way back, as the battle and the city screen ask.
TEST_F(Sound, ReturningFromBattleRestartsTheCityMusic) {
    SoundManager& sound = Start();
    const ui::AudioClip city = sound.musicClips[0];
    const ui::AudioClip battle = sound.musicClips[1];
    sound.PlayMusicByScene("City");
    sound.PlayMusicByScene("Fight");
    sound.PlaySoundByScene("FightStart");
    sound.StopMusic();
    sound.PlaySoundByScene("FightEnd");
    sound.PlayMusicByScene("City");
    EXPECT_EQ(On(AudioChannel::Music),
              (std::vector<Call>{Play(AudioChannel::Music, city, true),
                                 Play(AudioChannel::Music, battle, true), Stop(AudioChannel::Music),
                                 Play(AudioChannel::Music, city, true)}));
    EXPECT_EQ(On(AudioChannel::Effects),
              (std::vector<Call>{Play(AudioChannel::Effects, sound.soundClips[0], false),
                                 Play(AudioChannel::Effects, sound.soundClips[1], false)}));
}

TEST_F(Sound, PlayMusicLoopsAndPlaySoundPlaysOnceUnlessTold) {
    SoundManager& sound = Start();
    const ui::AudioClip clip = sound.soundClips[2];
    sound.PlayMusic(clip);
    sound.PlaySound(clip);
    sound.PlayMusic(clip, false);
    sound.PlaySound(clip, true);
    EXPECT_EQ(audio.calls, (std::vector<Call>{Play(AudioChannel::Music, clip, true),
                                              Play(AudioChannel::Effects, clip, false),
                                              Play(AudioChannel::Music, clip, false),
                                              Play(AudioChannel::Effects, clip, true)}));
}

TEST_F(Sound, RandomizeSfxDrawsFromTheWholePoolAndKeepsTheEffectLooping) {
    SoundManager& sound = Start();
    const std::vector<ui::AudioClip> pool(sound.soundClips.begin(), sound.soundClips.end());
    random.ints = {2, 0};
    sound.RandomizeSfx(pool);
    sound.PlaySound(sound.musicClips[0], true);
    sound.RandomizeSfx(pool);
    sound.RandomizeSfx({});
    EXPECT_EQ(random.intRanges, (std::vector<std::pair<int, int>>{{0, 2}, {0, 2}}));
    EXPECT_EQ(audio.calls,
              (std::vector<Call>{Play(AudioChannel::Effects, pool[2], false),
                                 Play(AudioChannel::Effects, sound.musicClips[0], true),
                                 Play(AudioChannel::Effects, pool[0], true)}));
}

// What the settings panel does with its sliders: the channel moves and the settings keep
// the channel's value, clamped as the channel holds it.
TEST_F(Sound, VolumesSetByThePanelReachTheChannelsAndTheSettings) {
    SoundManager& sound = Start();
    sound.SetMusicVolume(0.3f);
    sound.SetSoundVolume(1.7f);
    EXPECT_FLOAT_EQ(sound.musicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(sound.soundVolume(), 1);
    EXPECT_FLOAT_EQ(audio.Volume(AudioChannel::Music), 0.3f);
    EXPECT_FLOAT_EQ(audio.Volume(AudioChannel::Effects), 1);
    EXPECT_FLOAT_EQ(config.music, 0.3f);
    EXPECT_FLOAT_EQ(config.sound, 1);
}

TEST_F(Sound, ASecondManagerLoadsNothingAndPlaysNothing) {
    SoundManager& first = Start();
    test::RecordingAudio otherAudio;
    ConfigData quiet;
    quiet.music = 0;
    SoundManager second(otherAudio, quiet, random);
    EXPECT_TRUE(second.removed());
    EXPECT_EQ(SoundManager::instance(), &first);
    EXPECT_TRUE(log.Contains(log::Level::Warning, "SoundManager"));

    second.PlayMusicByScene("City");
    second.PlaySoundByScene("Nowhere");
    second.SetMusicVolume(0.5f);
    EXPECT_TRUE(otherAudio.loaded.empty());
    EXPECT_TRUE(otherAudio.calls.empty());
    EXPECT_FLOAT_EQ(otherAudio.Volume(AudioChannel::Music), 1);
    EXPECT_FLOAT_EQ(quiet.music, 0);
    EXPECT_FALSE(log.Contains(log::Level::Error, "未知的场景"));
}

}  // namespace
}  // namespace qm
