/*
 * Keeps one player's account record on the device, in a file or, when the path is empty, in
 * memory. Login opens a name window whose result goes to LoggedIn, which saves the record and then
 * issues a token; FetchProfile reads the record back and EnterPlay counts plays in it. Login and
 * FetchProfile fail until Init has run. Answers are Pending objects, filled in through Later or by
 * the window.
 */
#include "services/local_store.h"

#include <fmt/format.h>

#include <random>
#include <utility>

#include "core/io/files.h"
#include "core/util/log.h"
#include "services/store_login_window.h"
#include "ui/interface.h"
#include "ui/routine.h"
#include "ui/window.h"

namespace qm {
namespace {

ui::Routine NextFrameThen(std::function<void()> action) {
    co_await ui::NextFrame{};
    action();
}

// A login's token: fresh every time, from the system's source.
std::string NewToken() {
    // Four 32-bit draws, each padded to 8 hex digits, make 32 characters; a draw of 42 gives
    // 0000002a.
    std::random_device source;
    std::string token;
    for (int i = 0; i < 4; ++i)
        token += fmt::format("{:08x}", source());
    return token;
}

std::string OrUnset(const std::string& value) {
    return value.empty() ? std::string("（未设置）") : value;
}

}  // namespace

LocalStore::LocalStore(ui::Interface& ui, std::filesystem::path file)
    : ui_(ui), file_(std::move(file)) {}

// A window still open answers as cancelled when it goes; it never reaches a store that is gone.
LocalStore::~LocalStore() = default;

std::filesystem::path LocalStore::FileIn(const std::filesystem::path& dataDir) {
    return dataDir / "store.json";
}

void LocalStore::Init(const StoreClientOptions& options) {
    initialised_ = true;
    // A write killed halfway left its temporary file beside the profile.
    if (!file_.empty()) {
        if (Status removed = RemoveStaleTemporary(file_); !removed) log::Warning(removed.message());
    }
    // The token is a secret and stays out of the log.
    log::Info(fmt::format("商店账号服务已就绪（本地、离线）：客户端 {}，服务器 {}",
                          OrUnset(options.clientId), OrUnset(options.serverHost)));
}

void LocalStore::RegisterAntiAddictionCallback(AntiAddictionCallback callback) {
    antiAddiction_ = std::move(callback);
}

Answer<StoreLogin> LocalStore::Login() {
    // A second caller gets the same Pending, so one choice in the window answers both.
    if (login_ && window_) return login_;  // its window is open already
    auto answer = std::make_shared<Pending<StoreLogin>>();
    ui::Node* root = ui_.root();
    if (!initialised_ || !root) {
        StoreLogin failed;
        failed.failure = initialised_
                             ? StoreLoginFailure{std::nullopt, "没有可以显示登录窗口的场景"}
                             : StoreLoginFailure{kStoreNotInitialised, "商店服务尚未初始化"};
        // Answered a frame later, when the caller already holds the answer.
        Later([answer, failed] { answer->Answer(failed); });
        return answer;
    }
    // A record that can't be read doesn't block the login: the window just opens with no known
    // name.
    Result<LocalStoreRecord> record = Load();
    const std::string known = record ? record->name : std::string();
    std::weak_ptr<const void> alive = alive_;
    auto done = [this, alive, answer](std::optional<std::string> name) {
        // The window can outlive the store, so alive is checked before this is used. Cancelling
        // needs no store and is handled first.
        if (!name) {
            StoreLogin cancelled;
            cancelled.failure = {kStoreLoginCancelled, "玩家取消了登录"};
            answer->Answer(cancelled);
        } else if (alive.expired()) {
            answer->Answer(StoreLogin{std::nullopt, {std::nullopt, "商店服务已关闭"}});
        } else {
            LoggedIn(*name, answer);
        }
    };
    window_ = ui::Mount<StoreLoginWindow>(*root, "StoreLoginWindow", known, std::move(done)).node();
    login_ = answer;
    return answer;
}

void LocalStore::LoggedIn(const std::string& name,
                          const std::shared_ptr<Pending<StoreLogin>>& answer) {
    // Read again, since EnterPlay may have saved a count while the window was open. Only name and
    // openId are replaced: with 7 plays on record, a login under another name keeps the 7.
    Result<LocalStoreRecord> loaded = Load();
    LocalStoreRecord record = loaded ? std::move(loaded.value()) : LocalStoreRecord{};
    record.name = name;
    record.openId = LocalOpenId(name);
    // Saved before the token is made, so a failed write gives no login.
    if (Status stored = Store(record); !stored) {
        answer->Answer(
            StoreLogin{std::nullopt, {std::nullopt, "账号无法保存：" + stored.message()}});
        return;
    }
    answer->Answer(StoreLogin{StoreAccessToken{NewToken()}, {}});
}

Answer<StoreProfileQuery> LocalStore::FetchProfile() {
    auto answer = std::make_shared<Pending<StoreProfileQuery>>();
    // Checked and read on the next frame, so an Init made right after this call still counts.
    Later([this, answer] {
        using Outcome = StoreProfileQuery::Outcome;
        if (!initialised_) {
            answer->Answer({Outcome::Failed, {}, "商店服务尚未初始化"});
            return;
        }
        Result<LocalStoreRecord> record = Load();
        if (!record) {
            answer->Answer({Outcome::Failed, {}, record.message()});
        } else if (record->name.empty()) {
            // A record may exist with no name, as EnterPlay can save one before any login.
            answer->Answer({Outcome::None, {}, {}});
        } else {
            answer->Answer({Outcome::Found, {record->name, record->openId}, {}});
        }
    });
    return answer;
}

void LocalStore::EnterPlay() {
    Result<LocalStoreRecord> loaded = Load();
    // An unreadable record starts afresh, and a failed save below is only logged; neither holds up
    // the play.
    LocalStoreRecord record = loaded ? std::move(loaded.value()) : LocalStoreRecord{};
    ++record.plays;
    record.lastPlay = ui::UnixTime();
    if (Status stored = Store(record); !stored) {
        log::Error("无法记录游戏开始：" + stored.message());
    }
    Later([this] {
        if (antiAddiction_)
            antiAddiction_(kAntiAddictionPlayAllowed, "防沉迷认证通过，可以开始游戏");
    });
}

Result<LocalStoreRecord> LocalStore::Load() {
    if (file_.empty()) return memory_;
    Result<LocalStoreRecord> read = ReadLocalStoreFile(file_);
    if (read) return read;
    std::string message = read.message();
    // Moving the bad file away keeps the next Store from overwriting it. The error is returned
    // either way: FetchProfile reports it, the other callers go on without the old record.
    if (Result<std::filesystem::path> aside = MoveAside(file_, LocalFileStamp())) {
        message += "; kept as " + aside->string();
    } else {
        message += "; could not move it aside: " + aside.message();
    }
    log::Error("商店账号文件无法读取：" + message);
    return Error{message};
}

Status LocalStore::Store(const LocalStoreRecord& record) {
    if (file_.empty()) {
        memory_ = record;
        return Status::Ok();
    }
    return WriteLocalStoreFile(file_, record);
}

void LocalStore::Later(std::function<void()> action) {
    ui_.routines().Start(alive_, NextFrameThen(std::move(action)));
}

}  // namespace qm
