/*
 * Turns the lines of a written score into a flat list of timed notes. Voices and sections come
 * first, then bars: AddBars finds the voice's part in the newest section and hands each word to
 * Token, which strips loudness and length and passes the rest to Place. Events keep their offsets
 * in beats from the start of their section, so Expand can lay the same section down several times
 * at different starts. A part's open bar, last length and last chord carry over from word to word,
 * so order matters. Errors come back with a line number, and the first one stops the work.
 */
#include "score.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qm::sound::detail {

namespace {

constexpr double kEpsilon = 1e-6;  // beats; the sums of written fractions are not exact
constexpr double kMaxBeats = 64;   // the longest note or rest a token may write
constexpr double kMaxVelocity = 4;
constexpr std::size_t kMaxEvents = 20000;  // in one section, before its parts repeat

// Succeeds when the number takes up the whole word: "4x" stops early and is refused. from_chars
// also reads "inf" and "nan", which the last test keeps out.
bool Whole(std::string_view word, double& out) {
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, out);
    return error == std::errc{} && stop == end && std::isfinite(out);
}

}  // namespace

// Cuts at the first "=", so "a=b=c" gives "a" and "b=c". Both results are views into word and live
// as long as its text does.
bool SplitKey(std::string_view word, std::string_view& key, std::string_view& value) {
    const std::size_t at = word.find('=');
    if (at == std::string_view::npos) return false;
    key = word.substr(0, at);
    value = word.substr(at + 1);
    return true;
}

bool ParseNumber(std::string_view word, double& out, bool fractions) {
    // from_chars takes no leading "+" and no bare ".5"; both read naturally in a score.
    std::string padded;
    if (!word.empty() && word.front() == '.') {
        padded = "0" + std::string(word);
        // The word now points into padded, which therefore has to outlive all the parsing below.
        word = padded;
    }
    // Without fractions the slash stays in the word, and Whole then refuses it.
    const std::size_t slash = fractions ? word.find('/') : std::string_view::npos;
    if (slash == std::string_view::npos) return Whole(word, out);
    double over = 0;
    double under = 0;
    if (!Whole(word.substr(0, slash), over) || !Whole(word.substr(slash + 1), under)) return false;
    // Keeps out a zero or negative divisor: "3/2" gives 1.5, "1/0" fails.
    if (!(under > 0)) return false;
    out = over / under;
    return std::isfinite(out);
}

// Adds the letter's step, the accidental and twelve for each octave: "bb2" is 11 - 1 + 12 * 3 =
// 46. The range is tested last, since an accidental can push a pitch over the edge: "g9" is 127
// and passes, "g#9" is 128 and fails. By then out has been written, so it means something just
// when the result is true.
bool ParsePitch(std::string_view word, int& out) {
    static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (word.size() < 2 || word[0] < 'a' || word[0] > 'g') return false;
    int pitch = kSteps[word[0] - 'a'];
    std::size_t at = 1;
    if (word[1] == '#' || (word[1] == 'b' && word.size() > 2)) {
        pitch += word[1] == '#' ? 1 : -1;
        at = 2;
    }
    int octave = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data() + at, end, octave);
    if (error != std::errc{} || stop != end || octave < 0 || octave > 9) return false;
    out = pitch + 12 * (octave + 1);
    return out >= 12 && out <= 127;
}

Error LineError(int line, std::string_view what) {
    return Error{fmt::format("line {}: {}", line, what)};
}

// A voice's place in voices_ is its identity: parts store that index, so voices may be appended
// but not reordered or removed.
Status Score::AddVoice(std::string_view name, int instrument, double level, int line) {
    for (const Voice& v : voices_) {
        if (v.name == name) return LineError(line, fmt::format("voice {} is named twice", name));
    }
    voices_.push_back({std::string(name), instrument, level});
    return {};
}

Status Score::StartSection(std::string_view name, int line) {
    for (const Section& s : sections_) {
        if (s.name == name) {
            return LineError(line, fmt::format("section {} is named twice", name));
        }
    }
    // The line is kept because a section's length can be judged only once all its bars are read,
    // and Expand needs a line to blame.
    sections_.push_back({std::string(name), {}, 0, line});
    return {};
}

// Finds the voice's part or appends an empty one. The reference points into section.parts and
// holds until another part is added there.
Score::Part& Score::PartOf(Section& section, std::size_t voice) {
    for (Part& p : section.parts) {
        if (p.voice == voice) return p;
    }
    section.parts.push_back({});
    section.parts.back().voice = voice;
    return section.parts.back();
}

