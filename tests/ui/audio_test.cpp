/*
 * Checks the audio output against SDL, both with a working driver and with none, using WAV bytes
 * built in memory. A guard sets the driver's environment variable before the output is made, since
 * SDL reads it on starting audio, and restores it afterwards. The same parameterised tests run on
 * both outputs, so playing, stopping, volumes and refusals must look alike to the caller. A last
 * test checks that SDL's audio subsystem is left in the state it was found in.
 */
#include "ui/audio.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/recording.h"

namespace qm::ui {
namespace {

using test::PrintTo;

// A mono 16-bit WAV file holding a quiet sine.
std::vector<std::uint8_t> SineWav(double seconds, int rate = 22050) {
    // One frame is one 2-byte sample, so 3 seconds at 22050 give 66150 frames and 132300 bytes of
    // sound.
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::uint8_t> b;
    auto text = [&](const char* four) { b.insert(b.end(), four, four + 4); };
    // WAV numbers are little-endian, so the low byte goes first, whatever the machine's own order.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    text("RIFF");
    // The size counts all that follows this field: 4 bytes for WAVE, 24 for the format chunk, 8
    // for the data chunk's header, then the samples.
    u32(36 + frames * 2);
    text("WAVE");
    text("fmt ");
    // The format chunk's 16 bytes: PCM, one channel, the sample rate, bytes per second, bytes per
    // frame and bits per sample. The last four must agree with each other.
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    text("data");
    u32(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double v = 3000 * std::sin(2 * 3.141592653589793 * 440 * i / rate);
        // Going through the signed type keeps the two's complement bits of negative samples: -1 is
        // stored as FF FF.
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v))));
    }
    return b;
}

// Sets SDL's audio driver for as long as it lives; SDL reads it when its audio starts.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        // The old value is copied into a string first, because setenv may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        // Empty stands for "was not set", so the variable is removed rather than set to an empty
        // text.
        if (previous_.empty()) {
            unsetenv("SDL_AUDIODRIVER");
        } else {
            setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
        }
    }

private:
    std::string previous_;
};

struct DriverCase {
    const char* name;
    const char* driver;
    bool silent;
};

class Outputs : public ::testing::TestWithParam<DriverCase> {
protected:
    void SetUp() override {
        // Made here and not as a plain member, so the driver is chosen and the log is being
        // captured before the output opens.
        audio = std::make_unique<Audio>();
        ASSERT_EQ(audio->silent(), GetParam().silent);
    }
    // The output goes first, while its driver setting and the log capture still exist.
    void TearDown() override { audio.reset(); }

    AudioDriver driver{GetParam().driver};
    test::LogCapture log;
    std::unique_ptr<Audio> audio;
};

// With a device or without one, the game sees the same channels, each apart from the others.
TEST_P(Outputs, PlayStopAndIsPlayingPerChannel) {
    // Three seconds are long enough for a clip that does not loop to be still playing at the
    // checks below.
    Result<AudioClip> clip = audio->Load(SineWav(3));
    ASSERT_TRUE(clip) << clip.message();
    EXPECT_FALSE(audio->IsPlaying(AudioChannel::Music));

    audio->Play(AudioChannel::Music, *clip, true);
    EXPECT_TRUE(audio->IsPlaying(AudioChannel::Music));
    EXPECT_FALSE(audio->IsPlaying(AudioChannel::Effects));
    audio->Play(AudioChannel::Effects, *clip, false);
    EXPECT_TRUE(audio->IsPlaying(AudioChannel::Effects));
    EXPECT_FALSE(audio->IsPlaying(AudioChannel::Interface));
    audio->Play(AudioChannel::Interface, *clip, false);
    EXPECT_TRUE(audio->IsPlaying(AudioChannel::Interface));

    audio->Stop(AudioChannel::Music);
    EXPECT_FALSE(audio->IsPlaying(AudioChannel::Music));
    EXPECT_TRUE(audio->IsPlaying(AudioChannel::Effects));
    audio->Stop(AudioChannel::Interface);
    EXPECT_FALSE(audio->IsPlaying(AudioChannel::Interface));
    EXPECT_TRUE(audio->IsPlaying(AudioChannel::Effects));

    // Playing again restarts; a clip the output never made stops the channel.
    audio->Play(AudioChannel::Effects, *clip, false);
    EXPECT_TRUE(audio->IsPlaying(AudioChannel::Effects));
    audio->Play(AudioChannel::Effects, AudioClip{}, false);
    EXPECT_FALSE(audio->IsPlaying(AudioChannel::Effects));
    // Only one clip was loaded, so the next id belongs to none.
    audio->Play(AudioChannel::Effects, AudioClip{clip->id + 1}, false);
    EXPECT_FALSE(audio->IsPlaying(AudioChannel::Effects));
}

