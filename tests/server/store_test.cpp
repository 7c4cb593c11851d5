// What every storage engine of the server must do alike, run against each engine, and then
// what only the PostgreSQL engine promises (its migrations, its connections).
#include "server/store.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <latch>
#include <memory>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "server/pg_support.h"
#include "support/case_name.h"

namespace qm::server {
namespace {

using test::FreshPostgresDatabase;
using test::NoPostgresReason;

// Opens one place's store; every call opens the same data again.
using StoreOpener = std::function<Result<std::unique_ptr<Store>>()>;

// One row of the engine table below. Each contract test asks it for a place of its own and then
// opens stores there through the opener it gets.
struct StoreEngine {
    const char* name;
    // A fresh, empty place; nullopt when the engine cannot run here.
    std::function<std::optional<StoreOpener>()> freshPlace;
    // May be empty, as in the Sqlite row; SetUp checks for that before calling it.
    std::function<std::string()> whyMissing;  // when freshPlace answered nullopt
};

using test::PrintTo;

// Fewer connections than the concurrency tests' threads, so that some of them wait.
constexpr int kPoolSize = 8;

// The database is made once, here, and the opener keeps its own copy of the URI. Calling the
// opener again therefore reaches the same data, which the reopening and sharing tests rely on.
std::optional<StoreOpener> FreshPostgresPlace() {
    auto uri = FreshPostgresDatabase();
    if (!uri) return std::nullopt;
    return StoreOpener([uri = *uri] { return OpenPostgresStore(uri, kPoolSize); });
}

// A folder of its own for a test's store, removed with the last opener that uses it.
struct TempFolder {
    explicit TempFolder(std::filesystem::path folder) : path(std::move(folder)) {}
    // A copy's destructor would delete the folder while the other object's stores still use it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        // The error_code keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    const std::filesystem::path path;
};

// A fresh place for an engine that keeps its store in a file (and files beside it):
// open is the engine's opening function, as in FreshFilePlace(OpenSqliteStore).
template <class OpenFile>
std::optional<StoreOpener> FreshFilePlace(OpenFile open) {
    // Tests in one process differ by the counter and processes running side by side by their pid.
    // The random part keeps a folder left behind by an earlier process with the same pid from
    // being taken for a fresh one.
    static std::atomic<int> counter{0};
    const std::string name = "qm-store-" + std::to_string(getpid()) + "-" +
                             std::to_string(counter++) + "-" +
                             std::to_string(std::random_device{}());
    // Shared, because a std::function can be copied: each copy of the opener holds the folder, and
    // it is removed when the last copy goes.
    auto folder = std::make_shared<TempFolder>(std::filesystem::path(testing::TempDir()) / name);
    std::filesystem::create_directories(folder->path);
    // The opener captures the folder and not just its path; with the path alone the folder would
    // be removed as soon as this function returns.
    return StoreOpener([open, folder] { return open((folder->path / "store.db").string()); });
}

// Every engine of the server; one that keeps its store in a file takes one line such as
// {"Sqlite", [] { return FreshFilePlace(OpenSqliteStore); }, nullptr}.
const StoreEngine kEngines[] = {
    {"Sqlite", [] { return FreshFilePlace(OpenSqliteStore); }, nullptr},
    {"Postgres", FreshPostgresPlace, NoPostgresReason},
};

// The contract tests run once for each row of kEngines. They may only ask for what holds for each
// engine there; what is special to PostgreSQL belongs in the PostgresStore tests further down.
class StoreContract : public ::testing::TestWithParam<StoreEngine> {
protected:
    void SetUp() override {
        auto opener = GetParam().freshPlace();
        if (!opener) {
            // A nullopt has two meanings. If making the place has already recorded a failure, the
            // test must fail; without one the engine is simply not available here and the test is
            // skipped. Both macros return from SetUp.
            if (HasFailure()) GTEST_FAIL() << "the engine's place could not be made";
            GTEST_SKIP() << (GetParam().whyMissing ? GetParam().whyMissing() : "not available");
        }
        open_ = std::move(*opener);
        store_ = Open();
        // Stops the test here, since the test bodies use store_ without checking it again.
        ASSERT_NE(store_, nullptr);
    }

