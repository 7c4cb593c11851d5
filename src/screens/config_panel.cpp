/*
 * Builds a settings pop-up from two columns, one with volumes, server and the gold video, the
 * other with the backend account, and carries out what their controls ask. Build makes the nodes
 * and binds the member pointers; Refresh must run next, since it points config at the live
 * settings that the handlers write. Account requests are coroutines that send a form, wait and
 * check the answer; sign-up and login copy it into config, show the user page and ask for a
 * deferred save. In the scene called Main, the title, the video, the upload and the load button
 * behave differently.
 */
#include "screens/config_panel.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/actions/ad_money.h"
#include "core/io/api_records.h"
#include "core/io/save_text.h"
#include "core/util/format.h"
#include "core/util/log.h"
#include "managers/backend.h"
#include "managers/data_manager.h"
#include "managers/gui_manager.h"
#include "managers/sound_manager.h"
#include "screens/parts.h"
#include "services/rewarded_video.h"
#include "ui/http.h"
#include "ui/interface.h"
#include "ui/layout.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using namespace ui::layout;
using ui::Theme;

constexpr float kWidth = 720;
// The account column fills what is left: 720 - 300 = 420, less the paddings and the gap of the
// content row.
constexpr float kSettingsWidth = 300;
constexpr float kLabelWidth = 48;  // before a slider
constexpr float kRemindRate = 1.8f;

// Every entry is the one configured server.
const std::vector<std::string> kServers{"默认服务器", "备用服务器"};

constexpr std::string_view kTitleBonus =
    "　　冷静点朋友，你还没开始游戏，就想帮我赚个ios开发者证书了吗？嘿开个玩笑。\n"
    "　　如果你觉得哪儿的数值特别磨人，请通过任何方式告诉我们，如果我们发现的确如此，就会在下个"
    "版本酌情修改。";

// Any scene other than Main is treated as the city, where Save is the one being played.
bool OnTitle(const GameContext& game) {
    return game.ui.ActiveScene() == "Main";
}

// One captioned slider from 0 to 1. bind must refer to a lasting pointer, here a member of the
// panel: the made slider is stored there, and the change handlers read their value from it, not
// from the callback's argument.
Element Volume(std::string name, std::string label, std::function<void()> changed,
               ui::Slider*& bind) {
    // Both names are built before name is moved into the slider: ConfigMusic gives ConfigMusicRow
    // and ConfigMusicLabel.
    std::string row = name + "Row";
    std::string caption = name + "Label";
    return Row(std::move(row),
               {Text(std::move(caption), Theme::Text::Body, std::move(label))
                    .NoWrap()
                    .Width(kLabelWidth),
                Slider(std::move(name), 0, 1, [changed = std::move(changed)](float) { changed(); })
                    .Fill()
                    .Bind(bind)})
        .Align(ui::Align::Center);
}

// Deferred: a drag along a slider writes the file once, after the last change.
void RequestSettingsSave(DataManager& data) {
    // Only asks for the save: the write itself comes later and logs its own failure.
    static_cast<void>(data.SaveConfig(false));
}

}  // namespace

void ConfigPanel::Build(ui::Node& root) {
    const Theme& t = theme();
    root.Stretch();
    root.raycastTarget = true;  // the screen behind takes no clicks
    root.modal = true;          // nor keys
    // The shade covers the whole root and is made before the card, so the card lies on top of it.
    Make(root, Box("ConfigShade").Look(Theme::PanelLook::Dim).Stretch());
    Make(
        root,
        Surface("ConfigCard", Theme::PanelLook::Card,
                {parts::CardBand(t, "设置",
                                 {ui::layout::Button(
                                      "ConfigClose", "关 闭", [this] { OnClickClose(); },
                                      Theme::ButtonLook::Secondary)
                                      .Height(t.Space(4.5f))}),
                 Row("ConfigContent", {Settings(), Account()}).Padding(t.Space(3)).Gap(t.Space(3))})
            .Centered(kWidth, 0)
            .FitHeight());
    // The cloud copy replaces the city being played: only from the city itself.
    if (OnTitle(game)) loadButton->visible = false;
}

