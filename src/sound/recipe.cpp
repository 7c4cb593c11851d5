/*
 * Parses a line-based text into a Recipe and refuses it at the first error. The text is split into
 * words, and each line's first word picks a handler: clip, instrument and layer lines fill the
 * recipe directly, while voices, sections, the form and bars go to a Score that the clip line
 * begins. Once every line is read, Finish has the score expand into the recipe and then weighs the
 * rendering work of the notes. Order matters: the clip line comes first, a layer follows its
 * instrument, and a voice follows the instrument it names.
 */
#include "sound/recipe.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <span>

#include "score.h"

namespace qm::sound {

namespace {

using detail::LineError;
using detail::ParseNumber;

// These caps are checked as the text is read, before the list concerned grows past them; the cost
// of the notes is judged separately in Finish.
constexpr std::size_t kMaxText = std::size_t{1} << 20;
constexpr std::size_t kMaxInstruments = 32;
constexpr std::size_t kMaxLayers = 12;
constexpr std::size_t kMaxVoices = 32;

// The words are views into the recipe's text, so that text has to outlive the line. SplitLines
// keeps no line without words, which is why Statement may take words[0] unasked.
struct Line {
    int number = 0;
    std::vector<std::string_view> words;
};

// The text's lines as words. A word that begins with "#" begins a comment to the line's end;
// inside a word "#" is a sharp, as in "f#4".
std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    int number = 0;
    // A last line without a newline still counts: for "a\nb" start goes 0, 2, 4, and 4 is past the
    // size of 3. Blank and comment lines are dropped but still numbered, so errors point at the
    // right line.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view rest = text.substr(start, end - start);
        ++number;
        start = end + 1;
        Line line{number, {}};
        for (std::size_t at = 0; at < rest.size();) {
            const std::size_t word = rest.find_first_not_of(" \t\r", at);
            if (word == std::string_view::npos || rest[word] == '#') break;
            const std::size_t stop = std::min(rest.find_first_of(" \t\r", word), rest.size());
            line.words.push_back(rest.substr(word, stop - word));
            at = stop;
        }
        if (!line.words.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

// A name has 1 to 40 ASCII letters, digits, underscores or apostrophes. Leaving out ":" and "="
// keeps it apart from the colon that ends a voice's name and from a key=value word.
bool IsName(std::string_view name) {
    if (name.empty() || name.size() > 40) return false;
    for (char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_' && c != '\'') return false;
    }
    return true;
}

// One numeric setting: its word in the text, the member it fills and its inclusive bounds. The
// member pointer is to a double, so even whole-number settings such as unison are stored as
// doubles.
template <class T>
struct Key {
    std::string_view name;
    double T::*field;
    double min;
    double max;
};

constexpr Key<Layer> kLayerKeys[] = {
    {"ratio", &Layer::ratio, 0.01, 32},
    {"hz", &Layer::hz, 0, 20000},
    {"unison", &Layer::unison, 1, 8},
    {"spread", &Layer::spread, 0, 200},
    {"cents", &Layer::cents, -2400, 2400},
    {"level", &Layer::level, 0, 8},
    {"attack", &Layer::attack, 0, 10},
    {"decay", &Layer::decay, 0.001, 30},
    {"sustain", &Layer::sustain, 0, 1},
    {"release", &Layer::release, 0.001, 10},
    {"bend", &Layer::bend, -48, 48},
    {"glide", &Layer::glide, 0.001, 10},
    {"vibrato", &Layer::vibrato, 0, 20},
    {"depth", &Layer::depth, 0, 200},
    {"delay", &Layer::delay, 0, 10},
    {"cutoff", &Layer::cutoff, 20, 20000},
    {"from", &Layer::from, 0, 20000},
    {"sweep", &Layer::sweep, 0.001, 10},
    {"q", &Layer::q, 0.3, 20},
    {"brightness", &Layer::brightness, 0, 1},
};
constexpr Key<Instrument> kInstrumentKeys[] = {
    {"gain", &Instrument::gain, 0, 8},
    {"reverb", &Instrument::reverb, 0, 1},
};
// The lower bound on tempo keeps BeatSeconds from dividing by zero: a beat lasts from 0.2 seconds
// at 300 to 3 seconds at 20.
constexpr Key<Recipe> kClipKeys[] = {
    {"tempo", &Recipe::tempo, 20, 300}, {"meter", &Recipe::meter, 0.25, 32},
    {"peak", &Recipe::peak, 0.01, 1},   {"reverb", &Recipe::reverb, 0, 10},
    {"tail", &Recipe::tail, 0, 30},     {"fade", &Recipe::fade, 0, 10},
    {"limit", &Recipe::limit, 0, 24},
};

// Looks the key up in the table for T, gathering the names it passes so that an unknown key's
// error can list all the settings.
template <class T, std::size_t N>
Status SetNumber(T& target, const Key<T> (&keys)[N], std::string_view key, std::string_view value,
                 int line) {
    std::string known;
    for (const Key<T>& k : keys) {
        if (k.name == key) {
            double v = 0;
            if (!ParseNumber(value, v) || v < k.min || v > k.max) {
                return LineError(line, fmt::format("{}={}: {} is a number from {} to {}", key,
                                                   value, key, k.min, k.max));
            }
            // Written only after the range check, so a refused value leaves the target as it was.
            target.*k.field = v;
            return {};
        }
        known += known.empty() ? "" : ", ";
        known += k.name;
    }
    return LineError(line, fmt::format("{} is no setting here; the settings are {}", key, known));
}

// The word's position in names, or nothing.
template <std::size_t N>
std::optional<int> Choice(std::string_view word, const std::string_view (&names)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == word) return static_cast<int>(i);
    }
    return std::nullopt;
}

