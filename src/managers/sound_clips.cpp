#include "managers/sound_clips.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <numbers>
#include <span>

namespace qm::clips {

namespace {

constexpr double kTau = 2 * std::numbers::pi;
constexpr double kRate = kSampleRate;

double MidiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12);
}

long Frames(double seconds) {
    return std::lround(seconds * kRate);
}

double Smoothstep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

// Deterministic white noise in -1..1 (xorshift32), so every run makes the same bytes.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_ / 2147483648.0 - 1;
    }

private:
    std::uint32_t state_;
};

// Samples being mixed. A looping track is a circle: what rings past its end sounds at its
// start, so the clip repeats without a seam.
class Track {
public:
    Track(double seconds, bool loop) : s_(static_cast<std::size_t>(Frames(seconds))), loop_(loop) {}

    // Adds a sound that starts at frame first; a loop wraps it round, a clip drops what falls
    // outside.
    void Place(long first, const std::vector<float>& sound) {
        const long n = size();
        const long length = static_cast<long>(sound.size());
        float* out = s_.data();
        const float* in = sound.data();
        if (loop_) {
            first %= n;
            if (first < 0) first += n;
            for (long done = 0; done < length;) {
                const long run = std::min(length - done, n - first);
                for (long i = 0; i < run; ++i)
                    out[first + i] += in[done + i];
                done += run;
                first = 0;
            }
            return;
        }
        const long from = std::max(0L, -first);
        const long to = std::min(length, n - first);
        for (long i = from; i < to; ++i)
            out[first + i] += in[i];
    }
    // Copies of the track, later and quieter: a little room around the notes.
    void Echo(std::initializer_list<std::pair<double, double>> taps) {
        const std::vector<float> dry = s_;
        for (const auto& [delay, gain] : taps) {
            std::vector<float> wet = dry;
            for (float& v : wet)
                v *= static_cast<float>(gain);
            Place(Frames(delay), wet);
        }
    }
    void Mix(const Track& other) { Place(0, other.s_); }
    long size() const { return static_cast<long>(s_.size()); }
    std::vector<float>& samples() { return s_; }

private:
    std::vector<float> s_;
    bool loop_;
};

// Shapes a sound's ends: a rise over attack frames, and a fall over the last release ones.
void Envelope(std::vector<float>& sound, long attack, long release) {
    const long n = static_cast<long>(sound.size());
    float* s = sound.data();
    const double rise = 1.0 / static_cast<double>(std::max(1L, attack));
    for (long i = 0; i < std::min(attack, n); ++i)
        s[i] *= static_cast<float>(Smoothstep(static_cast<double>(i) * rise));
    const double fall = 1.0 / static_cast<double>(std::max(1L, release));
    for (long i = std::max(0L, n - release); i < n; ++i)
        s[i] *= static_cast<float>(Smoothstep(static_cast<double>(n - 1 - i) * fall));
}

// One partial of a tone: a multiple of the note's frequency, its level, and the time it
// takes to fall to 1/e.
struct Partial {
    double ratio;
    double amp;
    double decay;
};

template <std::size_t N>
struct Voice {
    Partial partials[N];
    double attack;   // seconds
    double release;  // seconds, after the gate
};

