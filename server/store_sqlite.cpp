/*
 * Keeps accounts, login tokens, cloud saves and login attempt counts in one SQLite database.
 * OpenSqliteStore opens the connections, has the first one bring the schema up to date, and hands
 * them to the store's pool. A store call then holds one connection, plus the write lock if it
 * writes, takes a cached statement from it, binds, steps and copies the results out. The statement
 * is reset before the connection is let go, because locals are destroyed in reverse order.
 * Failures travel back as Error values carrying SQLite's own message.
 */
#include <sqlite3.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "server/store.h"

namespace qm::server {

namespace {

// Each entry moves the schema one version up; never edit one that has shipped.
constexpr std::array kMigrations = {
    R"sql(
CREATE TABLE accounts (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    email TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL,
    password_hash TEXT NOT NULL,
    point INTEGER NOT NULL DEFAULT 0,
    created INTEGER NOT NULL
);
CREATE TABLE tokens (
    hash TEXT PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    expires INTEGER NOT NULL
);
CREATE INDEX tokens_by_account ON tokens(account_id);
CREATE TABLE saves (
    account_id INTEGER PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,
    ver INTEGER NOT NULL,
    save TEXT NOT NULL,
    updated INTEGER NOT NULL
);
CREATE TABLE login_attempts (
    key TEXT PRIMARY KEY,
    window_start INTEGER NOT NULL,
    count INTEGER NOT NULL
);
)sql",
};

constexpr int kBusyTimeoutMs = 5000;
// The number of calls that can be inside SQLite at once for a database on disk; further calls wait
// for a connection's mutex.
constexpr std::size_t kConnections = 4;

struct CloseDb {
    // A connection that still has open statements lingers until the last one is finalized, where
    // plain sqlite3_close would refuse with SQLITE_BUSY.
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStmt {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, CloseDb>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

// A cached statement in use: bound by the caller, reset when the call is done.
class Query {
public:
    // Borrows both pointers: the statement belongs to the connection's cache, so a Query must end
    // before the hold on that connection does.
    Query(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    // A copy would reset the shared statement when it died, while the other Query was still
    // reading from it.
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    ~Query() {
        // A SELECT left at its first row is still open, and in WAL mode it would pin an old
        // snapshot and hold back checkpoints. The return value is ignored because it repeats an
        // error that Step has already reported.
        sqlite3_reset(stmt_);
        // A reset keeps the bound values. Clearing them frees SQLite's copies, which for a cloud
        // save can be large, instead of keeping them in the cache until the next use.
        sqlite3_clear_bindings(stmt_);
    }

    Query& Bind(int index, std::string_view text) {
        // The length is passed along, so the view needs no terminating zero, and SQLITE_TRANSIENT
        // makes SQLite take its own copy, so the view may die before Step. Indexes count from 1,
        // as in ?1.
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    Query& Bind(int index, std::int64_t value) {
        sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }

    // SQLITE_ROW or SQLITE_DONE, else the error.
    Result<bool> Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // The message belongs to the connection and is replaced by later calls on it, so it is
        // copied here while the caller still holds the connection.
        return Error{std::string("sqlite: ") + sqlite3_errmsg(db_)};
    }

    // Columns count from 0, unlike the indexes of Bind. A NULL reads as 0.
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string Text(int column) const {
        // The text is fetched before its size, since fetching may convert the value and the size
        // must be that of the converted text. SQLite's pointer dies at the next step or reset,
        // hence the copy. A NULL column becomes an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text == nullptr
                   ? std::string()
                   : std::string(text,
                                 static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

// Runs a whole text of statements separated by semicolons, stopping at the first that fails, which
// is how one migration can create several tables. Rows are dropped, as there is no callback to
// take them.
Status Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message != nullptr ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        return Error{"sqlite: " + text};
    }
    return Status::Ok();
}

// Reads by position, so a SELECT that feeds it must list id, email, name, password_hash and point
// in that order. The query must be standing on a row.
Account AccountFrom(const Query& q) {
    Account account;
    account.id = q.Int(0);
    account.email = q.Text(1);
    account.name = q.Text(2);
    account.passwordHash = q.Text(3);
    account.point = static_cast<int>(q.Int(4));
    return account;
}

// One pool entry. The mutex must be held while the database or the statements are used, because
// the database is opened without SQLite's own locking.
struct Connection {
    std::mutex mutex;
    // Declared before the statements, so destroyed after them: they are finalized while the
    // connection is still open.
    DbPtr db;
    // Keyed by the address of the SQL text, not by its characters. A buffer reused for other SQL
    // would find the old statement; equal literals at two addresses would just get an entry each.
    std::unordered_map<const char*, StmtPtr> statements;

    // Prepared once per connection and kept; the SQL texts are the store's literals.
    Result<std::unique_ptr<Query>> Prepare(const char* sql) {
        auto found = statements.find(sql);
        if (found == statements.end()) {
            sqlite3_stmt* raw = nullptr;
            if (sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) !=
                SQLITE_OK) {
                return Error{std::string("sqlite: ") + sqlite3_errmsg(db.get())};
            }
            // A failed prepare returns above and caches nothing, so the next call with that text
            // tries again.
            found = statements.emplace(sql, StmtPtr(raw)).first;
        }
        // The Query shares the cached statement, so two live ones for the same text on one
        // connection would disturb each other.
        return std::make_unique<Query>(db.get(), found->second.get());
    }
};

// A few connections, each behind its own mutex: reads run side by side (WAL lets them), and
// writes take the store's write lock first, so they queue in-process rather than fail busy.
// Against one connection behind one mutex this gave 44k against 36k cloud queries and 18k
// against 12k 40 KB uploads a second (8 clients, bench_server). Writers from other processes
// on the same file wait through the busy timeout.
class SqliteStore final : public Store {
public:
    // Needs at least one connection, since Reader divides by the pool's size. Each goes into a
    // heap object because a Connection holds a mutex and cannot be moved.
    explicit SqliteStore(std::vector<DbPtr> connections) {
        for (DbPtr& db : connections) {
            pool_.push_back(std::make_unique<Connection>());
            pool_.back()->db = std::move(db);
        }
    }

    // A taken email is no error: DO NOTHING returns no row and the caller gets an empty optional.
    // The column has no collation of its own, so emails differing in case count as different here.
    Result<std::optional<Account>> CreateAccount(std::string_view email, std::string_view name,
                                                 std::string_view passwordHash) override {
        const Held c = Writer();
        auto q = c->Prepare(
            "INSERT INTO accounts (email, name, password_hash, point, created) "
            "VALUES (?1, ?2, ?3, 0, CAST(strftime('%s', 'now') AS INTEGER)) "
            "ON CONFLICT (email) DO NOTHING RETURNING id");
        if (!q) return q.error();
        (*q)->Bind(1, email).Bind(2, name).Bind(3, passwordHash);
        auto row = (*q)->Step();
        if (!row) return row.error();
        if (!*row) return std::optional<Account>();
        Account account{(*q)->Int(0), std::string(email), std::string(name),
                        std::string(passwordHash), 0};
        // Stepping on to the end finishes the insert and commits it here, where a failing commit
        // can still be returned. Left to the reset in Query's destructor, the error would go
        // unseen.
        if (auto rest = (*q)->Step(); !rest) return rest.error();
        return std::optional<Account>(std::move(account));
    }

    Result<std::optional<Account>> FindByEmail(std::string_view email) override {
        const Held c = Reader();
        auto q = c->Prepare(
            "SELECT id, email, name, password_hash, point FROM accounts WHERE email = ?1");
        if (!q) return q.error();
        (*q)->Bind(1, email);
        return OneAccount(**q);
    }

    // A token hash that already exists fails on the primary key, and an unknown account fails on
    // the foreign key.
    Status AddToken(std::int64_t accountId, std::string_view tokenHash,
                    UnixSeconds expiresAt) override {
        const Held c = Writer();
        auto q = c->Prepare("INSERT INTO tokens (hash, account_id, expires) VALUES (?1, ?2, ?3)");
        if (!q) return q.error();
        (*q)->Bind(1, tokenHash).Bind(2, accountId).Bind(3, expiresAt);
        return Done(**q);
    }

    // A token that expires at 1000 is good at 999 and no longer at 1000. The deletes use <=, the
    // exact opposite, so they never remove a token that this still accepts.
    Result<std::optional<Account>> AccountByToken(std::string_view tokenHash,
                                                  UnixSeconds now) override {
        const Held c = Reader();
        auto q = c->Prepare(
            "SELECT a.id, a.email, a.name, a.password_hash, a.point FROM tokens t "
            "JOIN accounts a ON a.id = t.account_id WHERE t.hash = ?1 AND t.expires > ?2");
        if (!q) return q.error();
        (*q)->Bind(1, tokenHash).Bind(2, now);
        return OneAccount(**q);
    }

    Status DropExpiredTokens(std::int64_t accountId, UnixSeconds now) override {
        const Held c = Writer();
        auto q = c->Prepare("DELETE FROM tokens WHERE account_id = ?1 AND expires <= ?2");
        if (!q) return q.error();
        (*q)->Bind(1, accountId).Bind(2, now);
        return Done(**q);
    }

    Result<CloudSave> LoadSave(std::int64_t accountId) override {
        const Held c = Reader();
        // The time is stored in Unix seconds and handed out as UTC text: 86400 becomes "1970-01-02
        // 00:00:00".
        auto q = c->Prepare(
            "SELECT ver, save, strftime('%Y-%m-%d %H:%M:%S', updated, 'unixepoch') "
            "FROM saves WHERE account_id = ?1");
        if (!q) return q.error();
        (*q)->Bind(1, accountId);
        auto row = (*q)->Step();
        if (!row) return row.error();
        // An account without a save gets this default value, not an error.
        CloudSave save;
        if (*row) {
            save.ver = static_cast<int>((*q)->Int(0));
            save.save = (*q)->Text(1);
            save.updatedTime = (*q)->Text(2);
        }
        return save;
    }

    // Keeps one row per account: a second upload overwrites the first. The given ver is stored
    // without being compared to the one already there.
    Status StoreSave(std::int64_t accountId, int ver, std::string_view save,
                     UnixSeconds now) override {
        const Held c = Writer();
        auto q = c->Prepare(
            "INSERT INTO saves (account_id, ver, save, updated) VALUES (?1, ?2, ?3, ?4) "
            "ON CONFLICT (account_id) DO UPDATE SET ver = excluded.ver, save = excluded.save, "
            "updated = excluded.updated");
        if (!q) return q.error();
        (*q)->Bind(1, accountId).Bind(2, std::int64_t{ver}).Bind(3, save).Bind(4, now);
        return Done(**q);
    }

    // Counts and reads back in one statement, so two attempts at the same moment cannot get the
    // same number. Three attempts with one window start answer 1, 2 and 3; the next with a
    // different start answers 1 again.
    Result<int> CountAttempt(std::string_view key, UnixSeconds now, int windowSeconds) override {
        const Held c = Writer();
        const UnixSeconds start = AttemptWindowStart(now, windowSeconds);
        // The right-hand sides of SET see the row as it was, so the CASE compares the old
        // window_start even though the same statement replaces it.
        auto q = c->Prepare(
            "INSERT INTO login_attempts (key, window_start, count) VALUES (?1, ?2, 1) "
            "ON CONFLICT (key) DO UPDATE SET "
            "count = CASE WHEN window_start = excluded.window_start THEN count + 1 ELSE 1 END, "
            "window_start = excluded.window_start RETURNING count");
        if (!q) return q.error();
        (*q)->Bind(1, key).Bind(2, start);
        auto row = (*q)->Step();
        if (!row) return row.error();
        if (!*row) return Error{"sqlite: counting a login attempt gave no count"};
        const int count = static_cast<int>((*q)->Int(0));
        // As in CreateAccount, the commit happens on this step, and its error must reach the
        // caller.
        if (auto rest = (*q)->Step(); !rest) return rest.error();
        return count;
    }

    Status ClearAttempts(std::string_view key) override {
        const Held c = Writer();
        auto q = c->Prepare("DELETE FROM login_attempts WHERE key = ?1");
        if (!q) return q.error();
        (*q)->Bind(1, key);
        return Done(**q);
    }

    // Both deletes share one transaction, so either both take effect or neither does, and the
    // counts are returned only after the commit. Attempts of the current window stay, since only
    // earlier window starts are removed.
    Result<Pruned> Prune(UnixSeconds now, int windowSeconds) override {
        const Held c = Writer();
        sqlite3* db = c->db.get();
        if (Status begun = Exec(db, "BEGIN IMMEDIATE"); !begun) return begun.error();
        Pruned pruned;
        auto tokens = Delete(*c.connection, "DELETE FROM tokens WHERE expires <= ?1", now);
        if (tokens) pruned.tokens = *tokens;
        // A failure of the first delete is passed along as the result of the second, and from
        // there into done, so a single exit rolls back for both.
        auto attempts =
            tokens ? Delete(*c.connection, "DELETE FROM login_attempts WHERE window_start < ?1",
                            AttemptWindowStart(now, windowSeconds))
                   : Result<std::int64_t>(tokens.error());
        if (attempts) pruned.attempts = *attempts;
        Status done = attempts ? Exec(db, "COMMIT") : Status(attempts.error());
        // Without the rollback the connection would go back to the pool inside a transaction, and
        // its next BEGIN would fail. The rollback's own result is ignored, as SQLite may already
        // have rolled back by itself.
        if (!done) {
            (void)Exec(db, "ROLLBACK");
            return done.error();
        }
        return pruned;
    }

private:
    // A connection held for one call; a writer holds the store's write lock first, so writes
    // queue here instead of in SQLite's busy handler.
    struct Held {
        // Destroyed last, so the connection is free again before the next writer gets its turn.
        std::unique_lock<std::mutex> write;
        std::unique_lock<std::mutex> lock;
        Connection* connection;
        Connection* operator->() const { return connection; }
    };

    // Tries each connection once without waiting, from a rotating start, and blocks only if they
    // are all taken. With 4 connections and next_ at 6 it tries 2, 3, 0 and 1, then waits for 2.
    Held Reader() {
        const std::size_t start = next_++ % pool_.size();
        for (std::size_t i = 0; i < pool_.size(); ++i) {
            Connection& c = *pool_[(start + i) % pool_.size()];
            std::unique_lock lock(c.mutex, std::try_to_lock);
            if (lock.owns_lock()) return {{}, std::move(lock), &c};
        }
        Connection& c = *pool_[start];
        return {{}, std::unique_lock(c.mutex), &c};
    }

    // The write lock comes first, so waiting writers occupy no connection and readers can use the
    // others. In the reverse order, writers holding the connections could wait for a lock whose
    // owner waits for a connection.
    Held Writer() {
        std::unique_lock write(writeMutex_);
        Held held = Reader();
        held.write = std::move(write);
        return held;
    }

    // Reads one row at most, which is enough because both callers look up by a unique column.
    static Result<std::optional<Account>> OneAccount(Query& q) {
        auto row = q.Step();
        if (!row) return row.error();
        if (!*row) return std::optional<Account>();
        return std::optional<Account>(AccountFrom(q));
    }

    static Status Done(Query& q) {
        auto row = q.Step();
        if (!row) return row.error();
        return Status::Ok();
    }

    // Runs a DELETE of one bound value and answers the rows it removed.
    static Result<std::int64_t> Delete(Connection& c, const char* sql, std::int64_t value) {
        auto q = c.Prepare(sql);
        if (!q) return q.error();
        (*q)->Bind(1, value);
        if (Status done = Done(**q); !done) return done.error();
        // The count is kept per connection and describes its latest finished change, so it is read
        // before anything else runs there.
        return std::int64_t{sqlite3_changes(c.db.get())};
    }

    // Filled in the constructor and never resized afterwards, so it can be read without a lock.
    std::vector<std::unique_ptr<Connection>> pool_;
    std::atomic<std::size_t> next_ = 0;
    std::mutex writeMutex_;
};

// Applies the migrations one by one, each in its own transaction, and rereads the version every
// turn. A new database reads 0, gets kMigrations[0] and the version row 1, then reads 1, which
// equals kKnown, and is done.
Status Migrate(sqlite3* db) {
    if (Status made = Exec(db,
                           "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT "
                           "NULL)");
        !made)
        return made;
    constexpr int kKnown = static_cast<int>(kMigrations.size());
    for (;;) {
        // Takes the write lock before the version is read. Of two processes starting together, the
        // second waits and then sees the version the first has written, instead of applying the
        // same step again.
        if (Status begun = Exec(db, "BEGIN IMMEDIATE"); !begun) return begun;
        sqlite3_stmt* raw = nullptr;
        sqlite3_prepare_v2(db, "SELECT coalesce(max(version), 0) FROM schema_version", -1, &raw,
                           nullptr);
        const StmtPtr stmt(raw);
        // An empty table gives 0 through coalesce, so -1 can stand for a failed prepare or step.
        const int current =
            stmt && sqlite3_step(raw) == SQLITE_ROW ? sqlite3_column_int(raw, 0) : -1;
        if (current < 0 || current >= kKnown) {
            (void)Exec(db, "ROLLBACK");
            if (current < 0) return Error{std::string("sqlite: ") + sqlite3_errmsg(db)};
            if (current > kKnown) {
                return Error{"the database's schema is version " + std::to_string(current) +
                             ", newer than this program knows (" + std::to_string(kKnown) +
                             "); run a newer quillmere-server"};
            }
            return Status::Ok();
        }
        const std::string bump =
            "INSERT INTO schema_version (version) VALUES (" + std::to_string(current + 1) + ")";
        // The schema change and its version row are committed together, so an interrupted
        // migration leaves neither behind.
        Status applied = Exec(db, kMigrations[static_cast<std::size_t>(current)]);
        if (applied) applied = Exec(db, bump.c_str());
        if (applied) applied = Exec(db, "COMMIT");
        if (!applied) {
            (void)Exec(db, "ROLLBACK");
            return Error{"migrating the database to version " + std::to_string(current + 1) + ": " +
                         applied.message()};
        }
    }
}

Result<DbPtr> Connect(const std::string& path) {
    sqlite3* raw = nullptr;
    // NOMUTEX turns off SQLite's locking of the connection, leaving that to Connection's mutex. A
    // missing file is created.
    const int rc =
        sqlite3_open_v2(path.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite usually hands out a handle even when opening fails. Owning it before the check gets
    // it closed and lets its message be read; it is null only when memory ran out.
    DbPtr db(raw);
    if (rc != SQLITE_OK) return Error{db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc)};
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    sqlite3_extended_result_codes(db.get(), 1);
    // journal_mode answers a row; exec ignores it. An in-memory database stays "memory".
    for (const char* pragma :
         {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL", "PRAGMA foreign_keys = ON"}) {
        // WAL mode stays with the file, but synchronous and foreign_keys belong to the connection,
        // so each one must set them. Without foreign_keys, deleting an account would not cascade
        // to its tokens and save.
        if (Status set = Exec(db.get(), pragma); !set) return set.error();
    }
    return db;
}

}  // namespace

Result<std::unique_ptr<Store>> OpenSqliteStore(const std::string& path) {
    // Every connection to ":memory:" would be a database of its own.
    const bool inMemory = path == ":memory:" || path.starts_with("file::memory:");
    const std::size_t connections = inMemory ? 1 : kConnections;
    std::vector<DbPtr> pool;
    for (std::size_t i = 0; i < connections; ++i) {
        auto db = Connect(path);
        if (!db) return Error{"cannot open the database " + path + ": " + db.message()};
        // The connections share one file, so migrating through the first is enough, and the others
        // open after the tables exist.
        if (i == 0) {
            if (Status migrated = Migrate(db->get()); !migrated)
                return Error{"cannot open the database " + path + ": " + migrated.message()};
        }
        pool.push_back(std::move(*db));
    }
    return std::unique_ptr<Store>(std::make_unique<SqliteStore>(std::move(pool)));
}

}  // namespace qm::server
