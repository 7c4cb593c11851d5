#pragma once

#include <optional>
#include <string>

namespace qm::test {

// A new, empty database on the tests' throwaway PostgreSQL cluster, as a libpq URI; nullopt
// when no cluster runs for these tests (QM_TEST_POSTGRES_FILE unset or its file absent).
// Each call makes another database, so tests in parallel processes never share one. A
// cluster that is named but cannot be reached fails the calling test.
std::optional<std::string> FreshPostgresDatabase();

// Why FreshPostgresDatabase answered nullopt, for GTEST_SKIP.
std::string NoPostgresReason();

// Ends every other session on the URI's database, as a restart of the server would.
void DropPostgresSessions(const std::string& uri);

// Runs one fixed SQL text on the URI's database outside any store, to make or look at a
// state that no store operation shows; answers the first value of the first row, if any.
std::string RunPostgresSql(const std::string& uri, const char* sql);

}  // namespace qm::test