Status Score::AddBars(std::string_view voice, std::span<const std::string_view> tokens, int line) {
    if (sections_.empty()) return LineError(line, "bars come after a section line");
    const auto known = std::find_if(voices_.begin(), voices_.end(),
                                    [&](const Voice& v) { return v.name == voice; });
    if (known == voices_.end()) {
        return LineError(line, fmt::format("no voice is named {}", voice));
    }
    Part& part = PartOf(sections_.back(), static_cast<std::size_t>(known - voices_.begin()));
    if (tokens.size() == 1 && tokens[0].starts_with('=')) {
        return Reference(part, tokens[0].substr(1), line);
    }
    for (std::string_view token : tokens) {
        if (Status s = Token(part, token, line); !s) return s;
    }
    // The end of a line closes an open bar, so a final "|" is optional, but a bar can't be spread
    // over two lines.
    return part.fill > 0 ? CloseBar(part, line) : Status{};
}

// "=A": the voice plays here what it plays in section A.
Status Score::Reference(Part& part, std::string_view name, int line) {
    // A reference replaces the whole part, so bars already written would be lost.
    if (!part.events.empty() || part.bars > 0) {
        return LineError(line, "a voice that repeats another section has no bars of its own");
    }
    for (const Section& s : sections_) {
        // The current section is skipped, so a section that names itself ends in the error below.
        if (s.name != name || &s == &sections_.back()) continue;
        for (const Part& p : s.parts) {
            if (p.voice == part.voice) {
                // Copies the bars as they stand. Bars go only to the newest section, so the
                // earlier one is complete, and if it was itself a reference it already holds its
                // own copy.
                part = p;
                return {};
            }
        }
        return LineError(line, fmt::format("section {} has no bars for voice {}", name,
                                           voices_[part.voice].name));
    }
    return LineError(line, fmt::format("no section before this one is named {}", name));
}

// Reads a word from its end: "c4:1/2*0.8" gives up the loudness 0.8, then the length 0.5, and
// leaves "c4" for Place. The loudness must therefore come after the length. It falls back to 1 for
// each word, while the length carries on.
Status Score::Token(Part& part, std::string_view token, int line) {
    if (token == "|") {
        return part.fill > 0 ? CloseBar(part, line)
                             : LineError(line, "a bar line closes an empty bar");
    }
    if (token == "%") return RepeatBar(part, line);
    std::string_view head = token;
    double velocity = 1;
    if (const std::size_t star = head.find('*'); star != std::string_view::npos) {
        if (!ParseNumber(head.substr(star + 1), velocity) || velocity < 0 ||
            velocity > kMaxVelocity) {
            return LineError(line, fmt::format("{}: the loudness after * is a number from 0 to {}",
                                               token, kMaxVelocity));
        }
        head = head.substr(0, star);
    }
    double beats = part.lastBeats;
    if (const std::size_t colon = head.find(':'); colon != std::string_view::npos) {
        if (!ParseNumber(head.substr(colon + 1), beats, true) || beats <= 0 || beats > kMaxBeats) {
            return LineError(line, fmt::format("{}: the length after : is a number of beats "
                                               "above 0 and at most {}",
                                               token, kMaxBeats));
        }
        head = head.substr(0, colon);
    }
    // Rests and ties set the carried length too, and it survives bar lines.
    part.lastBeats = beats;
    return Place(part, head, beats, velocity, line);
}

// A note, a chord ("d4+f#4+a4"), a drum's hit ("x"), a rest ("-") or a tie ("_").
Status Score::Place(Part& part, std::string_view head, double beats, double velocity, int line) {
    if (part.fill + beats > meter_ + kEpsilon) {
        return LineError(line, fmt::format("bar {} of voice {} runs past its {} beats",
                                           part.bars + 1, voices_[part.voice].name, meter_));
    }
    // Taken before fill grows, so it is where the note starts: two closed bars of 4 beats and 1.5
    // beats filled give 9.5.
    const double offset = part.bars * meter_ + part.fill;
    part.fill += beats;
    if (head == "-") {
        // An empty group makes a tie after a rest an error.
        part.group = part.groupEnd = part.events.size();
        return {};
    }
    if (head == "_") {
        if (part.group == part.groupEnd) return LineError(line, "a tie (_) follows no note");
        // Lengthens every note of the last chord. Closing a bar leaves the group alone, so a tie
        // can hold a note over the bar line.
        for (std::size_t i = part.group; i < part.groupEnd; ++i)
            part.events[i].beats += beats;
        return {};
    }
    if (part.events.size() >= kMaxEvents) return LineError(line, "a section holds too many notes");
    part.group = part.events.size();
    // Running up to and including head.size() makes an empty head or a trailing "+" yield an empty
    // name, which ParsePitch refuses.
    for (std::size_t at = 0; at <= head.size();) {
        const std::size_t plus = std::min(head.find('+', at), head.size());
        const std::string_view name = head.substr(at, plus - at);
        int pitch = 60;
        if (name != "x" && !ParsePitch(name, pitch)) {
            return LineError(line, fmt::format("{} is no note: write c4, f#3, bb2 (a note), x (a "
                                               "drum's hit), - (a rest) or _ (a tie)",
                                               name));
        }
        part.events.push_back({offset, beats, pitch, velocity});
        at = plus + 1;
    }
    part.groupEnd = part.events.size();
    return {};
}

