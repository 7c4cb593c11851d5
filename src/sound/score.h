#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/result.h"
#include "sound/recipe.h"

// The score of a recipe as the reader meets it: voices, sections of bars for each voice, and
// the form that orders the sections. Only the recipe reader uses it.
namespace qm::sound::detail {

class Score {
public:
    explicit Score(double meter) : meter_(meter) {}

    Status AddVoice(std::string_view name, int instrument, double level, int line);
    Status StartSection(std::string_view name, int line);
    // A line of a voice's bars in the current section; a second line of the same voice goes
    // on where the first ended.
    Status AddBars(std::string_view voice, std::span<const std::string_view> tokens, int line);
    Status SetForm(std::span<const std::string_view> sections, int line);
    // The notes of the whole form, the form and its length in bars.
    Status Expand(Recipe& recipe) const;

private:
    struct Event {
        double offset = 0;  // beats from the part's start
        double beats = 0;
        int pitch = 0;
        double velocity = 1;
    };
    struct Part {
        std::size_t voice = 0;
        std::vector<Event> events;
        int bars = 0;
        double fill = 0;        // beats of the open bar
        double lastBeats = 1;   // a note without a length takes the one before it
        std::size_t group = 0;  // the events of the last note or chord, for a tie
        std::size_t groupEnd = 0;
    };
    struct Section {
        std::string name;
        std::vector<Part> parts;
        int bars = 0;
        int line = 0;
    };
    struct Voice {
        std::string name;
        int instrument = 0;
        double level = 1;
    };

    Part& PartOf(Section& section, std::size_t voice);
    Status Token(Part& part, std::string_view token, int line);
    Status Reference(Part& part, std::string_view section, int line);
    Status RepeatBar(Part& part, int line);
    Status CloseBar(Part& part, int line);
    Status Place(Part& part, std::string_view head, double beats, double velocity, int line);
    Result<int> Bars(const Section& section) const;
    Status AddSection(Recipe& recipe, const Section& section, int bars, double start) const;

    double meter_;
    std::vector<Voice> voices_;
    std::vector<Section> sections_;
    std::vector<std::string> form_;
    int formLine_ = 0;
};

// Splits name from a recipe's "key=value" word; false when it holds no "=".
bool SplitKey(std::string_view word, std::string_view& key, std::string_view& value);
// A finite decimal number, the whole word; a/b for a fraction when fractions is set.
bool ParseNumber(std::string_view word, double& out, bool fractions = false);
// "c4" is 60; "#" raises and "b" lowers by a semitone: "f#3", "bb2".
bool ParsePitch(std::string_view word, int& out);
// "line N: " and what follows.
Error LineError(int line, std::string_view what);

}  // namespace qm::sound::detail