    // Opens one more store on this test's place, beside any that is still open. On failure it
    // records the message and answers null, so a caller has to check the pointer before using it.
    std::unique_ptr<Store> Open() {
        auto store = open_();
        EXPECT_TRUE(store.ok()) << store.message();
        return store ? std::move(store).value() : nullptr;
    }

    // For tests in which the account is only a means. It uses EXPECT because ASSERT cannot return
    // from a function with a result; after a failure the caller goes on with a default Account,
    // and the test is already marked as failed.
    Account MakeAccount(Store& store, const std::string& email) {
        auto account = store.CreateAccount(email, "佚名", "$argon2id$v=19$m=65536,t=2,p=1$x");
        EXPECT_TRUE(account.ok()) << account.message();
        EXPECT_TRUE(account.ok() && account->has_value()) << email << " was taken";
        return account && *account ? **account : Account{};
    }

    // Declared before store_ and so destroyed after it: the store is gone before the opener lets
    // its folder be removed.
    StoreOpener open_;
    std::unique_ptr<Store> store_;
};

TEST_P(StoreContract, CreatesAccountsOncePerEmail) {
    auto first = store_->CreateAccount("a@example.com", "佚名", "hash-a");
    ASSERT_TRUE(first.ok()) << first.message();
    ASSERT_TRUE(first->has_value());
    // Ids have to be positive, because the token tests below use 0 to say that no account was
    // found.
    EXPECT_GT((*first)->id, 0);
    EXPECT_EQ((*first)->email, "a@example.com");
    EXPECT_EQ((*first)->name, "佚名");
    EXPECT_EQ((*first)->passwordHash, "hash-a");
    EXPECT_EQ((*first)->point, 0);

    // A taken email is an ordinary answer, not an error: the result is ok but holds no account.
    auto again = store_->CreateAccount("a@example.com", "other", "hash-b");
    ASSERT_TRUE(again.ok()) << again.message();
    EXPECT_FALSE(again->has_value());

    const Account second = MakeAccount(*store_, "b@example.com");
    EXPECT_NE(second.id, (*first)->id);

    auto found = store_->FindByEmail("a@example.com");
    ASSERT_TRUE(found.ok()) << found.message();
    ASSERT_TRUE(found->has_value());
    EXPECT_EQ((*found)->id, (*first)->id);
    // The second sign-up came with hash-b, so finding hash-a shows that it did not overwrite the
    // row.
    EXPECT_EQ((*found)->passwordHash, "hash-a") << "the refused sign-up changed the account";

    auto missing = store_->FindByEmail("nobody@example.com");
    ASSERT_TRUE(missing.ok()) << missing.message();
    EXPECT_FALSE(missing->has_value());
}

// A token counts as expired from its expiry second on: a-short expires at 1000, so it still names
// its account at 999 and no longer does at 1000.
TEST_P(StoreContract, TokensNameTheirAccountUntilTheyExpire) {
    const Account a = MakeAccount(*store_, "a@example.com");
    const Account b = MakeAccount(*store_, "b@example.com");
    ASSERT_TRUE(store_->AddToken(a.id, "a-short", 1000).ok());
    ASSERT_TRUE(store_->AddToken(a.id, "a-long", 2000).ok());
    ASSERT_TRUE(store_->AddToken(b.id, "b-old", 1200).ok());
    ASSERT_TRUE(store_->AddToken(b.id, "b-new", 5000).ok());

    struct Case {
        const char* hash;
        UnixSeconds now;
        std::int64_t wantId;  // 0: no account
    };
    const Case cases[] = {
        {"unknown", 0, 0},      {"a-short", 999, a.id}, {"a-short", 1000, 0},
        {"a-long", 1000, a.id}, {"a-long", 2001, 0},    {"b-new", 1000, b.id},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hash << " at " << c.now);
        auto account = store_->AccountByToken(c.hash, c.now);
        ASSERT_TRUE(account.ok()) << account.message();
        EXPECT_EQ(account->has_value() ? (*account)->id : 0, c.wantId);
    }

