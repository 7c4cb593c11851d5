// The PostgreSQL engine of the store: a pool of libpq connections shared by the request
// threads, each with the store's statements prepared once. Several server processes may share
// one database, so every rule that must hold across them (one account per e-mail, the last
// upload wins, exact attempt counts) is a single atomic statement, never a read then a write.
#include <libpq-fe.h>

#include <array>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/util/log.h"
#include "server/store.h"

namespace qm::server {
namespace {

// PQfinish is also due on a connection that failed to open, since libpq still hands back an object
// that holds the error text. unique_ptr skips the call for an empty pointer, so an empty pool slot
// costs nothing to destroy.
struct ConnectionCloser {
    void operator()(PGconn* conn) const { PQfinish(conn); }
};
using Connection = std::unique_ptr<PGconn, ConnectionCloser>;

// A PGresult has its own memory, apart from the connection that produced it. Run can therefore
// return one to its caller after the connection has gone back to the pool.
struct ResultClearer {
    void operator()(PGresult* result) const { PQclear(result); }
};
using PgResult = std::unique_ptr<PGresult, ResultClearer>;

// Migrations in order: the database's schema_version holds how many of them it has had.
// Never edit one that has shipped; add the next.
constexpr std::array kMigrations = {
    R"sql(
CREATE TABLE accounts (
    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    email text NOT NULL UNIQUE,
    name text NOT NULL,
    password_hash text NOT NULL,
    point integer NOT NULL DEFAULT 0,
    created timestamptz NOT NULL DEFAULT now()
);
CREATE TABLE tokens (
    hash text PRIMARY KEY,
    account_id bigint NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
    expires bigint NOT NULL
);
CREATE INDEX tokens_account ON tokens (account_id);
CREATE TABLE saves (
    account_id bigint PRIMARY KEY REFERENCES accounts (id) ON DELETE CASCADE,
    ver integer NOT NULL,
    save text NOT NULL,
    updated text NOT NULL
);
CREATE TABLE login_attempts (
    key text NOT NULL,
    window_start bigint NOT NULL,
    count integer NOT NULL,
    PRIMARY KEY (key, window_start)
);
)sql",
};
// Taken from the array's size, so appending a migration raises the target version by itself. With
// one entry it is 1, and a database at version 0 still needs entry 0.
constexpr int kSchemaVersion = static_cast<int>(kMigrations.size());

// Any fixed number: every process of the server takes the same lock while it migrates.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(7256160016)";

// The values double as indexes into kStatements: a new one needs its Statement at the same
// position.
enum class Op {
    CreateAccount,
    FindByEmail,
    AddToken,
    AccountByToken,
    DropExpiredTokens,
    LoadSave,
    StoreSave,
    CountAttempt,
    ClearAttempts,
    Prune,
};

struct Statement {
    Op op;
    const char* name;  // the prepared statement's name, also used in error messages
    // One SQL command only, as PQprepare accepts no more. Parameters are numbered in the order the
    // calling method lists them for Run, which can differ from the method's own argument order.
    const char* sql;
    // Safe to send again when the connection broke under it: running it twice changes
    // nothing more than running it once.
    bool repeatable;
};

// create_account is not repeatable: if the first run committed but its answer was lost, a second
// would return no row and report the new e-mail as taken. A repeated count_attempt would count one
// login twice. In count_attempt nothing reads the old part, yet PostgreSQL still carries out its
// DELETE. Statements that return an account list its five columns in the order ReadAccount
// expects.
constexpr std::array kStatements = {
    Statement{Op::CreateAccount, "create_account",
              "INSERT INTO accounts (email, name, password_hash) VALUES ($1, $2, $3) "
              "ON CONFLICT (email) DO NOTHING RETURNING id, email, name, password_hash, point",
              false},
    Statement{Op::FindByEmail, "find_by_email",
              "SELECT id, email, name, password_hash, point FROM accounts WHERE email = $1", true},
    Statement{Op::AddToken, "add_token",
              "INSERT INTO tokens (hash, account_id, expires) VALUES ($1, $2, $3) "
              "ON CONFLICT (hash) DO UPDATE SET expires = EXCLUDED.expires "
              "WHERE tokens.account_id = EXCLUDED.account_id",
              true},
    Statement{Op::AccountByToken, "account_by_token",
              "SELECT a.id, a.email, a.name, a.password_hash, a.point FROM tokens t "
              "JOIN accounts a ON a.id = t.account_id WHERE t.hash = $1 AND t.expires > $2",
              true},
    Statement{Op::DropExpiredTokens, "drop_expired_tokens",
              "DELETE FROM tokens WHERE account_id = $1 AND expires <= $2", true},
    Statement{Op::LoadSave, "load_save",
              "SELECT ver, save, updated FROM saves WHERE account_id = $1", true},
    Statement{Op::StoreSave, "store_save",
              "INSERT INTO saves (account_id, ver, save, updated) VALUES ($1, $2, $3, $4) "
              "ON CONFLICT (account_id) DO UPDATE SET ver = EXCLUDED.ver, save = EXCLUDED.save, "
              "updated = EXCLUDED.updated",
              true},
    // Old windows of the key go in the same statement, so the table keeps one row per key.
    Statement{Op::CountAttempt, "count_attempt",
              "WITH old AS (DELETE FROM login_attempts WHERE key = $1 AND window_start < $2) "
              "INSERT INTO login_attempts (key, window_start, count) VALUES ($1, $2, 1) "
              "ON CONFLICT (key, window_start) DO UPDATE SET count = login_attempts.count + 1 "
              "RETURNING count",
              false},
    Statement{Op::ClearAttempts, "clear_attempts", "DELETE FROM login_attempts WHERE key = $1",
              true},
    Statement{Op::Prune, "prune",
              "WITH t AS (DELETE FROM tokens WHERE expires <= $1 RETURNING 1), "
              "a AS (DELETE FROM login_attempts WHERE window_start < $2 RETURNING 1) "
              "SELECT (SELECT count(*) FROM t), (SELECT count(*) FROM a)",
              true},
};

// Compares each entry's op with its index at compile time, because StatementOf looks up by
// position alone. Swapping two entries would otherwise run the wrong SQL under a valid name.
constexpr bool StatementsFollowOps() {
    for (std::size_t i = 0; i < kStatements.size(); ++i) {
        if (static_cast<std::size_t>(kStatements.at(i).op) != i) return false;
    }
    return true;
}
static_assert(StatementsFollowOps(), "kStatements lists the statements in the order of Op");

const Statement& StatementOf(Op op) {
    return kStatements.at(static_cast<std::size_t>(op));
}

// libpq's messages end in a line break and may span indented lines; the log wants one line.
std::string OneLine(const char* message) {
    // Each run of blanks becomes one space and leading blanks are dropped, so "ERROR:  a\n\tb\n"
    // turns into "ERROR: a b". A null or entirely blank message becomes "no message".
    std::string text;
    for (const char* c = message != nullptr ? message : ""; *c != '\0'; ++c) {
        const bool blank = *c == '\n' || *c == '\r' || *c == '\t' || *c == ' ';
        if (!blank) {
            text.push_back(*c);
        } else if (!text.empty() && text.back() != ' ') {
            text.push_back(' ');
        }
    }
    // Runs were already collapsed, so at most one trailing space can be left.
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text.empty() ? "no message" : text;
}

// For failures that left no result to ask: a connection that did not open, or a call that returned
// null. The text belongs to the connection, so the Error must be built before that connection is
// closed.
Error PgError(std::string_view what, PGconn* conn) {
    return Error{fmt::format("PostgreSQL: {}: {}", what, OneLine(PQerrorMessage(conn)))};
}

Error PgError(std::string_view what, const PGresult* result) {
    return Error{fmt::format("PostgreSQL: {}: {}", what, OneLine(PQresultErrorMessage(result)))};
}

// A statement run without parameters: only the migrations' fixed texts.
Status Exec(PGconn* conn, const char* sql, std::string_view what) {
    // PQexec accepts several commands in one text, which a migration needs, and stops at the first
    // that fails. The result it returns is the last one, so checking that single status covers the
    // whole text.
    const PgResult result(PQexec(conn, sql));
    if (result == nullptr) return PgError(what, conn);
    const ExecStatusType status = PQresultStatus(result.get());
    // PGRES_TUPLES_OK counts as success because the advisory lock is taken by a SELECT, which
    // returns a row.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) return PgError(what, result.get());
    return {};
}

// Reads a text-format column strictly: the whole field must be a number that fits T. "12a", an SQL
// NULL (which libpq shows as an empty string) and 3000000000 read as a 32-bit int all give an
// Error rather than a partial or wrapped value.
template <class T>
Result<T> ParseNumber(const PGresult* result, int row, int column) {
    const char* text = PQgetvalue(result, row, column);
    const std::string_view view = text != nullptr ? text : "";
    T value{};
    const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (ec != std::errc() || end != view.data() + view.size()) {
        return Error{fmt::format("PostgreSQL: column {} holds \"{}\", not a number",
                                 PQfname(result, column), view)};
    }
    return value;
}

// The length comes from libpq, so a large save is not scanned for its end. An SQL NULL reads as an
// empty string.
std::string Text(const PGresult* result, int row, int column) {
    return {PQgetvalue(result, row, column),
            static_cast<std::size_t>(PQgetlength(result, row, column))};
}

// At most one row of id, email, name, password_hash, point.
Result<std::optional<Account>> ReadAccount(const PGresult* result) {
    // No row is an answer, not a failure: for create_account it means ON CONFLICT skipped the
    // insert because the e-mail is taken, for the lookups that nothing matched.
    if (PQntuples(result) == 0) return std::optional<Account>();
    Account account;
    auto id = ParseNumber<std::int64_t>(result, 0, 0);
    if (!id) return id.error();
    auto point = ParseNumber<int>(result, 0, 4);
    if (!point) return point.error();
    account.id = *id;
    account.email = Text(result, 0, 1);
    account.name = Text(result, 0, 2);
    account.passwordHash = Text(result, 0, 3);
    account.point = *point;
    return std::optional<Account>(std::move(account));
}

// Splits the time into a day and the seconds within it. floor rounds towards the past, so the
// clock part stays between 0 and 86399 before 1970 too: -1 gives day -1 and 86399 seconds,
// "1969-12-31 23:59:59".
std::string UtcText(UnixSeconds now) {
    using namespace std::chrono;
    const sys_seconds time{seconds{now}};
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       clock.hours().count(), clock.minutes().count(), clock.seconds().count());
}