// With a device, the volume also reaches the mixer's channel, set before the play or while
// it runs, and the same clip on the other channel keeps its own.
TEST_P(Outputs, VolumesStayWithinZeroAndOneAndPerChannel) {
    EXPECT_FLOAT_EQ(audio->Volume(AudioChannel::Music), 1);
    EXPECT_FLOAT_EQ(audio->Volume(AudioChannel::Effects), 1);
    EXPECT_FLOAT_EQ(audio->Volume(AudioChannel::Interface), 1);
    Result<AudioClip> clip = audio->Load(SineWav(3));
    ASSERT_TRUE(clip);
    // A volume of -1 asks the mixer for its current value without changing it. The cast relies on
    // our channels having the mixer's channel numbers.
    auto mixed = [](AudioChannel c) { return Mix_Volume(static_cast<int>(c), -1); };
    audio->SetVolume(AudioChannel::Effects, 0.5f);
    audio->SetVolume(AudioChannel::Interface, 0.25f);
    audio->Play(AudioChannel::Music, *clip, true);
    audio->Play(AudioChannel::Effects, *clip, true);
    // Values outside the range go to the nearer end, and NaN, which compares false with
    // everything, must become 0. Music is already playing here, while the effects volume was set
    // before its play.
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {0, 0},    {1, 1},
                                             {-0.5f, 0},     {1.5f, 1}, {NAN, 0}};
    for (const auto& [set, want] : cases) {
        audio->SetVolume(AudioChannel::Music, set);
        EXPECT_FLOAT_EQ(audio->Volume(AudioChannel::Music), want) << set;
        if (!audio->silent()) {
            // The mixer counts in whole steps up to 128, so 0.25 becomes 32. Without a device
            // there is no mixer channel to ask.
            EXPECT_EQ(mixed(AudioChannel::Music), std::lround(want * MIX_MAX_VOLUME)) << set;
        }
    }
    EXPECT_FLOAT_EQ(audio->Volume(AudioChannel::Effects), 0.5f);
    EXPECT_FLOAT_EQ(audio->Volume(AudioChannel::Interface), 0.25f);
    if (!audio->silent()) {
        EXPECT_EQ(mixed(AudioChannel::Effects), MIX_MAX_VOLUME / 2);
        EXPECT_EQ(mixed(AudioChannel::Interface), MIX_MAX_VOLUME / 4);
    }
}

TEST_P(Outputs, RefuseBytesThatAreNoWav) {
    std::vector<std::uint8_t> cut = SineWav(0.1);
    // Twenty bytes end just after the format chunk's size, so the header starts well but the
    // format itself is missing. The silent output must refuse these too, though it plays nothing.
    cut.resize(20);
    const std::vector<std::uint8_t> cases[] = {{}, {'R', 'I', 'F', 'F', 1, 2, 3}, cut};
    for (const auto& bytes : cases) {
        Result<AudioClip> clip = audio->Load(bytes);
        EXPECT_FALSE(clip) << bytes.size();
        if (!clip) {
            EXPECT_FALSE(clip.message().empty());
        }
    }
}

// Only the silent one says anything, and only once.
TEST_P(Outputs, WarnOnceWhenSilent) {
    Result<AudioClip> clip = audio->Load(SineWav(0.2));
    ASSERT_TRUE(clip);
    audio->Play(AudioChannel::Music, *clip, true);
    audio->Play(AudioChannel::Effects, *clip, false);
    int warnings = 0;
    // The capture began before the output was made, so a warning given while opening counts along
    // with those from loading and playing.
    for (const auto& [level, text] : log.lines) {
        warnings += level == log::Level::Warning;
    }
    EXPECT_EQ(warnings, GetParam().silent ? 1 : 0);
}

// SDL's dummy driver opens without any hardware, so the device case also runs on a machine with no
// sound card. The unknown name makes opening fail.
INSTANTIATE_TEST_SUITE_P(Audio, Outputs,
                         ::testing::Values(DriverCase{"Device", "dummy", false},
                                           DriverCase{"NoDevice", "no-such-driver", true}),
                         test::CaseName{});

// It quits SDL's audio only when it started it.
TEST(AudioSubsystem, IsLeftAsItWasFound) {
    AudioDriver driver("dummy");
    // The rest means something only if audio is off at the start, so the tests before this one
    // must have released theirs.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    {
        Audio audio;
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    // Now the test holds the subsystem itself. SDL counts its users, so audio must still be on
    // after the output has gone, until the test gives up its own hold.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    {
        Audio audio;
        EXPECT_FALSE(audio.silent());
    }
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);

    // This guard remembers "dummy" and is destroyed before the first one, so the two undo their
    // changes in the right order.
    AudioDriver none("no-such-driver");
    {
        Audio audio;
        EXPECT_TRUE(audio.silent());
    }
    // A start that failed must leave nothing switched on either.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
}  // namespace qm::ui