    // Dropping is per account and only what has expired; asked at time 0, a dropped token
    // would still be valid, so only its absence can make it fail.
    ASSERT_TRUE(store_->DropExpiredTokens(a.id, 1500).ok());
    // At 1500 a-short (1000) has expired and a-long (2000) has not. b-old (1200) has expired too,
    // but it belongs to the other account and has to stay.
    const Case afterDrop[] = {
        {"a-short", 0, 0},
        {"a-long", 0, a.id},
        {"b-old", 0, b.id},
    };
    for (const Case& c : afterDrop) {
        SCOPED_TRACE(c.hash);
        auto account = store_->AccountByToken(c.hash, c.now);
        ASSERT_TRUE(account.ok()) << account.message();
        EXPECT_EQ(account->has_value() ? (*account)->id : 0, c.wantId);
    }
}

TEST_P(StoreContract, TheLastUploadWins) {
    const Account a = MakeAccount(*store_, "a@example.com");
    const Account b = MakeAccount(*store_, "b@example.com");

    // An account that has never uploaded gets an empty save with version 0, not an error.
    auto none = store_->LoadSave(a.id);
    ASSERT_TRUE(none.ok()) << none.message();
    EXPECT_EQ(none->ver, 0);
    EXPECT_EQ(none->save, "");
    EXPECT_EQ(none->updatedTime, "");

    ASSERT_TRUE(store_->StoreSave(a.id, 69, "first", 1735000000).ok());
    ASSERT_TRUE(store_->StoreSave(a.id, 70, "second", 1735086399).ok());
    // A save for the other account, made last, must not replace the first account's; its time of 0
    // also checks the start of the epoch.
    ASSERT_TRUE(store_->StoreSave(b.id, 70, "b's", 0).ok());

    auto loaded = store_->LoadSave(a.id);
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    EXPECT_EQ(loaded->ver, 70);
    EXPECT_EQ(loaded->save, "second");
    // The time is given in UTC, whatever the machine's zone: 1735084800 is midnight of 2024-12-25,
    // and the 1599 seconds after it are 26 minutes and 39 seconds.
    EXPECT_EQ(loaded->updatedTime, "2024-12-25 00:26:39");
    auto other = store_->LoadSave(b.id);
    ASSERT_TRUE(other.ok()) << other.message();
    EXPECT_EQ(other->save, "b's");
    EXPECT_EQ(other->updatedTime, "1970-01-01 00:00:00");
}

// Binary-looking text that is still UTF-8: every character below 128 but NUL.
std::string EveryAsciiCharacter() {
    std::string text;
    // Starts at 1 because PostgreSQL text cannot hold a NUL;
    // RefusesTextsItCannotKeepAndLosesNothing covers that case for its engine.
    for (int c = 1; c < 128; ++c)
        text.push_back(static_cast<char>(c));
    return text;
}

TEST_P(StoreContract, KeepsSaveTextsByteForByte) {
    const Account a = MakeAccount(*store_, "a@example.com");
    std::string large;
    // Grows until it reaches 2 MiB (2097152 bytes), so the text ends a little above that. The
    // running size serves as the id, which makes the pieces differ, so a lost or swapped piece
    // would show.
    while (large.size() < (std::size_t{2} << 20)) {
        large += R"({"building":[{"id":)" + std::to_string(large.size()) + R"(,"name":"农田"}],)";
    }
    struct Case {
        const char* name;
        std::string text;
    };
    // The second text is a raw string, so its \x00 is four ordinary characters and not a NUL. Its
    // quotes, $1 and %s would do damage if an engine pasted the text into its SQL or used it as a
    // format.
    const Case cases[] = {
        {"Utf8", "城市「白桦镇」⭐🎟️ Ünïcödé 𝄞"},
        {"QuotesAndBackslashes", R"({"a":"b\"c\\d"}'; DROP TABLE saves; -- $1 %s \x00)"},
        {"EveryAsciiCharacter", EveryAsciiCharacter()},
        {"TwoMegabytes", large},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one account, so each upload also has to replace the previous text
        // completely, whether that was longer or shorter.
        ASSERT_TRUE(store_->StoreSave(a.id, 70, c.text, 1).ok());
        auto loaded = store_->LoadSave(a.id);
        ASSERT_TRUE(loaded.ok()) << loaded.message();
        EXPECT_EQ(loaded->save.size(), c.text.size());
        // Compared inside EXPECT_TRUE so that a mismatch does not print two texts of 2 MiB; the
        // size check above already gives a first hint.
        EXPECT_TRUE(loaded->save == c.text);
    }
}

// Windows start at multiples of their length rather than at a key's first attempt: with 60
// seconds, 1019 falls in the window from 960 and 1020 opens the next one. The answer includes the
// attempt just made, so a first attempt gives 1.
TEST_P(StoreContract, CountsAttemptsPerKeyAndWindow) {
    const char* key = "email:a@example.com";
    struct Step {
        const char* what;
        const char* key;
        UnixSeconds now;
        int want;
    };
    // Windows of 60 seconds: [960, 1020) and [1020, 1080).
    const Step steps[] = {
        {"first", key, 960, 1},
        {"same window", key, 1000, 2},
        {"its last second", key, 1019, 3},
        {"another key", "addr:127.0.0.1", 1000, 1},
        {"next window", key, 1020, 1},
        {"next window again", key, 1079, 2},
    };
    for (const Step& s : steps) {
        auto count = store_->CountAttempt(s.key, s.now, 60);
        ASSERT_TRUE(count.ok()) << s.what << ": " << count.message();
        EXPECT_EQ(*count, s.want) << s.what;
    }
    ASSERT_TRUE(store_->ClearAttempts(key).ok());
    // Same key and same window as the last step, which answered 2; a 1 here shows that the count
    // began anew.
    auto cleared = store_->CountAttempt(key, 1079, 60);
    ASSERT_TRUE(cleared.ok()) << cleared.message();
    EXPECT_EQ(*cleared, 1);
    // 1001 lies in the same window as this key's attempt at 1000, so the answer is 2 if that
    // attempt is still there.
    auto untouched = store_->CountAttempt("addr:127.0.0.1", 1001, 60);
    ASSERT_TRUE(untouched.ok()) << untouched.message();
    EXPECT_EQ(*untouched, 2) << "clearing one key cleared another";
}

TEST_P(StoreContract, PruningForgetsExpiredTokensAndEndedWindowsOfEveryoneOnly) {
    const Account a = MakeAccount(*store_, "a@example.com");
    const Account b = MakeAccount(*store_, "b@example.com");
    // The three expiries surround the pruning time of 1000: 900 and 1000 have expired by then,
    // 1001 has not. Unlike DropExpiredTokens, Prune takes no account, so tokens of both owners
    // must go.
    ASSERT_TRUE(store_->AddToken(a.id, "a-expired", 1000).ok());
    ASSERT_TRUE(store_->AddToken(b.id, "b-expired", 900).ok());
    ASSERT_TRUE(store_->AddToken(b.id, "b-live", 1001).ok());
    // Windows of 60 seconds; at 1000 the current one is [960, 1020).
    ASSERT_TRUE(store_->CountAttempt("email:gone@example.com", 100, 60).ok());
    // 959 is the last second of the window [900, 960), which has ended by 1000, while 960 opens
    // the current one. With the attempt at 100 that makes two ended windows.
    ASSERT_TRUE(store_->CountAttempt("addr:10.0.0.9", 959, 60).ok());
    ASSERT_TRUE(store_->CountAttempt("addr:127.0.0.1", 960, 60).ok());

    auto pruned = store_->Prune(1000, 60);
    ASSERT_TRUE(pruned.ok()) << pruned.message();
    EXPECT_EQ(pruned->tokens, 2);
    EXPECT_EQ(pruned->attempts, 2);

    // Asked at time 0 a pruned token would still be valid, so only its absence fails it.
    for (const auto& [hash, wantId] :
         {std::pair{"a-expired", std::int64_t{0}}, std::pair{"b-expired", std::int64_t{0}},
          std::pair{"b-live", b.id}}) {
        auto account = store_->AccountByToken(hash, 0);
        ASSERT_TRUE(account.ok()) << account.message();
        EXPECT_EQ(account->has_value() ? (*account)->id : 0, wantId) << hash;
    }
    // 1019 is the last second of the current window, so a count that survived goes from 1 to 2; a
    // pruned one would start again at 1.
    auto current = store_->CountAttempt("addr:127.0.0.1", 1019, 60);
    ASSERT_TRUE(current.ok()) << current.message();
    EXPECT_EQ(*current, 2) << "the current window's count was pruned";

    // Pruning again at the same time must find nothing left, which shows that the first call
    // removed the rows it reported.
    auto again = store_->Prune(1000, 60);
    ASSERT_TRUE(again.ok()) << again.message();
    EXPECT_EQ(again->tokens, 0);
    EXPECT_EQ(again->attempts, 0);
}

TEST_P(StoreContract, ReopeningKeepsEverything) {
    const Account a = MakeAccount(*store_, "a@example.com");
    ASSERT_TRUE(store_->AddToken(a.id, "token", 5000).ok());
    ASSERT_TRUE(store_->StoreSave(a.id, 70, "city", 100).ok());
    ASSERT_TRUE(store_->CountAttempt("email:a@example.com", 100, 60).ok());
    // Closes the first store before the second is opened, so that what is read below was really
    // kept in the database and not just in the old object.
    store_.reset();

    // Opening again must find the schema in place and not build it a second time.
    store_ = Open();
    ASSERT_NE(store_, nullptr);
    auto found = store_->FindByEmail("a@example.com");
    ASSERT_TRUE(found.ok() && found->has_value());
    EXPECT_EQ((*found)->id, a.id);
    auto byToken = store_->AccountByToken("token", 100);
    ASSERT_TRUE(byToken.ok() && byToken->has_value());
    EXPECT_EQ((*byToken)->id, a.id);
    auto save = store_->LoadSave(a.id);
    ASSERT_TRUE(save.ok());
    EXPECT_EQ(save->save, "city");
    auto count = store_->CountAttempt("email:a@example.com", 100, 60);
    ASSERT_TRUE(count.ok());
    // The attempt made before reopening still counts: 100 lies in the window [60, 120) both times.
    EXPECT_EQ(*count, 2);
    // New ids must go on from the stored ones; a counter that started over after reopening could
    // hand out the first account's id again.
    EXPECT_NE(MakeAccount(*store_, "b@example.com").id, a.id);
}

// Two server processes on one database: each sees what the other wrote.
TEST_P(StoreContract, TwoStoresShareOneDatabase) {
    // Stays open next to store_ for the whole test, so a store that answered from its own cached
    // copy would be caught by the reads below.
    const std::unique_ptr<Store> other = Open();
    ASSERT_NE(other, nullptr);
    const Account a = MakeAccount(*store_, "a@example.com");
    ASSERT_TRUE(other->AddToken(a.id, "token", 5000).ok());
    auto byToken = store_->AccountByToken("token", 0);
    ASSERT_TRUE(byToken.ok() && byToken->has_value());
    EXPECT_EQ((*byToken)->id, a.id);

    ASSERT_TRUE(store_->StoreSave(a.id, 69, "from one", 1).ok());
    ASSERT_TRUE(other->StoreSave(a.id, 70, "from the other", 2).ok());
    auto save = store_->LoadSave(a.id);
    ASSERT_TRUE(save.ok());
    EXPECT_EQ(save->save, "from the other");

    auto taken = other->CreateAccount("a@example.com", "x", "y");
    ASSERT_TRUE(taken.ok());
    EXPECT_FALSE(taken->has_value());
    // One attempt through each store in the window [0, 60): the second must see the first and
    // answer 2.
    ASSERT_TRUE(store_->CountAttempt("k", 0, 60).ok());
    auto count = other->CountAttempt("k", 0, 60);
    ASSERT_TRUE(count.ok());
    EXPECT_EQ(*count, 2);
}

// Runs body(i) on threads 0..count-1, all started together.
void OnThreads(int count, const std::function<void(int)>& body) {
    // Each thread waits at the latch until the last one has arrived, so the bodies overlap as far
    // as possible. The latch is declared before the threads, so it outlives them.
    std::latch start(count);
    // A jthread joins in its destructor, so OnThreads returns only when the bodies have finished.
    // Callers may therefore capture locals by reference and read the results right after the call.
    std::vector<std::jthread> threads;
    threads.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&start, &body, i] {
            start.arrive_and_wait();
            body(i);
        });
    }
}

