#pragma once

#include <cstdint>
#include <vector>

#include "sound/recipe.h"

// The synthesiser: a recipe into samples at kSampleRate, from -1 to 1.
namespace qm::sound {

// The whole clip, scaled so that its loudest sample is the recipe's peak. A loop is made as
// a circle: what rings past its end sounds at its start, so played round it has no seam.
// A clip that plays once fades in and out.
std::vector<float> Render(const Recipe& recipe);

// The clip before its ends are settled and its level set: the instruments at the levels the
// recipe gives them, to weigh one part against another.
std::vector<float> Mix(const Recipe& recipe);

// Notes, one after another: it keeps its working buffers from one note to the next, as a
// clip makes many.
class NoteMaker {
public:
    // One note of an instrument held for gate frames, as the clip mixes it, into out: its
    // length is the gate and the release of its longest layer. The same arguments make the
    // same samples.
    void Make(const Instrument& instrument, int pitch, long gate, std::uint32_t seed,
              std::vector<float>& out);

private:
    std::vector<float> wave_;
    std::vector<float> env_;
    std::vector<double> string_;  // a plucked string's delay line
};

}  // namespace qm::sound
