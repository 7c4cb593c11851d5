/*
 * Finds the folder that holds tables.json, trying a named folder, then the installed one, then the
 * build tree.
 */
#include "core/io/content_dir.h"

#include <cstdlib>
#include <system_error>

#include "core/io/files.h"

namespace qm {
namespace {

bool HoldsTables(const std::filesystem::path& dir) {
    return !dir.empty() && FileExists(dir / "tables.json");
}

}  // namespace

Result<std::filesystem::path> FindContentDir(const ContentLookup& lookup) {
    if (!lookup.named.empty()) {
        // A named folder is final: if it lacks the tables the search fails, rather than quietly
        // using another folder.
        if (HoldsTables(lookup.named)) return lookup.named;
        return Error{"content folder " + lookup.named.string() + " holds no tables.json"};
    }
    std::string looked;
    if (!lookup.executable.empty()) {
        // Found relative to the program: /opt/x/bin/game leads to the share folder under /opt/x.
        // The ".." is folded as text, without touching the disk.
        const std::filesystem::path installed =
            (lookup.executable.parent_path() / ".." / "share" / "quillmere").lexically_normal();
        if (HoldsTables(installed)) return installed;
        looked = installed.string();
    }
    if (HoldsTables(lookup.buildTree)) return lookup.buildTree;
    if (!lookup.buildTree.empty()) {
        looked += (looked.empty() ? "" : ", ") + lookup.buildTree.string();
    }
    return Error{"no content folder found (looked in: " + (looked.empty() ? "nowhere" : looked) +
                 "); name one with --content-dir"};
}

ContentLookup ProgramContentLookup(const std::filesystem::path& named,
                                   const std::filesystem::path& buildTree) {
    ContentLookup lookup;
    lookup.named = named;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // Where the link cannot be read, executable stays empty and the installed folder is skipped.
    if (!error) lookup.executable = self;
    // Only the variable's presence counts; even an empty value turns the build tree off.
    if (std::getenv(kNoBuildTreeContentVariable) == nullptr) lookup.buildTree = buildTree;
    return lookup;
}

}  // namespace qm