TEST_P(StoreContract, OneAccountWhenManySignUpAtOnce) {
    constexpr int kThreads = 16;
    std::vector<std::string> results(kThreads);
    OnThreads(kThreads, [&](int i) {
        auto account = store_->CreateAccount("same@example.com", "n" + std::to_string(i), "h");
        // Each thread writes only its own element, so the vector needs no lock. The outcome is
        // kept as text and checked after the threads have joined.
        results.at(static_cast<std::size_t>(i)) = !account.ok() ? "error: " + account.message()
                                                  : account->has_value() ? "made"
                                                                         : "taken";
    });
    int made = 0;
    int winner = -1;
    for (int i = 0; i < kThreads; ++i) {
        const std::string& r = results.at(static_cast<std::size_t>(i));
        // Losing the race must look like an ordinary taken email; an error from the engine, such
        // as a broken unique constraint, would show up here with its text.
        ASSERT_TRUE(r == "made" || r == "taken") << r;
        if (r == "made") {
            ++made;
            winner = i;
        }
    }
    ASSERT_EQ(made, 1);
    auto found = store_->FindByEmail("same@example.com");
    ASSERT_TRUE(found.ok() && found->has_value());
    // Each thread used a name of its own, so the stored name has to be that of the thread told it
    // had made the account.
    EXPECT_EQ((*found)->name, "n" + std::to_string(winner));
}

