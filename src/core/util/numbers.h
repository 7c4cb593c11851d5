#pragma once

#include <cmath>
#include <limits>

namespace qm {

// Float to int toward zero, as the game converts amounts to counts. Values beyond the int
// range saturate and NaN gives 0, where a plain cast would be undefined.
inline int TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}
inline int TruncateToInt(float value) {
    return TruncateToInt(static_cast<double>(value));
}

// a + b for ints, held at the ends of the range instead of overflowing.
inline int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

// a - b for ints, held at the ends of the range; safe for b at the int minimum, whose
// negation has no int.
inline int SaturatingSub(int a, int b) {
    const long long difference = static_cast<long long>(a) - b;
    if (difference > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (difference < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(difference);
}

}  // namespace qm
