/*
 * Runs the server binary as a child process and judges it from outside, by its output, its exit
 * code, its HTTP answers and the database it leaves behind. Program owns the process and the
 * reading ends of two pipes. A test of a running server calls ReadPort first, which waits until
 * the server reports its address, then talks to that port, sends a signal and calls Wait. Stderr
 * is read last, since it runs to the end of the stream and that comes when the child exits.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <regex>

#include "server_fixture.h"
#include "support/case_name.h"

namespace qm::server::test {
namespace {

using qm::test::PrintTo;

// The real program, started with arguments; its stdout and stderr come through pipes.
class Program {
public:
    explicit Program(std::vector<std::string> args) {
        int out[2];
        int err[2];
        if (::pipe(out) != 0 || ::pipe(err) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            ::close(out[0]);
            ::close(err[0]);
            // The pointers refer to this process's copy of the arguments, which lasts until execv
            // replaces the process. If execv returns, the child leaves with 127 through _exit,
            // which skips the exit handlers and stream buffers inherited from the test process.
            std::vector<char*> argv;
            std::string binary = QM_SERVER_BINARY;
            argv.push_back(binary.data());
            for (auto& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            ::execv(binary.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        // The parent has closed its own copies of the write ends by now. Held open, they would
        // keep the streams from reaching end of file, and Stderr would wait forever.
        out_ = ::fdopen(out[0], "r");
        err_ = ::fdopen(err[0], "r");
    }
    // A test that fails an ASSERT may return before Wait, so the child is killed and reaped here.
    // After Wait the pid may belong to another process, which is why waited_ rules out the kill.
    ~Program() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_) std::fclose(out_);
        if (err_) std::fclose(err_);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The port from the first line, or -1 when the program printed something else.
    int ReadPort() {
        char line[256] = {};
        if (out_ == nullptr || std::fgets(line, sizeof line, out_) == nullptr) return -1;
        std::cmatch match;
        if (!std::regex_match(line, match,
                              std::regex("listening on http://127\\.0\\.0\\.1:(\\d+)/\n")))
            return -1;
        return std::stoi(match[1].str());
    }
    void Signal(int signal) const { ::kill(pid_, signal); }
    // The exit code (128 + signal when killed).
    int Wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        waited_ = true;
        // A server that dies of an unhandled SIGTERM gives 128 + 15 = 143, so the 0 that the tests
        // expect shows an orderly exit.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string Stderr() {
        std::string text;
        char buffer[1024];
        while (err_ != nullptr && std::fgets(buffer, sizeof buffer, err_) != nullptr)
            text += buffer;
        return text;
    }

private:
    pid_t pid_ = -1;
    bool waited_ = false;
    FILE* out_ = nullptr;
    FILE* err_ = nullptr;
};

TEST(Program, ServesAndStopsCleanlyMidUpload) {
    TempDir dir;
    const std::string db = "sqlite:" + (dir.path() / "program.db").string();
    Program program({"--listen", "127.0.0.1:0", "--db", db});
    const int port = program.ReadPort();
    ASSERT_GT(port, 0);

    httplib::Client client("127.0.0.1", port);
    const std::string token = SignUp(client, "ann@example.com");
    ASSERT_FALSE(token.empty());
    ASSERT_EQ(StatusOf(Login(client, "ann@example.com")), 200);
    // This closes the keep-alive connection, which could otherwise hold up the stop.
    client.stop();

    // Half an upload is on the wire when the stop comes; the rest follows after it.
    const std::string save(200'000, 's');
    const std::string body = FormBody({{"ver", "70"}, {"save", save}});
    const int fd = Connect(port);
    ASSERT_GE(fd, 0);
    SendAll(fd,
            "PUT /cloud/save?v=70 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
            "Authorization: Bearer " +
                token +
                "\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                "Content-Length: " +
                std::to_string(body.size()) + "\r\n\r\n");
    SendAll(fd, std::string_view(body).substr(0, body.size() / 2));
    // Gives the server time to read the first half, so that the signal arrives in the middle of
    // the request.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    program.Signal(SIGTERM);
    // Gives it time to close the listening socket before the next connection is tried.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int late = Connect(port);
    EXPECT_EQ(late, -1) << "still accepting after the stop";
    if (late >= 0) ::close(late);
    SendAll(fd, std::string_view(body).substr(body.size() / 2));
    const std::string answer = ReceiveAll(fd);
    ::close(fd);
    EXPECT_EQ(RawStatus(answer), 200) << answer.substr(0, 200);
    EXPECT_EQ(answer.substr(answer.size() - 5), "\r\n\r\n1");
    EXPECT_EQ(program.Wait(), 0);

    // The upload reached the database, and the log kept no secret.
    const std::string log = program.Stderr();
    EXPECT_NE(log.find("PUT /cloud/save v=70 200"), std::string::npos) << log;
    EXPECT_EQ(log.find(token), std::string::npos);
    EXPECT_EQ(log.find("secret-1"), std::string::npos);
    EXPECT_EQ(log.find("sssssss"), std::string::npos);
    auto store = OpenStore(db);
    ASSERT_TRUE(store) << store.message();
    const auto account = (*store)->FindByEmail("ann@example.com");
    ASSERT_TRUE(account && *account);
    const auto stored = (*store)->LoadSave((**account).id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->save, save);
}

TEST(Program, StopsOnSigintWhenIdle) {
    TempDir dir;
    Program program(
        {"--listen", "127.0.0.1:0", "--db", "sqlite:" + (dir.path() / "a.db").string()});
    // The line with the port tells that the server is listening, so the signal doesn't hit a
    // program still starting up.
    ASSERT_GT(program.ReadPort(), 0);
    program.Signal(SIGINT);
    EXPECT_EQ(program.Wait(), 0);
}

struct StartCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    const char* message;  // a piece of what stderr says
};

class ProgramRefuses : public ::testing::TestWithParam<StartCase> {};

// Wait has no time limit, so each row has to make the program stop by itself.
TEST_P(ProgramRefuses, WithAMessageAndExitCode) {
    Program program(GetParam().args);
    EXPECT_EQ(program.Wait(), GetParam().exitCode);
    const std::string err = program.Stderr();
    EXPECT_NE(err.find(GetParam().message), std::string::npos) << err;
}

// Arguments that can't be used give 2; a --db value that can't be opened gives 1.
INSTANTIATE_TEST_SUITE_P(
    Program, ProgramRefuses,
    ::testing::Values(
        StartCase{"UnknownOption", {"--colour", "blue"}, 2, "--colour"},
        StartCase{"ListenWithoutPort", {"--listen", "127.0.0.1"}, 2, "HOST:PORT"},
        StartCase{"PortNotANumber", {"--listen", "127.0.0.1:http"}, 2, "HOST:PORT"},
        StartCase{"MaxBodyZero", {"--max-body", "0"}, 2, "--max-body"},
        StartCase{"DbUnknownEngine",
                  {"--listen", "127.0.0.1:0", "--db", "mysql://user:pw@host/db"},
                  1,
                  "--db must be"},
        StartCase{"DbFolderMissing",
                  {"--listen", "127.0.0.1:0", "--db", "sqlite:/nonexistent/folder/x.db"},
                  1,
                  "cannot open the database"},
        StartCase{"DbPathEmpty", {"--listen", "127.0.0.1:0", "--db", "sqlite:"}, 1, "file path"}),
    qm::test::CaseName());

TEST(Program, RefusesADatabaseFromANewerVersion) {
    TempDir dir;
    const std::string db = "sqlite:" + (dir.path() / "newer.db").string();
    {
        // Opening the store creates the schema, and leaving the block closes it before the raw
        // connection writes to the same file.
        auto store = OpenStore(db);
        ASSERT_TRUE(store) << store.message();
    }
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open((dir.path() / "newer.db").c_str(), &raw), SQLITE_OK);
        sqlite3_exec(raw, "INSERT INTO schema_version (version) VALUES (99)", nullptr, nullptr,
                     nullptr);
        sqlite3_close(raw);
    }
    Program program({"--listen", "127.0.0.1:0", "--db", db});
    EXPECT_EQ(program.Wait(), 1);
    EXPECT_NE(program.Stderr().find("newer than this program knows"), std::string::npos);
}

// The second run logs in with the account made in the first, so a start that emptied the tables
// would fail here.
TEST(Program, ReopensItsDatabaseWithoutMigratingAgain) {
    TempDir dir;
    const std::string db = "sqlite:" + (dir.path() / "again.db").string();
    for (int run = 0; run < 2; ++run) {
        Program program({"--listen", "127.0.0.1:0", "--db", db});
        const int port = program.ReadPort();
        ASSERT_GT(port, 0) << program.Stderr();
        httplib::Client client("127.0.0.1", port);
        if (run == 0) {
            ASSERT_FALSE(SignUp(client, "ann@example.com").empty());
        } else {
            EXPECT_EQ(StatusOf(Login(client, "ann@example.com")), 200);
        }
        client.stop();
        program.Signal(SIGTERM);
        EXPECT_EQ(program.Wait(), 0);
    }
}

}  // namespace
}  // namespace qm::server::test
