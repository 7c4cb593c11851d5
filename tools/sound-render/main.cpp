// Renders sound recipes as the game does and says how each sounds in numbers: its length,
// its loudest sample and its mean loudness, what it holds of a constant, the step across a
// loop's seam, how its energy spreads over the bands, and how loud each instrument is
// against the whole. With --wav it writes the WAV
// beside the recipe's name in the given folder, to listen to or to draw.
//
//     quillmere-sound [--wav DIR] RECIPE.txt...
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "core/io/files.h"
#include "sound/recipe.h"
#include "sound/synth.h"
#include "sound/wav.h"

namespace {

// Converts an amplitude ratio to decibels: 1 gives 0 and 0.5 gives about -6.0. Zero has no
// logarithm, so silence prints as -999, and a NaN fails the same test and ends up there too.
double Db(double v) {
    return v > 0 ? 20 * std::log10(v) : -999;
}

// The share of the energy below 250 Hz, to 1 kHz, to 4 kHz and above, from the mean power
// spectrum of windows of 2048 frames.
std::vector<double> Bands(const std::vector<float>& s) {
    // The radix-2 transform below needs a power of two. Only the lower half of the bins is kept,
    // since for real samples the upper half mirrors it.
    constexpr std::size_t kSize = 2048;
    std::vector<double> power(kSize / 2, 0);
    std::vector<std::complex<double>> x(kSize);
    // Windows follow each other without overlap, and a tail shorter than 2048 frames is left out.
    // A sound shorter than one window therefore reports zero in all four bands.
    for (std::size_t start = 0; start + kSize <= s.size(); start += kSize) {
        for (std::size_t i = 0; i < kSize; ++i) {
            // A Hann window fades both ends of the block, so a tone that doesn't fit a whole
            // number of cycles spills less energy into distant bins.
            const double window =
                0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / kSize);
            x[i] = window * static_cast<double>(s[start + i]);
        }
        // Iterative radix-2 transform.
        for (std::size_t i = 1, j = 0; i < kSize; ++i) {
            // Adds one to j with the carry running down from the top bit, so j is i with its bits
            // reversed: i = 1, 2, 3 gives j = 1024, 512, 1536.
            std::size_t bit = kSize >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j ^= bit;
            // Each pair comes up twice, once from either side; swapping only when i < j keeps the
            // second visit from undoing the first.
            if (i < j) std::swap(x[i], x[j]);
        }
        for (std::size_t len = 2; len <= kSize; len <<= 1) {
            // w is the rotation from one k to the next; t starts again at 1 for each block and
            // gathers the powers of w.
            const std::complex<double> w =
                std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
            for (std::size_t i = 0; i < kSize; i += len) {
                std::complex<double> t = 1;
                for (std::size_t k = 0; k < len / 2; ++k, t *= w) {
                    // Both inputs are read before either slot is overwritten, because the
                    // transform works in place.
                    const std::complex<double> a = x[i + k];
                    const std::complex<double> b = x[i + k + len / 2] * t;
                    x[i + k] = a + b;
                    x[i + k + len / 2] = a - b;
                }
            }
        }
        for (std::size_t k = 0; k < kSize / 2; ++k)
            power[k] += std::norm(x[k]);
    }
    // The last edge lies beyond any audible frequency and stops the search below. A bin exactly on
    // an edge counts in the upper band.
    const double edges[] = {250, 1000, 4000, 1e9};
    std::vector<double> bands(4, 0);
    double total = 0;
    // Bin 0 is skipped because it holds the constant part, which Report prints separately as the
    // mean.
    for (std::size_t k = 1; k < kSize / 2; ++k) {
        const double hz = static_cast<double>(k) * qm::sound::kSampleRate / kSize;
        std::size_t band = 0;
        while (hz >= edges[band])
            ++band;
        bands[band] += power[k];
        total += power[k];
    }
    // Dividing by the total cancels the number of windows, so power can stay a plain sum.
    for (double& b : bands)
        b = total > 0 ? b / total : 0;
    return bands;
}

