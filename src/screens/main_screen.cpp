/*
 * Runs the title screen, from its menu and tip line to the store login and the ways into the city.
 * Build makes the nodes and then calls Open, which writes to the labels just bound. The store's
 * answers arrive in routines that wait for them and then update the info line and the login
 * buttons. Continuing and copying both go through WithSave, which loads the city or offers the
 * previous one, then carries on with one of two steps it was given. A new game first asks, then
 * writes a fresh save, settles the tutorial and enters the city.
 */
#include "screens/main_screen.h"

#include "core/actions/new_game.h"
#include "core/io/files.h"
#include "core/io/json_value.h"
#include "core/io/record_json.h"
#include "core/io/save_text.h"
#include "core/util/format.h"
#include "core/util/log.h"
#include "managers/data_manager.h"
#include "managers/gui_manager.h"
#include "ui/interface.h"
#include "ui/layout.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using namespace ui::layout;
using ui::Theme;

// The emblem's picture, and the empty middle between its flourishes where the name goes.
constexpr float kLogoX = 80, kLogoY = 16, kLogoWidth = 640, kLogoHeight = 280;
// Measured from the emblem's corner, with the left inset used on both sides. The name's box thus
// starts at 80 + 130 = 210 across and 16 + 80 = 96 down, and is 640 - 260 = 380 wide and 214 - 80
// = 134 high.
constexpr float kNameLeft = 130, kNameTop = 80, kNameBottom = 214;
// The lower row shows four buttons at a time: 4 times 180 is 720, which leaves 120 of the 840 for
// three gaps.
constexpr float kMenuTop = 480, kMenuWidth = 840, kPlayWidth = 240, kMoreWidth = 180;
constexpr float kRemindRate = 1.8f;

constexpr std::string_view kGameName = "翎泽";
// The written text had "/n" where a line break was meant; players saw it literally.
constexpr std::string_view kInquiry =
    "我们听说了您的事迹，如果有需要，我们会让行政部门派遣新的指导官。\n（完成教程每个步骤都会"
    "获得一些资源；若无需教程，将一次性获得金币1000枚、土地60块。备注：新人请先玩教程）";

// The tips file: {"dissuasionList": [...]}.
struct TipsFile {
    std::vector<std::string> dissuasionList;
    template <class V>
    void Fields(V& v) {
        v("dissuasionList", dissuasionList);
    }
};

// Reading, parsing and filling can each fail, and the first failure ends the work. The path is put
// in front of the parsing and filling messages, since those steps are given only the contents.
Result<std::vector<std::string>> ReadTips(const std::filesystem::path& path) {
    Result<std::string> bytes = ReadFileBytes(path);
    if (!bytes) return bytes.error();
    Result<JsonValue> json = ParseJson(*bytes);
    if (!json) return Error{path.string() + ": " + json.message()};
    TipsFile tips;
    if (Status filled = FillFromJson(*json, tips); !filled) {
        return Error{path.string() + ": " + filled.message()};
    }
    // A member of a local is not moved on return by itself; without the move the list would be
    // copied.
    return std::move(tips.dissuasionList);
}

// A plain function with no tie to the screen, so it can still be called after the screen is gone.
void LogAntiAddiction(int code, const std::string& message) {
    log::Info(Format("code: {0} error Message: {1}", code, message));
}

}  // namespace

void Main::Build(ui::Node& root) {
    Make(root, Picture("Backdrop", "title/background").Stretch());
    Make(root, Picture("Logo", "ui/title_logo").At(kLogoX, kLogoY, kLogoWidth, kLogoHeight));
    Make(root, Text("GameName", Theme::Text::Title, std::string(kGameName))
                   .Center()
                   .Middle()
                   .NoWrap()
                   .At(kLogoX + kNameLeft, kLogoY + kNameTop, kLogoWidth - 2 * kNameLeft,
                       kNameBottom - kNameTop)
                   .With([](ui::Node& n, const Theme& theme) {
                       // The name is the screen's largest text: the title role, grown.
                       ui::TextStyle& style = n.As<ui::Label>()->style;
                       // Worked out from the theme's role and not from the label's current size,
                       // so applying it twice would not enlarge the name twice.
                       style.size = theme.text(Theme::Text::Title).size * 3;
                       style.color = theme.palette.wood;
                   }));
    Make(root, Menu());
    Make(root, TipBar());
    Open();  // as the scene is made, so its first frame shows the tip and the version
}