// The two arrays pair up by index and end with a null. dbname has to follow the defaults, because
// libpq lets a later entry override an earlier one. With these defaults a silent peer is given up
// after about 30 + 3 x 10 = 60 seconds. A failed attempt normally still returns an object, so
// callers must check PQstatus and not just for null.
Connection Connect(const std::string& uri) {
    // Defaults first: what the URI itself says wins (expand_dbname). Keepalives let a call on
    // a connection whose peer vanished end in an error instead of waiting for ever.
    const std::array<const char*, 8> keywords = {
        "connect_timeout",     "application_name", "client_encoding", "keepalives_idle",
        "keepalives_interval", "keepalives_count", "dbname",          nullptr};
    const std::array<const char*, 8> values = {"10", "quillmere-server", "UTF8", "30", "10",
                                               "3",  uri.c_str(),        nullptr};
    return Connection(PQconnectdbParams(keywords.data(), values.data(), 1));
}

// Replaces libpq's default processor, which prints notices to stderr.
void IgnoreNotice(void* /*unused*/, const char* /*message*/) {}

// Brings a fresh connection into use: checks it and prepares the store's statements.
Status Prepare(PGconn* conn) {
    if (conn == nullptr || PQstatus(conn) != CONNECTION_OK) {
        return PgError("cannot connect", conn);
    }
    // Notices ("relation exists, skipping") are chatter, not faults.
    PQsetNoticeProcessor(conn, IgnoreNotice, nullptr);
    // Prepared statements belong to one database session, so each new connection needs the full
    // set before Run can use it. The tables must already exist, as PostgreSQL checks the SQL here.
    // No parameter types are given: the server infers them, which lets numbers be sent as text.
    for (const Statement& statement : kStatements) {
        const PgResult result(PQprepare(conn, statement.name, statement.sql, 0, nullptr));
        if (result == nullptr || PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
            return result == nullptr ? PgError(statement.name, conn)
                                     : PgError(statement.name, result.get());
        }
    }
    return {};
}

