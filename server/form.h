#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/util/result.h"

namespace qm::server {

// The pairs of a URL-encoded form or query, in the order sent; a name may repeat.
class Form {
public:
    std::vector<std::pair<std::string, std::string>> pairs;

    // The first value of name, or nullptr.
    const std::string* Find(std::string_view name) const;
};

// Reads "a=1&b=x%20y" strictly: '+' is a space, every '%' starts two hex digits, and names
// and values must be valid UTF-8 once decoded. An empty text is an empty form; empty pieces
// ("a=1&&b=2") are skipped, a piece without '=' is a name with an empty value.
Result<Form> ParseForm(std::string_view text);

// Percent-decodes one name or value by the rules above.
Result<std::string> PercentDecode(std::string_view text);

}  // namespace qm::server
