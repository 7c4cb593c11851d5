/*
 * Gives a test a running server to call, and turns its replies into plain strings and integers
 * that are easy to compare. Constructing TestServer opens a store, binds a port and runs the
 * server on a second thread; destroying it stops the server, waits for that thread and then lets
 * the members go. Requests take one of two paths: through an httplib client with form bodies, or
 * as raw bytes on a socket when a test must control exactly what is sent. On a missing reply or
 * field the reading helpers answer a marker value, so the mismatch shows up in the test's own
 * comparison.
 */
#pragma once

// A server started in-process on a loopback port over a store in a temporary folder, and the
// small helpers the tests talk to it with.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/io/json_value.h"
#include "server/server.h"

namespace qm::server::test {

class TempDir {
public:
    TempDir() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("qm-server-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // With an error_code a failed removal is only noted here; the throwing overload would end
        // the process from inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the same folder a second time, and the first removal would take it from
    // the other's user.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Cheap hashes keep the tests quick; they are still argon2id.
inline ApiOptions TestOptions() {
    ApiOptions options;
    options.hashCost = HashCost::Cheapest();
    return options;
}

class TestServer {
public:
    // db empty: a SQLite file in a folder of its own.
    explicit TestServer(ApiOptions api = TestOptions(), std::string db = {}) {
        if (db.empty()) db = "sqlite:" + (dir_.path() / "server.db").string();
        db_ = db;
        auto store = OpenStore(db);
        if (!store) throw std::runtime_error("store: " + store.message());
        store_ = std::move(*store);
        ServerOptions options;
        options.api = std::move(api);
        options.accessLog = false;
        server_ = std::make_unique<Server>(*store_, std::move(options));
        // Port 0 lets the system pick a free port, so servers of several tests do not collide;
        // Bind answers the port chosen.
        auto port = server_->Bind("127.0.0.1", 0);
        if (!port) throw std::runtime_error("bind: " + port.message());
        port_ = *port;
        // The thread starts last, once server_ and port_ are set. A throw further up therefore
        // leaves no running thread behind.
        thread_ = std::thread([this] { server_->Run(); });
    }
    ~TestServer() {
        // Stop has to come before join, which waits until Run returns.
        server_->Stop();
        thread_.join();
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int port() const { return port_; }
    // This is the very store the running server uses, so a test can prepare or inspect data
    // without going through HTTP.
    Store& store() { return *store_; }
    const std::filesystem::path& dir() const { return dir_.path(); }
    // Holds the server's data only when the constructor was given an empty db.
    std::filesystem::path dbFile() const { return dir_.path() / "server.db"; }

    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(30);
        return client;
    }

private:
    // Members are destroyed in reverse order: the server goes before the store it refers to, and
    // the folder goes last, after the store that keeps its file there.
    TempDir dir_;
    std::string db_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Server> server_;
    int port_ = 0;
    std::thread thread_;
};

inline std::string Encode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Through unsigned char a byte above 127 stays positive, as isalnum and the index into
        // kHex need. The character 农 is the bytes E5 86 9C and becomes %E5%86%9C; a space becomes
        // %20, not a plus sign.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(c);
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

// A URL-encoded form, in the order given.
inline std::string FormBody(
    std::initializer_list<std::pair<std::string_view, std::string_view>> fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += Encode(name) + "=" + Encode(value);
    }
    return out;
}

// An empty token still sends the header, with nothing after the scheme; SignUp and Login call it
// that way.
inline httplib::Headers Bearer(const std::string& token) {
    return {{"Authorization", "Bearer " + token}, {"Accept", "application/json"}};
}

constexpr const char* kForm = "application/x-www-form-urlencoded";

// A failed exchange and a body that does not parse both give a default JsonValue; StatusOf tells
// the two apart.
inline JsonValue Json(const httplib::Result& result) {
    if (!result) return {};
    auto parsed = ParseJson(result->body);
    return parsed ? *parsed : JsonValue{};
}

// The marker names the field, so a failed comparison says which one was absent or not a string.
inline std::string Text(const JsonValue& json, std::string_view name) {
    const JsonValue* v = json.Find(name);
    return v != nullptr && v->IsString() ? v->text : "<missing " + std::string(name) + ">";
}
// Answers the number as the text the JsonValue holds, so tests compare it with a string and no
// conversion can round it.
inline std::string Number(const JsonValue& json, std::string_view name) {
    const JsonValue* v = json.Find(name);
    return v != nullptr && v->IsNumber() ? v->text : "<missing " + std::string(name) + ">";
}
inline std::string MessageOf(const httplib::Result& result) {
    return Text(Json(result), "message");
}

// No HTTP status is negative, so -1 can only mean that no response came.
inline int StatusOf(const httplib::Result& result) {
    return result ? result->status : -1;
}

// Signs up and answers the token ("" when refused).
inline std::string SignUp(httplib::Client& client, std::string_view email,
                          std::string_view password = "secret-1") {
    const auto r = client.Post("/auth/signup?v=70", Bearer(""),
                               FormBody({{"name", ""},
                                         {"email", email},
                                         {"password", password},
                                         {"password_confirmation", password}}),
                               kForm);
    // A 200 without the token gives the marker from Text, not an empty string.
    return StatusOf(r) == 200 ? Text(Json(r), "api_token") : "";
}

inline httplib::Result Login(httplib::Client& client, std::string_view email,
                             std::string_view password = "secret-1") {
    return client.Post("/auth/login?v=70", Bearer(""),
                       FormBody({{"email", email}, {"password", password}, {"service", "2"}}),
                       kForm);
}

// Only the form's ver follows the argument; the v in the URL stays 70.
inline httplib::Result Upload(httplib::Client& client, const std::string& token,
                              std::string_view save, std::string_view ver = "70") {
    return client.Put("/cloud/save?v=70", Bearer(token), FormBody({{"ver", ver}, {"save", save}}),
                      kForm);
}

// A loopback connection to port, or -1.
inline int Connect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

inline void SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error instead of a signal that would kill the test process.
        const auto n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// All that comes back until the other side closes.
inline std::string ReceiveAll(int fd) {
    std::string answer;
    char buffer[4096];
    for (;;) {
        // 0 means the other side closed and a negative value means an error; both end the loop,
        // and what came before is kept.
        const auto n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    return answer;
}

// Sends bytes as they are on a fresh connection and answers all that comes back; closeWrite
// ends the sending side after them, as a client that gives up.
inline std::string RawExchange(int port, const std::string& bytes, bool closeWrite = false) {
    const int fd = Connect(port);
    if (fd < 0) return "<no connection>";
    SendAll(fd, bytes);
    // Only the sending half is closed, so the answer can still be read.
    if (closeWrite) ::shutdown(fd, SHUT_WR);
    std::string answer = ReceiveAll(fd);
    ::close(fd);
    return answer;
}

// The status of a raw answer's first line, or -1.
inline int RawStatus(const std::string& answer) {
    // In "HTTP/1.1 404 Not Found" the status is the three characters from index 9, so 12
    // characters are the least that hold it.
    if (answer.rfind("HTTP/1.", 0) != 0 || answer.size() < 12) return -1;
    return std::atoi(answer.substr(9, 3).c_str());
}

}  // namespace qm::server::test