TEST_P(StoreContract, OneWholeUploadWinsWhenManyUploadAtOnce) {
    const Account a = MakeAccount(*store_, "a@example.com");
    constexpr int kThreads = 16;
    // Large enough that a torn write would show, each made of its writer's number only.
    const auto text = [](int i) {
        return std::string(std::size_t{64} << 10, static_cast<char>('a' + i));
    };
    std::vector<std::string> errors(kThreads);
    OnThreads(kThreads, [&](int i) {
        // The version tells the writer. If 107 is stored, writer 7 won, and the save must be 65536
        // times the letter h; any other letter or length means a mix of two uploads.
        const Status s = store_->StoreSave(a.id, 100 + i, text(i), i);
        if (!s) errors.at(static_cast<std::size_t>(i)) = s.message();
    });
    for (const std::string& e : errors)
        EXPECT_EQ(e, "");
    auto save = store_->LoadSave(a.id);
    ASSERT_TRUE(save.ok()) << save.message();
    // The test does not care which thread wins, only that version and text come from the same one.
    const int writer = save->ver - 100;
    ASSERT_TRUE(writer >= 0 && writer < kThreads) << save->ver;
    EXPECT_TRUE(save->save == text(writer)) << "the save is not writer " << writer << "'s, whole";
}

TEST_P(StoreContract, CountsEveryAttemptMadeAtOnce) {
    constexpr int kThreads = 16;
    constexpr int kEach = 10;
    std::vector<std::vector<int>> seen(kThreads);
    OnThreads(kThreads, [&](int i) {
        for (int n = 0; n < kEach; ++n) {
            // At 500 with windows of 3600 seconds the attempts all fall in [0, 3600), so 16
            // threads with 10 attempts each have to bring one counter to 160.
            auto count = store_->CountAttempt("addr:10.0.0.1", 500, 3600);
            seen.at(static_cast<std::size_t>(i)).push_back(count.ok() ? *count : -1);
        }
    });
    // Each attempt saw a count of its own: no two read the same total.
    std::set<int> counts;
    for (const auto& thread : seen)
        counts.insert(thread.begin(), thread.end());
    // 160 different values with 1 as the least and 160 as the greatest can only be 1 to 160
    // without a gap. A lost update would repeat a value and make the set smaller; a failed call
    // puts in -1, which the check of the least value catches.
    EXPECT_EQ(counts.size(), static_cast<std::size_t>(kThreads) * kEach);
    EXPECT_EQ(*counts.begin(), 1);
    EXPECT_EQ(*counts.rbegin(), kThreads * kEach);
}

