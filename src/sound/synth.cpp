// The clip: notes placed on the track, the room around them, and the clip's ends.
#include "sound/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <numeric>
#include <span>
#include <tuple>

namespace qm::sound {

namespace {

constexpr double kRate = kSampleRate;
constexpr double kRoomRate = kRate / 2;

// out[i] += gain * in[i], four at a time so that the compiler's block vectorizer makes one
// vector operation of each four: placing notes is most of a clip's time.
void AddScaled(float* __restrict out, const float* __restrict in, long n, float gain) {
    long i = 0;
    for (; i + 4 <= n; i += 4) {
        out[i] += gain * in[i];
        out[i + 1] += gain * in[i + 1];
        out[i + 2] += gain * in[i + 2];
        out[i + 3] += gain * in[i + 3];
    }
    for (; i < n; ++i)
        out[i] += gain * in[i];
}

// Samples being mixed. A loop is a circle: a sound that rings past its end goes on at its
// start; a clip that plays once drops what falls past its end.
class Track {
public:
    Track(long frames, bool loop) : s_(static_cast<std::size_t>(frames)), loop_(loop) {}

    void Add(long first, std::span<const float> sound, float gain) {
        const long n = size();
        const long length = static_cast<long>(sound.size());
        if (!loop_) {
            const long from = std::max(0L, -first);
            const long to = std::min(length, n - first);
            if (to > from)
                AddScaled(s_.data() + first + from, sound.data() + from, to - from, gain);
            return;
        }
        first %= n;
        if (first < 0) first += n;
        for (long done = 0; done < length;) {
            const long run = std::min(length - done, n - first);
            AddScaled(s_.data() + first, sound.data() + done, run, gain);
            done += run;
            first = 0;
        }
    }
    std::vector<float>& samples() { return s_; }
    long size() const { return static_cast<long>(s_.size()); }

private:
    std::vector<float> s_;
    bool loop_;
};

// A small room (after Schroeder and Freeverb): parallel combs whose echoes fall by 60 dB in
// the room's time and lose their top on each round, then all-passes that smear them.
class Room {
public:
    // Lengths in frames at kRoomRate.
    explicit Room(double seconds) {
        static constexpr std::array<std::size_t, kCombs> kCombLengths = {277, 311, 341, 373};
        static constexpr std::array<std::size_t, kPasses> kPassLengths = {139, 87};
        for (std::size_t k = 0; k < kCombs; ++k) {
            combs_[k].assign(kCombLengths[k], 0);
            feedback_[k] = static_cast<float>(
                std::pow(10.0, -3 * static_cast<double>(kCombLengths[k]) / (kRoomRate * seconds)));
        }
        for (std::size_t k = 0; k < kPasses; ++k)
            passes_[k].assign(kPassLengths[k], 0);
    }
    // Hears in[0..n) and writes what the room answers to out, when there is an out; out may
    // be in, as each frame is heard before it is written. The state sits in locals for the
    // loop (the stores to the lines might otherwise alias it), and the combs step side by
    // side, so that their feedback chains overlap.
    void Run(const float* in, float* out, long n) {
        std::array<float*, kCombs> comb{};
        std::array<std::size_t, kCombs> at = combAt_;
        std::array<float, kCombs> low = low_;
        const std::array<float, kCombs> back = feedback_;
        for (std::size_t k = 0; k < kCombs; ++k)
            comb[k] = combs_[k].data();
        std::array<float*, kPasses> pass{};
        std::array<std::size_t, kPasses> passAt = passAt_;
        for (std::size_t k = 0; k < kPasses; ++k)
            pass[k] = passes_[k].data();
        for (long i = 0; i < n; ++i) {
            float v = 0;
            for (std::size_t k = 0; k < kCombs; ++k) {
                const float y = comb[k][at[k]];
                low[k] = (1 - kDamp) * y + kDamp * low[k];  // one step on the chain
                comb[k][at[k]] = in[i] + back[k] * low[k];
                v += y;
                if (++at[k] == combs_[k].size()) at[k] = 0;
            }
            v *= 1.0f / kCombs;
            for (std::size_t k = 0; k < kPasses; ++k) {
                const float delayed = pass[k][passAt[k]];
                const float w = v + 0.5f * delayed;
                pass[k][passAt[k]] = w;
                v = delayed - 0.5f * w;
                if (++passAt[k] == passes_[k].size()) passAt[k] = 0;
            }
            if (out != nullptr) out[i] = v;
        }
        combAt_ = at;
        low_ = low;
        passAt_ = passAt;
    }

private:
    static constexpr std::size_t kCombs = 4;
    static constexpr std::size_t kPasses = 2;
    static constexpr float kDamp = 0.35f;
    std::array<std::vector<float>, kCombs> combs_;
    std::array<std::size_t, kCombs> combAt_{};
    std::array<float, kCombs> low_{};
    std::array<float, kCombs> feedback_{};
    std::array<std::vector<float>, kPasses> passes_;
    std::array<std::size_t, kPasses> passAt_{};
};

// The room's sound of send, added to dry. The room runs at half the rate: what it gives back
// is dark anyway, and it costs half. A loop's room starts as it would on the second time
// round: it first hears the loop's end, long enough for that to have died away, and the
// frame after the last is the first.
void AddRoom(Track& dry, Track& send, double seconds, bool loop) {
    // Both steps work in place in the send, which nothing needs afterwards: each frame
    // written has been read.
    std::vector<float>& wet = send.samples();
    const std::size_t n = wet.size();
    const std::size_t half = (n + 1) / 2;
    for (std::size_t j = 0; j < half; ++j)
        wet[j] = 0.5f * (wet[2 * j] + wet[std::min(2 * j + 1, n - 1)]);
    Room room(seconds);
    if (loop) {
        const auto warm = std::min(half, static_cast<std::size_t>(1.5 * seconds * kRoomRate));
        room.Run(wet.data() + (half - warm), nullptr, static_cast<long>(warm));
    }
    room.Run(wet.data(), wet.data(), static_cast<long>(half));
    float* out = dry.samples().data();
    for (std::size_t j = 0; j + 1 < half; ++j) {
        out[2 * j] += wet[j];
        out[2 * j + 1] += 0.5f * (wet[j] + wet[j + 1]);
    }
    const float after = loop ? wet[0] : 0;  // the frame after the last
    out[2 * half - 2] += wet[half - 1];
    if (2 * half - 1 < n) out[2 * half - 1] += 0.5f * (wet[half - 1] + after);
}

long FrameOf(const Recipe& r, double beat) {
    return std::lround(beat * r.BeatSeconds() * kRate);
}

// Notes alike (instrument, pitch, length) are made once and placed at each of their beats:
// a score repeats itself far more than it changes.
void PlaceNotes(const Recipe& r, Track& dry, Track& send) {
    std::vector<std::size_t> order(r.notes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    auto key = [&](std::size_t i) {
        const Note& n = r.notes[i];
        return std::make_tuple(n.instrument, n.pitch, FrameOf(r, n.beats));
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
    NoteMaker maker;
    std::vector<float> sound;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const Note& note = r.notes[order[k]];
        const Instrument& instrument = r.instruments[static_cast<std::size_t>(note.instrument)];
        if (k == 0 || key(order[k - 1]) != key(order[k])) {
            const auto seed = static_cast<std::uint32_t>(note.instrument * 131 + note.pitch);
            maker.Make(instrument, note.pitch, FrameOf(r, note.beats), seed, sound);
        }
        const long at = FrameOf(r, note.beat);
        dry.Add(at, sound, static_cast<float>(note.gain));
        if (instrument.reverb > 0) {
            send.Add(at, sound, static_cast<float>(note.gain * instrument.reverb));
        }
    }
}

// A clip that plays once loses any constant through a gentle high-pass (at 20 Hz), which
// keeps its start at rest, then rises from silence and falls back to it.
void Settle(const Recipe& r, std::vector<float>& s) {
    const double keep = 1 - 2 * std::numbers::pi * 20 / kRate;
    double last = 0;
    double out = 0;
    for (float& v : s) {
        out = static_cast<double>(v) - last + keep * out;
        last = static_cast<double>(v);
        v = static_cast<float>(out);
    }
    const std::size_t in = std::min(s.size(), std::size_t{44});
    const std::size_t fade =
        std::min(s.size(), static_cast<std::size_t>(std::lround(r.fade * kRate)) + 1);
    for (std::size_t i = 0; i < in; ++i)
        s[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < fade; ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(fade);
        s[s.size() - 1 - i] *= x * x * (3 - 2 * x);
    }
}

// A limiter: brings the loudest moments down by up to db, so that the clip can be louder
// as a whole. It works on blocks of frames: each block's gain is what its loudest sample
// and its neighbours' need, comes back over about a tenth of a second, and is drawn as a
// line from each block's start to the next, so that it has fallen before a peak arrives
// and never steps. A loop's blocks are a circle: its gain starts as it comes round.
void Limit(double db, bool loop, std::vector<float>& s) {
    constexpr std::size_t kSpan = 32;
    if (db <= 0 || s.empty()) return;
    const std::size_t blocks = (s.size() + kSpan - 1) / kSpan;
    std::vector<double> need(blocks, 1);
    double loudest = 0;
    for (std::size_t b = 0; b < blocks; ++b) {
        float high = 0;
        for (std::size_t i = b * kSpan; i < std::min(s.size(), (b + 1) * kSpan); ++i)
            high = std::max(high, std::abs(s[i]));
        need[b] = static_cast<double>(high);
        loudest = std::max(loudest, static_cast<double>(high));
    }
    const double threshold = loudest * std::pow(10, -db / 20);
    for (double& v : need)
        v = v > threshold ? threshold / v : 1;
    auto needAt = [&](long b) {
        const long n = static_cast<long>(blocks);
        if (!loop && (b < 0 || b >= n)) return 1.0;
        return need[static_cast<std::size_t>((b + n) % n)];
    };
    // Each block's gain, from a block before it to a block after; a loop first runs round
    // its last second so that its start has the gain its end leaves.
    const double rise = 1 - std::exp(-static_cast<double>(kSpan) / (0.1 * kRate));
    const long n = static_cast<long>(blocks);
    const long warm = loop ? std::min(n, static_cast<long>(kRate) / static_cast<long>(kSpan)) : 0;
    std::vector<double> gain(blocks + 1, 1);
    double g = 1;
    for (long b = -warm; b < n; ++b) {
        const double held = std::min({needAt(b - 1), needAt(b), needAt(b + 1)});
        g = std::min(held, g + (1 - g) * rise);
        if (b >= 0) gain[static_cast<std::size_t>(b)] = g;
    }
    gain[blocks] = loop ? gain[0] : std::min(1.0, needAt(n - 1));
    for (std::size_t b = 0; b < blocks; ++b) {
        const double from = gain[b];
        const double step = (gain[b + 1] - from) / kSpan;
        for (std::size_t i = b * kSpan, k = 0; i < std::min(s.size(), (b + 1) * kSpan); ++i, ++k)
            s[i] = static_cast<float>(static_cast<double>(s[i]) *
                                      (from + step * static_cast<double>(k)));
    }
}

// A loop loses whatever it holds of a constant; then the loudest sample goes to the peak.
// The sums, the highest and the lowest in four lanes for the vectorizer, and one pass that
// does both.
void Normalise(double peak, bool loop, std::vector<float>& s) {
    std::array<double, 4> sum{};
    std::array<float, 4> high{};
    std::array<float, 4> low{};
    std::size_t i = 0;
    for (; i + 4 <= s.size(); i += 4) {
        for (std::size_t k = 0; k < 4; ++k) {
            sum[k] += static_cast<double>(s[i + k]);
            high[k] = std::max(high[k], s[i + k]);
            low[k] = std::min(low[k], s[i + k]);
        }
    }
    for (; i < s.size(); ++i) {
        sum[0] += static_cast<double>(s[i]);
        high[0] = std::max(high[0], s[i]);
        low[0] = std::min(low[0], s[i]);
    }
    const double mean = (sum[0] + sum[1] + sum[2] + sum[3]) / static_cast<double>(s.size());
    const auto offset = static_cast<float>(loop ? mean : 0);
    const float loudest = std::max(*std::max_element(high.begin(), high.end()) - offset,
                                   offset - *std::min_element(low.begin(), low.end()));
    if (loudest <= 0) return;
    const auto scale = static_cast<float>(peak / static_cast<double>(loudest));
    for (float& v : s)
        v = (v - offset) * scale;
}

}  // namespace

std::vector<float> Mix(const Recipe& recipe) {
    const long frames = std::max(1L, recipe.Frames());
    Track dry(frames, recipe.loop);
    Track send(frames, recipe.loop);
    PlaceNotes(recipe, dry, send);
    if (recipe.reverb > 0) AddRoom(dry, send, recipe.reverb, recipe.loop);
    return std::move(dry.samples());
}

std::vector<float> Render(const Recipe& recipe) {
    std::vector<float> out = Mix(recipe);
    Limit(recipe.limit, recipe.loop, out);
    if (!recipe.loop) Settle(recipe, out);
    Normalise(recipe.peak, recipe.loop, out);
    return out;
}

}  // namespace qm::sound