// A note of a sum of decaying sines, each from a two-pole resonator: y[n] = a y[n-1] - b y[n-2]
// rings at the partial's frequency and dies at its rate, two multiplications a frame where
// sine and exponential calls would cost far more. The count of partials is fixed at compile
// time so that they all stay in registers.
template <std::size_t N>
void AddNote(Track& t, const Voice<N>& v, double start, double hz, double gain, double gate) {
    double a[N], b[N], y1[N], y2[N];
    for (std::size_t k = 0; k < N; ++k) {
        const Partial& p = v.partials[k];
        const double w = kTau * hz * p.ratio / kRate;
        const double r = std::exp(-1 / (p.decay * kRate));
        const double amp =
            w < 0.45 * kTau ? gain * p.amp : 0;  // nothing above what the rate carries
        a[k] = 2 * r * std::cos(w);
        b[k] = r * r;
        // The two frames before the first, so that the first is 0 and the wave a sine.
        y1[k] = -amp * std::sin(w) / r;
        y2[k] = -amp * std::sin(2 * w) / (r * r);
    }
    const long release = std::max(1L, Frames(v.release));
    std::vector<float> sound(static_cast<std::size_t>(Frames(gate) + release));
    float* out = sound.data();
    const long n = static_cast<long>(sound.size());
    for (long i = 0; i < n; ++i) {
        double sum = 0;
#pragma GCC unroll 8
        for (std::size_t k = 0; k < N; ++k) {
            const double y = a[k] * y1[k] - b[k] * y2[k];
            y2[k] = y1[k];
            y1[k] = y;
            sum += y;
        }
        out[i] = static_cast<float>(sum);
    }
    Envelope(sound, std::max(1L, Frames(v.attack)), release);
    t.Place(Frames(start), sound);
}

struct PadTone {
    int note;
    double gain;
};

// A sustained chord: each tone two voices a few cents apart, beating slowly, rising and
// falling slowly. A voice's third harmonic comes from its own wave, sin 3x = sin x (3 - 4 sin² x).
template <std::size_t N>
void AddPad(Track& t, double start, const PadTone (&tones)[N], double gate) {
    constexpr std::size_t kVoices = 2 * N;
    double a[kVoices], y1[kVoices], y2[kVoices], gain[kVoices];
    for (std::size_t k = 0; k < kVoices; ++k) {
        const PadTone& tone = tones[k / 2];
        const double w = kTau * MidiHz(tone.note) * (k % 2 ? 1.002 : 0.998) / kRate;
        a[k] = 2 * std::cos(w);
        y1[k] = -std::sin(w);
        y2[k] = -std::sin(2 * w);
        gain[k] = tone.gain;
    }
    const long release = Frames(1.2);
    std::vector<float> sound(static_cast<std::size_t>(Frames(gate) + release));
    float* out = sound.data();
    const long n = static_cast<long>(sound.size());
    for (long i = 0; i < n; ++i) {
        double sum = 0;
#pragma GCC unroll 8
        for (std::size_t k = 0; k < kVoices; ++k) {
            const double y = a[k] * y1[k] - y2[k];
            y2[k] = y1[k];
            y1[k] = y;
            sum += gain[k] * y * (1 + 0.08 * (3 - 4 * y * y));
        }
        out[i] = static_cast<float>(sum);
    }
    Envelope(sound, Frames(0.9), release);
    t.Place(Frames(start), sound);
}

// A drum: a sine whose pitch falls from hz + drop to hz, with a burst of noise for the hit.
void AddDrum(Track& t, Noise& noise, double start, double gain, double hz, double drop,
             double decay, double noiseLevel, double noiseDecay) {
    std::vector<float> sound(static_cast<std::size_t>(Frames(decay * 5)));
    const double bodyFall = std::exp(-1 / (decay * kRate));
    const double noiseFall = std::exp(-1 / (noiseDecay * kRate));
    const double dropFall = std::exp(-1 / (0.035 * kRate));
    double body = gain;
    double hit = gain * noiseLevel;
    double bend = drop;
    double c = 1;
    double s = 0;
    double low = 0;
    for (float& out : sound) {
        // The angle is small, so a short series turns the phasor as well as cos and sin.
        const double w = kTau * (hz + bend) / kRate;
        const double w2 = w * w;
        const double cw = 1 - w2 / 2 * (1 - w2 / 12);
        const double sw = w * (1 - w2 / 6 * (1 - w2 / 20));
        const double next = c * cw - s * sw;
        s = s * cw + c * sw;
        c = next;
        low += 0.35 * (noise.Next() - low);  // takes the hiss off the noise
        out = static_cast<float>(body * s + hit * low);
        body *= bodyFall;
        hit *= noiseFall;
        bend *= dropFall;
    }
    Envelope(sound, 22, 256);
    t.Place(Frames(start), sound);
}

