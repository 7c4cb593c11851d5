/*
 * Turns one already parsed HTTP request into one answer, working on plain structs and a store.
 * Handle checks path, method, query, client version, body size and form in that order, and the
 * first check that fails decides the answer. Sign-up and login both end in IssueToken, and the two
 * cloud-save handlers take that token back through Authorize. Store and hashing errors that stop a
 * request go through Fail, which logs the cause and tells the client only that the server failed.
 * Request threads share the store and lastPrune_; the options and the dummy hash are set in the
 * constructor and only read afterwards.
 */
#include "server/api.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <optional>

#include <fmt/format.h>

#include "core/io/api_records.h"
#include "core/io/json_writer.h"
#include "core/io/record_json.h"
#include "core/util/log.h"
#include "core/util/utf8.h"

namespace qm::server {

namespace {

// What the game shows the player (the body of a 403) and what other clients read.
constexpr const char* kEmailTaken = "该邮箱已被注册";
constexpr const char* kEmailMalformed = "邮箱格式不正确";
constexpr const char* kPasswordShort = "密码至少需要 6 个字符";
constexpr const char* kPasswordMismatch = "两次输入的密码不一致";
constexpr const char* kWrongCredentials = "邮箱或密码错误";
constexpr const char* kTooManyAttempts = "登录尝试次数过多，请稍后再试";
constexpr const char* kAnonymous = "佚名";

// Counted in code points, unlike the byte limits below: six three-byte characters pass with 18
// bytes, while two of them, 6 bytes, do not.
constexpr std::size_t kMinPasswordChars = 6;
constexpr std::size_t kMaxEmailBytes = 254;
constexpr std::size_t kMaxNameBytes = 128;
constexpr std::size_t kMaxPasswordBytes = 1024;
// Room for any 32-bit integer: -2147483648 takes 11 bytes.
constexpr std::size_t kMaxNumberBytes = 16;
constexpr int kSecondsPerDay = 24 * 60 * 60;

ApiResponse Json(int status, std::string body) {
    ApiResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

ApiResponse Message(int status, std::string_view message) {
    JsonWriter out;
    out.BeginObject();
    out.Key("message");
    out.String(message);
    out.EndObject();
    return Json(status, out.Take());
}

// The error's own text goes to the log alone, since it may tell of the database; the client gets a
// fixed sentence.
ApiResponse Fail(const Error& error) {
    log::Error("request failed: " + error.message);
    return Message(500, "服务器内部错误");
}

ApiResponse Unauthorized() {
    return Message(401, "登录状态无效或已过期，请重新登录");
}

// Takes the whole text or nothing: "-3" gives -3, while "12a", "+5", " 5", an empty text and a
// number too large for int all give nullopt. The comparison with the end of the text is what
// refuses "12a", which from_chars alone would read as 12.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::string NormalizeEmail(std::string_view email) {
    const auto isBlank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    };
    while (!email.empty() && isBlank(email.front()))
        email.remove_prefix(1);
    while (!email.empty() && isBlank(email.back()))
        email.remove_suffix(1);
    std::string out(email);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// A plain local@domain.tld: enough to catch typing mistakes, not a full address grammar.
bool IsEmailShaped(std::string_view email) {
    const std::size_t at = email.find('@');
    if (at == std::string_view::npos || at == 0 ||
        email.find('@', at + 1) != std::string_view::npos)
        return false;
    const std::string_view domain = email.substr(at + 1);
    // The last dot must have text on both sides, so "a@b" and "a@b." fail here.
    const std::size_t dot = domain.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == domain.size()) return false;
    // The test above sees only the last dot: in "a@.b.cn" that one is fine, and the leading dot is
    // caught here.
    if (domain.front() == '.' || domain.find("..") != std::string_view::npos) return false;
    for (const char c : email) {
        // Where char is signed, bytes from 0x80 up would be negative and count as blanks; as
        // unsigned they pass, so non-ASCII addresses are accepted.
        const auto u = static_cast<unsigned char>(c);
        if (u <= ' ' || u == 0x7f || c == '<' || c == '>' || c == '(' || c == ')' || c == '[' ||
            c == ']' || c == ',' || c == ';' || c == ':' || c == '"' || c == '\\')
            return false;
    }
    return true;
}

// Counts the bytes that do not have the form 10xxxxxx, that is, the first byte of each character.
// This relies on valid UTF-8, which ParseForm has already enforced for form values.
std::size_t CodePoints(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

struct FieldRule {
    const char* name;
    std::size_t maxBytes;  // 0: bounded only by the body limit
};

// The fields a form must carry, each within its length; the 400 to answer otherwise.
std::optional<ApiResponse> CheckFields(const Form& form, std::initializer_list<FieldRule> rules) {
    for (const FieldRule& rule : rules) {
        // Only a missing field is refused here; an empty one passes. If a name repeats, Find gives
        // the first value both here and in the handlers, so the value measured is the value used.
        // After a nullopt the handlers may dereference Find for these names without a null check.
        const std::string* value = form.Find(rule.name);
        if (value == nullptr) return Message(400, std::string("缺少字段 ") + rule.name);
        if (rule.maxBytes != 0 && value->size() > rule.maxBytes)
            return Message(400, std::string("字段过长：") + rule.name);
    }
    return std::nullopt;
}

// The answers are the records the game reads, written by the same field lists.
Extra ExtraOf(const Account& account, CloudSave save) {
    Extra extra;
    extra.ver = save.ver;
    extra.name = account.name;
    extra.point = account.point;
    extra.uSave = std::move(save.save);
    extra.updatedTime = std::move(save.updatedTime);
    return extra;
}

}  // namespace

// The dummy hash is made at the same cost as new passwords, so that checking against it takes
// similar work. If hashing fails it stays empty, and Login then skips the dummy check. libsodium
// must be started before an Api is built.
Api::Api(Store& store, ApiOptions options) : store_(store), options_(std::move(options)) {
    if (auto hash = HashPassword("not a password of anyone", options_.hashCost)) {
        dummyHash_ = std::move(*hash);
    }
}

void Api::PruneNowAndThen(UnixSeconds now) {
    UnixSeconds last = lastPrune_.load();
    // Zero means no pruning yet in this process, so the first login prunes at once. The lower
    // bound of 1 keeps a zero window from pruning more than once a second.
    if (last != 0 && now - last < std::max(options_.attemptWindowSeconds, 1)) return;
    // Lets one thread through per window. If two logins both read 1000 and arrive at 1900 with a
    // window of 900, the first writes 1900; the second no longer finds 1000 and leaves.
    if (!lastPrune_.compare_exchange_strong(last, now)) return;
    // A failure only delays the pruning: the login goes on, and the next window tries again.
    auto pruned = store_.Prune(now, options_.attemptWindowSeconds);
    if (!pruned) {
        log::Error("pruning the database failed: " + pruned.message());
    } else if (pruned->tokens > 0 || pruned->attempts > 0) {
        log::Info(fmt::format("pruned {} expired tokens and {} ended login-attempt counts",
                              pruned->tokens, pruned->attempts));
    }
}

UnixSeconds Api::Now() const {
    if (options_.clock) return options_.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

ApiResponse Api::BodyTooLarge() const {
    return Message(413, "请求内容过大，上限为 " + std::to_string(options_.maxBody) + " 字节");
}

ApiResponse Api::BodyUnreadable() {
    return Message(400, "请求内容读取失败");
}

ApiResponse Api::Handle(const ApiRequest& request) {
    struct Route {
        const char* path;
        const char* method;
    };
    static constexpr Route kRoutes[] = {{"/auth/signup", "POST"},
                                        {"/auth/login", "POST"},
                                        {"/cloud/saved", "GET"},
                                        {"/cloud/save", "PUT"}};
    const Route* route = nullptr;
    // Paths must match exactly, so "/auth/login/" is a 404.
    for (const Route& r : kRoutes) {
        if (request.path == r.path) route = &r;
    }
    if (route == nullptr) return Message(404, "没有这个地址");
    // HEAD is let through where the route takes GET, and runs the same handler.
    if (request.method != route->method && !(request.method == "HEAD" && route->method[0] == 'G')) {
        ApiResponse response = Message(405, "这个地址不接受该请求方法");
        response.allow = route->method;
        return response;
    }

    auto query = ParseForm(request.query);
    if (!query) return Message(400, "请求地址的参数有误：" + query.message());
    // A request without v counts as version 0, so it passes only while minVersion is 0 or less.
    int version = 0;
    if (const std::string* v = query->Find("v")) {
        const auto parsed = ParseInt(*v);
        if (!parsed) return Message(400, "版本号 v 不是整数");
        version = *parsed;
    }
    // Checked before the form is parsed, so an outdated client is told to upgrade even if its body
    // is malformed.
    if (version < options_.minVersion) return Message(426, "客户端版本过旧，请升级到最新版");
    // A body of exactly maxBody bytes is still accepted. The check holds for callers that use
    // Handle directly, without the HTTP layer's own limit.
    if (request.body.size() > options_.maxBody) return BodyTooLarge();

    auto form = ParseForm(request.body);
    if (!form) return Message(400, "表单有误：" + form.message());
    const std::string_view path = request.path;
    if (path == "/auth/signup") return SignUp(*form);
    if (path == "/auth/login") return Login(*form, request.clientAddress);
    if (path == "/cloud/saved") return CloudSaved(request);
    // The route table has already turned away other paths, so only /cloud/save is left. A new
    // route needs its own line above, or it would land here.
    return CloudSave(request, *form);
}

// The store receives only the token's hash, so the returned text is the one copy of the token and
// must reach the client in this answer.
Result<std::string> Api::IssueToken(std::int64_t accountId) {
    std::string token = NewToken();
    // With the default 30 days this is now plus 2,592,000 seconds. The cast comes before the
    // multiplication because a 32-bit int product would overflow from 24,856 days on.
    const UnixSeconds expires =
        Now() + static_cast<UnixSeconds>(options_.tokenDays) * kSecondsPerDay;
    if (Status added = store_.AddToken(accountId, TokenHash(token), expires); !added)
        return added.error();
    return token;
}

// The cheap checks run first and the deliberately slow hash last. Mistakes the player can correct
// are answered with 403, whose message the game shows.
ApiResponse Api::SignUp(const Form& form) {
    if (auto bad = CheckFields(form, {{"name", kMaxNameBytes},
                                      {"email", kMaxEmailBytes},
                                      {"password", kMaxPasswordBytes},
                                      {"password_confirmation", kMaxPasswordBytes}}))
        return *bad;
    // Trimmed before the shape check, which would refuse a pasted address for its trailing blank.
    const std::string email = NormalizeEmail(*form.Find("email"));
    const std::string& password = *form.Find("password");
    if (!IsEmailShaped(email)) return Message(403, kEmailMalformed);
    if (CodePoints(password) < kMinPasswordChars) return Message(403, kPasswordShort);
    if (password != *form.Find("password_confirmation")) return Message(403, kPasswordMismatch);
    std::string name = *form.Find("name");
    if (name.empty()) name = kAnonymous;

    auto hash = HashPassword(password, options_.hashCost);
    if (!hash) return Fail(hash.error());
    auto account = store_.CreateAccount(email, name, *hash);
    if (!account) return Fail(account.error());
    // A result without an account is not an error but means the address is taken. No separate
    // lookup precedes CreateAccount.
    if (!*account) return Message(403, kEmailTaken);
    auto token = IssueToken((*account)->id);
    if (!token) return Fail(token.error());

    APIRegister answer;
    answer.id = static_cast<int>((*account)->id);
    answer.name = (*account)->name;
    answer.api_token = std::move(*token);
    return Json(200, ToJsonText(answer, false));
}

ApiResponse Api::Login(const Form& form, const std::string& clientAddress) {
    if (auto bad = CheckFields(form, {{"email", kMaxEmailBytes}, {"password", kMaxPasswordBytes}}))
        return *bad;
    const std::string email = NormalizeEmail(*form.Find("email"));
    const std::string& password = *form.Find("password");

    // Counted before the password is looked at, so guessing costs an attempt either way.
    const UnixSeconds now = Now();
    PruneNowAndThen(now);
    // The prefixes keep the two kinds of counter apart in one key space, whatever text a client
    // sends as its e-mail.
    const std::string emailKey = "email:" + email;
    auto byEmail = store_.CountAttempt(emailKey, now, options_.attemptWindowSeconds);
    if (!byEmail) return Fail(byEmail.error());
    auto byAddress =
        store_.CountAttempt("addr:" + clientAddress, now, options_.attemptWindowSeconds);
    if (!byAddress) return Fail(byAddress.error());
    // With the defaults an e-mail count of 10 still passes and 11 is refused. Past the limit even
    // the right password is turned away, because this comes before any lookup.
    if (*byEmail > options_.emailAttempts || *byAddress > options_.addressAttempts)
        return Message(403, kTooManyAttempts);

    auto found = store_.FindByEmail(email);
    if (!found) return Fail(found.error());
    if (!*found) {
        // The result is thrown away: an unknown address gets the same answer as a wrong password,
        // after similar work.
        if (!dummyHash_.empty()) (void)VerifyPassword(dummyHash_, password);
        return Message(403, kWrongCredentials);
    }
    const Account& account = **found;
    if (!VerifyPassword(account.passwordHash, password)) return Message(403, kWrongCredentials);

    // Only the e-mail's count is cleared. The address keeps its count, so logging in to one
    // account does not win fresh attempts against others.
    if (Status cleared = store_.ClearAttempts(emailKey); !cleared) return Fail(cleared.error());
    if (Status dropped = store_.DropExpiredTokens(account.id, now); !dropped)
        return Fail(dropped.error());
    auto token = IssueToken(account.id);
    if (!token) return Fail(token.error());
    auto save = store_.LoadSave(account.id);
    if (!save) return Fail(save.error());

    APIAccount answer;
    answer.user.id = static_cast<int>(account.id);
    answer.user.point = account.point;
    answer.user.name = account.name;
    answer.user.api_token = std::move(*token);
    answer.extra = ExtraOf(account, std::move(*save));
    return Json(200, ToJsonText(answer, false));
}

// Holds either the account or a finished answer, so callers must look for the ApiResponse first.
// The scheme is matched with its exact case and one space.
std::variant<Account, ApiResponse> Api::Authorize(const ApiRequest& request) {
    constexpr std::string_view kBearer = "Bearer ";
    const std::string_view header = request.authorization;
    if (!request.hasAuthorization || !header.starts_with(kBearer)) return Unauthorized();
    const std::string_view token = header.substr(kBearer.size());
    // Text that NewToken could not have produced is refused without hashing it or asking the
    // store.
    if (!IsTokenShaped(token)) return Unauthorized();
    // The lookup goes by hash because that is what IssueToken stored; the current time is passed
    // along for the expiry.
    auto account = store_.AccountByToken(TokenHash(token), Now());
    if (!account) return Fail(account.error());
    if (!*account) return Unauthorized();
    return std::move(**account);
}

ApiResponse Api::CloudSaved(const ApiRequest& request) {
    auto authorized = Authorize(request);
    if (auto* refusal = std::get_if<ApiResponse>(&authorized)) return std::move(*refusal);
    const Account& account = std::get<Account>(authorized);
    auto save = store_.LoadSave(account.id);
    if (!save) return Fail(save.error());
    return Json(200, ToJsonText(ExtraOf(account, std::move(*save)), false));
}

ApiResponse Api::CloudSave(const ApiRequest& request, const Form& form) {
    // Authorization comes before the field checks, so a client without a valid login gets 401 even
    // when its form is incomplete.
    auto authorized = Authorize(request);
    if (auto* refusal = std::get_if<ApiResponse>(&authorized)) return std::move(*refusal);
    const Account& account = std::get<Account>(authorized);
    if (auto bad = CheckFields(form, {{"ver", kMaxNumberBytes}, {"save", 0}})) return *bad;
    const auto ver = ParseInt(*form.Find("ver"));
    if (!ver) return Message(400, "字段 ver 不是整数");
    if (Status stored = store_.StoreSave(account.id, *ver, *form.Find("save"), Now()); !stored)
        return Fail(stored.error());
    // The status keeps its default of 200. Unlike the other answers, success here is the bare text
    // 1 and not JSON.
    ApiResponse response;
    response.contentType = "text/plain";
    response.body = "1";
    return response;
}

}  // namespace qm::server