// Calls set(key, value) for each "key=value" word of the line from its word from on.
template <class F>
Status EachSetting(const Line& line, std::size_t from, F&& set) {
    // A line may have fewer words than from, and subspan past the end is undefined. A bare "clip"
    // has one word and from is 1, so it simply keeps the defaults.
    if (from >= line.words.size()) return {};
    for (std::string_view word : std::span(line.words).subspan(from)) {
        std::string_view key;
        std::string_view value;
        if (!detail::SplitKey(word, key, value)) {
            return LineError(line.number, fmt::format("{} is no setting: write key=value", word));
        }
        // The first refused setting ends the line. A numeric key given twice keeps its later
        // value.
        if (Status s = set(key, value); !s) return s;
    }
    return {};
}

// The order must match enum Wave, because the position found by Choice is cast straight to it:
// "saw" is at 2, which is Wave::Saw. kFilters is tied to FilterKind in the same way.
constexpr std::string_view kWaves[] = {"sine", "triangle", "saw", "square", "noise", "pluck"};
constexpr std::string_view kFilters[] = {"none", "lowpass", "bandpass", "highpass"};
constexpr std::string_view kYesNo[] = {"no", "yes"};

// Holds the state of one reading. Read moves the recipe out and leaves score_ set, so a second
// text needs a new Reader.
class Reader {
public:
    Result<Recipe> Read(std::string_view text);

private:
    Status Statement(const Line& line);
    Status Clip(const Line& line);
    Status AddInstrument(const Line& line);
    Status AddLayer(const Line& line);
    Status AddVoice(const Line& line);
    Status Finish();

    Recipe recipe_;
    std::optional<detail::Score> score_;  // begun by the clip line, which gives the meter
    // Runs parallel to recipe_.instruments, so that Finish can name the line of an instrument
    // found wanting after all the lines are read.
    std::vector<int> instrumentLines_;
    std::size_t voices_ = 0;
};

Result<Recipe> Reader::Read(std::string_view text) {
    if (text.size() > kMaxText) {
        return Error{fmt::format("the recipe is longer than {} bytes", kMaxText)};
    }
    for (const Line& line : SplitLines(text)) {
        if (Status s = Statement(line); !s) return s.error();
    }
    if (!score_) return Error{"the recipe is empty: it begins with a clip line"};
    if (Status s = Finish(); !s) return s.error();
    return std::move(recipe_);
}

