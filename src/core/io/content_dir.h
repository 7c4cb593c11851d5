#pragma once

#include <filesystem>
#include <string>

#include "core/util/result.h"

// Where the shipped content (tables, tips, credits, art, sound) is found.
namespace qm {

// Set to anything, the build tree's folder is never used: an installed copy must find its own.
inline constexpr const char* kNoBuildTreeContentVariable = "QUILLMERE_NO_BUILD_TREE_CONTENT";

struct ContentLookup {
    std::filesystem::path named;       // --content-dir; empty when not given
    std::filesystem::path executable;  // the running program; empty when unknown
    std::filesystem::path buildTree;   // the source tree's content; empty when not to be used
};

// The folder the player named, else ../share/quillmere beside the program (an installed game),
// else the build tree's. A folder counts only if it holds tables.json; a named one that does
// not is an error, not a reason to look elsewhere.
Result<std::filesystem::path> FindContentDir(const ContentLookup& lookup);

// The lookup a program makes: the running executable (from /proc/self/exe) and the compiled-in
// build tree folder unless kNoBuildTreeContentVariable is set.
ContentLookup ProgramContentLookup(const std::filesystem::path& named,
                                   const std::filesystem::path& buildTree);

}  // namespace qm