// Brings the database to kSchemaVersion, one migration per transaction. The advisory lock
// makes processes that start together take turns; each then sees what the others did.
class Migrator {
public:
    explicit Migrator(PGconn* conn) : conn_(conn) {}

    // Repeats Step until it reports nothing left. On an empty database with one migration, the
    // first Step applies it and returns false; the second finds version 1, equal to
    // kSchemaVersion, and returns true.
    Status Run() {
        for (;;) {
            auto done = Step();
            if (!done) {
                // A broken connection has no transaction left to roll back.
                if (PQstatus(conn_) == CONNECTION_OK) (void)Exec(conn_, "ROLLBACK", "rollback");
                return done.error();
            }
            if (*done) return {};
        }
    }

private:
    // Applies the next migration; true when there was none left.
    Result<bool> Step() {
        // The lock is tied to the transaction, so COMMIT or ROLLBACK releases it. It must come
        // before the version is read: a process that waited here then reads what the other one
        // committed and does not apply the same migration again.
        if (auto s = Exec(conn_, "BEGIN", "migration"); !s) return s.error();
        if (auto s = Exec(conn_, kMigrationLock, "migration lock"); !s) return s.error();
        if (auto s = Exec(conn_,
                          "CREATE TABLE IF NOT EXISTS schema_version (version integer PRIMARY KEY)",
                          "schema_version");
            !s) {
            return s.error();
        }
        auto version = CurrentVersion();
        if (!version) return version.error();
        // Checked before the version is used as an index into kMigrations.
        if (*version < 0) {
            return Error{fmt::format("PostgreSQL: schema_version holds {}", *version)};
        }
        if (*version > kSchemaVersion) {
            return Error{fmt::format(
                "PostgreSQL: the database's schema is version {}, newer than this server knows "
                "({}): run a newer quillmere-server",
                *version, kSchemaVersion)};
        }
        if (*version == kSchemaVersion) {
            // Commits even with nothing to migrate, to end the transaction and release the lock
            // for waiting processes.
            if (auto s = Exec(conn_, "COMMIT", "migration"); !s) return s.error();
            return true;
        }
        const std::string what = fmt::format("migration {}", *version + 1);
        // The version is also the index of the next migration: version 0 runs entry 0 and is then
        // recorded as 1. The tables and the recorded version commit together, so a failure in
        // between leaves neither.
        if (auto s = Exec(conn_, kMigrations.at(static_cast<std::size_t>(*version)), what); !s) {
            return s.error();
        }
        if (auto s = RecordVersion(*version + 1, what); !s) return s.error();
        if (auto s = Exec(conn_, "COMMIT", what); !s) return s.error();
        log::Info(fmt::format("PostgreSQL: schema migrated to version {}", *version + 1));
        return false;
    }

