#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/data/save_data.h"

// Small shared reads of a city's stores for the actions; none of them adds a key to a map.
namespace qm::actions::detail {

inline float Stock(const SaveData& city, std::string_view key) {
    return city.resource.get(key, 0.0f);
}

inline float Limit(const SaveData& city, std::string_view key) {
    return city.resource.get(std::string(key) + "Max", 0.0f);
}

// The player's name for a key; the key itself when it has none.
inline std::string DisplayName(std::string_view key) {
    return SaveData::ENGLISH_TO_TEXT.get(key, std::string(key));
}

// The display names of the keys, joined by the separator.
inline std::string JoinNames(const std::vector<std::string>& keys, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) out += separator;
        out += DisplayName(keys[i]);
    }
    return out;
}

}  // namespace qm::actions::detail
