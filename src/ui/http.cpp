/*
 * Runs HTTP requests without blocking the frame loop, on one libcurl multi handle. Send wipes the
 * request's old results, sets up an easy handle for it and adds that to the multi handle; nothing
 * moves until Poll is called, and it must be called repeatedly. During Poll, libcurl's callbacks
 * write the body and status line straight into the shared HttpRequest, and finished transfers are
 * then taken off the list with their outcome recorded. A caller keeps its pointer to the request
 * and watches it for completion.
 */
#include "ui/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>

#include "core/util/log.h"

namespace qm::ui {
namespace {

// A frame may spend this long pushing a large body out before it draws.
constexpr auto kSendBudget = std::chrono::milliseconds(4);
// Far above any answer of the game's server (a city's save is a few hundred KB); past it an
// answer is cut off rather than filling the memory.
constexpr std::size_t kMaxAnswer = std::size_t{16} << 20;

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '*';
}

// Works byte by byte, so a UTF-8 character becomes one escape for each of its bytes.
void AppendEncoded(std::string& out, std::string_view text) {
    static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                  '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // High four bits first, then the low four: '&' is 0x26 and comes out as %26.
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
}

// Compares without regard to case, as header names require. The cast to unsigned char is needed
// because tolower is undefined for negative values.
bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

// Pairs keep the form's order and repeated names are all written. An empty form gives an empty
// string, and an empty value still gets its "=".
std::string EncodeForm(const HttpForm& form) {
    std::string out;
    for (const auto& [name, value] : form) {
        if (!out.empty()) out += '&';
        AppendEncoded(out, name);
        out += '=';
        AppendEncoded(out, value);
    }
    return out;
}

// One request on its way: the easy handle and what libcurl reads from and writes into.
struct Transfer {
    // Shared with the caller, so the callbacks have somewhere to write even if the caller lets go
    // of it midway.
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;  // libcurl sends from here without copying
    std::array<char, CURL_ERROR_SIZE> errorText{};
    // Set by OnBody so that Finish can tell an answer cut off for its size from other write
    // errors.
    bool tooLarge = false;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    // The easy handle goes first because it still points at the header list.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

namespace {

// The request's headers, with libcurl's own "Expect:" turned off and, for a body without a
// type of its own, no made-up form type.
curl_slist* HeaderList(const HttpRequest& request) {
    curl_slist* list = nullptr;
    bool typed = false;
    for (const auto& [name, value] : request.headers) {
        std::string line = name;
        // "Name:" alone would take libcurl's own header away; "Name;" sends it empty.
        if (value.empty()) {
            line += ';';
        } else {
            line.append(": ").append(value);
        }
        typed = typed || SameName(name, "Content-Type");
        list = curl_slist_append(list, line.c_str());
    }
    list = curl_slist_append(list, "Expect:");
    if (!typed) list = curl_slist_append(list, "Content-Type:");
    return list;
}

void SetMethod(Transfer& t) {
    const HttpRequest& r = *t.request;
    CURL* e = t.easy;
    // A method that carries a body says its length even when there is none.
    const bool carries = r.method == "POST" || r.method == "PUT" || r.method == "PATCH";
    if (r.body || carries) {
        // The copy must stay untouched until the transfer ends, since libcurl keeps only the
        // pointer. The explicit size lets the body contain zero bytes.
        t.body = r.body.value_or("");
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.data());
        // Setting the post fields turns the request into a POST, so any other method, even a GET
        // with a body, has to put its own name back.
        if (r.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    } else if (r.method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (r.method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }
}

long TimeoutMs(float seconds) {
    // libcurl reads 0 as "never"; a request always gives up at some point.
    if (!(seconds > 0)) return 1;
    // Rounds up, so 0.0004 s becomes 1 ms rather than 0. The cap of 86,400,000 ms is one day and
    // keeps the cast within a 32-bit long. Negative and NaN inputs were already turned into 1 ms
    // above.
    return static_cast<long>(std::min(std::ceil(seconds * 1000.0f), 86'400'000.0f));
}

}  // namespace

struct Http::Impl {
    CURLM* multi = nullptr;
    // Holds only transfers that were added to the multi handle, so a non-empty list implies that
    // multi is valid.
    std::vector<std::unique_ptr<Transfer>> transfers;

    // Everything that curl_multi_info_read reports done.
    void Collect();
    void Finish(Transfer& t, CURLcode code);
    curl_off_t Sent() const;
    bool Sending() const;
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user);
};

std::size_t Http::Impl::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    // Checked before appending, so the text never grows past the limit; an answer of exactly 16
    // MiB still passes.
    if (t->request->text_.size() + size * count > kMaxAnswer) {
        t->tooLarge = true;
        return 0;  // libcurl ends the transfer
    }
    t->request->text_.append(data, size * count);
    return size * count;
}

// Keeps the last status line: the answer that counts comes after any interim one.
std::size_t Http::Impl::OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    // libcurl passes one header line at a time, without a terminating zero, so the length must
    // come from the arguments.
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.remove_suffix(1);
        t->request->statusLine_ = std::string(line);
    }
    return size * count;
}