Status Reader::Statement(const Line& line) {
    const std::string_view what = line.words[0];
    const std::span<const std::string_view> rest = std::span(line.words).subspan(1);
    if (what == "clip") return Clip(line);
    // Everything below may use score_ without asking, because this line turns away any statement
    // before the clip line.
    if (!score_) return LineError(line.number, "a recipe begins with its clip line");
    if (what == "instrument") return AddInstrument(line);
    if (what == "layer") return AddLayer(line);
    if (what == "voice") return AddVoice(line);
    if (what == "section") {
        if (rest.size() != 1 || !IsName(rest[0])) {
            return LineError(line.number, "a section line names its section: section A");
        }
        return score_->StartSection(rest[0], line.number);
    }
    if (what == "form") {
        for (std::string_view name : rest) {
            if (!IsName(name)) return LineError(line.number, fmt::format("{} is no name", name));
        }
        return score_->SetForm(rest, line.number);
    }
    // The colon is part of the word, so a voice may share its name with a statement: "form:" holds
    // bars, "form" sets the form. A lone ":" has no name and falls through to the error.
    if (what.size() > 1 && what.back() == ':') {
        if (rest.empty()) return LineError(line.number, "a voice's line holds bars");
        return score_->AddBars(what.substr(0, what.size() - 1), rest, line.number);
    }
    return LineError(line.number,
                     fmt::format("{} is no statement: a line begins with clip, instrument, layer, "
                                 "voice, section, form, or a voice's name and a colon",
                                 what));
}

Status Reader::Clip(const Line& line) {
    if (score_) return LineError(line.number, "a recipe has one clip line, its first");
    Status set = EachSetting(line, 1, [&](std::string_view key, std::string_view value) -> Status {
        if (key != "loop") return SetNumber(recipe_, kClipKeys, key, value, line.number);
        const std::optional<int> loop = Choice(value, kYesNo);
        if (!loop) return LineError(line.number, "loop is yes or no");
        recipe_.loop = *loop == 1;
        return {};
    });
    if (!set) return set;
    // Begun only after all settings are read, since meter may stand anywhere on the line. From
    // here on a set score_ also marks the clip line as seen.
    score_.emplace(recipe_.meter);
    return {};
}

Status Reader::AddInstrument(const Line& line) {
    if (line.words.size() < 2 || !IsName(line.words[1])) {
        return LineError(line.number, "an instrument line names its instrument");
    }
    // Names must be unique because a voice finds its instrument by name.
    for (const Instrument& i : recipe_.instruments) {
        if (i.name == line.words[1]) {
            return LineError(line.number,
                             fmt::format("instrument {} is named twice", line.words[1]));
        }
    }
    if (recipe_.instruments.size() >= kMaxInstruments) {
        return LineError(line.number,
                         fmt::format("a recipe has at most {} instruments", kMaxInstruments));
    }
    Instrument instrument;
    instrument.name = line.words[1];
    Status set = EachSetting(line, 2, [&](std::string_view key, std::string_view value) {
        return SetNumber(instrument, kInstrumentKeys, key, value, line.number);
    });
    if (!set) return set;
    // Added only once the whole line is accepted, and together with its line number, so the two
    // lists keep the same length.
    recipe_.instruments.push_back(std::move(instrument));
    instrumentLines_.push_back(line.number);
    return {};
}

