/*
 * Checks ReadRecipe from both sides: two valid scores are compared with the notes, bars, form and
 * length they should give, and a table of faulty ones with the error text they should raise. The
 * valid scores are worked out by hand, so a change to how lengths carry, bars repeat or a form
 * unfolds shows up as a different note list. The faulty texts run through one parameterised test,
 * which looks for a fragment of the message. Several of them are built on shared openings, so the
 * line numbers in the expected messages depend on how many lines those openings have.
 */
#include "sound/recipe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"

namespace qm::sound {

// Stands outside the unnamed namespace because gtest looks for it beside Note. The fields come out
// in the order of Note's initialisers, so a failed comparison can be read against the lists below.
void PrintTo(const Note& n, std::ostream* os) {
    *os << "{" << n.instrument << ", " << n.pitch << ", " << n.beat << ", " << n.beats << ", "
        << n.gain << "}";
}

namespace {

using test::PrintTo;

// Everything a score line may hold: lengths that carry over, chords, rests, a tie over a
// bar's rest, fractions, loudness, a repeated bar, a voice that repeats to fill its
// section, a voice taken from another section, and a form that comes back. Windows line
// ends, tabs and comments besides.
constexpr const char* kScore =
    "# a test\r\n"
    "clip loop=yes tempo=120 meter=4 peak=0.5 reverb=1\r\n"
    "instrument keys gain=0.5 reverb=0.2  # after a setting\r\n"
    "layer pluck brightness=0.6 decay=1.5\r\n"
    "layer\tsine ratio=2 level=0.3 sustain=0 filter=lowpass cutoff=800\r\n"
    "instrument drum\n"
    "layer noise\n"
    "voice tune instrument=keys level=0.5\n"
    "voice beat instrument=drum\n"
    "\n"
    "section A\n"
    "tune: c4:1 d4 e4:2 | g4+b4:3 _:1\n"
    "beat: x:2*0.8 -\n"
    "section B\n"
    "tune: f#4:1/2 bb3 -:1 a4:2*2 | %\n"
    "beat: =A\n"
    "form A B A\n";

// Settings and instruments are checked before the notes, since a note refers to its instrument by
// index: 0 is keys and 1 is drum.
TEST(Recipe, ReadsAScoreIntoNotesInTheFormsOrder) {
    Result<Recipe> read = ReadRecipe(kScore);
    ASSERT_TRUE(read) << read.message();
    const Recipe& r = *read;
    EXPECT_TRUE(r.loop);
    EXPECT_EQ(r.tempo, 120);
    EXPECT_EQ(r.meter, 4);
    EXPECT_EQ(r.peak, 0.5);
    EXPECT_EQ(r.reverb, 1);
    ASSERT_EQ(r.instruments.size(), 2u);
    const Instrument& keys = r.instruments[0];
    EXPECT_EQ(keys.name, "keys");
    EXPECT_EQ(keys.gain, 0.5);
    EXPECT_EQ(keys.reverb, 0.2);
    ASSERT_EQ(keys.layers.size(), 2u);
    EXPECT_EQ(keys.layers[0].wave, Wave::Pluck);
    EXPECT_EQ(keys.layers[0].brightness, 0.6);
    EXPECT_EQ(keys.layers[1].wave, Wave::Sine);
    EXPECT_EQ(keys.layers[1].ratio, 2);
    EXPECT_EQ(keys.layers[1].filter, FilterKind::LowPass);
    EXPECT_EQ(keys.layers[1].cutoff, 800);
    EXPECT_EQ(keys.layers[1].attack, Layer{}.attack);  // what a line leaves out keeps its default

    // Section A by hand: d4 takes over c4's one beat, and the chord's 3 beats grow to 4 through
    // the tie. The voice's level of 0.5 becomes the gain. The drum writes one bar for a section of
    // two, so its hit at beat 0 returns at beat 4. A section's notes are grouped by voice, not
    // sorted by time, which is why beat 0 follows beat 4 here.
    const std::vector<Note> a = {{0, 60, 0, 1, 0.5}, {0, 62, 1, 1, 0.5}, {0, 64, 2, 2, 0.5},
                                 {0, 67, 4, 4, 0.5}, {0, 71, 4, 4, 0.5}, {1, 60, 0, 2, 0.8},
                                 {1, 60, 4, 2, 0.8}};
    // Section B starts at beat 8, after two bars of four. bb3 inherits the half beat of f#4, the
    // rest fills beats 9 to 10, and a4*2 has gain 2 * 0.5 = 1. The % plays the same bar 4 beats
    // later, and =A brings over the drum's bars, repeat included.
    const std::vector<Note> b = {{0, 66, 8, 0.5, 0.5},  {0, 58, 8.5, 0.5, 0.5},  {0, 69, 10, 2, 1},
                                 {0, 66, 12, 0.5, 0.5}, {0, 58, 12.5, 0.5, 0.5}, {0, 69, 14, 2, 1},
                                 {1, 60, 8, 2, 0.8},    {1, 60, 12, 2, 0.8}};
    std::vector<Note> want = a;
    want.insert(want.end(), b.begin(), b.end());
    // A comes back after four bars, so each of its notes moves by 4 * 4 = 16 beats. The loop
    // variable is a copy, which leaves the first A in the list unshifted.
    for (Note n : a) {
        n.beat += 16;
        want.push_back(n);
    }
    // Compares order as well as values, and the numbers exactly, without a tolerance.
    EXPECT_EQ(r.notes, want);

    EXPECT_EQ(r.bars, 6);
    ASSERT_EQ(r.form.size(), 3u);
    EXPECT_EQ(r.form[1].section, "B");
    EXPECT_EQ(r.form[1].beat, 8);
    EXPECT_EQ(r.form[2].bars, 2);
    EXPECT_EQ(r.Frames(), 6 * 4 * kSampleRate / 2);  // a beat is half a second
}

// Sections play in the order they were written when no form is given; a clip that plays
// once runs on for its tail.
TEST(Recipe, WithoutAFormPlaysTheSectionsInOrder) {
    // At tempo 60 a beat is one second. Section One fills a single bar of 2 beats, so Two starts
    // at beat 2; three bars make 6 seconds, and the tail brings them to 6.5.
    Result<Recipe> r = ReadRecipe(
        "clip tempo=60 meter=2 tail=0.5\ninstrument i\nlayer sine\nvoice v instrument=i\n"
        "section One\nv: c4:2\nsection Two\nv: d4:2 | e4:2\n");
    ASSERT_TRUE(r) << r.message();
    ASSERT_EQ(r->form.size(), 2u);
    EXPECT_EQ(r->form[0].section, "One");
    EXPECT_EQ(r->form[1].beat, 2);
    EXPECT_EQ(r->bars, 3);
    EXPECT_EQ(r->Seconds(), 6.5);
}

// The text is a std::string because some cases join a shared opening to their own lines. The name
// becomes part of the gtest test name, so it must be unique and made of letters and digits.
struct BrokenCase {
    const char* name;
    std::string text;
    const char* message;  // a part of the error's message
};

class BrokenRecipes : public ::testing::TestWithParam<BrokenCase> {};

// Searches for a fragment instead of the whole message, so a case can pin the line number, the
// wording, or both, and leave the rest free.
TEST_P(BrokenRecipes, AreRefusedWithTheLineAndTheFault) {
    Result<Recipe> r = ReadRecipe(GetParam().text);
    ASSERT_FALSE(r);
    EXPECT_NE(r.message().find(GetParam().message), std::string::npos) << r.message();
}

// An instrument, a voice and an open section; the case's own lines begin at line 6.
const std::string kHead =
    "clip tempo=60\ninstrument i\nlayer sine\nvoice v instrument=i\nsection A\n";
const std::string kTwoVoices =
    "clip tempo=60\ninstrument i\nlayer sine\nvoice v instrument=i\nvoice w instrument=i\n";

// Six layers of eight copies, ten notes held for a 96-second bar each.
const std::string kHours = "clip tempo=20 meter=32\ninstrument i\n" + [] {
    // One bar of 32 beats at tempo 20 lasts 96 seconds, well within the 300 allowed, so this text
    // has to be refused for its work and not its length. Ten notes in six layers of eight copies
    // are 480 waves at once, or 46,080 seconds of wave before any release.
    std::string layers;
    for (int i = 0; i < 6; ++i)
        layers += "layer saw unison=8 release=10\n";
    return layers;
}() + "voice v instrument=i\nsection A\nv: c4+d4+e4+f4+g4+a4+b4+c5+d5+e5:32\n";

INSTANTIATE_TEST_SUITE_P(
    Recipe, BrokenRecipes,
    ::testing::Values(
        BrokenCase{"Empty", "", "the recipe is empty"},
        BrokenCase{"OnlyAComment", "# nothing\n\n", "the recipe is empty"},
        BrokenCase{"ClipNotFirst", "instrument i\n", "line 1: a recipe begins with its clip line"},
        BrokenCase{"TwoClips", "clip\nclip\n", "line 2: a recipe has one clip line"},
        BrokenCase{"NoStatement", "clip\n\n# a comment\nmelody c4\n",
                   "line 4: melody is no statement"},
        BrokenCase{"NotKeyValue", "clip tempo\n", "line 1: tempo is no setting: write key=value"},
        BrokenCase{"UnknownSetting", "clip speed=3\n",
                   "speed is no setting here; the settings are tempo, meter, peak"},
        BrokenCase{"OutOfRange", "clip tempo=1000\n",
                   "tempo=1000: tempo is a number from 20 to 300"},
        BrokenCase{"NotANumber", "clip tempo=fast\n", "tempo=fast: tempo is a number"},
        BrokenCase{"NotFinite", "clip peak=nan\n", "peak=nan: peak is a number"},
        BrokenCase{"LoopWord", "clip loop=maybe\n", "line 1: loop is yes or no"},
        BrokenCase{"LayerFirst", "clip\nlayer sine\n",
                   "line 2: a layer belongs to the instrument line above it"},
        BrokenCase{"UnknownWave", "clip\ninstrument i\nlayer violin\n",
                   "line 3: a layer line names its wave"},
        BrokenCase{"UnknownFilter", "clip\ninstrument i\nlayer saw filter=comb\n",
                   "filter is none, lowpass, bandpass or highpass"},
        BrokenCase{"HalfACopy", "clip\ninstrument i\nlayer saw unison=2.5\n",
                   "unison is a whole number"},
        BrokenCase{"InstrumentTwice", "clip\ninstrument i\nlayer sine\ninstrument i\n",
                   "line 4: instrument i is named twice"},
        BrokenCase{"NoName", "clip\ninstrument ?\n", "an instrument line names its instrument"},
        BrokenCase{"NoLayer", "clip\ninstrument i\nvoice v instrument=i\nsection A\nv: c4:4\n",
                   "line 2: instrument i has no layer"},
        BrokenCase{"VoiceOfNoInstrument", "clip\nvoice v instrument=harp\n",
                   "line 2: no instrument above is named harp"},
        BrokenCase{"VoiceWithoutInstrument", "clip\nvoice v level=1\n",
                   "a voice names its instrument="},
        BrokenCase{"BarsOutsideASection",
                   "clip\ninstrument i\nlayer sine\nvoice v instrument=i\n"
                   "v: c4:4\n",
                   "line 5: bars come after a section line"},
        BrokenCase{"UnknownVoice", kHead + "w: c4:4\n", "line 6: no voice is named w"},
        BrokenCase{"NoNote", kHead + "v: h4:4\n", "h4 is no note"},
        BrokenCase{"OctaveTooHigh", kHead + "v: c10:4\n", "c10 is no note"},
        BrokenCase{"EmptyChordNote", kHead + "v: c4+:4\n", " is no note"},
        BrokenCase{"NoLength", kHead + "v: c4:0\n", "c4:0: the length after : is"},
        BrokenCase{"NoLoudness", kHead + "v: c4:4*x\n", "the loudness after *"},
        BrokenCase{"BarTooFull", kHead + "v: c4:3 d4:2\n",
                   "line 6: bar 1 of voice v runs past its 4 beats"},
        BrokenCase{"BarTooShort", kHead + "v: c4:3 | d4:4\n",
                   "bar 1 of voice v holds 3 beats; a bar holds 4"},
        BrokenCase{"EmptyBar", kHead + "v: | c4:4\n", "a bar line closes an empty bar"},
        BrokenCase{"TieAfterARest", kHead + "v: -:2 _:2\n", "a tie (_) follows no note"},
        BrokenCase{"RepeatOfNothing", kHead + "v: %\n", "% repeats a whole bar"},
        BrokenCase{"ReferenceToNothing", kHead + "v: =B\n",
                   "no section before this one is named B"},
        BrokenCase{"ReferenceToItself", kHead + "v: c4:4\nsection B\nv: =B\n",
                   "line 8: no section before this one is named B"},
        BrokenCase{"ReferenceWithoutTheVoice",
                   kTwoVoices + "section A\nv: c4:4\nsection B\nw: =A\n",
                   "section A has no bars for voice w"},
        BrokenCase{"UnevenVoices", kTwoVoices + "section A\nv: c4:4 | c4 | c4\nw: d4:4 | d4\n",
                   "line 6: in section A, voice w has 2 bars, which do not fill its 3 bars"},
        BrokenCase{"SectionWithoutBars", kHead + "form A\n", "line 5: section A has no bars"},
        BrokenCase{"FormOfNothing", kHead + "v: c4:4\nform A C\n",
                   "line 7: the form plays C, which is no section"},
        BrokenCase{"FormTwice", kHead + "v: c4:4\nform A\nform A\n", "the form is given twice"},
        BrokenCase{"TooLong",
                   "clip tempo=20 meter=32\ninstrument i\nlayer sine\nvoice v instrument=i\n"
                   "section A\nv: c4:32\nform A A A A\n",
                   "the form runs past 300 seconds"},
        BrokenCase{"TooMuchWork", kHours, "seconds of sound from their layers"},
        BrokenCase{"TooLongText", "clip\n" + std::string(std::size_t{1} << 20, '#'),
                   "the recipe is longer than"}),
    test::CaseName{});

}  // namespace
}  // namespace qm::sound