// "%": the bar before, once more; a bar line or the line's end closes it as any bar.
Status Score::RepeatBar(Part& part, int line) {
    if (part.fill > 0 || part.bars == 0) {
        return LineError(line, "% repeats a whole bar and stands after one");
    }
    // With 3 closed bars of 4 beats, from is 8, and an event at 9.5 is copied to 13.5. A note tied
    // over from an earlier bar starts before from and is not struck again.
    const double from = (part.bars - 1) * meter_;
    // Fixed before the loop, as the copies land in the same vector and would otherwise be copied
    // in turn.
    const std::size_t count = part.events.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (part.events[i].offset + kEpsilon < from) continue;
        if (part.events.size() >= kMaxEvents) {
            return LineError(line, "a section holds too many notes");
        }
        // A copy by value, because push_back may move the events.
        Event copy = part.events[i];
        copy.offset += meter_;
        part.events.push_back(copy);
    }
    part.group = part.groupEnd = part.events.size();
    // Marks the bar as full, so another note or "%" before the bar line is refused.
    part.fill = meter_;
    return {};
}

Status Score::CloseBar(Part& part, int line) {
    if (std::abs(part.fill - meter_) > kEpsilon) {
        return LineError(
            line, fmt::format("bar {} of voice {} holds {} beats; a bar holds {}", part.bars + 1,
                              voices_[part.voice].name, part.fill, meter_));
    }
    ++part.bars;
    // Starting from exactly 0 keeps one bar's rounding out of the next.
    part.fill = 0;
    return {};
}

Status Score::SetForm(std::span<const std::string_view> sections, int line) {
    // formLine_ doubles as the mark that a form was given, so lines must be numbered from 1. Names
    // are checked in Expand, which lets the form stand before its sections.
    if (formLine_ != 0) return LineError(line, "the form is given twice");
    if (sections.empty()) return LineError(line, "the form names no section");
    form_.assign(sections.begin(), sections.end());
    formLine_ = line;
    return {};
}

// A section is as long as its longest voice; a shorter voice repeats to fill it.
Result<int> Score::Bars(const Section& section) const {
    int bars = 0;
    for (const Part& p : section.parts)
        bars = std::max(bars, p.bars);
    if (bars == 0)
        return LineError(section.line, fmt::format("section {} has no bars", section.name));
    for (const Part& p : section.parts) {
        // Against a longest voice of 4 bars, 2 bars pass and 3 fail. The test for zero comes first
        // to guard the remainder, and it also assures AddSection of a step above zero.
        if (p.bars == 0 || bars % p.bars != 0) {
            return LineError(section.line,
                             fmt::format("in section {}, voice {} has {} bars, which do not fill "
                                         "its {} bars by repeating",
                                         section.name, voices_[p.voice].name, p.bars, bars));
        }
    }
    return bars;
}

Status Score::AddSection(Recipe& recipe, const Section& section, int bars, double start) const {
    for (const Part& p : section.parts) {
        const Voice& voice = voices_[p.voice];
        // With 4 bars of 4 beats, a start at 16 and a part of 2 bars, the part is laid down at
        // beats 16 and 24.
        for (int from = 0; from < bars; from += p.bars) {
            const double at = start + from * meter_;
            if (recipe.notes.size() + p.events.size() > kMaxNotes) {
                return LineError(section.line,
                                 fmt::format("the form plays more than {} notes", kMaxNotes));
            }
            for (const Event& e : p.events) {
                recipe.notes.push_back(
                    {voice.instrument, e.pitch, at + e.offset, e.beats, e.velocity * voice.level});
            }
        }
    }
    return {};
}

// Needs the recipe's tempo to be set, as the limit in seconds uses it. Without a form, each
// section plays once in the order written. Notes are appended as it goes, so after an error the
// recipe holds those of the sections already done.
Status Score::Expand(Recipe& recipe) const {
    if (sections_.empty()) return Error{"the recipe has no section"};
    std::vector<std::string> form = form_;
    if (form.empty()) {
        for (const Section& s : sections_)
            form.push_back(s.name);
    }
    double beat = 0;
    for (const std::string& name : form) {
        const auto section = std::find_if(sections_.begin(), sections_.end(),
                                          [&](const Section& s) { return s.name == name; });
        if (section == sections_.end()) {
            return LineError(formLine_,
                             fmt::format("the form plays {}, which is no section", name));
        }
        Result<int> bars = Bars(*section);
        if (!bars) return bars.error();
        // Tested before the section is added, so an overlong form is stopped before its notes are
        // made.
        if ((recipe.bars + *bars) * meter_ * recipe.BeatSeconds() > kMaxSeconds) {
            return LineError(formLine_, fmt::format("the form runs past {} seconds", kMaxSeconds));
        }
        if (Status s = AddSection(recipe, *section, *bars, beat); !s) return s;
        recipe.form.push_back({name, beat, *bars});
        beat += *bars * meter_;
        recipe.bars += *bars;
    }
    return {};
}

}  // namespace qm::sound::detail
