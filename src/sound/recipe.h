#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/result.h"

// A clip as its recipe describes it: instruments made of layers, and the notes they play.
// The text format is described in content/sound/README.md.
namespace qm::sound {

// The output's rate: every clip is made at it.
inline constexpr int kSampleRate = 22050;

enum class Wave { Sine, Triangle, Saw, Square, Noise, Pluck };
enum class FilterKind { None, LowPass, BandPass, HighPass };

// One oscillator of an instrument with its own envelopes and filter. Times are seconds.
struct Layer {
    Wave wave = Wave::Sine;
    double ratio = 1;  // of the note's frequency
    double hz = 0;     // a fixed frequency instead of the note's, when above 0
    double cents = 0;  // detuning
    double level = 1;
    // Copies of the wave (a whole number), detuned evenly over spread cents: a chorus of
    // strings or horns through one filter and one envelope.
    double unison = 1;
    double spread = 0;
    // Rises over attack, falls toward sustain (a fraction of the peak) by 60 dB of the
    // difference over decay, holds while the note is held, and falls by 60 dB over release.
    // A layer with no sustain ends when its decay is over.
    double attack = 0.005;
    double decay = 1;
    double sustain = 1;
    double release = 0.2;
    // The pitch starts bend semitones off and glides to the note, most of the way in glide.
    double bend = 0;
    double glide = 0.05;
    // Vibrato of depth cents at rate a second, faded in after delay.
    double vibrato = 0;
    double depth = 0;
    double delay = 0;
    // The filter's corner moves from `from` (when above 0) to cutoff, most of the way in sweep.
    FilterKind filter = FilterKind::None;
    double cutoff = 2000;
    double from = 0;
    double sweep = 0.1;
    double q = 0.7;
    // Plucked strings: how bright the string stays (0 dull to 1 bright); decay is how long
    // it rings before it has fallen by 60 dB.
    double brightness = 0.5;

    // How long the layer sounds for a note held gate seconds: the gate and the release, or
    // less where it has died away before (no sustain, or a plucked string's ring).
    double Seconds(double gate) const {
        const double held = gate + release;
        return wave == Wave::Pluck || sustain == 0 ? std::min(held, attack + decay) : held;
    }
};

struct Instrument {
    std::string name;
    std::vector<Layer> layers;
    double gain = 1;
    double reverb = 0;  // how much of it goes to the room
};

// One sounding note. Pitch is a MIDI number (60 is middle C), times are beats.
struct Note {
    int instrument = 0;
    int pitch = 60;
    double beat = 0;
    double beats = 1;
    double gain = 1;
    friend bool operator==(const Note&, const Note&) = default;
};

// A section as the form plays it.
struct FormEntry {
    std::string section;
    double beat = 0;
    int bars = 0;
};

struct Recipe {
    bool loop = false;
    double tempo = 60;   // beats a minute
    double meter = 4;    // beats a bar
    double peak = 0.8;   // the loudest sample, as a fraction of full scale
    double reverb = 0;   // seconds the room takes to fall by 60 dB; 0 for no room
    double limit = 0;    // dB the loudest moments are brought down by, so the rest is louder
    double tail = 0;     // a clip that plays once runs this long past its last bar
    double fade = 0.05;  // and fades out over this long at its end
    std::vector<Instrument> instruments;
    std::vector<Note> notes;  // in the form's order
    std::vector<FormEntry> form;
    int bars = 0;

    double BeatSeconds() const { return 60 / tempo; }
    double Seconds() const { return bars * meter * BeatSeconds() + (loop ? 0 : tail); }
    long Frames() const;
};

// The longest clip a recipe may describe, the most notes, and the most sound its layers may
// make, in seconds, counting every copy and every note: a recipe is outside bytes, and one
// that asked for hours of work would stall the game's start.
inline constexpr double kMaxSeconds = 300;
inline constexpr std::size_t kMaxNotes = 20000;
inline constexpr double kMaxWork = 20000;

// The seconds of sound the recipe's layers make, every copy and every note counted: what
// rendering it costs, at most.
double Work(const Recipe& recipe);

// Reads a recipe; an error names the line and what is wrong there.
Result<Recipe> ReadRecipe(std::string_view text);

}  // namespace qm::sound
