/*
 * Checks that SoundManager turns scene names, volume changes and random effects into the right
 * calls on the right audio channel, and that a bad name or recipe does no wider harm. The Sound
 * fixture owns a recording output, the settings, a scripted random source and a log, and Start
 * builds the manager on top of them. Requests pass through the manager into audio.calls, which the
 * tests compare with lists built by Play and Stop. Clip bytes are checked by making the same
 * recipe again with sound::MakeClip. The last test uses ui::Audio in place of the recorder.
 */
#include "managers/sound_manager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/io/files.h"
#include "sound/wav.h"
#include "support/case_name.h"
#include "support/recording.h"
#include "support/recording_audio.h"
#include "ui/audio.h"

namespace qm {
namespace {

using test::PrintTo;

using ui::AudioChannel;
using Call = test::RecordingAudio::Call;

// The call expected when a clip is started. Whole calls are compared, so a wrong channel, clip or
// loop flag fails, and comparing whole lists also catches an extra call.
Call Play(AudioChannel channel, ui::AudioClip clip, bool loop) {
    return {"play", channel, clip, loop};
}
// A stop names no clip and no loop, so the expected call carries a default clip and false.
Call Stop(AudioChannel channel) {
    return {"stop", channel, {}, false};
}

// One text file per clip: the recipe "city" is read from sound/city.txt below the content
// directory.
const std::filesystem::path kRecipes = std::filesystem::path(QM_CONTENT_DIR) / "sound";

// The WAV file the shipped recipe makes.
std::vector<std::uint8_t> Made(const std::string& recipe) {
    // A recipe that cannot be read or made gives an empty vector instead of ending the test, so
    // the failure appears in the caller as a mismatch with the bytes the manager loaded.
    Result<std::string> text = ReadFileBytes(kRecipes / (recipe + ".txt"));
    if (!text) return {};
    Result<std::vector<std::uint8_t>> wav = sound::MakeClip(*text);
    return wav ? *wav : std::vector<std::uint8_t>{};
}

// A request by name, on the channel it asks for.
void Ask(SoundManager& sound, AudioChannel channel, const char* name) {
    // Each request returns nothing, so returning the call ends its case without a break.
    switch (channel) {
        case AudioChannel::Music:
            return sound.PlayMusicByScene(name);
        case AudioChannel::Effects:
            return sound.PlaySoundByScene(name);
        case AudioChannel::Interface:
            return sound.PlayInterfaceSound(name);
    }
}

class Sound : public ::testing::Test {
protected:
    // Call it once per test. A second call would build the new manager while the old one is still
    // held, and a manager built beside a living one is removed, as
    // ASecondManagerLoadsNothingAndPlaysNothing shows.
    SoundManager& Start(const std::filesystem::path& recipes = kRecipes) {
        manager = std::make_unique<SoundManager>(audio, config, random, recipes);
        return *manager;
    }
    // Keeps the order within one channel but drops the order between channels; tests that care
    // about the latter compare audio.calls itself.
    std::vector<Call> On(AudioChannel channel) const {
        std::vector<Call> out;
        for (const Call& c : audio.calls) {
            if (c.channel == channel) out.push_back(c);
        }
        return out;
    }

