// The notes: oscillators, envelopes, filters and plucked strings.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include "sound/synth.h"

namespace qm::sound {

namespace {

constexpr double kRate = kSampleRate;
constexpr double kTau = 2 * std::numbers::pi;
// Pitch, vibrato and a filter's corner move once a block of frames: far cheaper than every
// frame, and 1.5 ms is finer than an ear follows.
constexpr long kBlock = 32;
constexpr double kSixtyDb = 6.907755278982137;  // ln 1000
// The highest frequency a layer may make; above it the layer keeps silent rather than fold.
constexpr double kHighest = 0.45 * kRate;
constexpr long kShortest = 11;  // the shortest rise, half a millisecond, so no note clicks on

long Frames(double seconds) {
    return std::lround(seconds * kRate);
}

double MidiHz(double pitch) {
    return 440 * std::exp2((pitch - 69) / 12);
}

// Deterministic white noise from -1 to 1 (xorshift32).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 0x9e3779b9u : seed) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_ / 2147483648.0 - 1;
    }

private:
    std::uint32_t state_;
};

// The step of a band-limited saw or square at a jump at phase 0, spread over a frame each
// side; written with selects only, so that it vectorizes.
float Blep(float t, float dt, float perDt) {
    const float before = (t - 1) * perDt;
    const float after = t * perDt;
    const float rising = after + after - after * after - 1;
    const float falling = before * before + before + before + 1;
    return t < dt ? rising : (t > 1 - dt ? falling : 0.0f);
}

// Adds gain times the wave over count frames from phase start, stepping by dt (of a turn).
// In floats and without branches, so that the compiler makes several frames at once; each
// frame's phase comes from the block's start, not from the frame before, which would make
// every frame wait on the last. The sine is folded onto a quarter turn and a polynomial
// there (good to 4e-6); the saw and the square are smoothed where they jump.
template <Wave kWave>
void AddWave(float* out, std::size_t count, double start, double dt, double gain) {
    const auto from = static_cast<float>(start);
    const auto step = static_cast<float>(dt);
    const auto g = static_cast<float>(gain);
    const float perStep = 1 / step;
    const auto n = static_cast<int>(count);  // a block: an int counts it, and converts at speed
    for (int i = 0; i < n; ++i) {
        const float turns = from + static_cast<float>(i) * step;
        const float at = turns - static_cast<float>(static_cast<int>(turns));
        float v = 0;
        if constexpr (kWave == Wave::Sine) {
            const float x = at - 0.5f;  // sin(2 pi at) is -sin(2 pi x)
            const float ax = std::abs(x);
            const float u = static_cast<float>(kTau) * std::min(ax, 0.5f - ax);
            const float u2 = u * u;
            const float sine =
                u * (1 + u2 * (-1.0f / 6 +
                               u2 * (1.0f / 120 + u2 * (-1.0f / 5040 + u2 * (1.0f / 362880)))));
            v = std::copysign(sine, -x);
        } else if constexpr (kWave == Wave::Triangle) {
            const float shifted = at + 0.75f;
            v = 4 * std::abs(shifted - (shifted >= 1 ? 1.0f : 0.0f) - 0.5f) - 1;
        } else if constexpr (kWave == Wave::Saw) {
            v = 2 * at - 1 - Blep(at, step, perStep);
        } else {
            const float half = at + 0.5f;
            v = (at < 0.5f ? 1.0f : -1.0f) + Blep(at, step, perStep) -
                Blep(half - (half >= 1 ? 1.0f : 0.0f), step, perStep);
        }
        out[i] += g * v;
    }
}

// What a phase of zero or more holds past its whole turns.
double Fraction(double phase) {
    return phase - static_cast<double>(static_cast<long>(phase));
}

// out[i] += gain * a[i] * b[i], four at a time for the compiler's block vectorizer.
void AddProduct(float* __restrict out, const float* __restrict a, const float* __restrict b, long n,
                float gain) {
    long i = 0;
    for (; i + 4 <= n; i += 4) {
        out[i] += gain * a[i] * b[i];
        out[i + 1] += gain * a[i + 1] * b[i + 1];
        out[i + 2] += gain * a[i + 2] * b[i + 2];
        out[i + 3] += gain * a[i + 3] * b[i + 3];
    }
    for (; i < n; ++i)
        out[i] += gain * a[i] * b[i];
}

long LayerFrames(const Layer& l, long gate) {
    return std::max(kShortest, Frames(l.Seconds(static_cast<double>(gate) / kRate)));
}

// out[i] = base + scale * ratio^i for i below n, in four lanes that each step by ratio^4:
// one long chain of multiplications would make the decays the slowest part of a note.
// Returns scale * ratio^n, where the curve goes on.
double Curve(float* out, long n, double base, double scale, double ratio) {
    std::array<double, 4> lane = {scale, scale * ratio, scale * ratio * ratio,
                                  scale * ratio * ratio * ratio};
    const double step = ratio * ratio * ratio * ratio;
    long i = 0;
    for (; i + 4 <= n; i += 4) {
        for (std::size_t k = 0; k < 4; ++k) {
            out[i + static_cast<long>(k)] = static_cast<float>(base + lane[k]);
            lane[k] *= step;
        }
    }
    for (std::size_t k = 0; i < n; ++i, ++k)
        out[i] = static_cast<float>(base + lane[k]);
    return scale * std::pow(ratio, static_cast<double>(n));
}

