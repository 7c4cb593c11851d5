/*
 * Gives a test a real HTTP endpoint whose answers it scripts and whose requests it can inspect
 * afterwards. A test sets replies with Answer, points its client at url() and then reads
 * received(). Every handler ends in Handle, which records the request, picks the reply for its
 * path, waits out the delay and writes the response. Handlers run on the server's threads, so the
 * replies and the record are shared under one mutex.
 */
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qm::test {

// A small HTTP server on a loopback port in a thread of its own, scripted per path (status,
// body, delay, a redirect), that keeps what it received. It reads every body itself, so a
// large form is taken whole.
class FakeServer {
public:
    // With fills these members by position, so their order matters.
    struct Reply {
        int status = 200;
        std::string body = "{}";
        double delaySeconds = 0;
        std::string location;  // a redirect's target
    };
    static Reply With(int status, std::string body, double delaySeconds = 0,
                      std::string location = {}) {
        return {status, std::move(body), delaySeconds, std::move(location)};
    }
    struct Received {
        std::string method;
        std::string path;
        std::string target;  // the path with its query, as sent
        httplib::Headers headers;
        std::string body;
        bool Has(const std::string& name) const { return headers.count(name) > 0; }
        // Gives an empty string for a missing header as well as for an empty one; Has tells the
        // two apart.
        std::string Header(const std::string& name) const {
            const auto it = headers.find(name);
            return it == headers.end() ? std::string() : it->second;
        }
    };

    FakeServer() {
        const auto plain = [this](const httplib::Request& req, httplib::Response& res) {
            Handle(req, res, req.body);
        };
        // With a content reader httplib leaves req.body unfilled, so the pieces are gathered here;
        // returning true asks for the next one.
        const auto reading = [this](const httplib::Request& req, httplib::Response& res,
                                    const httplib::ContentReader& reader) {
            std::string body;
            reader([&](const char* data, std::size_t size) {
                body.append(data, size);
                return true;
            });
            Handle(req, res, body);
        };
        server_.Get(".*", plain);
        server_.Delete(".*", plain);
        server_.Post(".*", reading);
        server_.Put(".*", reading);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits until the server runs, so a test can send its first request at once and the
        // destructor has a running server to stop.
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FakeServer() {
        // Set before stopping, so that a handler in the middle of a long delay leaves its wait
        // within about 5 ms and does not hold up the join.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    // The answer to a path; any other path gets the default Reply.
    void Answer(const std::string& path, Reply reply) {
        const std::lock_guard lock(mutex_);
        replies_[path] = std::move(reply);
    }
    std::vector<Received> received() const {
        const std::lock_guard lock(mutex_);
        return received_;
    }
    int port() const { return port_; }
    // The base address, ending with "/".
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

    // A port nothing listens on: one bound and closed again.
    static int ClosedPort() {
        // Binding to port 0 lets the system choose a free port, and getsockname tells which one.
        // The result is 0 if either call fails.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        int port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
            port = ntohs(address.sin_port);
        }
        ::close(fd);
        return port;
    }

private:
    void Handle(const httplib::Request& req, httplib::Response& res, const std::string& body) {
        Reply reply;
        {
            // The lock covers only the record and the lookup, so a delayed reply blocks neither
            // other requests nor received(). The request is recorded before the wait, and so is
            // visible even if its client gives up. The lookup uses the path without its query.
            const std::lock_guard lock(mutex_);
            received_.push_back({req.method, req.path, req.target, req.headers, body});
            if (const auto it = replies_.find(req.path); it != replies_.end()) reply = it->second;
        }
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(reply.delaySeconds);
        // Sleeps in short steps to notice stopping_; with no delay the loop is not entered.
        while (!stopping_ && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        res.status = reply.status;
        if (!reply.location.empty()) res.set_header("Location", reply.location);
        res.set_content(reply.body, "application/json");
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_ = false;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<Received> received_;
};

}  // namespace qm::test