// Creates the contract tests for the rows of kEngines, so a new engine is covered by adding its
// row there.
INSTANTIATE_TEST_SUITE_P(Engines, StoreContract, ::testing::ValuesIn(kEngines), test::CaseName());

// What only the PostgreSQL engine promises.
class PostgresStore : public ::testing::Test {
protected:
    // Makes a new database for each test, so a test may damage the schema or drop connections
    // without harm to the others. As in StoreContract, a recorded failure fails the test and a
    // missing PostgreSQL skips it.
    void SetUp() override {
        auto uri = FreshPostgresDatabase();
        if (!uri) {
            if (HasFailure()) GTEST_FAIL() << "no database could be made";
            GTEST_SKIP() << NoPostgresReason();
        }
        uri_ = *uri;
    }

    std::string uri_;
};

// Six stores, opened at once on an empty database, stand in for six processes. Each finds no
// schema, so without some agreement among them two could try to build it at the same time.
TEST_F(PostgresStore, ProcessesStartingTogetherMigrateOnce) {
    constexpr int kProcesses = 6;
    std::vector<std::string> errors(kProcesses);
    std::vector<std::unique_ptr<Store>> stores(kProcesses);
    OnThreads(kProcesses, [&](int i) {
        auto store = OpenPostgresStore(uri_, 1);
        const auto at = static_cast<std::size_t>(i);
        if (store) {
            // The stores are kept open after the threads end, so each one can be tried below.
            stores.at(at) = std::move(store).value();
        } else {
            errors.at(at) = store.message();
        }
    });
    for (const std::string& e : errors)
        EXPECT_EQ(e, "");
    for (int i = 0; i < kProcesses; ++i) {
        const auto& store = stores.at(static_cast<std::size_t>(i));
        // This store did not open, and its error has already failed the test above.
        if (store == nullptr) continue;
        // Shows that each store found a complete schema; the emails differ, so none of them may be
        // refused as taken.
        auto account = store->CreateAccount(std::to_string(i) + "@example.com", "n", "h");
        EXPECT_TRUE(account.ok() && account->has_value()) << i;
    }
}