Status Reader::AddLayer(const Line& line) {
    if (recipe_.instruments.empty()) {
        return LineError(line.number, "a layer belongs to the instrument line above it");
    }
    // A layer goes to the latest instrument, even when other statements stand between them.
    Instrument& instrument = recipe_.instruments.back();
    if (instrument.layers.size() >= kMaxLayers) {
        return LineError(line.number,
                         fmt::format("an instrument has at most {} layers", kMaxLayers));
    }
    const std::optional<int> wave =
        line.words.size() > 1 ? Choice(line.words[1], kWaves) : std::nullopt;
    if (!wave) {
        return LineError(
            line.number,
            "a layer line names its wave: sine, triangle, saw, square, noise or pluck");
    }
    Layer layer;
    layer.wave = static_cast<Wave>(*wave);
    Status set = EachSetting(line, 2, [&](std::string_view key, std::string_view value) -> Status {
        if (key != "filter") return SetNumber(layer, kLayerKeys, key, value, line.number);
        const std::optional<int> filter = Choice(value, kFilters);
        if (!filter) return LineError(line.number, "filter is none, lowpass, bandpass or highpass");
        layer.filter = static_cast<FilterKind>(*filter);
        return {};
    });
    if (!set) return set;
    // The table bounds unison to 1 to 8 but lets fractions through: 3 passes here and 2.5 is
    // refused.
    if (layer.unison != std::floor(layer.unison)) {
        return LineError(line.number, "unison is a whole number of copies, from 1 to 8");
    }
    instrument.layers.push_back(layer);
    return {};
}

Status Reader::AddVoice(const Line& line) {
    if (line.words.size() < 2 || !IsName(line.words[1])) {
        return LineError(line.number, "a voice line names its voice: voice melody instrument=lute");
    }
    std::optional<int> instrument;
    double level = 1;
    Status set = EachSetting(line, 2, [&](std::string_view key, std::string_view value) -> Status {
        if (key == "instrument") {
            // The voice keeps an index, not the name. It stays right because instruments are only
            // ever appended.
            for (std::size_t i = 0; i < recipe_.instruments.size(); ++i) {
                if (recipe_.instruments[i].name == value) instrument = static_cast<int>(i);
            }
            if (instrument) return {};
            return LineError(line.number, fmt::format("no instrument above is named {}", value));
        }
        // ParseNumber writes into level directly; a value out of range refuses the whole recipe,
        // so it is never used.
        if (key == "level" && ParseNumber(value, level) && level >= 0 && level <= 8) return {};
        return LineError(line.number, "a voice takes instrument=NAME and level=0 to 8");
    });
    if (!set) return set;
    if (!instrument) return LineError(line.number, "a voice names its instrument=");
    if (++voices_ > kMaxVoices) {
        return LineError(line.number, fmt::format("a recipe has at most {} voices", kMaxVoices));
    }
    return score_->AddVoice(line.words[1], *instrument, level, line.number);
}

Status Reader::Finish() {
    // This can't be checked on the instrument's own line, because its layers come on later ones.
    for (std::size_t i = 0; i < recipe_.instruments.size(); ++i) {
        if (recipe_.instruments[i].layers.empty()) {
            return LineError(instrumentLines_[i], fmt::format("instrument {} has no layer",
                                                              recipe_.instruments[i].name));
        }
    }
    // Work counts recipe_.notes, which no statement fills, so the cost can be judged only after
    // the score has been expanded.
    if (Status s = score_->Expand(recipe_); !s) return s;
    if (const double work = Work(recipe_); work > kMaxWork) {
        return Error{
            fmt::format("the notes ask for {:.0f} seconds of sound from their layers; a "
                        "recipe may ask for {:.0f}",
                        work, kMaxWork)};
    }
    return {};
}

}  // namespace

// Adds up unison times sounding time for each layer of each note. At tempo 60 a note of 2 beats
// has a gate of 2 seconds; a sine layer with release 0.2, full sustain and unison 3 adds 3 * 2.2 =
// 6.6. Each note's instrument has to be a valid index into the recipe's instruments.
double Work(const Recipe& recipe) {
    double work = 0;
    for (const Note& note : recipe.notes) {
        const double gate = note.beats * recipe.BeatSeconds();
        for (const Layer& l : recipe.instruments[static_cast<std::size_t>(note.instrument)].layers)
            work += l.unison * l.Seconds(gate);
    }
    return work;
}

// Rounds to the nearest frame, so a product that lands just under a whole number doesn't lose one.
// Eight bars of 4 beats at tempo 120, looping, last 16 seconds and give 352800 frames.
long Recipe::Frames() const {
    return std::lround(Seconds() * kSampleRate);
}

Result<Recipe> ReadRecipe(std::string_view text) {
    return Reader().Read(text);
}

}  // namespace qm::sound
