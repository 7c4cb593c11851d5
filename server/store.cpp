#include "server/store.h"

namespace qm::server {

namespace {

// Connections each server process keeps open to a PostgreSQL database.
constexpr int kPostgresPoolSize = 8;

}  // namespace

UnixSeconds AttemptWindowStart(UnixSeconds now, int windowSeconds) {
    const UnixSeconds window = windowSeconds > 0 ? windowSeconds : 1;
    return now - (((now % window) + window) % window);
}

Result<std::unique_ptr<Store>> OpenStore(std::string_view db) {
    constexpr std::string_view kSqlite = "sqlite:";
    if (db.starts_with(kSqlite)) {
        const std::string path(db.substr(kSqlite.size()));
        if (path.empty()) return Error{"--db sqlite: needs a file path, as in sqlite:quillmere.db"};
        return OpenSqliteStore(path);
    }
    if (db.starts_with("postgresql://") || db.starts_with("postgres://")) {
        const std::string uri(db);
        return OpenPostgresStore(uri, kPostgresPoolSize);
    }
    // The value itself is not repeated: a mistyped URI may hold a password.
    return Error{"--db must be sqlite:PATH or a postgresql:// (postgres://) URI"};
}

}  // namespace qm::server
