/*
 * Exercises a store login whose profile is kept in a single JSON file, working its login window
 * through a UI driver as a player would. Calls hand back a shared answer that is filled in later,
 * so tests run a frame or click a button before reading it. Each test has a scratch folder of its
 * own, and a second LocalStore on the same file plays the part of the next start. The
 * parameterised cases at the end feed in files that cannot be used.
 */
#include "services/local_store.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/io/files.h"
#include "services/store_login_window.h"
#include "support/case_name.h"
#include "support/tool_runner.h"
#include "support/ui_driver.h"
#include "ui/widgets.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::PrintTo;
using Outcome = StoreProfileQuery::Outcome;

class Store : public ::testing::Test {
protected:
    void SetUp() override {
        // A scene has to be open before any login, because the login window lives and ends with
        // its scene.
        d.OpenEmptyScene();
        store.Init(
            {"id", "0123456789abcdefghij0123456789ABCDEFGHIJ", "store.example", {}, false, true});
    }

    // Logs in through the window as a player: types the name (unless empty) and confirms.
    Answer<StoreLogin> LogIn(LocalStore& s, const std::string& name) {
        // The answer may still be pending on return, for example after a blank name, so callers
        // check ready() first.
        Answer<StoreLogin> answer = s.Login();
        d.Frame();
        // A store that refuses opens no window, and the steps below would have nothing to click.
        if (!d.Has("StoreLoginWindow")) return answer;
        // The window offers the name kept from an earlier login, and typing would add to it.
        d.Get("StoreLoginWindow/Name").As<ui::TextInput>()->text.clear();
        d.Click("StoreLoginWindow/Name");
        if (!name.empty()) d.Type(name);
        d.Click("StoreLoginWindow/Sure");
        return answer;
    }
    // Allows exactly one frame for the answer. If it is still missing, the check fails and an
    // empty query is returned, so value() is not read too early.
    StoreProfileQuery Profile(LocalStore& s) {
        Answer<StoreProfileQuery> answer = s.FetchProfile();
        EXPECT_FALSE(answer->ready());  // never during the call
        d.Frame();
        EXPECT_TRUE(answer->ready());
        return answer->ready() ? answer->value() : StoreProfileQuery{};
    }
    std::vector<fs::path> KeptAside() const {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(folder)) {
            // rfind with position 0 only tries the start of the name, which makes this a prefix
            // test.
            if (entry.path().filename().string().rfind("store.json.broken-", 0) == 0)
                kept.push_back(entry.path());
        }
        return kept;
    }
    // Binary mode keeps the bytes exact for the later comparison, and the temporary stream closes
    // at the end of the statement, so the file is complete before the store reads it.
    void Write(const std::string& bytes) const { std::ofstream(file(), std::ios::binary) << bytes; }
    fs::path file() const { return LocalStore::FileIn(folder); }

    // The order of these members counts: folder is made from dir, and store from d and folder. In
    // reverse, the store is gone before the scratch folder.
    test::ScratchDir dir{"store"};
    const fs::path folder{dir.path()};
    test::UiDriver d;
    LocalStore store{d.ui(), file()};
};

TEST_F(Store, ALoginConfirmedKeepsTheProfileInTheFileForTheNextStart) {
    // With no file yet the query finds None, which is not a failure.
    EXPECT_EQ(Profile(store).outcome, Outcome::None);
    Answer<StoreLogin> login = LogIn(store, "鹅毛笔");
    ASSERT_TRUE(login->ready());
    ASSERT_TRUE(login->value().ok());
    EXPECT_EQ(login->value().token->token.size(), 32u);
    EXPECT_FALSE(d.Has("StoreLoginWindow"));

    LocalStore next(d.ui(), file());
    // Empty settings are enough here; the profile comes from the file alone.
    next.Init({});
    const StoreProfileQuery profile = Profile(next);
    ASSERT_EQ(profile.outcome, Outcome::Found);
    EXPECT_EQ(profile.profile.name, "鹅毛笔");
    // The id follows from the name, so the same name gives the same id after a restart.
    EXPECT_EQ(profile.profile.openId, LocalOpenId("鹅毛笔"));
    // The next login offers the name kept.
    static_cast<void>(next.Login());
    d.Frame();
    EXPECT_EQ(d.Get("StoreLoginWindow/Name").As<ui::TextInput>()->text, "鹅毛笔");
}

