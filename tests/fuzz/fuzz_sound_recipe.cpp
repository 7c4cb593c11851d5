// Any text read as a sound recipe: a clear error, or a recipe whose clip is made of finite
// samples within full scale, never a crash.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "sound/recipe.h"
#include "sound/synth.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    qm::Result<qm::sound::Recipe> recipe = qm::sound::ReadRecipe(text);
    if (!recipe) {
        if (recipe.message().empty()) __builtin_trap();
        return 0;
    }
    // Short ones only: a long clip is slow to make, not wrong.
    if (recipe->Seconds() > 4 || qm::sound::Work(*recipe) > 20) return 0;
    for (float v : qm::sound::Render(*recipe)) {
        if (!std::isfinite(v) || std::abs(v) > 1) __builtin_trap();
    }
    return 0;
}
