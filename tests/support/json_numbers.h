#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace qm::test {

// A number somewhere in a JSON text, for tests that set each one in turn to an extreme value.
struct NumberLeaf {
    std::string path;  // as the loader names it: members joined by '.', entries as [i]
    nlohmann::ordered_json::json_pointer pointer;
    bool whole;
};

// Which entries of an array (by its path, an entry's index and the array's size) to visit.
using EntryFilter = std::function<bool(const std::string& path, std::size_t i, std::size_t size)>;

// Every number below node, in document order; an array's entries only where keep says so.
inline void CollectNumbers(const nlohmann::ordered_json& node, const std::string& path,
                           const nlohmann::ordered_json::json_pointer& at,
                           std::vector<NumberLeaf>& out, const EntryFilter& keep = {}) {
    if (node.is_object()) {
        for (const auto& [key, child] : node.items()) {
            std::string member = path;
            if (!member.empty()) member += '.';
            member += key;
            CollectNumbers(child, member, at / key, out, keep);
        }
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) {
            if (keep && !keep(path, i, node.size())) continue;
            std::string entry = path;
            entry += '[';
            entry += std::to_string(i);
            entry += ']';
            CollectNumbers(node[i], entry, at / i, out, keep);
        }
    } else if (node.is_number()) {
        out.push_back({path, at, node.is_number_integer()});
    }
}

}  // namespace qm::test