// A snare-like burst: mostly noise over a short tone.
void AddSnare(Track& t, Noise& noise, double start, double gain) {
    std::vector<float> sound(static_cast<std::size_t>(Frames(0.3)));
    const double noiseFall = std::exp(-1 / (0.07 * kRate));
    const double toneFall = std::exp(-1 / (0.045 * kRate));
    const double cw = std::cos(kTau * 185 / kRate);
    const double sw = std::sin(kTau * 185 / kRate);
    double c = 1;
    double s = 0;
    double hiss = 0.8 * gain;
    double tone = 0.5 * gain;
    double low = 0;
    for (float& out : sound) {
        low += 0.55 * (noise.Next() - low);
        out = static_cast<float>(hiss * low + tone * s);
        const double next = c * cw - s * sw;
        s = s * cw + c * sw;
        c = next;
        hiss *= noiseFall;
        tone *= toneFall;
    }
    Envelope(sound, 22, 256);
    t.Place(Frames(start), sound);
}

// A crack of noise with its bottom taken off by differencing and its very top by a gentle
// low-pass, so it sizzles rather than hisses: a closed hat, or the edge of a clash.
void AddCrack(Track& t, Noise& noise, double start, double gain, double decay, double seconds) {
    std::vector<float> sound(static_cast<std::size_t>(Frames(seconds)));
    const double fall = std::exp(-1 / (decay * kRate));
    double level = gain;
    double last = 0;
    double low = 0;
    for (float& out : sound) {
        const double n = noise.Next();
        low += 0.6 * (n - last - low);
        out = static_cast<float>(level * low);
        last = n;
        level *= fall;
    }
    Envelope(sound, 0, 128);
    t.Place(Frames(start), sound);
}

// Plucked strings: bright at the strike, then the upper partials die first. The slightly
// stretched fourth partial gives a touch of bell.
constexpr Voice<4> kPluck{
    {{1, 1, 0.9}, {2, 0.35, 0.5}, {3, 0.12, 0.3}, {4.2, 0.05, 0.2}}, 0.006, 0.25};
constexpr Voice<2> kSoftPluck{{{1, 1, 0.6}, {2, 0.2, 0.3}}, 0.008, 0.2};
constexpr Voice<5> kBrightPluck{
    {{1, 1, 0.5}, {2, 0.5, 0.3}, {3, 0.3, 0.2}, {4, 0.15, 0.12}, {5, 0.08, 0.08}}, 0.003, 0.08};
// The inharmonic partials of a struck bell.
constexpr Partial kBellPartials[5] = {
    {1, 1, 1.4}, {2, 0.5, 0.9}, {2.76, 0.35, 0.7}, {5.4, 0.15, 0.35}, {8.93, 0.08, 0.2}};
constexpr Voice<3> kBass{{{1, 1, 1.5}, {2, 0.25, 0.8}, {3, 0.06, 0.5}}, 0.02, 0.12};
constexpr Voice<6> kDrivingBass{{{1, 1, 0.35},
                                 {2, 0.5, 0.25},
                                 {3, 0.33, 0.18},
                                 {4, 0.25, 0.12},
                                 {5, 0.2, 0.1},
                                 {6, 0.16, 0.08}},
                                0.005,
                                0.03};

constexpr Voice<5> Bell(double release) {
    Voice<5> v{{}, 0.003, release};
    for (int k = 0; k < 5; ++k)
        v.partials[k] = kBellPartials[k];
    return v;
}

struct Melody {
    double beat;
    double beats;
    int note;
};

// A clip that plays once rises from silence and falls back to it.
std::vector<float> Faded(std::vector<float> s, double fadeIn, double fadeOut) {
    Envelope(s, Frames(fadeIn), Frames(fadeOut));
    return s;
}