TEST_F(Store, CancellingTheWindowOrLeavingItsSceneFailsWithTheCancelCode) {
    Answer<StoreLogin> cancelled = store.Login();
    d.Frame();
    EXPECT_FALSE(cancelled->ready());
    // While the window is open, a second Login returns the pending answer itself, so both callers
    // get the one result.
    EXPECT_EQ(store.Login(), cancelled);  // one window at a time
    d.Click("StoreLoginWindow/Cancel");
    ASSERT_TRUE(cancelled->ready());
    EXPECT_FALSE(cancelled->value().ok());
    EXPECT_EQ(cancelled->value().failure.code, kStoreLoginCancelled);

    Answer<StoreLogin> escaped = store.Login();
    d.Frame();
    EXPECT_TRUE(d.ui().Back());  // Escape takes the window's cancel button
    d.Frame();
    ASSERT_TRUE(escaped->ready());
    EXPECT_EQ(escaped->value().failure.code, kStoreLoginCancelled);
    EXPECT_FALSE(d.Has("StoreLoginWindow"));

    Answer<StoreLogin> left = store.Login();
    d.Frame();
    d.OpenEmptyScene();  // the window ends with its scene
    ASSERT_TRUE(left->ready());
    EXPECT_EQ(left->value().failure.code, kStoreLoginCancelled);
    EXPECT_EQ(Profile(store).outcome, Outcome::None);
    // None of the three cancelled logins may write anything.
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(Store, AnEmptyNameIsRefusedAndTheWindowStays) {
    // Two spaces count as an empty name.
    Answer<StoreLogin> login = LogIn(store, "  ");
    EXPECT_FALSE(login->ready());
    EXPECT_EQ(d.Text("StoreLoginWindow/Hint"), "请先输入昵称。");
    d.Click("StoreLoginWindow/Name");
    d.Type("城主");
    d.Click("StoreLoginWindow/Sure");
    // The answer from the first attempt is completed by the second confirmation.
    ASSERT_TRUE(login->ready());
    EXPECT_TRUE(login->value().ok());
}

TEST_F(Store, BeforeItsStartTheServiceRefusesWithoutAWindow) {
    LocalStore fresh(d.ui(), file());
    Answer<StoreLogin> login = fresh.Login();
    // Even a refusal arrives a frame later, never during the call.
    EXPECT_FALSE(login->ready());
    d.Frame();
    ASSERT_TRUE(login->ready());
    EXPECT_EQ(login->value().failure.code, kStoreNotInitialised);
    EXPECT_FALSE(d.Has("StoreLoginWindow"));
    EXPECT_EQ(Profile(fresh).outcome, Outcome::Failed);
}

TEST_F(Store, AFailedWriteIsALoginFailureWithoutTheServicesCode) {
    fs::create_directories(file());  // a folder where the file goes
    Answer<StoreLogin> login = LogIn(store, "城主");
    ASSERT_TRUE(login->ready());
    EXPECT_FALSE(login->value().ok());
    // A cancelled login carries kStoreLoginCancelled; a failed write carries no code and has to be
    // told by its message.
    EXPECT_FALSE(login->value().failure.code);
    EXPECT_NE(login->value().failure.message.find(file().string()), std::string::npos)
        << login->value().failure.message;
}

TEST_F(Store, EnteringPlayIsRecordedAndTheCheckReportsPlayAllowedLater) {
    std::vector<std::pair<int, std::string>> reports;
    store.RegisterAntiAddictionCallback(
        [&](int code, const std::string& message) { reports.emplace_back(code, message); });
    store.EnterPlay();
    EXPECT_TRUE(reports.empty());
    d.Frame();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, kAntiAddictionPlayAllowed);
    store.EnterPlay();
    d.Frame();
    // Reads the file directly rather than through the store, so the two plays are proven to be on
    // disk.
    Result<LocalStoreRecord> record = ReadLocalStoreFile(file());
    ASSERT_TRUE(record) << record.message();
    EXPECT_EQ(record->plays, 2);
    EXPECT_GT(record->lastPlay, 1700000000);
    EXPECT_TRUE(record->name.empty());  // nobody logged in for it
}

