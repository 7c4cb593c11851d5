#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "core/util/result.h"
#include "server/api.h"

namespace httplib {
class Server;
struct Request;
struct Response;
class ContentReader;
}  // namespace httplib

namespace qm::server {

struct ServerOptions {
    ApiOptions api;
    // Request threads: each serves one connection at a time, idle keep-alive ones included.
    int threads = 32;
    bool accessLog = true;
};

// The API over HTTP. Bind, then Run on one thread; Stop from any other (a signal's thread):
// it stops accepting, lets the requests under way finish, and Run returns.
class Server {
public:
    Server(Store& store, ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // The port bound (the free one chosen when port is 0).
    Result<int> Bind(const std::string& host, int port);
    // Serves until Stop; false when the listening socket failed.
    bool Run();
    void Stop();

private:
    void Hooks();
    void Route();
    // Reads a POST, PUT, PATCH or DELETE body itself, within the body limit.
    void ServeWithBody(const httplib::Request& req, httplib::Response& res,
                       const httplib::ContentReader& reader);

    Api api_;
    ServerOptions options_;
    std::unique_ptr<httplib::Server> http_;
    std::atomic<int> listenSocket_ = -1;
    std::atomic<bool> runStarted_ = false;
    std::atomic<bool> runDone_ = false;
    std::atomic<bool> stopRequested_ = false;
};

}  // namespace qm::server
