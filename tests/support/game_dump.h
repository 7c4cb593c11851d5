#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "core/io/files.h"

namespace qm::test {

// What tests of whole sessions read back from the real game: its node dumps and its city file.

// The first node named name, depth-first.
inline const nlohmann::json* Named(const nlohmann::json& node, const std::string& name) {
    if (node["name"] == name) return &node;
    for (const auto& c : node["children"]) {
        if (const nlohmann::json* found = Named(c, name)) return found;
    }
    return nullptr;
}

// The text of the node at the end of a path of names, each found depth-first.
inline std::string Text(const nlohmann::json& tree, std::initializer_list<std::string> path) {
    const nlohmann::json* at = &tree;
    for (const std::string& name : path) {
        at = Named(*at, name);
        if (!at) return "(no " + name + ")";
    }
    return at->value("text", std::string());
}

// A JSON file (a dump); discarded when it is missing or not JSON.
inline nlohmann::json ReadJson(const std::filesystem::path& file) {
    Result<std::string> text = ReadFileBytes(file);
    if (!text) ADD_FAILURE() << text.message();
    return nlohmann::json::parse(text ? *text : std::string(), nullptr, false);
}

// The city as a save file holds it: the text inside the stream's header.
inline nlohmann::json SavedCity(const std::filesystem::path& file) {
    Result<std::string> bytes = ReadFileBytes(file);
    if (!bytes) ADD_FAILURE() << bytes.message();
    const std::string text = bytes ? *bytes : std::string();
    const std::size_t open = text.find('{');
    const std::size_t close = text.rfind('}');
    if (open == std::string::npos || close == std::string::npos) return nlohmann::json();
    return nlohmann::json::parse(text.substr(open, close - open + 1), nullptr, false);
}

}  // namespace qm::test