void Report(const std::string& name, const qm::sound::Recipe& recipe, const std::vector<float>& s) {
    double peak = 0;
    double sum = 0;
    double squares = 0;
    double step = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto v = static_cast<double>(s[i]);
        peak = std::max(peak, std::abs(v));
        sum += v;
        squares += v * v;
        if (i > 0) step = std::max(step, std::abs(v - static_cast<double>(s[i - 1])));
    }
    const double n = static_cast<double>(s.size());
    // The jump a loop makes from its last sample back to its first. Compare it with the largest
    // step: a much bigger seam is likely to be heard as a click.
    const double seam = std::abs(static_cast<double>(s.front()) - static_cast<double>(s.back()));
    const std::vector<double> bands = Bands(s);
    std::printf(
        "%s: %.3f s (%zu frames, %d bars of %g beats at %g a minute)%s, %zu notes, "
        "%.0f s of layer sound\n",
        name.c_str(), n / qm::sound::kSampleRate, s.size(), recipe.bars, recipe.meter, recipe.tempo,
        recipe.loop ? ", loops" : "", recipe.notes.size(), qm::sound::Work(recipe));
    std::printf("  peak %.1f dBFS, rms %.1f dBFS, mean %.2e, largest step %.4f, seam %.4f\n",
                Db(peak), Db(std::sqrt(squares / n)), sum / n, step, seam);
    std::printf("  energy: %.1f%% below 250 Hz, %.1f%% to 1 kHz, %.1f%% to 4 kHz, %.2f%% above\n",
                100 * bands[0], 100 * bands[1], 100 * bands[2], 100 * bands[3]);
}

// Each instrument's share of the mix: its loudness alone against the whole's, in dB.
void Parts(const qm::sound::Recipe& recipe) {
    auto rms = [](const std::vector<float>& s) {
        double squares = 0;
        for (float v : s)
            squares += static_cast<double>(v) * static_cast<double>(v);
        return std::sqrt(squares / static_cast<double>(s.size()));
    };
    // The whole and the single parts both go through Mix, so the ratio compares like with like. A
    // part at half the whole's loudness prints about -6.0.
    const double whole = rms(qm::sound::Mix(recipe));
    std::printf("  parts:");
    for (std::size_t i = 0; i < recipe.instruments.size(); ++i) {
        // Only notes are removed from the copy. The instrument list stays complete, because notes
        // refer to instruments by index.
        qm::sound::Recipe alone = recipe;
        std::erase_if(alone.notes, [&](const qm::sound::Note& n) {
            return n.instrument != static_cast<int>(i);
        });
        std::printf(" %s %.1f", recipe.instruments[i].name.c_str(),
                    Db(rms(qm::sound::Mix(alone)) / whole));
    }
    std::printf(" dB\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::filesystem::path wavDir;
    // The option is recognised only as the first argument and with a folder after it; both are
    // then removed, leaving just recipes.
    if (args.size() >= 2 && args[0] == "--wav") {
        wavDir = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) {
        std::fprintf(stderr, "usage: quillmere-sound [--wav DIR] RECIPE.txt...\n");
        return 2;
    }
    int failed = 0;
    for (const std::filesystem::path file : args) {
        qm::Result<std::string> text = qm::ReadFileBytes(file);
        // A read error is carried over into the recipe's result, so the single check below reports
        // unreadable and malformed files alike.
        qm::Result<qm::sound::Recipe> recipe =
            text ? qm::sound::ReadRecipe(*text) : qm::Result<qm::sound::Recipe>(text.error());
        if (!recipe) {
            std::fprintf(stderr, "%s: %s\n", file.string().c_str(), recipe.message().c_str());
            // A bad recipe doesn't stop the others; it only turns the final exit code into 1.
            ++failed;
            continue;
        }
        const std::vector<float> samples = qm::sound::Render(*recipe);
        Report(file.stem().string(), *recipe, samples);
        Parts(*recipe);
        if (wavDir.empty()) continue;
        const std::vector<std::uint8_t> wav = qm::sound::EncodeWav(samples);
        // Only the stem is used, so a/rain.txt becomes rain.wav in the folder, and recipes sharing
        // a stem share an output file.
        const std::filesystem::path out = wavDir / (file.stem().string() + ".wav");
        const qm::Status written = qm::WriteFileAtomic(
            out, std::string_view(reinterpret_cast<const char*>(wav.data()), wav.size()),
            qm::FileAccess::Shared);
        if (!written) {
            std::fprintf(stderr, "%s\n", written.message().c_str());
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
