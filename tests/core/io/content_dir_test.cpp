/*
 * Checks how FindContentDir picks the folder that holds tables.json. Both tests start from the
 * same scratch tree and describe a search by filling a ContentLookup with a named folder, the
 * program's own path and the build tree's folder. One walks through the order of preference; the
 * other provokes the two failures and checks that their messages tell a wrong name from a search
 * that came up empty.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/io/content_dir.h"
#include "support/tool_runner.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// An install (prefix/bin, prefix/share/quillmere), a build tree's content and a named folder,
// each holding a table file, plus a folder without one.
class ContentDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* dir : {"prefix/bin", "prefix/share/quillmere", "build", "named", "bare"}) {
            fs::create_directories(fs::path(scratch_.path()) / dir);
        }
        for (const char* tables :
             {"prefix/share/quillmere/tables.json", "build/tables.json", "named/tables.json"}) {
            scratch_.Write(tables, "{}");
        }
    }
    fs::path At(const std::string& name) const { return fs::path(scratch_ / name); }

    test::ScratchDir scratch_{"content-dir"};
};

TEST_F(ContentDirTest, TakesTheFirstFolderThatHoldsTables) {
    struct Case {
        const char* named;
        const char* executable;
        const char* buildTree;
        const char* expected;
    };
    const Case cases[] = {
        {"named", "prefix/bin/quillmere", "build", "named"},
        {"", "prefix/bin/quillmere", "build", "prefix/share/quillmere"},
        {"", "build/quillmere", "build", "build"},  // not installed: ../share holds nothing
        {"", "", "build", "build"},                 // the program's own path unknown
    };
    for (const Case& c : cases) {
        ContentLookup lookup;
        // An empty string in the table leaves the field as ContentLookup built it, which stands
        // for "not given".
        if (*c.named) lookup.named = At(c.named);
        if (*c.executable) lookup.executable = At(c.executable);
        lookup.buildTree = At(c.buildTree);
        const Result<fs::path> found = FindContentDir(lookup);
        ASSERT_TRUE(found) << c.named << " " << c.executable << ": " << found.message();
        // Both sides are normalized because a path reached from prefix/bin through ../share is
        // spelled differently from prefix/share/quillmere, though it is the same folder.
        EXPECT_EQ(fs::weakly_canonical(*found), fs::weakly_canonical(At(c.expected)))
            << c.named << " " << c.executable;
    }
}

TEST_F(ContentDirTest, RefusesANamedFolderWithoutTablesAndSaysWhereItLookedOtherwise) {
    ContentLookup named;
    named.named = At("bare");
    named.buildTree = At("build");  // a wrong name is an error, not a reason to look elsewhere
    const Result<fs::path> refused = FindContentDir(named);
    ASSERT_FALSE(refused);
    // The whole text is compared, so the message names the refused folder alone and says nothing
    // of the build tree, which does have tables.
    EXPECT_EQ(refused.message(), "content folder " + At("bare").string() + " holds no tables.json");

    ContentLookup nothing;
    // Neither place has tables: bare/../share/quillmere does not exist, and bare exists but is
    // empty.
    nothing.executable = At("bare/quillmere");
    nothing.buildTree = At("bare");
    const Result<fs::path> missing = FindContentDir(nothing);
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.message().find("no content folder found"), std::string::npos);
    EXPECT_NE(missing.message().find(At("bare").string()), std::string::npos);
    EXPECT_NE(missing.message().find("--content-dir"), std::string::npos);
}

}  // namespace
}  // namespace qm
