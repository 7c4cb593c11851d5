#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/routine.h"

namespace qm::ui {

// Form fields in the order they are sent.
using HttpForm = std::vector<std::pair<std::string, std::string>>;

// application/x-www-form-urlencoded bytes of a form (spaces as "+", UTF-8 percent-encoded).
std::string EncodeForm(const HttpForm& form);

// One HTTP exchange: filled in before it is sent, read once it is done. Never follows a
// redirect, sends no "Expect: 100-continue" and no chunked body.
class HttpRequest {
public:
    HttpRequest(std::string requestMethod, std::string address)
        : method(std::move(requestMethod)), url(std::move(address)) {}

    std::string method;
    std::string url;
    std::optional<std::string> body;  // sent as is, with its Content-Length
    std::vector<std::pair<std::string, std::string>> headers;
    float timeoutSeconds = 30;

    // After it was sent: the answer, or why there is none.
    bool isDone() const { return done_; }
    // No answer at all: refused, timed out, cut off, a bad address.
    bool isNetworkError() const { return networkError_; }
    // An answer with a status of 400 or more.
    bool isHttpError() const { return done_ && !networkError_ && status_ >= 400; }
    long responseCode() const { return status_; }
    // Empty when all went well; for an HTTP error "HTTP/1.1 401 Unauthorized" (the status
    // line's version, number and reason); for a network error the transfer library's text.
    const std::string& error() const { return error_; }
    // The answer's body, also of an error status.
    const std::string& text() const { return text_; }

private:
    friend class Http;
    bool done_ = false;
    bool networkError_ = false;
    long status_ = 0;
    std::string error_;
    std::string text_;
    std::string statusLine_;
};

// The transfers under way, on libcurl's multi interface, advanced by Poll once a frame on the
// interface thread: no threads. A request dropped by everyone else is still finished (or cut
// off when the Http goes); https checks certificates.
class Http {
public:
    Http();
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    void Send(std::shared_ptr<HttpRequest> request);
    // Moves every transfer on and finishes those that are done; calls libcurl more than once
    // while a large body is still going out.
    void Poll();
    std::size_t running() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Waits, in a routine, until the request is done.
inline Until Await(std::shared_ptr<const HttpRequest> request) {
    return Until{[request = std::move(request)] { return request->isDone(); }};
}

}  // namespace qm::ui
