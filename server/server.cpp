#include "server/server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "core/util/log.h"

namespace qm::server {

namespace {

// The developer log's default sink serves one thread; request threads share it through this.
class LockedSink final : public log::Sink {
public:
    explicit LockedSink(log::Sink& inner) : inner_(inner) {}
    void Write(log::Level level, std::string_view text) override {
        const std::lock_guard lock(mutex_);
        inner_.Write(level, text);
    }

private:
    std::mutex mutex_;
    log::Sink& inner_;
};

void MakeLogThreadSafe() {
    static std::once_flag once;
    std::call_once(once, [] {
        static LockedSink sink(log::DefaultSink());
        log::SetSink(&sink);
    });
}

constexpr int kListenBacklog = 1024;

// When the request on this thread was routed, for the access log's milliseconds.
thread_local std::optional<std::chrono::steady_clock::time_point> t_requestStart;

std::string Printable(std::string_view text) {
    constexpr std::size_t kMax = 200;
    std::string out(text.substr(0, kMax));
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return out;
}

// Of the query only v is logged: nothing else is the server's business to keep.
std::string VersionOf(const httplib::Request& req) {
    if (!req.has_param("v")) return "-";
    return Printable(req.get_param_value("v").substr(0, 16));
}

ApiRequest ToApiRequest(const httplib::Request& req, std::string body) {
    ApiRequest out;
    out.method = req.method;
    out.path = req.path;
    if (const std::size_t q = req.target.find('?'); q != std::string::npos)
        out.query = req.target.substr(q + 1);
    out.hasAuthorization = req.has_header("Authorization");
    out.authorization = req.get_header_value("Authorization");
    out.clientAddress = req.remote_addr;
    out.body = std::move(body);
    return out;
}

void Answer(const ApiResponse& answer, httplib::Response& res) {
    res.status = answer.status;
    res.set_content(answer.body, answer.contentType.c_str());
    if (!answer.allow.empty()) res.set_header("Allow", answer.allow);
}

void AccessLog(const httplib::Request& req, const httplib::Response& res) {
    long long ms = -1;
    if (t_requestStart) {
        ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::steady_clock::now() - *t_requestStart)
                 .count();
        t_requestStart.reset();
    }
    const std::string in = req.get_header_value("Content-Length");
    // A request httplib could not parse has no address yet.
    log::Info((req.remote_addr.empty() ? std::string("-") : req.remote_addr) + " " +
              Printable(req.method) + " " + Printable(req.path) + " v=" + VersionOf(req) + " " +
              std::to_string(res.status) + " in=" + (in.empty() ? "0" : Printable(in)) +
              " out=" + std::to_string(res.body.size()) + " " + std::to_string(ms) + "ms");
}

}  // namespace

Server::Server(Store& store, ServerOptions options)
    : api_(store, options.api),
      options_(std::move(options)),
      http_(std::make_unique<httplib::Server>()) {
    MakeLogThreadSafe();
    const int threads = std::max(1, options_.threads);
    // httplib owns the queue it is handed.
    http_->new_task_queue = [threads] {
        return std::make_unique<httplib::ThreadPool>(static_cast<std::size_t>(threads)).release();
    };
    // Bodies are read by our own handlers; this caps the few that httplib reads itself.
    http_->set_payload_max_length(options_.api.maxBody);
    http_->set_read_timeout(30);
    http_->set_write_timeout(30);
    // An idle keep-alive connection holds a thread; the game sends a request now and then.
    http_->set_keep_alive_timeout(2);
    // Replaces httplib's own options; it also tells us the listening socket (see Bind).
    http_->set_socket_options([this](socket_t sock) {
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenSocket_ = sock;
    });
    Route();
}

Server::~Server() = default;

void Server::Hooks() {
    http_->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        t_requestStart = std::chrono::steady_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    if (options_.accessLog) http_->set_logger(AccessLog);
    http_->set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, const std::exception_ptr&) {
            log::Error("a request handler failed with an exception");
            res.status = 500;
            res.set_content(R"({"message":"服务器内部错误"})", "application/json");
        });

    // Errors httplib answers by itself (a malformed request line, a body it read and refused)
    // carry a message like ours.
    http_->set_error_handler(
        httplib::Server::Handler([this](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty()) return;
            if (res.status == 413) {
                Answer(api_.BodyTooLarge(), res);
            } else if (res.status == 404) {
                res.set_content(R"({"message":"没有这个地址"})", "application/json");
            } else {
                res.set_content(R"({"message":"请求格式有误"})", "application/json");
            }
        }));
}

void Server::Route() {
    Hooks();
    const auto plain = [this](const httplib::Request& req, httplib::Response& res) {
        Answer(api_.Handle(ToApiRequest(req, req.body)), res);
    };
    const auto withBody = [this](const httplib::Request& req, httplib::Response& res,
                                 const httplib::ContentReader& reader) {
        ServeWithBody(req, res, reader);
    };
    constexpr const char* kAny = ".*";
    http_->Get(kAny, plain);
    http_->Options(kAny, plain);
    http_->Delete(kAny, plain);
    http_->Post(kAny, withBody);
    http_->Put(kAny, withBody);
    http_->Patch(kAny, withBody);
    http_->Delete(kAny, withBody);
}

void Server::ServeWithBody(const httplib::Request& req, httplib::Response& res,
                           const httplib::ContentReader& reader) {
    // Multipart bodies are not ours to read, and httplib's reader of them needs handlers.
    if (req.is_multipart_form_data()) {
        res.set_header("Connection", "close");
        return Answer(Api::BodyUnreadable(), res);
    }
    const std::size_t limit = api_.options().maxBody;
    std::string body;
    bool tooLarge = false;
    const bool read = reader([&](const char* data, std::size_t size) {
        if (body.size() + size > limit) {
            tooLarge = true;
            return false;
        }
        body.append(data, size);
        return true;
    });
    if (!read) {
        res.set_header("Connection", "close");
        return Answer(tooLarge || res.status == 413 ? api_.BodyTooLarge() : Api::BodyUnreadable(),
                      res);
    }
    Answer(api_.Handle(ToApiRequest(req, std::move(body))), res);
}

Result<int> Server::Bind(const std::string& host, int port) {
    if (port < 0 || port > 65535) return Error{"port " + std::to_string(port) + " is out of range"};
    int bound = port;
    if (port == 0) {
        bound = http_->bind_to_any_port(host);
        if (bound < 0) return Error{"cannot listen on " + host + " (any free port)"};
    } else if (!http_->bind_to_port(host, port)) {
        return Error{"cannot listen on " + host + ":" + std::to_string(port)};
    }
    // httplib listens with a backlog of 5: a burst of clients overflows it, and the kernel
    // drops their handshakes. Listening again only raises the backlog.
    if (listenSocket_ >= 0) ::listen(listenSocket_, kListenBacklog);
    return bound;
}

bool Server::Run() {
    runStarted_ = true;
    bool ok = true;
    if (!stopRequested_) ok = http_->listen_after_bind();
    runDone_ = true;
    return ok;
}

void Server::Stop() {
    stopRequested_ = true;
    // A Run that has started but not yet begun listening would miss the stop.
    while (runStarted_ && !runDone_ && !http_->is_running())
        std::this_thread::yield();
    http_->stop();
}

}  // namespace qm::server
