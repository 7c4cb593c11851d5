/*
 * Builds requests to the game's server, checks the answers and turns failures into alerts or
 * reminders. A request goes through HttpRequest, Send, an await, UseHttpMiddleware and then Read;
 * RefreshUserInfoRoutine shows the whole path. The attached DataManager's Config supplies the site
 * address and token and receives the account figures, and a 401 clears its login fields. Until
 * Attach runs there is no data, so building and checking requests tolerate its absence while the
 * refresh waits for it.
 */
#include "managers/backend.h"

#include <string>
#include <utility>

#include "core/io/save_text.h"
#include "core/util/log.h"
#include "managers/gui_manager.h"
#include "ui/interface.h"

namespace qm {
namespace {

constexpr std::string_view kFaultTitle = "服务器炸啦！";
constexpr std::string_view kFaultBefore = "很沉重的说，服务器报错了：";
constexpr std::string_view kFaultAfter = "\n请截图告知程序猿哦，大概会有补偿吧——我猜的";
constexpr std::string_view kNoLoadTitle = "不能载入哟";

bool Mentions(const std::string& text, std::string_view status) {
    return text.find(status) != std::string::npos;
}

// A reader's message without the JSON parser's quote of what it last read: that quote can be
// a whole string of the answer, a save text, which is neither logged nor shown.
std::string Unquoted(std::string message) {
    static constexpr std::string_view kQuote = "last read: '";
    const std::size_t from = message.find(kQuote);
    // The last apostrophe, not the next one, because the quoted text may hold apostrophes itself.
    const std::size_t to = message.rfind('\'');
    // When the marker's own apostrophe is the last one, to lies before the end of the marker and
    // the message comes back unchanged.
    if (from == std::string::npos || to < from + kQuote.size()) return message;
    message.replace(from + kQuote.size(), to - from - kQuote.size(), "…");
    return message;
}

// The cloud copy as the current city, the clock paused meanwhile.
void LoadCloudSave(DataManager& data, GUIManager& gui, ui::Interface& screens) {
    // Every branch below must reach the reset at the end, so an early return here would leave the
    // clock paused.
    data.pause = true;
    // A missing cloud copy and an empty one are treated alike, as no save.
    const std::string text = data.Config.cloudSave.value_or("");
    if (text.empty()) {
        gui.SetAlert(kNoLoadTitle, "您还没有存档。");
    } else if (Result<SaveData> city = ReadCityText(text, data.services()); !city) {
        // The current city and its file stay as they are.
        const std::string why = Unquoted(city.message());
        log::Error("云存档读不出来：" + why);
        gui.SetAlert(kNoLoadTitle, "云存档读不出来，当前的城市没有改动。\n\n" + why);
    } else {
        // city, declared in the condition above, is still in scope and holds a value here.
        // Data.Save is replaced only now, after the whole text has been read.
        data.Save = std::move(city.value());
        PrepareLoadedCity(data.Save, DataManager::nowVer);
        // Runs after PrepareLoadedCity, so what is stored is the prepared city. The result is
        // discarded, and the load goes on whatever it is.
        static_cast<void>(data.StoreSave());
        data.Save.Hero.RefreshHeroJob(data.Save);
        gui.SetAlert("载入成功", "恭喜，点击“确定”就会退到主界面，即可以云存档继续游戏。",
                     [&screens] { screens.LoadScene("Main"); });
    }
    data.pause = false;
}

}  // namespace

BackendClient::BackendClient(ui::Interface& ui, GUIManager& gui) : ui_(ui), gui_(gui) {}

BackendClient::~BackendClient() = default;

void BackendClient::Attach(DataManager& data) {
    // Kept as a pointer and not owned, so data must outlive its use here. Setting it also lets a
    // refresh that is already waiting go on.
    data_ = &data;
}

std::shared_ptr<ui::HttpRequest> BackendClient::HttpRequest(std::string_view URI,
                                                            std::string_view method,
                                                            const ui::HttpForm* form) const {
    const ConfigData* config = data_ ? &data_->Config : nullptr;
    std::string url = config ? config->siteURL.value_or("") : "";
    // Nothing is put between the two parts, so the site address must bring its own closing slash
    // for a path such as "cloud/saved".
    url += URI;
    // The version joins an existing query or starts one: "cloud/saved" gets "?v=", while a path
    // that already holds "?" gets "&v=".
    url += url.find('?') == std::string::npos ? "?v=" : "&v=";
    url += std::to_string(DataManager::nowVer);
    auto request = std::make_shared<ui::HttpRequest>(std::string(method), std::move(url));
    if (form) {
        // With any other method the form is left out and an error logged, but the request is still
        // built and returned.
        if (method == "POST" || method == "PUT") {
            request->body = ui::EncodeForm(*form);
            request->headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
        } else {
            log::Error(std::string(method) + "方法不适合添加 Form 表单");
        }
    }
    request->timeoutSeconds = timeoutSeconds;
    request->headers.emplace_back("Accept", "application/json");
    // Sent even without data or a login; the token after "Bearer " is then empty.
    request->headers.emplace_back("Authorization",
                                  "Bearer " + (config ? config->userToken : std::string()));
    return request;
}

void BackendClient::Send(std::shared_ptr<ui::HttpRequest> request) {
    ui_.http().Send(std::move(request));
}

// True only for a finished request with neither kind of error. On false the failure has been dealt
// with here, so the caller just stops. The first matching status wins, and whatever matches none,
// network errors included, ends in the general fault alert.
bool BackendClient::UseHttpMiddleware(const ui::HttpRequest& request) {
    if (request.isDone() && !request.isNetworkError() && !request.isHttpError()) return true;
    const std::string& error = request.error();
    // Only a status line names a status: a network error's text may hold any digits (a port).
    const bool status = request.isHttpError();
    if (status && Mentions(error, "401")) {
        if (data_) {
            ConfigData& config = data_->Config;
            // Clearing the token keeps later requests from sending the rejected one again. The
            // site address stays, since HttpRequest still builds its URLs from it.
            config.userToken.clear();
            config.username.clear();
            config.point = 0;
            config.userID = 0;
            static_cast<void>(data_->SaveConfig(false));
        }
        // The alert's button leads to Main, so a player already there gets only the log line.
        if (ui_.ActiveScene() != "Main") {
            gui_.SetAlert("登录状态失效",
                          "请登录一个吧，辛苦啦！\n\n如果你感觉登录状态失效的特别快，"
                          "请赶紧告诉我们。\n\n备注：“告诉我们”就能解决问题？谁说的 :)",
                          [&screens = ui_] { screens.LoadScene("Main"); });
        }
        log::Warning("401 中间件拦截：" + error);
    } else if (status && Mentions(error, "403")) {
        log::Warning("403 中间件拦截：" + error);
        // Parsed with ReadAnswer rather than Read, so an unreadable explanation gives a short
        // reminder instead of the server fault alert.
        Result<ForbiddenMessage> forbidden = ReadAnswer<ForbiddenMessage>(request.text());
        if (forbidden) {
            gui_.SetRemind(forbidden->message, 1.8f);
        } else {
            const std::string why = Unquoted(forbidden.message());
            log::Error("403 的说明读不出来：" + why);
            gui_.SetRemind("服务器拒绝了这次操作，但它的说明读不出来：" + why, 1.8f);
        }
    } else if (status && Mentions(error, "426")) {
        log::Warning("426 中间件拦截：" + error);
        gui_.SetAlert("该升级啦！", "朋友，快去" + std::string(DataManager::nowChannel) +
                                        "下载最新版吧，你当前的版本已经不被支持了。");
    } else {
        log::Warning("请求失败：" + error);
        gui_.SetAlert(kFaultTitle, std::string(kFaultBefore) + error + request.text() +
                                       std::string(kFaultAfter));
    }
    return false;
}

void BackendClient::ServerFault(const std::string& what) {
    // Shortened once, before both uses, so neither the log nor the alert carries the quoted
    // answer.
    const std::string why = Unquoted(what);
    log::Error("服务器的回答读不出来：" + why);
    gui_.SetAlert(kFaultTitle, std::string(kFaultBefore) + why + std::string(kFaultAfter));
}

// An empty result means the fault has already been logged and shown, so callers need no message of
// their own.
template <class T>
std::optional<T> BackendClient::Read(const ui::HttpRequest& request) {
    Result<T> answer = ReadAnswer<T>(request.text());
    if (!answer) {
        ServerFault(answer.message());
        return std::nullopt;
    }
    return std::move(answer.value());
}

// The template's body is in this source file, so other files can link only the types instantiated
// here; a new answer type needs its own line.
template std::optional<APIRegister> BackendClient::Read<APIRegister>(const ui::HttpRequest&);
template std::optional<APIAccount> BackendClient::Read<APIAccount>(const ui::HttpRequest&);
template std::optional<SavedAPI> BackendClient::Read<SavedAPI>(const ui::HttpRequest&);
template std::optional<ForbiddenMessage> BackendClient::Read<ForbiddenMessage>(
    const ui::HttpRequest&);

void BackendClient::RefreshUserInfo(bool loadSave) {
    ui_.routines().Start(alive_, RefreshUserInfoRoutine(loadSave));
}

ui::Routine BackendClient::RefreshUserInfoRoutine(bool loadSave) {
    // At start the game manager asks before it is handed over.
    co_await ui::Until{[this] { return data_ != nullptr; }};
    // data_ is set from here on, so the code below uses it without a check. The shared pointer
    // keeps the request alive across the await, for its answer to be read afterwards.
    const std::shared_ptr<ui::HttpRequest> request = HttpRequest("cloud/saved", "GET");
    Send(request);
    co_await ui::Await(request);
    if (!UseHttpMiddleware(*request)) co_return;
    std::optional<SavedAPI> saved = Read<SavedAPI>(*request);
    if (!saved) co_return;
    // Reached only once the answer has passed both checks, so an unreadable answer leaves the
    // earlier figures in place.
    ConfigData& config = data_->Config;
    config.cloudSave = saved->uSave;
    config.cloudSaveVer = saved->ver;
    config.username = saved->name;
    config.point = saved->point;
    // Must follow the assignments above: LoadCloudSave takes its text from Config.cloudSave, not
    // from the answer.
    if (loadSave) LoadCloudSave(*data_, gui_, ui_);
}

}  // namespace qm