// The Bind calls fill musicSlider, soundSlider and selectServer. Refresh uses them without a null
// check, so this column must have been made before the first Refresh.
Element ConfigPanel::Settings() {
    const Theme& t = theme();
    return Column("ConfigSettings",
                  {Text("ConfigSoundHeading", Theme::Text::Heading, "声音"),
                   Volume(
                       "ConfigMusic", "音乐", [this] { OnChangeMusic(); }, musicSlider),
                   Volume(
                       "ConfigSound", "音效", [this] { OnChangeSound(); }, soundSlider),
                   Text("ConfigServerHeading", Theme::Text::Heading, "服务器"),
                   Dropdown("ConfigServer", kServers, [this](int) { ChoiceServer(); })
                       .Bind(selectServer),
                   Text("ConfigBonusHeading", Theme::Text::Heading, "金币补给"),
                   Text("ConfigBonusHint", Theme::Text::Muted, "看一段视频，为城市领一笔金币。"),
                   ui::layout::Button(
                       "ConfigADMoney", "看视频领金币", [this] { OnClickADMoney(); },
                       Theme::ButtonLook::Secondary)})
        .Width(kSettingsWidth)
        .Gap(t.Space(1.5f));
}

// Holds two pages: signPanel starts shown and userPanel hidden, and Refresh or ShowUser swaps them
// later. The sign-up button starts hidden, so the form opens in login mode.
Element ConfigPanel::Account() {
    const Theme& t = theme();
    // The button's callback owns its copy of what and passes it on as a view for one call. It
    // captures this, not the local action, so it stays valid after Account returns.
    auto action = [this](std::string name, std::string label, std::string what,
                         Theme::ButtonLook look = Theme::ButtonLook::Primary) {
        return ui::layout::Button(
                   std::move(name), std::move(label),
                   [this, what = std::move(what)] { OnClickRequest(what); }, look)
            .Fill();
    };
    return Column(
               "ConfigAccount",
               {Text("ConfigAccountHeading", Theme::Text::Heading, "账号"),
                Column(
                    "ConfigSignPanel",
                    {Input("ConfigEmail", "邮箱")
                         .With(
                             [](ui::Node& n, const Theme&) { n.As<ui::TextInput>()->email = true; })
                         .Bind(email),
                     Input("ConfigPassword", "密码")
                         .With([](ui::Node& n, const Theme&) {
                             n.As<ui::TextInput>()->masked = true;
                         })
                         .Bind(password),
                     Row("ConfigSignButtons",
                         {action("ConfigLogin", "登录账号", "login").Bind(loginButton),
                          action("ConfigSignUp", "注册账号", "sign-up").Hidden().Bind(signUpButton),
                          ui::layout::Button(
                              "ConfigConvertSign", "注册", [this] { OnClickConvertSign(); },
                              Theme::ButtonLook::Secondary)
                              .Width(t.Space(12))
                              .BindLabel(signButtonText)})
                         .Gap(t.Space(1.5f)),
                     Text("ConfigSignHint", Theme::Text::Muted,
                          "登录后可把存档上传到云端，换台设备也能接着玩。")})
                    .Gap(t.Space(1.5f))
                    .Bind(signPanel),
                Column("ConfigUserPanel",
                       {Text("ConfigName", Theme::Text::Body).Bind(nameText),
                        Text("ConfigPoint", Theme::Text::Body).Bind(pointText),
                        Row("ConfigCloud", {action("ConfigUpload", "上传存档", "upload-save"),
                                            action("ConfigLoad", "载入云存档", "payload-save",
                                                   Theme::ButtonLook::Secondary)
                                                .Bind(loadButton)})
                            .Gap(t.Space(1.5f))})
                    .Gap(t.Space(1.5f))
                    .Hidden()
                    .Bind(userPanel)})
        .Fill()
        .Gap(t.Space(1.5f));
}