// Scales to kPeak and writes a mono 16-bit WAV file.
std::vector<std::uint8_t> Wav(const std::vector<float>& s) {
    float peak = 0;
    for (float v : s)
        peak = std::max(peak, std::fabs(v));
    const double scale = peak > 0 ? kPeak * 32767 / static_cast<double>(peak) : 0;

    const auto dataBytes = static_cast<std::uint32_t>(s.size() * 2);
    std::vector<std::uint8_t> out(44 + dataBytes);
    std::uint8_t* at = out.data();
    auto text = [&](const char* four) {
        for (int b = 0; b < 4; ++b)
            *at++ = static_cast<std::uint8_t>(four[b]);
    };
    auto u32 = [&](std::uint32_t v) {
        for (int b = 0; b < 4; ++b)
            *at++ = static_cast<std::uint8_t>(v >> (8 * b));
    };
    auto u16 = [&](std::uint16_t v) {
        *at++ = static_cast<std::uint8_t>(v);
        *at++ = static_cast<std::uint8_t>(v >> 8);
    };
    text("RIFF");
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSampleRate);
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    text("data");
    u32(dataBytes);
    for (float v : s) {
        const long q = std::clamp(std::lround(static_cast<double>(v) * scale), -32767L, 32767L);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> CityTheme() {
    // 72 beats a minute, eight bars of four in C major pentatonic.
    constexpr double beat = 60.0 / 72;
    constexpr int bars = 8;
    constexpr Melody tune[] = {
        {0, 1, 76},    {1, 0.5, 74},    {1.5, 0.5, 72}, {2, 1, 69},      {3, 1, 67},
        {4, 1.5, 69},  {5.5, 0.5, 72},  {6, 1, 76},     {7, 1, 74},      {8, 1, 74},
        {9, 0.5, 72},  {9.5, 0.5, 69},  {10, 1, 72},    {11, 1, 74},     {12, 3, 67},
        {15, 0.5, 69}, {15.5, 0.5, 72}, {16, 1, 76},    {17, 0.5, 79},   {17.5, 0.5, 76},
        {18, 1, 74},   {19, 1, 72},     {20, 1, 69},    {21, 1, 72},     {22, 1, 76},
        {23, 0.5, 74}, {23.5, 0.5, 72}, {24, 1.5, 74},  {25.5, 0.5, 72}, {26, 1, 69},
        {27, 1, 67},   {28, 3, 72},
    };
    // Each bar's chord as pad tones, and its bass: the root, then a fifth.
    constexpr int chords[bars][3] = {{55, 60, 64}, {57, 60, 64}, {57, 62, 64}, {55, 62, 67},
                                     {55, 60, 64}, {57, 60, 64}, {55, 62, 67}, {55, 60, 64}};
    constexpr int bass[bars][2] = {{48, 43}, {45, 40}, {50, 45}, {43, 50},
                                   {48, 43}, {45, 40}, {43, 50}, {48, 43}};

    const double length = bars * 4 * beat;
    Track melody(length, true);
    Track rest(length, true);
    for (const Melody& m : tune) {
        AddNote(melody, kPluck, m.beat * beat, MidiHz(m.note), 0.5, m.beats * beat + 0.5);
    }
    melody.Echo({{0.75 * beat, 0.28}, {1.5 * beat, 0.1}});

    constexpr Voice<5> bell = Bell(0.4);
    constexpr int arpeggio[] = {0, 1, 2, 1};
    for (int bar = 0; bar < bars; ++bar) {
        const double at = bar * 4 * beat;
        const PadTone pad[] = {
            {chords[bar][0], 0.045}, {chords[bar][1], 0.045}, {chords[bar][2], 0.045}};
        AddPad(rest, at, pad, 4 * beat);
        for (int k = 0; k < 4; ++k) {
            AddNote(rest, kSoftPluck, at + (k + 0.5) * beat, MidiHz(chords[bar][arpeggio[k]] + 12),
                    0.16, 0.9 * beat);
        }
        for (int k = 0; k < 2; ++k) {
            AddNote(rest, kBass, at + 2 * k * beat, MidiHz(bass[bar][k]), 0.35, 2 * beat - 0.05);
        }
    }
    // Bells mark the start of each half and the last bar's turn.
    AddNote(rest, bell, 0, MidiHz(84), 0.14, 3);
    AddNote(rest, bell, 16 * beat, MidiHz(84), 0.14, 3);
    AddNote(rest, bell, 30 * beat, MidiHz(79), 0.12, 3);

    melody.Mix(rest);
    return Wav(melody.samples());
}

std::vector<std::uint8_t> BattleTheme() {
    // 126 beats a minute, eight bars of four in A minor pentatonic.
    constexpr double beat = 60.0 / 126;
    constexpr int bars = 8;
    constexpr Melody tune[] = {
        {0, 0.5, 69},    {0.5, 0.5, 72},  {1, 0.5, 74},    {1.5, 0.5, 76},  {2, 1, 74},
        {3, 0.5, 72},    {3.5, 0.5, 69},  {4, 1, 67},      {5, 0.5, 69},    {5.5, 0.5, 72},
        {6, 2, 69},      {8, 0.5, 67},    {8.5, 0.5, 69},  {9, 0.5, 72},    {9.5, 0.5, 74},
        {10, 1, 76},     {11, 0.5, 79},   {11.5, 0.5, 76}, {12, 1.5, 76},   {13.5, 0.5, 74},
        {14, 1, 72},     {15, 1, 74},     {16, 0.5, 81},   {16.5, 0.5, 79}, {17, 0.5, 76},
        {17.5, 0.5, 74}, {18, 1, 76},     {19, 1, 72},     {20, 0.5, 74},   {20.5, 0.5, 72},
        {21, 0.5, 69},   {21.5, 0.5, 67}, {22, 2, 69},     {24, 1, 74},     {25, 0.5, 72},
        {25.5, 0.5, 74}, {26, 1, 76},     {27, 1, 79},     {28, 1.5, 76},   {29.5, 0.5, 74},
        {30, 1, 72},     {31, 0.5, 67},   {31.5, 0.5, 64},
    };
    constexpr int roots[bars] = {45, 45, 43, 40, 45, 45, 38, 40};
    // The bass runs in eighths, jumping to the octave.
    constexpr int bassLine[8] = {0, 0, 12, 0, 0, 12, 0, 12};

    const double length = bars * 4 * beat;
    Track lead(length, true);
    Track rest(length, true);
    Noise noise(0x5eed1234u);
    for (const Melody& m : tune) {
        AddNote(lead, kBrightPluck, m.beat * beat, MidiHz(m.note), 0.38, m.beats * beat + 0.1);
    }
    lead.Echo({{0.5 * beat, 0.2}});

    for (int bar = 0; bar < bars; ++bar) {
        const double at = bar * 4 * beat;
        const PadTone drone[] = {{roots[bar] + 12, 0.04}, {roots[bar] + 19, 0.03}};
        AddPad(rest, at, drone, 4 * beat);
        for (int e = 0; e < 8; ++e) {
            AddNote(rest, kDrivingBass, at + e * beat / 2, MidiHz(roots[bar] + bassLine[e]), 0.3,
                    beat / 2 - 0.01);
        }
        // Kick on one, the and of two and three; snare on two and four; hats on the eighths.
        for (double k : {0.0, 1.5, 2.0}) {
            AddDrum(rest, noise, at + k * beat, 0.55, 48, 100, 0.12, 0.25, 0.01);
        }
        for (double s : {1.0, 3.0}) {
            AddSnare(rest, noise, at + s * beat, 0.35);
        }
        for (int e = 0; e < 8; ++e) {
            AddCrack(rest, noise, at + e * beat / 2, e % 2 ? 0.1 : 0.06, 0.025, 0.1);
        }
        // A roll of low drums leads back to the top.
        if (bar == bars - 1) {
            for (int k = 0; k < 4; ++k) {
                AddDrum(rest, noise, at + (2 + k * 0.5) * beat, 0.4, 72 + 10 * k, 40, 0.25, 0.3,
                        0.03);
            }
        }
    }

    lead.Mix(rest);
    return Wav(lead.samples());
}

std::vector<std::uint8_t> FightStart() {
    constexpr double length = 1.5;
    Track t(length, false);
    Noise noise(0x0f16u);
    // A horn: every partial swells in a little later than the one below it, which is what
    // makes brass sound blown; vibrato arrives once the note stands. The partials come from
    // the fundamental's phasor by complex powers.
    auto horn = [&](double start, double hz, double gate) {
        constexpr int kPartials = 8;
        double amp[kPartials + 1], wait[kPartials + 1], fall[kPartials + 1];
        for (int n = 1; n <= kPartials; ++n) {
            amp[n] = (n >= 2 && n <= 4 ? 1.2 : 1) / std::pow(n, 1.1);
            wait[n] = 1;
            fall[n] = std::exp(-1 / ((0.02 + 0.012 * n) * kRate));
        }
        std::vector<float> sound(static_cast<std::size_t>(Frames(gate + 0.15)));
        double phase = 0;
        long i = 0;
        for (float& out : sound) {
            const double time = static_cast<double>(i++) / kRate;
            const double vibrato =
                1 + 0.004 * std::sin(kTau * 5.5 * time) * Smoothstep((time - 0.25) / 0.3);
            phase += kTau * hz * vibrato / kRate;
            const double c1 = std::cos(phase);
            const double s1 = std::sin(phase);
            double c = c1;
            double s = s1;
            double sum = 0;
            for (int n = 1; n <= kPartials; ++n) {
                sum += amp[n] * (1 - wait[n]) * s;
                wait[n] *= fall[n];
                const double next = c * c1 - s * s1;
                s = s * c1 + c * s1;
                c = next;
            }
            out = static_cast<float>(0.3 * sum);
        }
        Envelope(sound, 1, Frames(0.15));
        t.Place(Frames(start), sound);
    };
    horn(0.05, MidiHz(57), 0.32);
    horn(0.42, MidiHz(64), 0.85);
    AddDrum(t, noise, 0, 0.6, 60, 40, 0.3, 0.3, 0.03);
    constexpr Voice<6> gong{{{1, 1, 1.2},
                             {1.48, 0.6, 0.9},
                             {1.98, 0.5, 0.8},
                             {2.44, 0.4, 0.6},
                             {3.12, 0.3, 0.5},
                             {4.0, 0.2, 0.35}},
                            0.004,
                            0.1};
    AddNote(t, gong, 0.42, 98, 0.25, 1.2);
    return Wav(Faded(std::move(t.samples()), 0.005, 0.15));
}

std::vector<std::uint8_t> FightEnd() {
    constexpr double length = 2.0;
    Track t(length, false);
    constexpr Voice<5> bell = Bell(0.3);
    constexpr int falling[] = {76, 72, 69, 64};
    for (int k = 0; k < 4; ++k) {
        AddNote(t, bell, 0.13 * k, MidiHz(falling[k]), 0.3, length);
    }
    return Wav(Faded(std::move(t.samples()), 0.005, 0.35));
}

std::vector<std::uint8_t> FightFit() {
    constexpr double length = 0.4;
    Track t(length, false);
    Noise noise(0xc1a5u);
    // Metal on metal: unrelated high partials that die fast, over a crack of noise.
    constexpr Voice<6> metal{{{1, 1, 0.14},
                              {1.54, 0.8, 0.11},
                              {2.17, 0.6, 0.09},
                              {2.79, 0.45, 0.07},
                              {3.68, 0.3, 0.05},
                              {4.8, 0.2, 0.04}},
                             0.001,
                             0.05};
    AddNote(t, metal, 0, 1420, 0.3, length);
    AddCrack(t, noise, 0, 0.5, 0.03, length);
    AddDrum(t, noise, 0, 0.3, 150, 60, 0.05, 0, 0.01);
    return Wav(Faded(std::move(t.samples()), 0.002, 0.06));
}

}  // namespace qm::clips
