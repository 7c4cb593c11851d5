#include "server/pg_support.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

namespace qm::test {
namespace {

struct ConnectionCloser {
    void operator()(PGconn* conn) const { PQfinish(conn); }
};
struct ResultClearer {
    void operator()(PGresult* result) const { PQclear(result); }
};

std::optional<std::string> MaintenanceUri() {
    const char* file = std::getenv("QM_TEST_POSTGRES_FILE");
    if (file == nullptr || *file == '\0') return std::nullopt;
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::string uri;
    in >> uri;
    if (uri.empty()) return std::nullopt;
    return uri;
}

// Runs sql on the database the URI names and answers the first value of the first row; a
// failure fails the calling test. The text is the tests' own, never built from what a store
// answered.
std::optional<std::string> Run(const std::string& uri, const std::string& sql) {
    const std::unique_ptr<PGconn, ConnectionCloser> conn(PQconnectdb(uri.c_str()));
    if (PQstatus(conn.get()) != CONNECTION_OK) {
        ADD_FAILURE() << "cannot reach the test cluster: " << PQerrorMessage(conn.get());
        return std::nullopt;
    }
    const std::unique_ptr<PGresult, ResultClearer> result(PQexec(conn.get(), sql.c_str()));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        ADD_FAILURE() << sql << ": " << PQresultErrorMessage(result.get());
        return std::nullopt;
    }
    if (PQntuples(result.get()) == 0 || PQnfields(result.get()) == 0) return std::string();
    return std::string(PQgetvalue(result.get(), 0, 0));
}

// The same server and options, another database: the URI's path is its database name.
std::string WithDatabase(const std::string& uri, const std::string& name) {
    const std::size_t query = uri.find('?');
    const std::size_t slash = uri.rfind('/', query);
    return uri.substr(0, slash + 1) + name + (query == std::string::npos ? "" : uri.substr(query));
}

}  // namespace

std::optional<std::string> FreshPostgresDatabase() {
    const auto maintenance = MaintenanceUri();
    if (!maintenance) return std::nullopt;
    // CTest runs each test in a process of its own, many at once.
    static std::atomic<int> counter{0};
    std::ostringstream name;
    name << "qm_test_" << getpid() << '_' << counter++ << '_' << std::hex << std::random_device{}();
    if (!Run(*maintenance, "CREATE DATABASE " + name.str())) return std::nullopt;
    return WithDatabase(*maintenance, name.str());
}

std::string NoPostgresReason() {
    const char* file = std::getenv("QM_TEST_POSTGRES_FILE");
    if (file == nullptr || *file == '\0') {
        return "no PostgreSQL for these tests: QM_TEST_POSTGRES_FILE is not set (ctest starts "
               "tests/server/pg_cluster.sh and sets it)";
    }
    return std::string("no PostgreSQL for these tests: ") + file + " names no cluster";
}

void DropPostgresSessions(const std::string& uri) {
    (void)Run(uri,
              "SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity "
              "WHERE datname = current_database() AND pid <> pg_backend_pid()");
}

std::string RunPostgresSql(const std::string& uri, const char* sql) {
    return Run(uri, sql).value_or("");
}

}  // namespace qm::test