// Two rows on the meadow: the ways into play, then the rest.
Element Main::Menu() {
    const Theme& t = theme();
    auto play = [&t](std::string name, std::string label, std::function<void()> click) {
        return ui::layout::Button(std::move(name), std::move(label), std::move(click))
            .Size(kPlayWidth, t.buttonHeight + t.Space(1));
    };
    auto more = [](std::string name, std::string label, std::function<void()> click) {
        return ui::layout::Button(std::move(name), std::move(label), std::move(click),
                                  Theme::ButtonLook::Secondary)
            .Width(kMoreWidth);
    };
    // The store login and logged-in buttons share one place in the row: the second starts hidden,
    // and ShowLoggedIn swaps them. The last button is bound so that Open can hide it.
    return Column("Menu",
                  {Row("Play", {play("LoadGame", "继续游戏", [this] { LoadGame(); }),
                                play("NewGame", "新的城市", [this] { NewGame(); })})
                       .Gap(t.Space(3)),
                   Row("More", {more("OpenConfig", "设置", [this] { game.gui.ClickConfig(); }),
                                more("CopySaveData", "复制存档", [this] { CopySaveData(); }),
                                more("GotoCredits", "制作人员", [this] { GotoCredits(); }),
                                more("TapQuickLogin", "商店登录", [this] { TapQuickLogin(); })
                                    .Bind(storeLogin_),
                                more("LoginGame", "已登录", [this] { LoginGame(); })
                                    .BindLabel(accountLabel_)
                                    .Bind(account_)
                                    .Hidden(),
                                more("tapQuickLogin", "快速登录", [this] { TapQuickLogin(); })
                                    .Bind(tapQuickLogin)})
                       .Gap(t.Space(2))})
        .Place(0.5f, 0, 0.5f, 0, 0, kMenuTop, kMenuWidth, 0)
        .Height(ui::Sizing::Fit())
        .Gap(t.Space(2.5f))
        .Align(ui::Align::Center);
}

// The info label starts with a tip and later serves as the status line for loading, copying and
// logging in.
Element Main::TipBar() {
    const Theme& t = theme();
    return Row("TipBar", {Text("info", Theme::Text::OnWood).Center().Fill().Bind(info),
                          Text("VersionName", Theme::Text::OnWood, "版本").NoWrap(),
                          Text("miniVer", Theme::Text::OnWood).NoWrap().Bind(miniVer)})
        .Look(Theme::PanelLook::Toast)
        .Place(0.5f, 1, 0.5f, 1, 0, -t.Space(3), 1040, 0)
        .Height(ui::Sizing::Fit())
        .Padding(ui::Insets::Sides(t.Space(3), t.Space(1.5f)))
        .Gap(t.Space(1))
        .Align(ui::Align::Center);
}

void Main::Open() {
    // Done first, so the GUI manager has this scene's node before anything below raises a message.
    game.gui.RefreshNewScene(node());
    // An unreadable tips file does not stop the screen: the error is logged, the list stays empty
    // and ShowTip leaves the line blank.
    Result<std::vector<std::string>> tips = ReadTips(game.contentDir / "tips.json");
    if (tips) {
        dissuasionList = std::move(tips.value());
    } else {
        log::Error("提示文件无法读取：" + tips.message());
    }
    ShowTip();
    miniVer->text = std::to_string(DataManager::nowVer);
    StartRoutine(QueryProfile());
    tapQuickLogin->visible = false;
    const StoreSettings& settings = game.storeSettings;
    game.store.Init({.clientId = settings.clientId,
                     .clientToken = settings.clientToken,
                     .serverHost = settings.serverHost,
                     .region = StoreRegion::ChinaMainland,
                     .enableSwitchAccount = false,
                     .useStoreLogin = true});
    callback = &LogAntiAddiction;
    game.store.RegisterAntiAddictionCallback(callback);
    TellBrokenSettings();
}

void Main::TellBrokenSettings() {
    // The flag lives in the data manager and not in this screen, so coming back to the title does
    // not repeat the alert.
    if (game.data.settingsLoadErrorTold) return;
    const std::optional<std::string>& error = game.data.settingsLoadError();
    if (!error) return;
    game.data.settingsLoadErrorTold = true;
    const std::optional<std::filesystem::path>& kept = game.data.settingsKeptAs();
    // The message ends with where the file went; the alert says that on a line of its own.
    std::string problem = *error;
    const std::string where = kept ? "; kept as " + kept->string() : std::string();
    // Cut only when the message really ends that way: with the file kept at a.bak, "bad value;
    // kept as a.bak" becomes "bad value". A message worded otherwise is shown whole.
    if (kept && problem.ends_with(where)) problem.resize(problem.size() - where.size());
    game.gui.SetAlert("设置文件无法读取",
                      Format("设置文件读不出来，本次以默认设置启动。\n\n问题：{0}\n\n{1}", problem,
                             kept ? Format("坏的文件已另存为：{0}", kept->string())
                                  : std::string("坏的文件没能移开，仍在原处。")));
}