TEST_F(Store, ItsStartRemovesWhatAnInterruptedWriteLeftAndKeepsTheProfile) {
    ASSERT_TRUE(LogIn(store, "城主")->value().ok());
    fs::path temporary = file();
    // Appends to the file name; the / operator would name something inside it instead.
    temporary += ".tmp";
    // JSON cut off in the middle of a name. If it were taken for the profile, the query below
    // could not find 城主.
    std::ofstream(temporary, std::ios::binary) << "{\"name\":\"半";

    LocalStore next(d.ui(), file());
    next.Init({});
    EXPECT_FALSE(fs::exists(temporary));
    const StoreProfileQuery profile = Profile(next);
    EXPECT_EQ(profile.outcome, Outcome::Found);
    EXPECT_EQ(profile.profile.name, "城主");
}

TEST_F(Store, WithoutAFileTheProfileLivesAsLongAsTheStore) {
    // An empty path means no file: the profile is held in memory, and the folder stays empty even
    // after a login.
    LocalStore memory(d.ui(), {});
    memory.Init({});
    ASSERT_TRUE(LogIn(memory, "城主")->value().ok());
    const StoreProfileQuery profile = Profile(memory);
    EXPECT_EQ(profile.outcome, Outcome::Found);
    EXPECT_EQ(profile.profile.name, "城主");
    EXPECT_TRUE(fs::is_empty(folder));
}

// The bytes to put in the file and the piece of text that the error message must contain for them.
struct BrokenCase {
    const char* name;
    std::string bytes;
    const char* problem;
};

// Joins the store fixture to gtest's parameter support, which TEST_P needs.
class BrokenFile : public Store, public ::testing::WithParamInterface<BrokenCase> {};

// A file that cannot be used fails the query with a message naming it and the problem, is
// kept aside byte for byte, and the next login starts a fresh file.
TEST_P(BrokenFile, IsRefusedWithAMessageAndKeptAside) {
    const BrokenCase& c = GetParam();
    // The store was already started in SetUp, so it is the query that has to discover the bad
    // file.
    Write(c.bytes);
    const StoreProfileQuery profile = Profile(store);
    ASSERT_EQ(profile.outcome, Outcome::Failed);
    EXPECT_NE(profile.error.find(file().string()), std::string::npos) << profile.error;
    EXPECT_NE(profile.error.find(c.problem), std::string::npos) << profile.error;
    const std::vector<fs::path> kept = KeptAside();
    ASSERT_EQ(kept.size(), 1u);
    // The message must give the exact path of the kept copy, so the player's data can be found
    // again.
    EXPECT_NE(profile.error.find("kept as " + kept[0].string()), std::string::npos);
    EXPECT_EQ(ReadFileBytes(kept[0]).value(), c.bytes);
    // The file was moved, not copied, which clears the path for the login below.
    EXPECT_FALSE(fs::exists(file()));

    ASSERT_TRUE(LogIn(store, "城主")->value().ok());
    EXPECT_EQ(Profile(store).profile.name, "城主");
}

// The cases fail at different depths: broken syntax, valid JSON of the wrong shape, a wrong type,
// a number out of range, and bad encoding. In the last, \xC3 opens a two-byte UTF-8 sequence but
// \x28 is no continuation byte, as those run from 0x80 to 0xBF.
INSTANTIATE_TEST_SUITE_P(
    Store, BrokenFile,
    ::testing::Values(BrokenCase{"NotJson", "{\"name\": ", "not valid JSON"},
                      BrokenCase{"NotAnObject", "[1, 2]", "not a JSON object"},
                      BrokenCase{"NameNotText", R"({"name": 12})", "name"},
                      BrokenCase{"PlaysBelowZero", R"({"name": "a", "plays": -3})", "plays"},
                      BrokenCase{"NotUtf8", "{\"name\": \"\xC3\x28\"}", "UTF-8"}),
    test::CaseName());

}  // namespace
}  // namespace qm