    // A newly created table has no rows, which coalesce turns into version 0. The largest row
    // counts because RecordVersion adds a row for each migration instead of updating one.
    Result<int> CurrentVersion() {
        const PgResult result(
            PQexec(conn_, "SELECT coalesce(max(version), 0) FROM schema_version"));
        if (result == nullptr) return PgError("schema_version", conn_);
        if (PQresultStatus(result.get()) != PGRES_TUPLES_OK || PQntuples(result.get()) != 1) {
            return PgError("schema_version", result.get());
        }
        return ParseNumber<int>(result.get(), 0, 0);
    }

    Status RecordVersion(int version, std::string_view what) {
        const std::string text = std::to_string(version);
        const char* const values[] = {text.c_str()};
        const PgResult result(PQexecParams(conn_, "INSERT INTO schema_version VALUES ($1)", 1,
                                           nullptr, values, nullptr, nullptr, 0));
        if (result == nullptr) return PgError(what, conn_);
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) return PgError(what, result.get());
        return {};
    }

    PGconn* conn_;
};

// Each public call turns its arguments into text parameters, has Run execute one prepared
// statement on a leased connection, and decodes the rows. The mutex guards only the list of idle
// slots, so queries and connecting run in parallel, up to the pool size.
class PostgresStore final : public Store {
public:
    PostgresStore(std::string uri, int poolSize) : uri_(std::move(uri)) {
        // Fills the pool with empty slots. The number of slots, idle plus leased, stays at
        // poolSize from here on, so giving one back never needs the vector to grow.
        idle_.resize(static_cast<std::size_t>(poolSize));  // connected when first needed
    }