void Main::ShowTip() {
    // Has to come before the draw below: for an empty list the last index would be -1, and there
    // would be nothing to pick.
    if (dissuasionList.empty()) {
        info->text.clear();
        return;
    }
    const int last = static_cast<int>(dissuasionList.size()) - 1;
    info->text = dissuasionList[static_cast<std::size_t>(game.data.random().Int(0, last))];
}

ui::Routine Main::QueryProfile() {
    const Answer<StoreProfileQuery> answer = game.store.FetchProfile();
    // The condition holds its own copy of the answer, so both look at the same result. The routine
    // is suspended until the store has filled it, and only then may the value be read.
    ui::Until answered{[answer] { return answer->ready(); }};
    co_await answered;
    const StoreProfileQuery& query = answer->value();
    switch (query.outcome) {
        case StoreProfileQuery::Outcome::Found:
            game.gui.SetRemind("登录成功", kRemindRate);
            ShowLoggedIn(query.profile.name);
            break;
        // No account is a normal outcome: the player is told, and the login button stays in place.
        case StoreProfileQuery::Outcome::None:
            game.gui.SetRemind("未登录", kRemindRate);
            break;
        case StoreProfileQuery::Outcome::Failed:  // nothing is shown
            log::Warning("商店账号资料查询失败：" + query.error);
            break;
    }
}

void Main::LoginGame() {
    StartRoutine(QueryProfile());
    // Written without waiting for the query, because this button is only visible once ShowLoggedIn
    // has run.
    info->text = "您已登录";
}

void Main::TapQuickLogin() {
    StartRoutine(QuickLogin());
}

ui::Routine Main::QuickLogin() {
    const Answer<StoreLogin> answer = game.store.Login();
    ui::Until answered{[answer] { return answer->ready(); }};
    co_await answered;
    const StoreLogin& login = answer->value();
    if (login.ok()) {
        info->text = "登录成功";
        log::Info("商店账号登录成功");  // the access token stays out of the log
        // No name is passed on from the login, so the account button keeps the text it already
        // has.
        ShowLoggedIn({});
        co_return;
    }
    info->text = "登录失败，无法完成防沉迷认证";
    const StoreLoginFailure& failure = login.failure;
    // Without a code there is nothing to compare, so the general failure line above stays and only
    // the message is logged.
    if (!failure.code) {
        log::Warning("商店账号登录失败：" + failure.message);
        co_return;
    }
    log::Warning(Format("encounter exception:{0} message:{1}", *failure.code, failure.message));
    // Cancelling is reported as a failure with a code of its own. Its text replaces the general
    // line set above, so this check has to come after it.
    if (*failure.code == kStoreLoginCancelled) {
        log::Info("登录取消");
        info->text = "登录取消，无法完成防沉迷认证";
    }
}

void Main::ShowLoggedIn(const std::string& name) {
    // A known name always wins. With an empty name an existing text is kept, so a login after a
    // successful query does not wipe the account name; the plain wording is used only when the
    // label is blank.
    if (!name.empty()) {
        accountLabel_->text = "账号：" + name;
    } else if (accountLabel_->text.empty()) {
        accountLabel_->text = "已登录";
    }
    storeLogin_->visible = false;
    account_->visible = true;
}

// Gets a city into the data manager and then runs one of the two steps. The step may run before
// this returns or later, after the player has answered a question, so callers put what follows
// into the steps and not after the call.
void Main::WithSave(const Step& then, const Step& failed) {
    // Noted before LoadSave, which can write a new save where there was none. The alert at the end
    // needs to know whether an old file could not be read or a new one could not be written.
    const bool existed = FileExists(game.data.cityFile());
    const std::filesystem::path previous = game.data.previousCityFile();
    const bool hasPrevious = !previous.empty() && FileExists(previous);
    // Asked before loading, so that a lost file does not lead to a fresh city while the previous
    // one is still there.
    if (!existed && hasPrevious) {
        OfferPreviousCity("存档文件不见了。", then, failed);
        return;
    }
    const Status loaded = game.data.LoadSave();
    if (loaded) {
        then();
        return;
    }
    // Only a file that was there and could not be read leads to the offer here; the case of a
    // missing one has been dealt with above.
    if (existed && hasPrevious) {
        OfferPreviousCity(Format("存档文件读不出来。\n\n问题：{0}", loaded.message()), then,
                          failed);
        return;
    }
    game.gui.SetAlert("存档无法使用",
                      Format(existed ? "存档文件读不出来。它原样留在原处，没有被改动。\n\n问题：{0}"
                                     : "新存档无法写入。\n\n问题：{0}",
                             loaded.message()));
    failed();
}

