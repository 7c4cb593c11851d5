#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/util/random.h"
#include "managers/live_instance.h"

namespace qm {

// Made-up Chinese personal names. Keeps no state: every name is drawn afresh from the game's
// random source.
class Support final : public LiveInstance<Support> {
public:
    explicit Support(Random& random);

    // sex 1 takes a female given name, 2 a male one, 0 either with even chance; any other
    // value gives the surname alone. family replaces the drawn surname; an empty one leaves
    // the given name alone. A removed Support returns an empty text.
    std::string RandomName(int sex = 0, std::optional<std::string> family = std::nullopt);

    // The pools, split at their spaces.
    static std::span<const std::string_view> Surnames();
    static std::span<const std::string_view> FemaleNames();
    static std::span<const std::string_view> MaleNames();

private:
    Random& random_;
};

}  // namespace qm