// Rise, fall to the sustain, hold, release; the last frames fade to exactly 0. A plucked
// string falls by itself, so its envelope only holds and damps it.
void Envelope(const Layer& l, long gate, std::span<float> env) {
    const long n = static_cast<long>(env.size());
    float* out = env.data();
    const long rise = std::max(kShortest, Frames(l.attack));
    const long attack = std::min(rise, std::min(gate, n));
    for (long i = 0; i < attack; ++i)
        out[i] = static_cast<float>(i + 1) / static_cast<float>(rise);
    double level = static_cast<double>(attack) / static_cast<double>(rise);
    const long held = std::min(gate, n) - attack;
    if (held > 0) {
        const double sustain = l.wave == Wave::Pluck ? 1 : l.sustain;
        const double fall = std::exp(-kSixtyDb / (l.decay * kRate));
        level = sustain + Curve(out + attack, held, sustain, 1 - sustain, fall);
    }
    if (n > gate) {
        const double release =
            std::exp(-kSixtyDb / static_cast<double>(std::max(1L, Frames(l.release))));
        Curve(out + gate, n - gate, 0, level * release, release);
    }
    const long fade = std::min(n, 64L);
    for (long k = 0; k < fade; ++k)
        out[n - 1 - k] *= static_cast<float>(k) / static_cast<float>(fade);
}

// The frequency at time t: the bend gliding away, the vibrato fading in.
double HzAt(const Layer& l, double hz, double t) {
    double cents = l.cents;
    if (l.bend != 0) cents += 100 * l.bend * std::exp(-5 * t / l.glide);
    if (l.depth > 0 && t > l.delay) {
        const double in = std::min(1.0, (t - l.delay) / 0.3);
        cents += l.depth * in * std::sin(kTau * l.vibrato * t);
    }
    return cents == 0 ? hz : hz * std::exp2(cents / 1200);
}

// Adds one wave to out, band-limited where it jumps, from the given phase; a wave above
// what the rate carries keeps silent.
template <Wave kWave>
void Oscillate(const Layer& l, double hz, double phase, double gain, std::span<float> out,
               Noise& noise) {
    const std::size_t n = out.size();
    for (std::size_t b = 0; b < n; b += kBlock) {
        const std::size_t end = std::min(n, b + kBlock);
        const double dt = HzAt(l, hz, static_cast<double>(b) / kRate) / kRate;
        const double start = phase;
        phase = Fraction(start + static_cast<double>(end - b) * dt);
        if constexpr (kWave == Wave::Noise) {
            for (std::size_t i = b; i < end; ++i)
                out[i] += static_cast<float>(gain * noise.Next());
        } else if (dt < kHighest / kRate) {
            AddWave<kWave>(out.data() + b, end - b, start, dt, gain);
        }
    }
}

template <Wave kWave>
void Unison(const Layer& l, double hz, std::span<float> out, Noise& noise) {
    const int copies = kWave == Wave::Noise ? 1 : static_cast<int>(l.unison);
    const double gain = 1 / std::sqrt(static_cast<double>(copies));
    for (int c = 0; c < copies; ++c) {
        // Spread evenly over the detuning, each from a phase of its own: copies that started
        // together would sound as one loud click.
        const double cents =
            copies == 1 ? 0 : l.spread * (static_cast<double>(c) / (copies - 1) - 0.5);
        const double phase = c == 0 ? 0 : 0.5 * (noise.Next() + 1);
        Oscillate<kWave>(l, hz * std::exp2(cents / 1200), phase, gain, out, noise);
    }
}

// Fills out with the layer's wave: one or several copies of it a little apart.
void Oscillate(const Layer& l, double hz, std::span<float> out, Noise& noise) {
    std::fill(out.begin(), out.end(), 0.0f);
    switch (l.wave) {
        case Wave::Sine:
            return Unison<Wave::Sine>(l, hz, out, noise);
        case Wave::Triangle:
            return Unison<Wave::Triangle>(l, hz, out, noise);
        case Wave::Saw:
            return Unison<Wave::Saw>(l, hz, out, noise);
        case Wave::Square:
            return Unison<Wave::Square>(l, hz, out, noise);
        case Wave::Noise:
        case Wave::Pluck:
            return Unison<Wave::Noise>(l, hz, out, noise);
    }
}