void Http::Impl::Finish(Transfer& t, CURLcode code) {
    HttpRequest& r = *t.request;
    r.done_ = true;
    // A failed transfer leaves the status at 0 and sets networkError_. An answer of 400 or above
    // is a completed transfer: it gets an error text, but networkError_ stays false and the body
    // is kept.
    if (code != CURLE_OK) {
        r.networkError_ = true;
        if (t.tooLarge) {
            r.error_ = "the answer is larger than " + std::to_string(kMaxAnswer >> 20) + " MiB";
            r.text_.clear();
        } else {
            // The buffer holds libcurl's detailed message, but it can be empty, and then the
            // general text for the code is used.
            r.error_ = t.errorText[0] != '\0' ? std::string(t.errorText.data())
                                              : std::string(curl_easy_strerror(code));
        }
        return;
    }
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status_);
    if (r.status_ >= 400) {
        r.error_ = r.statusLine_.empty() ? "HTTP " + std::to_string(r.status_) : r.statusLine_;
    }
}

void Http::Impl::Collect() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        const auto it = std::find_if(transfers.begin(), transfers.end(),
                                     [&](const auto& t) { return t->easy == msg->easy_handle; });
        if (it == transfers.end()) continue;
        const CURLcode code = msg->data.result;  // msg is void after remove_handle
        // The handle must leave the multi handle before the erase below, which destroys the
        // Transfer and cleans the handle up.
        curl_multi_remove_handle(multi, (*it)->easy);
        Finish(**it, code);
        transfers.erase(it);
    }
}

// Bytes uploaded so far over the transfers still listed. Poll compares two readings to see whether
// anything moved.
curl_off_t Http::Impl::Sent() const {
    curl_off_t total = 0;
    for (const auto& t : transfers) {
        curl_off_t sent = 0;
        curl_easy_getinfo(t->easy, CURLINFO_SIZE_UPLOAD_T, &sent);
        total += sent;
    }
    return total;
}

// True while some body is not fully uploaded. Transfers with an empty body never count, so waiting
// for an answer doesn't keep Poll looping.
bool Http::Impl::Sending() const {
    return std::any_of(transfers.begin(), transfers.end(), [](const auto& t) {
        curl_off_t sent = 0;
        curl_easy_getinfo(t->easy, CURLINFO_SIZE_UPLOAD_T, &sent);
        return sent < static_cast<curl_off_t>(t->body.size());
    });
}

Http::Http() : impl_(std::make_unique<Impl>()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    impl_->multi = curl_multi_init();
    if (!impl_->multi) log::Error("HTTP 无法初始化");
}

Http::~Http() {
    // Whoever still waits on a request sees it end rather than wait forever.
    for (auto& t : impl_->transfers) {
        curl_multi_remove_handle(impl_->multi, t->easy);
        HttpRequest& r = *t->request;
        r.done_ = true;
        r.networkError_ = true;
        r.error_ = "the transfer was cut off: the game is closing";
    }
    // Destroys the easy handles, which has to come before the multi handle and libcurl's global
    // state are torn down.
    impl_->transfers.clear();
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
    curl_global_cleanup();
}

void Http::Send(std::shared_ptr<HttpRequest> request) {
    if (!request) return;
    const auto& underWay = impl_->transfers;
    // Compares pointers: the same object can't be in flight twice, as both transfers would write
    // into it, but two equal requests can. Once finished, an object may be sent again.
    if (std::any_of(underWay.begin(), underWay.end(),
                    [&](const auto& t) { return t->request == request; })) {
        log::Warning("HTTP 请求已在发送中：" + request->method);
        return;
    }
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    HttpRequest& r = *t->request;
    r.done_ = false;
    r.networkError_ = false;
    r.status_ = 0;
    r.error_.clear();
    r.text_.clear();
    r.statusLine_.clear();
    t->easy = curl_easy_init();
    // A request that can't start is already done when Send returns, so callers see this failure
    // the same way as a later one.
    if (!t->easy || !impl_->multi) {
        r.done_ = true;
        r.networkError_ = true;
        r.error_ = "the transfer could not be started";
        return;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Redirects are not followed: a 302 ends the transfer and is handed over as the answer, with
    // no error text.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 0L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, TimeoutMs(r.timeoutSeconds));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText.data());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Impl::OnBody);
    // The Transfer lives on the heap, so this pointer and the error buffer's stay good when the
    // unique_ptr moves into the list or the list reallocates.
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, Impl::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    SetMethod(*t);
    t->headers = HeaderList(r);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (curl_multi_add_handle(impl_->multi, e) != CURLM_OK) {
        r.done_ = true;
        r.networkError_ = true;
        r.error_ = "the transfer could not be started";
        return;
    }
    impl_->transfers.push_back(std::move(t));
}

// Call it regularly, for instance once a frame. Requests finish only in here, apart from those
// that fail to start or are cut off by the destructor.
void Http::Poll() {
    if (impl_->transfers.empty()) return;
    const auto until = std::chrono::steady_clock::now() + kSendBudget;
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    // A large body leaves one socket buffer at a time: go on while it moves.
    for (curl_off_t before = -1; running > 0 && impl_->Sending();) {
        const curl_off_t sent = impl_->Sent();
        if (sent == before || std::chrono::steady_clock::now() >= until) break;
        before = sent;
        curl_multi_perform(impl_->multi, &running);
    }
    impl_->Collect();
}

std::size_t Http::running() const {
    return impl_->transfers.size();
}

}  // namespace qm::ui