void ConfigPanel::Refresh() {
    node().visible = true;
    // Set on each opening before anything below reads it; the slider handlers and the account
    // answers write through it as well.
    config = &game.data.Config;
    musicSlider->SetValue(game.sound.musicVolume());
    soundSlider->SetValue(game.sound.soundVolume());
    const int servers = static_cast<int>(kServers.size());
    // The stored choice is brought into the list's range: with two servers, 5 becomes 1 and -1
    // becomes 0.
    selectServer->value = std::clamp(config->urlChoice, 0, servers - 1);
    // The token alone decides which page is shown. An empty one leaves the name and point labels
    // as they were, out of sight with userPanel.
    if (config->userToken.empty()) {
        // Logged out, perhaps by an answer since the last opening: the sign-up page again.
        userPanel->visible = false;
        signPanel->visible = true;
        return;
    }
    userPanel->visible = true;
    signPanel->visible = false;
    nameText->text = Format("昵称：{0} (ID: {1})", config->username, config->userID);
    pointText->text = "碎星：" + std::to_string(config->point);
}

// The value goes to the player at once and to config for the file. It needs an earlier Refresh,
// which sets config.
void ConfigPanel::OnChangeMusic() {
    const float volume = musicSlider->value;
    game.sound.SetMusicVolume(volume);
    config->music = volume;
    RequestSettingsSave(game.data);
}

void ConfigPanel::OnChangeSound() {
    const float volume = soundSlider->value;
    game.sound.SetSoundVolume(volume);
    config->sound = volume;
    RequestSettingsSave(game.data);
}

// Hiding keeps the nodes, so the typed text and the login or sign-up mode are still there on the
// next opening; Refresh resets neither.
void ConfigPanel::OnClickClose() {
    node().visible = false;
}

// Changes nothing and returns false unless the panel is shown; true means the close was done here.
bool ConfigPanel::Back() {
    if (!node().ShownInTree()) return false;
    OnClickClose();
    return true;
}

// The visible button is the mode; no separate flag is kept. The small button's label names the
// mode it would switch to, so it offers login while sign-up is shown. Both modes read the same
// email and password fields.
void ConfigPanel::OnClickConvertSign() {
    if (loginButton->visible) {
        signButtonText->text = "登录";
        loginButton->visible = false;
        signUpButton->visible = true;
    } else {
        signButtonText->text = "注册";
        signUpButton->visible = false;
        loginButton->visible = true;
    }
}

// Login, sign-up and upload start a coroutine of this panel, while payload-save hands over to the
// backend. The text is compared before any coroutine starts and passed to none of them, so it need
// not outlast the call.
void ConfigPanel::OnClickRequest(std::string_view action) {
    if (action == "sign-up") {
        StartRoutine(SignUp());
    } else if (action == "login") {
        StartRoutine(Login());
    } else if (action == "payload-save") {
        game.backend.RefreshUserInfo(true);
    } else if (action == "upload-save") {
        StartRoutine(UploadSave());
    }
}

// The dropdown's index is the server number, 0 for the first entry. The change is applied before
// the save is asked for.
void ConfigPanel::ChoiceServer() {
    game.data.UpgradeURL(selectServer->value);
    RequestSettingsSave(game.data);  // the choice outlasts the run
}

void ConfigPanel::OnClickADMoney() {
    // The title has no city in play to pay, so an alert takes the place of the video and no prize
    // is rolled.
    if (OnTitle(game)) {
        game.gui.SetAlert("Hey Up!", kTitleBonus);
        return;
    }
    // The video may end after the panel has gone: the gold is the city's all the same.
    GameContext& g = game;
    // The callback holds the game context and not this. The prize is rolled and paid when the
    // callback runs, so the click alone changes nothing in the save.
    game.ads.PlayRewardAd([&g] {
        const actions::ADMoneyPrize prize = actions::RollADMoney(g.data.random());
        actions::PayADMoney(g.data.Save, prize);
        g.gui.SetRemind(prize.Remind(), kRemindRate);
    });
}

// The second label is read from config, so both callers store the new points before calling this.
void ConfigPanel::ShowUser(const std::string& name) {
    nameText->text = name;
    pointText->text = "碎星：" + std::to_string(config->point);
    userPanel->visible = true;
    signPanel->visible = false;
}