// A two-pole filter (a biquad after Bristow-Johnson's cookbook), its corner moved once a
// block. Written so that a frame waits on the one before through one multiplication and one
// subtraction only.
void Filter(const Layer& l, std::span<float> s) {
    double x1 = 0;
    double x2 = 0;
    double y1 = 0;
    double y2 = 0;
    for (std::size_t b = 0; b < s.size(); b += kBlock) {
        const double t = static_cast<double>(b) / kRate;
        double corner = l.cutoff;
        if (l.from > 0) corner += (l.from - l.cutoff) * std::exp(-5 * t / l.sweep);
        corner = std::clamp(corner, 20.0, kHighest);
        const double w = kTau * corner / kRate;
        const double alpha = std::sin(w) / (2 * l.q);
        const double cw = std::cos(w);
        const double a0 = 1 + alpha;
        double b0 = 0;
        double b1 = 0;
        double b2 = 0;
        switch (l.filter) {
            case FilterKind::LowPass:
                b0 = b2 = (1 - cw) / 2 / a0;
                b1 = (1 - cw) / a0;
                break;
            case FilterKind::BandPass:
                b0 = alpha / a0;
                b2 = -b0;
                break;
            case FilterKind::HighPass:
                b0 = b2 = (1 + cw) / 2 / a0;
                b1 = -(1 + cw) / a0;
                break;
            case FilterKind::None:
                return;
        }
        const double a1 = -2 * cw / a0;
        const double a2 = (1 - alpha) / a0;
        for (std::size_t i = b; i < std::min(s.size(), b + kBlock); ++i) {
            const auto x = static_cast<double>(s[i]);
            const double y = (b0 * x + b1 * x1 + b2 * x2 - a2 * y2) - a1 * y1;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            s[i] = static_cast<float>(y);
        }
    }
}

// A plucked string (Karplus-Strong): a burst of noise circling a delay line one period long,
// softened a little on each round, so the upper partials die first as on a real string. A
// one-frame all-pass tunes the period between whole frames.
void Pluck(const Layer& l, double hz, std::span<float> out, Noise& noise,
           std::vector<double>& line) {
    hz = std::clamp(hz, 20.0, kRate / 4);
    const double keep = 0.5 + 0.45 * l.brightness;  // of the new sample against the last
    // The period is the line, the softening's delay and the all-pass's, each taken at the
    // note's own frequency: at a high note the usual low-frequency values are cents off.
    const double w = kTau * hz / kRate;
    const double softening =
        std::atan2((1 - keep) * std::sin(w), keep + (1 - keep) * std::cos(w)) / w;
    const double total = kRate / hz - softening;
    const auto length = static_cast<std::size_t>(std::max(2.0, std::floor(total - 0.5)));
    const double d = total - static_cast<double>(length);
    const double c = std::sin((1 - d) * w / 2) / std::sin((1 + d) * w / 2);
    const double softened =
        std::sqrt(keep * keep + (1 - keep) * (1 - keep) + 2 * keep * (1 - keep) * std::cos(w));
    const double loss = std::min(0.99999, std::pow(10.0, -3 / (l.decay * hz)) / softened);

    // The burst: noise softened above a corner that follows the pitch, less what the string
    // cannot hold when struck an eighth of the way along (every eighth partial).
    line.resize(length);
    const double corner = std::min(kHighest, hz * (3 + 20 * l.brightness));
    const double smooth = 1 - std::exp(-kTau * corner / kRate);
    double low = 0;
    double lower = 0;
    for (double& v : line) {
        low += smooth * (noise.Next() - low);
        lower += smooth * (low - lower);
        v = lower;
    }
    const std::size_t position = std::max<std::size_t>(1, length / 8);
    const std::vector<double> burst = line;
    double peak = 1e-9;
    for (std::size_t i = 0; i < length; ++i) {
        line[i] = burst[i] - burst[(i + length - position) % length];
        peak = std::max(peak, std::abs(line[i]));
    }
    double last = 0;
    double apIn = 0;
    double apOut = 0;
    std::size_t at = 0;
    for (float& o : out) {
        const double v = line[at] / peak;
        o = static_cast<float>(v);
        const double soft = keep * v + (1 - keep) * last;
        last = v;
        apOut = c * soft + apIn - c * apOut;
        apIn = soft;
        line[at] = loss * apOut * peak;
        if (++at == length) at = 0;
    }
}

}  // namespace

void NoteMaker::Make(const Instrument& instrument, int pitch, long gate, std::uint32_t seed,
                     std::vector<float>& out) {
    gate = std::max(gate, 1L);
    long frames = 0;
    for (const Layer& l : instrument.layers)
        frames = std::max(frames, LayerFrames(l, gate));
    out.assign(static_cast<std::size_t>(frames), 0.0f);
    for (std::size_t k = 0; k < instrument.layers.size(); ++k) {
        const Layer& l = instrument.layers[k];
        const auto n = static_cast<std::size_t>(LayerFrames(l, gate));
        wave_.resize(n);
        env_.resize(n);
        Noise noise(seed * 2654435761u + static_cast<std::uint32_t>(k) * 40503u + 1);
        const double hz = l.hz > 0 ? l.hz : MidiHz(pitch) * l.ratio;
        if (l.wave == Wave::Pluck) {
            Pluck(l, hz, wave_, noise, string_);
        } else {
            Oscillate(l, hz, wave_, noise);
        }
        if (l.filter != FilterKind::None) Filter(l, wave_);
        Envelope(l, gate, env_);
        AddProduct(out.data(), wave_.data(), env_.data(), static_cast<long>(n),
                   static_cast<float>(instrument.gain * l.level));
    }
}

}  // namespace qm::sound
