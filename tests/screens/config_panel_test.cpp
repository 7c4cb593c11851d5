// The account and settings panel: opening from the title and the city, the volumes, the
// server choice, the login / sign-up switch, the labels, the gold bonus and the layout.
#include "screens/config_panel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/io/save_text.h"
#include "screens/settings_world.h"
#include "support/layout_problems.h"
#include "ui/widgets.h"

namespace qm {
namespace {

// The literals join into one text with a single line break, after the first paragraph; the last
// two form one unbroken sentence. The indents are full-width spaces, which a comparison tells
// apart from ordinary ones.
constexpr std::string_view kTitleBonus =
    "　　冷静点朋友，你还没开始游戏，就想帮我赚个ios开发者证书了吗？嘿开个玩笑。\n"
    "　　如果你觉得哪儿的数值特别磨人，请通过任何方式告诉我们，如果我们发现的确如此，就会在下个"
    "版本酌情修改。";

using Settings = test::SettingsWorld;

TEST_F(Settings, OpensOverTheTitleOnceAndClosesByItsControlOrEscape) {
    Start("Main");
    EXPECT_EQ(Node(), nullptr);  // made on the first opening
    Open();
    ASSERT_NE(Node(), nullptr);
    // Kept to show that closing only hides the panel: the second opening must give back the same
    // node.
    ui::Node* made = Node();
    EXPECT_TRUE(made->modal);
    EXPECT_TRUE(Shown("ConfigCard"));
    // The title behind takes no clicks while it is up.
    EXPECT_FALSE(d().driver().ClickText("继续游戏"));
    d().Click("ConfigClose");
    EXPECT_FALSE(Shown("ConfigCard"));
    Open();
    EXPECT_EQ(Node(), made);
    EXPECT_TRUE(Shown("ConfigCard"));
    // Escape (the game's back key) goes to it first, once.
    EXPECT_TRUE(d().ui().Back());
    d().Frame();
    EXPECT_FALSE(Shown("ConfigCard"));
    // Back tells whether something took the key. With the panel hidden nothing on the title does,
    // so a hidden panel must not go on claiming it.
    EXPECT_FALSE(d().ui().Back());
}

// The player is logged in both times, so the scene alone decides whether the load control shows.
TEST_F(Settings, TheCloudLoadIsOnlyOfferedInTheCity) {
    Start("Main");
    LogIn("旅人", 5, 0);
    Open();
    EXPECT_TRUE(Shown("ConfigUpload"));
    EXPECT_FALSE(Shown("ConfigLoad"));
    Start("City");
    LogIn("旅人", 5, 0);
    Open();
    EXPECT_TRUE(Shown("ConfigUpload"));
    EXPECT_TRUE(Shown("ConfigLoad"));
}

TEST_F(Settings, IsMadeAgainInANewScene) {
    Start("Main");
    LogIn("旅人", 5, 0);
    Open();
    d().Click("ConfigClose");
    world->Open("City");
    // The panel belongs to the scene's nodes and goes with them, so a pointer to it must not be
    // kept across a scene change.
    EXPECT_EQ(Node(), nullptr);
    Open();
    ASSERT_NE(Node(), nullptr);
    // No second login is needed: the token is in the settings, which outlive the scene. The new
    // panel has to look at the new scene, or the load control would be missing.
    EXPECT_TRUE(Shown("ConfigLoad"));
}

TEST_F(Settings, SlidersOpenAtThePlayersVolumesAndAChangeIsStoredOnce) {
    Start("City");
    world->sound->SetMusicVolume(0.25f);
    world->sound->SetSoundVolume(0.75f);
    Config().music = 0.9f;  // the players' volumes count, not the stored ones
    Config().sound = 0.1f;
    Open();
    EXPECT_FLOAT_EQ(Panel().musicSlider->value, 0.25f);
    EXPECT_FLOAT_EQ(Panel().soundSlider->value, 0.75f);
    log.lines.clear();

    // A drag along the music slider: several changes, one write after the last.
    for (const float v : {0.3f, 0.4f, 0.5f}) {
        // Half a second passes after each of the three changes, 1.5 s in all, and still nothing
        // may be written by the time the drag ends.
        Panel().musicSlider->SetValue(v, true);
        world->data->Update(0.5f, false);
    }
    // The sound's change joins the write that is already waiting, so the two sliders together cost
    // one write.
    Panel().soundSlider->SetValue(0.2f, true);
    EXPECT_FLOAT_EQ(world->sound->musicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(world->sound->soundVolume(), 0.2f);
    // The settings in memory follow at once; only the file waits.
    EXPECT_FLOAT_EQ(Config().music, 0.5f);
    EXPECT_FLOAT_EQ(Config().sound, 0.2f);
    EXPECT_EQ(SettingsWrites(), 0);
    PassDeferredSave();
    EXPECT_EQ(SettingsWrites(), 1);
    Result<ConfigData> stored = ReadSettingsFile(world->data->settingsFile());
    ASSERT_TRUE(stored) << stored.message();
    EXPECT_FLOAT_EQ(stored->music, 0.5f);
    EXPECT_FLOAT_EQ(stored->sound, 0.2f);
}

TEST_F(Settings, AClickOnTheSliderMovesTheMusic) {
    Start("City");
    // Starting from silence, a volume near one half can only come from the click. The tolerance of
    // 0.05 allows for a click that falls slightly off the exact middle.
    world->sound->SetMusicVolume(0);
    Open();
    d().Click("ConfigMusic");  // the middle of the track
    EXPECT_NEAR(world->sound->musicVolume(), 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(Config().music, world->sound->musicVolume());
}

TEST_F(Settings, EveryServerChoiceGoesToTheConfiguredServer) {
    Start("Main");
    // An address neither choice leads to, so the first choice visibly replaces it.
    Config().siteURL = "http://elsewhere.example/";
    Open();
    // This reference stays good through the closing and reopening below, because the panel's nodes
    // are kept within a scene.
    auto& choice = *d().Get("ConfigServer").As<ui::Dropdown>();
    ASSERT_GE(choice.options.size(), 2u);
    EXPECT_EQ(choice.options[0], "默认服务器");
    d().Click("ConfigServer");
    d().Click("Option1");
    EXPECT_EQ(Config().urlChoice, 1);
    // Both choices give this same address; only urlChoice tells them apart.
    EXPECT_EQ(Config().siteURL, "http://127.0.0.1:8090/");
    d().Click("ConfigServer");
    d().Click("Option0");
    EXPECT_EQ(Config().urlChoice, 0);
    EXPECT_EQ(Config().siteURL, "http://127.0.0.1:8090/");
    // Reopened, it shows the stored choice.
    Config().urlChoice = 1;
    // The dropdown takes its value from the settings when the panel opens, so the change made
    // behind its back shows only after a reopening.
    d().Click("ConfigClose");
    Open();
    EXPECT_EQ(choice.value, 1);
}

// The label names the mode a click leads to, not the one on show: 注册 (sign up) while the login
// control is visible, 登录 (log in) while the sign-up control is.
TEST_F(Settings, TheSwitchAlwaysNamesTheOtherMode) {
    Start("Main");
    Open();
    EXPECT_TRUE(Shown("ConfigLogin"));
    EXPECT_FALSE(Shown("ConfigSignUp"));
    EXPECT_EQ(d().Text("ConfigConvertSign"), "注册");
    d().Click("ConfigConvertSign");
    EXPECT_FALSE(Shown("ConfigLogin"));
    EXPECT_TRUE(Shown("ConfigSignUp"));
    EXPECT_EQ(d().Text("ConfigConvertSign"), "登录");
    d().Click("ConfigConvertSign");
    EXPECT_TRUE(Shown("ConfigLogin"));
    EXPECT_FALSE(Shown("ConfigSignUp"));
    EXPECT_EQ(d().Text("ConfigConvertSign"), "注册");
}

TEST_F(Settings, TheInputsTakeAnEmailAndAHiddenPassword) {
    Start("Main");
    Open();
    d().Click("ConfigEmail");
    d().Type("li bai@tang.cn");
    d().Click("ConfigPassword");
    d().Type("静夜思");
    // The email field drops the blank as it is typed. Masking changes only how the password is
    // drawn; its text keeps the real characters, which the requests need.
    EXPECT_EQ(Panel().email->text, "libai@tang.cn");
    EXPECT_EQ(Panel().password->text, "静夜思");
    EXPECT_TRUE(Panel().password->masked);
    EXPECT_FALSE(Panel().email->masked);
}

TEST_F(Settings, RefreshFollowsTheToken) {
    Start("City");
    LogIn("旅人", 42, 17);
    Open();
    EXPECT_FALSE(Shown("ConfigSignPanel"));
    EXPECT_EQ(d().Text("ConfigName"), "昵称：旅人 (ID: 42)");
    EXPECT_EQ(d().Text("ConfigPoint"), "碎星：17");
    // Logged out meanwhile (a 401 answer): the next opening shows the sign-up page again.
    d().Click("ConfigClose");
    // Only the token is cleared. The name, the ID and the points stay, which shows that the token
    // alone picks the page.
    Config().userToken.clear();
    Open();
    EXPECT_TRUE(Shown("ConfigSignPanel"));
    EXPECT_FALSE(Shown("ConfigUserPanel"));
}

TEST_F(Settings, AnUnknownActionDoesNothing) {
    Start("City");
    Open();
    const std::string before = SettingsText(Config(), false);
    const std::size_t routines = d().ui().routines().running();
    // Near misses of real names: a capital letter, the first part of "upload-save", "sign-up" with
    // a blank after it. An action has to match in full and exactly.
    for (const char* action : {"", "Login", "upload", "sign-up ", "payload"})
        Panel().OnClickRequest(action);
    d().Frame();
    EXPECT_EQ(SettingsText(Config(), false), before);
    // A request runs as a routine, so an unchanged count shows that none was started.
    EXPECT_EQ(d().ui().routines().running(), routines);
    EXPECT_FALSE(d().Has("Alert"));
}

TEST_F(Settings, TheBonusOnTheTitleIsAJokeAndNoVideo) {
    Start("Main");
    Open();
    const float money = world->data->Save.resource.get("money");
    d().Click("ConfigADMoney");
    ASSERT_TRUE(d().Has("Alert"));
    d().Shot("config-hey-up");
    // An empty text means no problems. The check runs with the alert up, so it covers the long
    // text inside it.
    EXPECT_EQ(test::LayoutProblems(*d().ui().root()), "");
    EXPECT_EQ(d().Text("Alert/TitleBand/Title"), "Hey Up!");
    EXPECT_EQ(d().Text("Alert/Info"), kTitleBonus);
    EXPECT_EQ(world->video.requests, 0);
    EXPECT_FLOAT_EQ(world->data->Save.resource.get("money"), money);
}

TEST_F(Settings, TheBonusInTheCityPaysOnlyForAWatchedVideo) {
    Start("City");
    Open();
    SaveData& city = world->data->Save;
    const float money = city.resource.get("money");
    d().Click("ConfigADMoney");
    EXPECT_EQ(world->video.requests, 1);
    // A skipped video pays nothing and says nothing, and must leave the control ready for the
    // second try below.
    world->video.Skip();
    d().Frame();
    EXPECT_FLOAT_EQ(city.resource.get("money"), money);
    EXPECT_EQ(Remind(), "");

    d().Click("ConfigADMoney");
    d().Click("ConfigClose");  // the video may end after the panel is closed
    world->video.Watch();
    d().Frame();
    const float paid = city.resource.get("money") - money;
    // The prize is drawn, so no single amount can be expected: it is either 120 or something from
    // 150 to 999.
    const bool known = paid == 120 || (paid >= 150 && paid <= 999);
    EXPECT_TRUE(known) << paid;
    const std::string remind = Remind();
    EXPECT_TRUE(remind.starts_with("小钱钱到手，拿到了")) << remind;
    // The cast drops the decimals: 120 must end the reminder as "120", where to_string of the
    // float would give "120.000000". Only the start and the end are compared, which leaves the
    // name of the prize open.
    EXPECT_TRUE(remind.ends_with("奖，共计 " + std::to_string(static_cast<int>(paid)))) << remind;
    EXPECT_FALSE(d().Has("Alert"));
}

// One look of the panel. The name also goes into the screenshot's name, and a scale of 2 is marked
// there by 200.
struct LookCase {
    const char* name;
    const char* scene;
    bool loggedIn;
    float scale;
};

class SettingsLook : public Settings, public ::testing::WithParamInterface<LookCase> {};

TEST_P(SettingsLook, NothingIsCutOrOverlapping) {
    const LookCase& c = GetParam();
    Start(c.scene, c.scale);
    // A long name, a seven-digit ID and six-digit points stretch the labels, so text that would be
    // cut or run into its neighbour shows up here.
    if (c.loggedIn) LogIn("一位名字相当长的旅人", 1234567, 999999);
    Open();
    d().Frame(2);
    d().Shot(std::string("config-") + c.name);
    EXPECT_EQ(test::LayoutProblems(*d().ui().root()), "");
}

// The names become part of the test names, where the framework takes only letters, digits and
// underscores and wants each one to be unique.
INSTANTIATE_TEST_SUITE_P(Looks, SettingsLook,
                         ::testing::Values(LookCase{"TitleLoggedOut", "Main", false, 1},
                                           LookCase{"TitleLoggedOut200", "Main", false, 2},
                                           LookCase{"CityLoggedIn", "City", true, 1},
                                           LookCase{"CityLoggedIn200", "City", true, 2},
                                           LookCase{"CityLoggedOut", "City", false, 1},
                                           LookCase{"TitleLoggedIn200", "Main", true, 2}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace qm