// In the city the live save is turned into text as it stands. On the title LoadSave comes first,
// and a failed load gives an empty optional, which the caller must test before use.
std::optional<std::string> ConfigPanel::SaveText() {
    if (OnTitle(game)) {
        if (const Status loaded = game.data.LoadSave(); !loaded) {
            game.gui.SetAlert("存档无法使用", Format("存档文件读不出来，没有上传。\n\n问题：{0}",
                                                     loaded.message()));
            return std::nullopt;
        }
    }
    return CityText(game.data.Save, false);
}

// The caller shares ownership of the request, so it can wait on it and read the answer after this
// returns.
std::shared_ptr<ui::HttpRequest> ConfigPanel::Send(std::string_view URI, std::string_view method,
                                                   const ui::HttpForm& form) {
    std::shared_ptr<ui::HttpRequest> request = game.backend.HttpRequest(URI, method, &form);
    game.backend.Send(request);
    return request;
}

// The flag is tested and set before the first wait, so a second click while it is set ends without
// sending. When the answer is refused or cannot be read, config and the page stay as they are and
// only the flag is cleared.
ui::Routine ConfigPanel::SignUp() {
    if (inAsync) co_return;
    inAsync = true;
    // The form lives in the coroutine's frame and so outlasts the wait below. The password is
    // typed once and sent twice, the second time as its own confirmation.
    const ui::HttpForm form{{"name", "佚名"},
                            {"email", email->text},
                            {"password", password->text},
                            {"password_confirmation", password->text}};
    const std::shared_ptr<ui::HttpRequest> request = Send("auth/signup", "POST", form);
    co_await ui::Await(request);
    if (game.backend.UseHttpMiddleware(*request)) {
        if (const std::optional<APIRegister> answer = game.backend.Read<APIRegister>(*request)) {
            // A token that is not empty is what makes the next Refresh show the user page.
            config->userToken = answer->api_token;
            config->username = answer->name;
            config->point = 0;
            config->userID = answer->id;
            ShowUser(Format("昵称：{0} (ID: {1})", answer->name, answer->id));
            RequestSettingsSave(game.data);
        }
    }
    inAsync = false;
}

// Takes the same path as sign-up, but the points come from the answer, and the answer's cloud save
// fields are stored in config too.
ui::Routine ConfigPanel::Login() {
    const ui::HttpForm form{{"email", email->text}, {"password", password->text}, {"service", "2"}};
    const std::shared_ptr<ui::HttpRequest> request = Send("auth/login", "POST", form);
    co_await ui::Await(request);
    if (game.backend.UseHttpMiddleware(*request)) {
        if (const std::optional<APIAccount> answer = game.backend.Read<APIAccount>(*request)) {
            const User& user = answer->user;
            config->userToken = user.api_token;
            config->username = user.name;
            config->point = user.point;
            config->userID = user.id;
            config->cloudSave = answer->extra.uSave;
            config->cloudSaveVer = answer->extra.ver;
            ShowUser(Format("昵称：{0} ({1})", user.name, user.id));
            RequestSettingsSave(game.data);
        }
    }
    inAsync = false;
}

ui::Routine ConfigPanel::UploadSave() {
    // The text is made before anything is sent: when it cannot be, SaveText has already raised the
    // alert and no request leaves.
    const std::optional<std::string> save = SaveText();
    if (!save) {
        inAsync = false;  // as after a failed request
        co_return;
    }
    const ui::HttpForm form{{"ver", std::to_string(DataManager::nowVer)}, {"save", *save}};
    const std::shared_ptr<ui::HttpRequest> request = Send("cloud/save", "PUT", form);
    co_await ui::Await(request);
    if (game.backend.UseHttpMiddleware(*request)) {
        // Passing the middleware is not yet success: the body must be exactly 1, and any other
        // text gives the failure alert.
        game.gui.SetAlert("提醒", request->text() == "1" ? "存档上传成功" : "存档上传失败");
    }
    inAsync = false;
}

// The factory keeps a reference to game, which must outlive it. Each call makes a new panel that
// belongs to the caller.
void InstallSettingsPanel(GameContext& game) {
    game.gui.SetSettingsPanelFactory([&game] { return std::make_unique<ConfigPanel>(game); });
}

}  // namespace qm