    // Migrates through the first connection, which then joins the pool.
    Status Open() {
        Connection conn = Connect(uri_);
        if (conn == nullptr || PQstatus(conn.get()) != CONNECTION_OK) {
            return PgError("cannot connect", conn.get());
        }
        PQsetNoticeProcessor(conn.get(), IgnoreNotice, nullptr);
        // Migration comes before Prepare, which needs the tables. Notices are silenced earlier
        // still, because CREATE TABLE IF NOT EXISTS sends one when the table is there.
        if (auto s = Migrator(conn.get()).Run(); !s) return s;
        if (auto s = Prepare(conn.get()); !s) return s;
        // Leases take from the back, so the first call gets this ready connection.
        idle_.back() = std::move(conn);
        return {};
    }

    Result<std::optional<Account>> CreateAccount(std::string_view email, std::string_view name,
                                                 std::string_view passwordHash) override {
        auto result = Run(Op::CreateAccount,
                          {std::string(email), std::string(name), std::string(passwordHash)});
        if (!result) return result.error();
        return ReadAccount(result->get());
    }

    Result<std::optional<Account>> FindByEmail(std::string_view email) override {
        auto result = Run(Op::FindByEmail, {std::string(email)});
        if (!result) return result.error();
        return ReadAccount(result->get());
    }

    Status AddToken(std::int64_t accountId, std::string_view tokenHash,
                    UnixSeconds expiresAt) override {
        auto result = Run(Op::AddToken, {std::string(tokenHash), std::to_string(accountId),
                                         std::to_string(expiresAt)});
        return result ? Status() : Status(result.error());
    }

    Result<std::optional<Account>> AccountByToken(std::string_view tokenHash,
                                                  UnixSeconds now) override {
        auto result = Run(Op::AccountByToken, {std::string(tokenHash), std::to_string(now)});
        if (!result) return result.error();
        return ReadAccount(result->get());
    }

    Status DropExpiredTokens(std::int64_t accountId, UnixSeconds now) override {
        auto result = Run(Op::DropExpiredTokens, {std::to_string(accountId), std::to_string(now)});
        return result ? Status() : Status(result.error());
    }

    Result<CloudSave> LoadSave(std::int64_t accountId) override {
        auto result = Run(Op::LoadSave, {std::to_string(accountId)});
        if (!result) return result.error();
        const PGresult* rows = result->get();
        if (PQntuples(rows) == 0) return CloudSave{};
        auto ver = ParseNumber<int>(rows, 0, 0);
        if (!ver) return ver.error();
        return CloudSave{*ver, Text(rows, 0, 1), Text(rows, 0, 2)};
    }

    Status StoreSave(std::int64_t accountId, int ver, std::string_view save,
                     UnixSeconds now) override {
        auto result = Run(Op::StoreSave, {std::to_string(accountId), std::to_string(ver),
                                          std::string(save), UtcText(now)});
        return result ? Status() : Status(result.error());
    }

    Result<int> CountAttempt(std::string_view key, UnixSeconds now, int windowSeconds) override {
        // AttemptWindowStart would treat such a value as a window of one second, in which hardly
        // any attempts would add up, so it is refused here.
        if (windowSeconds <= 0) {
            return Error{fmt::format("login attempts: a window of {} seconds", windowSeconds)};
        }
        // All attempts in one window share a row: with 300 seconds, times 1000 and 1199 both give
        // start 900, while 1200 opens a new row at count 1.
        auto result =
            Run(Op::CountAttempt,
                {std::string(key), std::to_string(AttemptWindowStart(now, windowSeconds))});
        if (!result) return result.error();
        if (PQntuples(result->get()) != 1) return Error{"PostgreSQL: count_attempt: no count"};
        return ParseNumber<int>(result->get(), 0, 0);
    }

    Status ClearAttempts(std::string_view key) override {
        auto result = Run(Op::ClearAttempts, {std::string(key)});
        return result ? Status() : Status(result.error());
    }