TEST_F(PostgresStore, ServesManyThreadsWithinItsPool) {
    // Twelve threads share three connections, so at times most of them have to wait for one to
    // come free. Waiting must not turn into an error.
    auto store = OpenPostgresStore(uri_, 3);
    ASSERT_TRUE(store.ok()) << store.message();
    std::vector<int> failures(12);
    OnThreads(12, [&](int i) {
        for (int n = 0; n < 20; ++n) {
            if (!(*store)->CountAttempt("k", 0, 60).ok())
                ++failures.at(static_cast<std::size_t>(i));
        }
    });
    for (const int f : failures)
        EXPECT_EQ(f, 0) << "a thread that found no free connection failed";
    // Connections stay open in the pool, so what the server sees now is all it ever made.
    const std::string sessions = test::RunPostgresSql(
        uri_,
        "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
        "AND application_name = 'quillmere-server'");
    // The upper limit is the pool size. Fewer than three is fine too, as a connection that was not
    // needed need not have been opened.
    EXPECT_TRUE(sessions == "1" || sessions == "2" || sessions == "3") << sessions;
    auto count = (*store)->CountAttempt("k", 0, 60);
    ASSERT_TRUE(count.ok());
    // 12 threads with 20 attempts each make 240, and this call is the 241st; a lower number would
    // mean that an attempt reported as ok was lost.
    EXPECT_EQ(*count, 12 * 20 + 1);
}

TEST_F(PostgresStore, RefusesASchemaItDoesNotKnow) {
    // This first open builds the schema, so that schema_version exists for the statements below to
    // change.
    ASSERT_TRUE(OpenPostgresStore(uri_, 1).ok());
    struct Case {
        const char* name;
        const char* sql;
        const char* want;
    };
    const Case cases[] = {
        {"Newer", "INSERT INTO schema_version VALUES (1000)", "newer than this server knows"},
        {"Negative", "DELETE FROM schema_version; INSERT INTO schema_version VALUES (-3)",
         "schema_version holds -3"},
    };
    for (const Case& c : cases) {
        (void)test::RunPostgresSql(uri_, c.sql);
        auto store = OpenPostgresStore(uri_, 1);
        // Opening must fail rather than work on tables of an unknown layout; the message has to
        // say what is wrong with the version.
        ASSERT_FALSE(store.ok()) << c.name;
        EXPECT_NE(store.message().find(c.want), std::string::npos) << store.message();
    }
}