    test::RecordingAudio audio;
    ConfigData config;
    // A test queues the draws in random.ints and reads the ranges that were asked for from
    // random.intRanges.
    test::ScriptedRandom random{3};
    // Exists before Start runs, so errors logged while the clips load are captured too.
    test::LogCapture log;
    // Declared last so that it is destroyed first: the manager works on the audio, settings and
    // random source above by reference, and they must outlive it.
    std::unique_ptr<SoundManager> manager;
};

// Music and sound get different values so that a mix-up between them fails. The interface channel
// has no setting of its own and shares the 0.8 of the effects.
TEST_F(Sound, StartLoadsTheClipsAndTakesTheVolumesFromTheSettings) {
    config.music = 0.25f;
    config.sound = 0.8f;
    SoundManager& sound = Start();
    EXPECT_EQ(SoundManager::instance(), &sound);
    // Two music clips, three effects and two interface sounds, the same seven that the SceneNames
    // cases go through.
    EXPECT_EQ(audio.loaded.size(), 7u);
    EXPECT_FLOAT_EQ(audio.Volume(AudioChannel::Music), 0.25f);
    EXPECT_FLOAT_EQ(audio.Volume(AudioChannel::Effects), 0.8f);
    EXPECT_FLOAT_EQ(audio.Volume(AudioChannel::Interface), 0.8f);
    EXPECT_FLOAT_EQ(sound.musicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(sound.soundVolume(), 0.8f);
    EXPECT_TRUE(audio.calls.empty());  // the title asks for nothing, so nothing plays yet
}

// One known name and the clip it must pick. "FightEnd", for example, goes to the effects channel
// as soundClips[1], made from fight_end.txt.
struct SceneCase {
    const char* name;
    AudioChannel channel;  // which request: PlayMusicByScene, PlaySoundByScene, PlayInterfaceSound
    int index;             // into musicClips, soundClips or interfaceClips
    const char* recipe;
};

// Sound already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SceneNames : public Sound, public ::testing::WithParamInterface<SceneCase> {};

// The name picks its clip, made from its recipe; asking again restarts it rather than
// letting it run on.
TEST_P(SceneNames, PlayTheirClipFromTheBeginning) {
    const SceneCase& c = GetParam();
    SoundManager& sound = Start();
    const auto at = static_cast<std::size_t>(c.index);
    const ui::AudioClip clip = c.channel == AudioChannel::Music     ? sound.musicClips[at]
                               : c.channel == AudioChannel::Effects ? sound.soundClips[at]
                                                                    : sound.interfaceClips[at];
    // ASSERT, because the clip's id is used as an index next: it is the clip's position in the
    // list of loaded files.
    ASSERT_TRUE(clip.valid());
    EXPECT_EQ(audio.loaded[static_cast<std::size_t>(clip.id)], Made(c.recipe));

    for (int i = 0; i < 2; ++i)
        Ask(sound, c.channel, c.name);
    // Of the named clips, those on the music channel loop; effects and interface sounds play once.
    const Call play = Play(c.channel, clip, c.channel == AudioChannel::Music);
    // Two equal plays and nothing else: the restart must not send a stop in between.
    EXPECT_EQ(audio.calls, (std::vector<Call>{play, play}));
    EXPECT_TRUE(audio.IsPlaying(c.channel));
    EXPECT_TRUE(log.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Sound, SceneNames,
    ::testing::Values(SceneCase{"City", AudioChannel::Music, 0, "city"},
                      SceneCase{"Fight", AudioChannel::Music, 1, "battle"},
                      SceneCase{"FightStart", AudioChannel::Effects, 0, "fight_start"},
                      SceneCase{"FightEnd", AudioChannel::Effects, 1, "fight_end"},
                      SceneCase{"FightFit", AudioChannel::Effects, 2, "fight_fit"},
                      SceneCase{"Click", AudioChannel::Interface, 0, "click"},
                      SceneCase{"Strike", AudioChannel::Interface, 1, "strike"}),
    test::CaseName{});

// Here the label and the requested name are separate fields: name only tells the cases apart, and
// scene is what the test asks for.
struct UnknownCase {
    const char* name;
    const char* scene;
    AudioChannel channel;
    const char* error;
};

class UnknownNames : public Sound, public ::testing::WithParamInterface<UnknownCase> {};

TEST_P(UnknownNames, StopTheirChannelOnlyAndLogAnError) {
    const UnknownCase& c = GetParam();
    SoundManager& sound = Start();
    // All three channels are set playing first, so that the loop below can tell the one that was
    // stopped from the two that must go on.
    sound.PlayMusicByScene("City");
    sound.PlaySoundByScene("FightStart");
    sound.PlayInterfaceSound("Click");
    // Drops the record of the three plays but not the channels' playing state, which IsPlaying
    // still reports below.
    audio.calls.clear();

    Ask(sound, c.channel, c.scene);

    // The unknown name gives a single stop on its own channel, and no play.
    EXPECT_EQ(audio.calls, std::vector<Call>{Stop(c.channel)});
    for (AudioChannel other : {AudioChannel::Music, AudioChannel::Effects, AudioChannel::Interface})
        EXPECT_EQ(audio.IsPlaying(other), other != c.channel);
    using Line = std::pair<log::Level, std::string>;
    EXPECT_EQ(log.lines, (std::vector<Line>{{log::Level::Error, c.error}}));
}

// Names belong to one channel only, and the title and credits have no music.
INSTANTIATE_TEST_SUITE_P(
    Sound, UnknownNames,
    ::testing::Values(
        UnknownCase{"MusicMain", "Main", AudioChannel::Music, "未知的场景"},
        UnknownCase{"MusicCredits", "Credits", AudioChannel::Music, "未知的场景"},
        UnknownCase{"MusicForAnEffect", "FightStart", AudioChannel::Music, "未知的场景"},
        UnknownCase{"MusicLowerCase", "city", AudioChannel::Music, "未知的场景"},
        UnknownCase{"EffectEmpty", "", AudioChannel::Effects, "未知的场景"},
        UnknownCase{"EffectForAScene", "Fight", AudioChannel::Effects, "未知的场景"},
        UnknownCase{"EffectForAClick", "Click", AudioChannel::Effects, "未知的场景"},
        UnknownCase{"InterfaceForAnEffect", "FightFit", AudioChannel::Interface, "未知的界面声音"},
        UnknownCase{"InterfaceLowerCase", "click", AudioChannel::Interface, "未知的界面声音"}),
    test::CaseName{});

// A battle's blows and the buttons go on their own channel: the effect that was playing
// plays on.
TEST_F(Sound, AnInterfaceSoundNeverStopsAnEffect) {
    SoundManager& sound = Start();
    sound.PlaySoundByScene("FightEnd");
    sound.PlayInterfaceSound("Strike");
    sound.PlayInterfaceSound("Click");
    // The one play is all the effects channel has seen, so neither interface sound sent it a stop
    // or a replay.
    EXPECT_EQ(On(AudioChannel::Effects),
              std::vector<Call>{Play(AudioChannel::Effects, sound.soundClips[1], false)});
    EXPECT_TRUE(audio.IsPlaying(AudioChannel::Effects));
    EXPECT_EQ(audio.state(AudioChannel::Effects).clip, sound.soundClips[1]);
    EXPECT_EQ(On(AudioChannel::Interface),
              (std::vector<Call>{Play(AudioChannel::Interface, sound.interfaceClips[1], false),
                                 Play(AudioChannel::Interface, sound.interfaceClips[0], false)}));
}

// A volume of zero does not hold back the request: the clip is started and only the channel's
// volume is zero. config.sound is left alone, so the 0.6 expected on the other two channels is its
// default.
TEST_F(Sound, MusicAtVolumeZeroPlaysSilentlyAndEffectsKeepTheirOwn) {
    config.music = 0;
    SoundManager& sound = Start();
    sound.PlayMusicByScene("City");
    sound.PlaySoundByScene("FightStart");
    EXPECT_TRUE(audio.IsPlaying(AudioChannel::Music));
    EXPECT_TRUE(audio.IsPlaying(AudioChannel::Effects));
    EXPECT_FLOAT_EQ(audio.Volume(AudioChannel::Music), 0);
    EXPECT_FLOAT_EQ(audio.Volume(AudioChannel::Effects), 0.6f);
    EXPECT_FLOAT_EQ(audio.Volume(AudioChannel::Interface), 0.6f);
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
    // Changing from city to battle music is a play straight over the old clip; the one stop in the
    // list comes from StopMusic.
    EXPECT_EQ(On(AudioChannel::Music),
              (std::vector<Call>{Play(AudioChannel::Music, city, true),
                                 Play(AudioChannel::Music, battle, true), Stop(AudioChannel::Music),
                                 Play(AudioChannel::Music, city, true)}));
    // StopMusic must not reach this channel, so its list holds the two plays and no stop.
    EXPECT_EQ(On(AudioChannel::Effects),
              (std::vector<Call>{Play(AudioChannel::Effects, sound.soundClips[0], false),
                                 Play(AudioChannel::Effects, sound.soundClips[1], false)}));
}

TEST_F(Sound, PlayMusicLoopsAndPlaySoundPlaysOnceUnlessTold) {
    SoundManager& sound = Start();
    // One clip serves all four calls, which shows that the method picks the channel and the clip
    // does not.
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
    // The draws 2 and 0 pick pool[2] and then pool[0]. The first plays once, as nothing was
    // looping; PlaySound then sets the channel looping and the second pick keeps that. The empty
    // pool at the end draws no number and plays nothing, which leaves two ranges and three calls.
    random.ints = {2, 0};
    sound.RandomizeSfx(pool);
    sound.PlaySound(sound.musicClips[0], true);
    sound.RandomizeSfx(pool);
    sound.RandomizeSfx({});
    // Both ends of a range are included: a pool of three clips asks for 0 to 2.
    EXPECT_EQ(random.intRanges, (std::vector<std::pair<int, int>>{{0, 2}, {0, 2}}));
    EXPECT_EQ(audio.calls,
              (std::vector<Call>{Play(AudioChannel::Effects, pool[2], false),
                                 Play(AudioChannel::Effects, sound.musicClips[0], true),
                                 Play(AudioChannel::Effects, pool[0], true)}));
}

// What the settings panel does with its sliders: the channel moves and the settings keep
// the channel's value, clamped as the channel holds it; the interface's sounds go with the
// effects.
TEST_F(Sound, VolumesSetByThePanelReachTheChannelsAndTheSettings) {
    SoundManager& sound = Start();
    sound.SetMusicVolume(0.3f);
    // Above the top of the range, so the channel holds 1. The getter and config.sound must then
    // show that 1 and not the 1.7 passed in.
    sound.SetSoundVolume(1.7f);
    EXPECT_FLOAT_EQ(sound.musicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(sound.soundVolume(), 1);
    EXPECT_FLOAT_EQ(audio.Volume(AudioChannel::Music), 0.3f);
    EXPECT_FLOAT_EQ(audio.Volume(AudioChannel::Effects), 1);
    EXPECT_FLOAT_EQ(audio.Volume(AudioChannel::Interface), 1);
    EXPECT_FLOAT_EQ(config.music, 0.3f);
    EXPECT_FLOAT_EQ(config.sound, 1);
}

TEST_F(Sound, ASecondManagerLoadsNothingAndPlaysNothing) {
    SoundManager& first = Start();
    // An output and settings of its own, so that anything the second manager did would show here
    // and not be mixed with the first one's work.
    test::RecordingAudio otherAudio;
    ConfigData quiet;
    quiet.music = 0;
    SoundManager second(otherAudio, quiet, random, kRecipes);
    EXPECT_TRUE(second.removed());
    EXPECT_EQ(SoundManager::instance(), &first);
    EXPECT_TRUE(log.Contains(log::Level::Warning, "SoundManager"));

    // The requests include an unknown name, which a working manager would answer with an error; a
    // removed one must not even log it.
    second.PlayMusicByScene("City");
    second.PlaySoundByScene("Nowhere");
    second.PlayInterfaceSound("Click");
    second.SetMusicVolume(0.5f);
    EXPECT_TRUE(otherAudio.loaded.empty());
    EXPECT_TRUE(otherAudio.calls.empty());
    // 1 is the recorder's volume when nobody has set it, so neither the 0 from the settings nor
    // the 0.5 asked for above has reached it.
    EXPECT_FLOAT_EQ(otherAudio.Volume(AudioChannel::Music), 1);
    EXPECT_FLOAT_EQ(quiet.music, 0);
    EXPECT_FALSE(log.Contains(log::Level::Error, "未知的场景"));
}

// A recipe that is missing or broken costs its own clip only: the error names the file and
// what is wrong, the other clips load, and asking for the lost one plays nothing.
TEST_F(Sound, ARecipeThatCannotBeMadeLeavesOnlyItsClipSilent) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's directory.
    // Clearing it first removes what an earlier process with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("qm-sound-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Without the recursive option this copies the files directly inside the directory, which is
    // where the recipes lie.
    fs::copy(kRecipes, dir);
    ASSERT_TRUE(WriteFileAtomic(dir / "fight_end.txt", "clip loop=no\nsection A\nx: c4\n",
                                FileAccess::Shared));
    fs::remove(dir / "click.txt");

    SoundManager& sound = Start(dir);
    // The recipes are read while the manager is being built, so the directory can go now, before a
    // failing check could leave it behind.
    fs::remove_all(dir);
    // Seven clips less the broken one and the missing one.
    EXPECT_EQ(audio.loaded.size(), 5u);
    EXPECT_FALSE(sound.soundClips[1].valid());
    EXPECT_FALSE(sound.interfaceClips[0].valid());
    for (ui::AudioClip kept : {sound.musicClips[0], sound.musicClips[1], sound.soundClips[0],
                               sound.soundClips[2], sound.interfaceClips[1]})
        EXPECT_TRUE(kept.valid());
    EXPECT_TRUE(log.Contains(log::Level::Error, "fight_end.txt"));
    EXPECT_TRUE(log.Contains(log::Level::Error, "line 3: no voice is named x"));
    EXPECT_TRUE(log.Contains(log::Level::Error, "click.txt"));

    sound.PlaySoundByScene("FightEnd");
    sound.PlayInterfaceSound("Click");
    EXPECT_FALSE(audio.IsPlaying(AudioChannel::Effects));
    EXPECT_FALSE(audio.IsPlaying(AudioChannel::Interface));
}

// Every shipped clip is a WAV file that SDL reads, as the real output loads it.
TEST(SoundClips, LoadIntoTheRealOutput) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string because the pointer from getenv may no longer be good after setenv.
    const std::string previous = driver ? driver : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);  // silent: decoded all the same
    test::LogCapture log;
    ui::Audio audio;
    ConfigData config;
    test::ScriptedRandom random{1};
    SoundManager sound(audio, config, random, kRecipes);
    // EXPECT and not ASSERT: a failed ASSERT would return from here and leave the changed driver
    // variable to the tests that run after this one.
    for (ui::AudioClip clip :
         {sound.musicClips[0], sound.musicClips[1], sound.soundClips[0], sound.soundClips[1],
          sound.soundClips[2], sound.interfaceClips[0], sound.interfaceClips[1]})
        EXPECT_TRUE(clip.valid());
    EXPECT_FALSE(log.Contains(log::Level::Error, ""));
    if (previous.empty()) {
        unsetenv("SDL_AUDIODRIVER");
    } else {
        setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    }
}

}  // namespace
}  // namespace qm