    Result<Pruned> Prune(UnixSeconds now, int windowSeconds) override {
        // Counts of the current window survive, since only earlier starts are deleted: at time
        // 1000 with 300 seconds, rows starting before 900 go.
        auto result = Run(Op::Prune, {std::to_string(now),
                                      std::to_string(AttemptWindowStart(now, windowSeconds))});
        if (!result) return result.error();
        if (PQntuples(result->get()) != 1) return Error{"PostgreSQL: prune: no counts"};
        auto tokens = ParseNumber<std::int64_t>(result->get(), 0, 0);
        if (!tokens) return tokens.error();
        auto attempts = ParseNumber<std::int64_t>(result->get(), 0, 1);
        if (!attempts) return attempts.error();
        return Pruned{*tokens, *attempts};
    }

private:
    // A connection taken from the pool for one call; it goes back when the call ends, empty
    // when it broke, so that the next call connects anew.
    class Lease {
    public:
        // Waits without a time limit until a slot is idle. The slot taken may be empty; Run then
        // connects after the mutex is released, so a slow connect does not hold up other threads.
        // Taking from the back reuses the most recently returned connection.
        explicit Lease(PostgresStore& store) : store_(store) {
            std::unique_lock lock(store_.mutex_);
            store_.freed_.wait(lock, [this] { return !store_.idle_.empty(); });
            conn = std::move(store_.idle_.back());
            store_.idle_.pop_back();
        }
        // Runs on each way out of Run, errors included, so a slot is not lost. The inner block
        // releases the mutex before the notify, so the woken thread need not wait for it.
        ~Lease() {
            {
                const std::lock_guard lock(store_.mutex_);
                store_.idle_.push_back(std::move(conn));
            }
            store_.freed_.notify_one();
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease(Lease&&) = delete;
        Lease& operator=(Lease&&) = delete;

        Connection conn;

    private:
        PostgresStore& store_;
    };

    Result<PgResult> Run(Op op, std::initializer_list<std::string> params);

    const std::string uri_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<Connection> idle_;
};

// Runs one statement and returns its result, or an Error once no retry is left. There are at most
// two rounds: the second happens only when a pooled connection broke under a repeatable statement.
Result<PgResult> PostgresStore::Run(Op op, std::initializer_list<std::string> params) {
    const Statement& statement = StatementOf(op);
    std::vector<const char*> values;
    for (const std::string& param : params) {
        // libpq passes text parameters as C strings: a NUL would silently cut the text.
        if (param.find('\0') != std::string::npos) {
            return Error{fmt::format("PostgreSQL: {}: a text holds a NUL byte", statement.name)};
        }
        // These pointers stay valid for the whole call, because the caller's initializer list
        // outlives it.
        values.push_back(param.c_str());
    }
    Lease lease(*this);
    for (int attempt = 0;; ++attempt) {
        const bool fresh = lease.conn == nullptr;
        if (fresh) {
            lease.conn = Connect(uri_);
            if (auto s = Prepare(lease.conn.get()); !s) {
                // Left in the slot, a connection that failed to prepare would look ready to the
                // next lease, which prepares only when the slot is empty.
                lease.conn.reset();
                return s.error();
            }
        }
        // Null lengths and formats send the parameters as C strings, and the final 0 asks for text
        // results, which ParseNumber and Text read.
        PgResult result(PQexecPrepared(lease.conn.get(), statement.name,
                                       static_cast<int>(values.size()), values.data(), nullptr,
                                       nullptr, 0));
        const ExecStatusType status =
            result != nullptr ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
        Error error = result != nullptr ? PgError(statement.name, result.get())
                                        : PgError(statement.name, lease.conn.get());
        // The connection is intact, so the statement itself was refused: a repeat would not help,
        // and the connection goes back to the pool for reuse.
        if (PQstatus(lease.conn.get()) == CONNECTION_OK) return error;
        lease.conn.reset();
        // A connection that sat in the pool may have been closed by the server meanwhile;
        // one that was just made failed for a reason a second try will not cure.
        if (fresh || !statement.repeatable || attempt > 0) return error;
        log::Warning(fmt::format("{}; trying again on a new connection", error.message));
    }
}

}  // namespace

Result<std::unique_ptr<Store>> OpenPostgresStore(const std::string& uri, int poolSize) {
    // Only a URI: an empty or keyword text would quietly reach libpq's defaults instead.
    if (!uri.starts_with("postgresql://") && !uri.starts_with("postgres://")) {
        return Error{"PostgreSQL: the database is named by a postgresql:// URI"};
    }
    // With no slots, Open would have no last element to fill and a Lease would wait for ever.
    if (poolSize < 1) {
        return Error{fmt::format("PostgreSQL: a pool of {} connections", poolSize)};
    }
    auto store = std::make_unique<PostgresStore>(uri, poolSize);
    // Connects and migrates at once, so an unreachable database or a failed migration is reported
    // here and not by the first request.
    if (auto s = store->Open(); !s) return s.error();
    return std::unique_ptr<Store>(std::move(store));
}

}  // namespace qm::server