TEST_F(PostgresStore, RefusesTextsItCannotKeepAndLosesNothing) {
    auto store = OpenPostgresStore(uri_, 2);
    ASSERT_TRUE(store.ok()) << store.message();
    auto account = (*store)->CreateAccount("a@example.com", "n", "h");
    ASSERT_TRUE(account.ok() && account->has_value());
    const std::int64_t id = (*account)->id;
    ASSERT_TRUE((*store)->StoreSave(id, 70, "kept", 1).ok());

    // The explicit length of 7 takes in the NUL; built from the literal alone, the string would
    // stop there and be just "be".
    const std::string withNul("be\0fore", 7);
    // The byte E5 opens a sequence of three in UTF-8, and the third is missing.
    const std::string brokenUtf8 = "\xe5\x9f";
    for (const std::string* text : {&withNul, &brokenUtf8}) {
        const Status s = (*store)->StoreSave(id, 71, *text, 2);
        EXPECT_FALSE(s.ok());
        // The message has to name the engine that refused the text.
        EXPECT_NE(s.message().find("PostgreSQL"), std::string::npos) << s.message();
    }
    auto save = (*store)->LoadSave(id);
    ASSERT_TRUE(save.ok()) << save.message();
    EXPECT_EQ(save->save, "kept");
    // The refused uploads carried version 71, so 70 shows that neither text nor version was
    // changed in part.
    EXPECT_EQ(save->ver, 70);
}

TEST_F(PostgresStore, ComesBackAfterTheServerDropsItsConnections) {
    // One connection, so each call below uses the one that was dropped.
    auto store = OpenPostgresStore(uri_, 1);
    ASSERT_TRUE(store.ok()) << store.message();
    ASSERT_TRUE((*store)->CreateAccount("a@example.com", "n", "h").ok());

    // A lookup is sent again on a new connection: the caller never sees the drop.
    test::DropPostgresSessions(uri_);
    auto found = (*store)->FindByEmail("a@example.com");
    ASSERT_TRUE(found.ok()) << found.message();
    EXPECT_TRUE(found->has_value());

    // A count is not sent twice (it might count twice): it fails clearly, and the next works.
    test::DropPostgresSessions(uri_);
    auto lost = (*store)->CountAttempt("k", 0, 60);
    ASSERT_FALSE(lost.ok());
    EXPECT_NE(lost.message().find("count_attempt"), std::string::npos) << lost.message();
    auto next = (*store)->CountAttempt("k", 0, 60);
    ASSERT_TRUE(next.ok()) << next.message();
    // The lost attempt was not counted, so this one is the first of its window; 2 would mean it
    // had been counted although the caller was told it failed.
    EXPECT_EQ(*next, 1);
}

// Needs no database, so it runs even where the PostgresStore tests are skipped. The cases fail at
// different stages: the form of the URI, its parsing, its options, the connection and the pool
// size.
TEST(PostgresStoreOpen, FailsClearlyWithoutADatabase) {
    struct Case {
        const char* name;
        std::string uri;
        int poolSize;
        // For EmptyPool the URI is that of NobodyListening, so a message about the pool shows that
        // its size is what was refused.
        const char* want;  // in the message
    };
    const Case cases[] = {
        {"Empty", "", 1, "postgresql:// URI"},
        {"NotAUri", "host=127.0.0.1 dbname=postgres", 1, "postgresql:// URI"},
        {"MalformedUri", "postgresql://[::1", 1, "cannot connect"},
        {"UnknownOption", "postgresql://127.0.0.1/x?no_such_option=1", 1, "no_such_option"},
        {"NobodyListening", "postgresql://postgres@127.0.0.1:1/postgres", 1, "refused"},
        {"EmptyPool", "postgresql://postgres@127.0.0.1:1/postgres", 0, "a pool of 0"},
    };
    for (const Case& c : cases) {
        auto store = OpenPostgresStore(c.uri, c.poolSize);
        ASSERT_FALSE(store.ok()) << c.name;
        // rfind with position 0 matches only at the very start, so the engine's name has to be the
        // prefix and not just appear somewhere in the message.
        EXPECT_EQ(store.message().rfind("PostgreSQL: ", 0), 0u)
            << c.name << ": " << store.message();
        EXPECT_NE(store.message().find(c.want), std::string::npos)
            << c.name << ": " << store.message();
    }
}

}  // namespace
}  // namespace qm::server