void Main::OfferPreviousCity(const std::string& why, const Step& then, const Step& failed) {
    // The handlers run after this method has returned, so they hold copies of both steps. The
    // order of the arguments crosses over: the accepting handler comes first, but the refusing
    // label does.
    const bool asked = game.gui.SetConfirm(
        "存档无法使用",
        why +
            "\n\n好在前一次保存的城市还留着。要载入它吗？载入后，原来的存档文件会加上时间另存在"
            "旁边；选“放 弃”则什么都不改动。",
        [this, then, failed] { RestorePreviousCity(then, failed); }, failed, "放 弃", "载入旧城");
    // If the question could not be put, neither handler will ever run, so the failure step is
    // taken here. Otherwise the info line would keep saying that the save is loading.
    if (!asked) failed();
}

void Main::RestorePreviousCity(const Step& then, const Step& failed) {
    const Result<std::optional<std::filesystem::path>> restored = game.data.RestorePreviousCity();
    if (!restored) {
        game.gui.SetAlert("存档无法使用",
                          Format("前一次保存的城市也没能载入，存档文件都没有改动。\n\n问题：{0}",
                                 restored.message()));
        failed();
        return;
    }
    // No second load follows, and the steps use game.data.Save at once, so a successful restore
    // has to leave the city there.
    then();
}

void Main::LoadGame() {
    info->text = "存档加载中";
    // On success the scene changes and takes the loading text with it, so only the failure step
    // rewrites the line.
    WithSave(
        [this] {
            game.store.EnterPlay();
            game.ui.LoadScene("City");
        },
        [this] { info->text = "存档加载失败"; });
}

void Main::NewGame() {
    // Nothing is overwritten until the player agrees. Refusing draws a tip for the info line
    // again.
    game.gui.SetConfirm(
        "警告", "存在旧存档，确认覆盖吗？", [this] { OverwriteSave(); }, [this] { ShowTip(); },
        "不需要", "需要！");
}

void Main::OverwriteSave() {
    info->text = "正在新建存档";
    // The new save is written before the tutorial question. If that fails, the method ends here
    // and the player stays on the title screen.
    if (const Status made = game.data.InitSave(); !made) {
        game.gui.SetAlert("存档无法使用", Format("新存档无法写入。\n\n问题：{0}", made.message()));
        info->text = "新建存档失败";
        return;
    }
    // Both answers lead into the city, and refusing only declines the tutorial. The old save has
    // already been replaced by this point, so neither button brings it back.
    game.gui.SetConfirm(
        "来自王国的询问", kInquiry, [this] { StartNewCity(true); }, [this] { StartNewCity(false); },
        "放 弃", "确 定");
}

void Main::StartNewCity(bool tutorial) {
    // The choice is applied to the save before the city scene is loaded, so the scene starts with
    // its effects in place.
    if (tutorial) {
        actions::TakeTutorial(game.data.Save);
    } else {
        actions::DeclineTutorial(game.data.Save);
    }
    game.store.EnterPlay();
    game.ui.LoadScene("City");
}

void Main::CopySaveData() {
    info->text = "有 Bug 对吗？！存档复制中";
    // Copying loads the save just as continuing does, so a damaged file brings up the same offer
    // of the previous city, and the copy is made after the answer.
    WithSave(
        [this] {
            // The clipboard is a hook that may be unset. It is tested before the city is turned
            // into text, and the info line then names the missing clipboard as the reason.
            if (!game.ui.setClipboard) {
                log::Warning("没有剪贴板，存档无法复制");
                info->text = "存档复制失败：没有剪贴板";
                return;
            }
            game.ui.setClipboard(CityText(game.data.Save, true));
            info->text = "存档复制完毕，请发到论坛或者群里吧！";
        },
        [this] { info->text = "存档复制失败"; });
}

void Main::GotoCredits() {
    game.ui.LoadScene("Credits");
}

}  // namespace qm
