/*
 * Drives the title screen by clicks, typing and frames, then checks its labels, pop-ups, city and
 * store files and log. Start builds a driver and a game world over the test's own scratch folder
 * and opens "Main". Tests find nodes by name through d() and compare what they show with the save
 * in memory and the files in the folder. A file that the start itself has to find is written
 * before Start; WriteCity comes after it, since it needs the world's services. The parameterised
 * suites build on the same fixture.
 */
#include "screens/main_screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "core/io/files.h"
#include "core/io/save_text.h"
#include "managers/popups.h"
#include "support/case_name.h"
#include "support/game_world.h"
#include "support/plain_scene.h"
#include "support/recording.h"
#include "support/tool_runner.h"
#include "ui/layout_check.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::PrintTo;

// Takes the tips from the content folder itself, so the tests hold no second copy of the list.
// Without the file or its key the JSON library throws, and the fixture fails while it is being
// built.
std::vector<std::string> TipsOfTheContent() {
    std::ifstream in(std::string(QM_CONTENT_DIR) + "/tips.json");
    return nlohmann::json::parse(in).at("dissuasionList").get<std::vector<std::string>>();
}

// A read that fails gives a fixed text instead of an error, so a comparison of contents fails
// readably rather than dereferencing an empty result.
std::string Bytes(const fs::path& file) {
    Result<std::string> bytes = ReadFileBytes(file);
    return bytes ? *bytes : std::string("(missing)");
}

// The title in a data folder of its own, as the game starts it. The city scene is another
// screen's: where it is not there, an empty one stands in, so the switch can be seen.
class Title : public ::testing::Test {
protected:
    // The world is built on the driver, so the driver comes first. The fixed seed 7 makes the
    // drawn tips the same in every run. To call this twice in one test, reset the world and then
    // the driver beforehand.
    void Make(float scale = 1) {
        driver.emplace(scale);
        world.emplace(*driver, 7, folder);
        if (!d().ui().HasScene("City")) {
            d().ui().RegisterScene("City", [] { return std::make_unique<test::PlainScene>(); });
        }
    }
    // A test that has to change the world before the title opens calls Make and world->Open
    // itself.
    void Start(float scale = 1) {
        Make(scale);
        world->Open("Main");
    }
    test::UiDriver& d() { return *driver; }
    DataManager& data() { return *world->data; }
    // The cast is unchecked: it holds only while the title is the scene, not after a switch to the
    // city.
    Main& Screen() { return *static_cast<Main*>(d().ui().scene()); }
    std::string Info() { return d().Text("info"); }
    fs::path cityFile() const { return folder / "save.data"; }
    // A city file as the game writes it, with a mark to find it by.
    void WriteCity(float money) {
        // This is a city of its own, not data().Save, so afterwards file and memory differ and a
        // test can tell which of them a button used. A failed ASSERT leaves only this helper; the
        // test goes on.
        SaveData city(data().services());
        city.resource["money"] = money;
        ASSERT_TRUE(WriteCityFile(cityFile(), city, false));
    }
    // Several toasts can carry the name "Remind" at once, so all of the root's children are
    // searched for the text, passing over those already destroyed.
    bool Reminded(const std::string& text) {
        for (const auto& n : d().ui().root()->children()) {
            if (n->name == "Remind" && !n->destroyed() && d().Text(*n) == text) return true;
        }
        return false;
    }

    // Declaration order matters: folder is made from dir, and log is there before the world, so it
    // catches the start's lines. Destruction runs backwards: world, driver, log, and the scratch
    // folder last.
    test::ScratchDir dir{"title"};
    const fs::path folder{dir.path()};
    test::LogCapture log;
    std::optional<test::UiDriver> driver;
    std::optional<test::GameWorld> world;
    const std::vector<std::string> tips = TipsOfTheContent();
};

// The scratch folder holds no store profile, so the title offers the login, shows no account
// control and says that nobody is logged in.
TEST_F(Title, OpensWithATipTheVersionAndTheStoreReady) {
    Start();
    EXPECT_EQ(Screen().dissuasionList, tips);
    EXPECT_NE(std::find(tips.begin(), tips.end(), Info()), tips.end()) << Info();
    EXPECT_EQ(d().Text("miniVer"), "70");
    EXPECT_FALSE(Screen().tapQuickLogin->visible);
    EXPECT_TRUE(world->store.initialised());
    EXPECT_TRUE(d().Has("TapQuickLogin"));
    EXPECT_FALSE(d().Has("LoginGame"));
    EXPECT_FALSE(d().Has("Alert"));
    ASSERT_TRUE(d().Has("Remind"));
    EXPECT_EQ(d().Text("Remind"), "未登录");
    EXPECT_FLOAT_EQ(d().Get("Remind").PanelAs<Remind>()->_rate, 1.8f);
    EXPECT_EQ(d().ui().ActiveScene(), "Main");
    EXPECT_TRUE(data().pause);  // no day passes on the title
    d().Shot("title");
}

TEST_F(Title, AProfileKeptFromBeforeIsRemindedAndShownOnItsControl) {
    LocalStoreRecord kept;
    kept.name = "鹅毛";
    // Has to be written before Start, because the toast and the account control checked below come
    // from the profile found while the title opens.
    ASSERT_TRUE(WriteLocalStoreFile(LocalStore::FileIn(folder), kept));
    Start();
    EXPECT_EQ(d().Text("Remind"), "登录成功");
    EXPECT_FALSE(d().Has("TapQuickLogin"));
    EXPECT_EQ(d().Text("LoginGame"), "账号：鹅毛");
}

// The tips come from the game's one random source: with its seed, a few hundred draws show
// every tip, the first and the last included.
TEST_F(Title, EveryTipCanAppear) {
    Start();
    std::set<std::string> seen{Info()};
    // One press and one refusal make one draw. The loop ends early once as many texts are seen as
    // there are tips; comparing whole sets also catches a text that is not in the list.
    for (int i = 0; i < 300 && seen.size() < tips.size(); ++i) {
        d().Click("NewGame");
        d().Click("Confirm/Cancel");
        seen.insert(Info());
    }
    EXPECT_EQ(seen, std::set<std::string>(tips.begin(), tips.end()));
}

TEST_F(Title, DecliningTheOverwriteLeavesTheOldCityAndOnlyChangesTheTip) {
    Start();
    WriteCity(4321);
    // Taken after WriteCity, so the five refusals below are measured against the old city's exact
    // bytes.
    const std::string before = Bytes(cityFile());
    std::set<std::string> shown;
    for (int i = 0; i < 5; ++i) {
        d().Click("NewGame");
        EXPECT_EQ(d().Text("Confirm/TitleBand/Title"), "警告");
        EXPECT_EQ(d().Text("Confirm/Info"), "存在旧存档，确认覆盖吗？");
        EXPECT_EQ(d().Text("Confirm/Cancel"), "不需要");
        EXPECT_EQ(d().Text("Confirm/Sure"), "需要！");
        d().Click("Confirm/Cancel");
        EXPECT_FALSE(d().Has("Confirm"));
        shown.insert(Info());
    }
    EXPECT_GT(shown.size(), 1u);  // a new tip each time, not the same one kept
    for (const std::string& tip : shown)
        EXPECT_NE(std::find(tips.begin(), tips.end(), tip), tips.end()) << tip;
    EXPECT_EQ(Bytes(cityFile()), before);
    EXPECT_EQ(d().ui().ActiveScene(), "Main");
}

// moreMoney and moreLand are added to what the reset city holds; they are not totals. wantTutorial
// is the value expected in the save after the choice.
struct NewCityCase {
    const char* name;
    bool tutorial;
    int wantTutorial;
    float moreMoney;
    float moreLand;
};

class NewCity : public Title, public ::testing::WithParamInterface<NewCityCase> {};

// Two pop-ups follow each other under the same name "Confirm": the first asks about overwriting,
// the second about the tutorial. The same path therefore answers a different question at each
// step.
TEST_P(NewCity, IsWrittenThenStartsWithTheChoiceAndEntersTheCity) {
    const NewCityCase& c = GetParam();
    Start();
    WriteCity(4321);
    d().Click("NewGame");
    d().Click("Confirm/Sure");
    EXPECT_EQ(Info(), "正在新建存档");
    EXPECT_EQ(d().Text("Confirm/TitleBand/Title"), "来自王国的询问");
    EXPECT_EQ(d().Text("Confirm/Info"),
              "我们听说了您的事迹，如果有需要，我们会让行政部门派遣新的指导官。\n（完成教程每个步"
              "骤都会获得一些资源；若无需教程，将一次性获得金币1000枚、土地60块。备注：新人请先玩"
              "教程）");
    EXPECT_EQ(d().Text("Confirm/Cancel"), "放 弃");
    EXPECT_EQ(d().Text("Confirm/Sure"), "确 定");
    // The old city is gone from the file already, replaced by a reset one; the choice is made
    // in memory after it was written.
    Result<SaveData> read = ReadCityFile(cityFile(), data().services());
    // Stops the test here on a failed read, since the result is dereferenced next.
    ASSERT_TRUE(read) << read.message();
    const SaveData& reset = *read;
    EXPECT_NE(reset.resource.get("money"), 4321);
    EXPECT_EQ(reset.tutorial, 0);

    // In this second pop-up Cancel does not go back: it declines the tutorial and still enters the
    // city.
    d().Click(c.tutorial ? "Confirm/Sure" : "Confirm/Cancel");
    const SaveData& city = data().Save;
    EXPECT_EQ(city.tutorial, c.wantTutorial);
    // The file read above is the baseline. Without the tutorial the save in memory must hold its
    // money plus 1000, and its area and idle area plus 60 each.
    EXPECT_FLOAT_EQ(city.resource.get("money"), reset.resource.get("money") + c.moreMoney);
    EXPECT_FLOAT_EQ(city.area, reset.area + c.moreLand);
    EXPECT_FLOAT_EQ(city.areaIdle, reset.areaIdle + c.moreLand);
    EXPECT_EQ(d().ui().ActiveScene(), "City");
    d().Frame();
    // The folder began without a store file, so the first play counts 1.
    EXPECT_EQ(ReadLocalStoreFile(LocalStore::FileIn(folder))->plays, 1);
    EXPECT_TRUE(log.Contains(log::Level::Info, "code: 0 error Message: "));
}

// The second row repeats what the pop-up promises to those who skip the tutorial: 1000 coins and
// 60 plots of land. With the tutorial nothing is added at this point.
INSTANTIATE_TEST_SUITE_P(Title, NewCity,
                         ::testing::Values(NewCityCase{"WithTheTutorial", true, 0, 0, 0},
                                           NewCityCase{"WithoutTheTutorial", false, -1, 1000, 60}),
                         test::CaseName());

// WriteCity touches only the file, so 4321 can reach data().Save only by being loaded.
TEST_F(Title, LoadGameEntersTheSavedCityAndTellsThatPlayBegins) {
    Start();
    WriteCity(4321);
    d().Click("LoadGame");
    EXPECT_FLOAT_EQ(data().Save.resource.get("money"), 4321);
    EXPECT_EQ(d().ui().ActiveScene(), "City");
    EXPECT_EQ(ReadLocalStoreFile(LocalStore::FileIn(folder))->plays, 1);
}

// No file at all is not treated as a broken one: a new city is written and entered, while
// unreadable content keeps the player on the title, as BrokenCity shows.
TEST_F(Title, LoadGameWithoutACityFileWritesANewOne) {
    Start();
    d().Click("LoadGame");
    EXPECT_TRUE(FileExists(cityFile()));
    EXPECT_EQ(d().ui().ActiveScene(), "City");
}

// The data folder outlives the world: a city played and quit is the one a new start loads.
TEST_F(Title, ACityQuitIsLoadedAgainAfterARestart) {
    Start();
    d().Click("NewGame");
    d().Click("Confirm/Sure");
    d().Click("Confirm/Sure");  // with the tutorial
    ASSERT_EQ(d().ui().ActiveScene(), "City");
    data().Save.resource["money"] = 777;
    data().Save.tutorial = 2;
    data().OnApplicationQuit();  // writes the city, as quitting from the city does
    // The world goes first because it was built on the driver. The folder belongs to the fixture
    // and stays, so the second Start finds the files of the first.
    world.reset();
    driver.reset();

    Start();
    EXPECT_NE(data().Save.resource.get("money"), 777);  // a start makes a fresh city first
    d().Click("LoadGame");
    EXPECT_EQ(d().ui().ActiveScene(), "City");
    EXPECT_FLOAT_EQ(data().Save.resource.get("money"), 777);
    EXPECT_EQ(data().Save.tutorial, 2);
    // One play from NewGame before the restart and one from LoadGame after it: the count carries
    // over in the store file.
    EXPECT_EQ(ReadLocalStoreFile(LocalStore::FileIn(folder))->plays, 2);
}

TEST_F(Title, CopySaveDataPutsTheIndentedSaveOnTheClipboard) {
    Start();
    WriteCity(4321);
    std::string clipboard;
    // The callback holds a reference to a local string, so it is good only until this test body
    // ends.
    d().ui().setClipboard = [&](const std::string& text) { clipboard = text; };
    d().Click("CopySaveData");
    EXPECT_EQ(Info(), "存档复制完毕，请发到论坛或者群里吧！");
    // Together with the next check this shows that the button reads the city file into data().Save
    // first: 4321 was only in the file, yet the clipboard equals the text of the save in memory.
    EXPECT_EQ(clipboard, CityText(data().Save, true));
    EXPECT_NE(clipboard.find("\n  \"resource\": {\n    \"money\": 4321"), std::string::npos);
    EXPECT_EQ(d().ui().ActiveScene(), "Main");
}

// button is the node to press, info the line the title shows after the failure.
struct BrokenCityCase {
    const char* name;
    const char* button;
    const char* info;
};

class BrokenCity : public Title, public ::testing::WithParamInterface<BrokenCityCase> {};

// The alert names the problem; the file is left as it was and the title stays.
TEST_P(BrokenCity, IsToldAndLeftUntouched) {
    const BrokenCityCase& c = GetParam();
    Start();
    const std::string broken = "not a city at all";
    // Written raw, so it lacks the header a city file needs. The temporary stream closes at the
    // end of the statement, so the bytes are on disk before the click.
    std::ofstream(cityFile(), std::ios::binary) << broken;
    // A mark rather than an empty string, so even a copy of empty text would be noticed.
    std::string clipboard = "untouched";
    d().ui().setClipboard = [&](const std::string& text) { clipboard = text; };
    // Kept to show that a failed read does not replace the city in memory.
    const float money = data().Save.resource.get("money");
    d().Click(c.button);
    ASSERT_TRUE(d().Has("Alert"));
    EXPECT_EQ(d().Text("Alert/TitleBand/Title"), "存档无法使用");
    const std::string text = d().Text("Alert/Info");
    EXPECT_NE(text.find("没有被改动"), std::string::npos) << text;
    EXPECT_NE(text.find(cityFile().string() + ": bad header"), std::string::npos) << text;
    EXPECT_EQ(Info(), c.info);
    d().Click("Alert/Close");
    d().Frame();
    EXPECT_EQ(d().ui().ActiveScene(), "Main");
    EXPECT_EQ(Bytes(cityFile()), broken);
    EXPECT_EQ(clipboard, "untouched");
    EXPECT_FLOAT_EQ(data().Save.resource.get("money"), money);
    EXPECT_FALSE(fs::exists(LocalStore::FileIn(folder)));  // play never began
}

INSTANTIATE_TEST_SUITE_P(Title, BrokenCity,
                         ::testing::Values(BrokenCityCase{"LoadGame", "LoadGame", "存档加载失败"},
                                           BrokenCityCase{"CopySaveData", "CopySaveData",
                                                          "存档复制失败"}),
                         test::CaseName());

TEST_F(Title, ABrokenSettingsFileIsToldOnceWithTheProblemAndWhereItWasKept) {
    // Comes before Start, since the settings are read while the game starts.
    std::ofstream(folder / "config.data", std::ios::binary) << "broken settings";
    Start();
    ASSERT_TRUE(d().Has("Alert"));
    EXPECT_EQ(d().Text("Alert/TitleBand/Title"), "设置文件无法读取");
    const std::string text = d().Text("Alert/Info");
    // The path is dereferenced below, so the test stops here if no copy was kept.
    ASSERT_TRUE(data().settingsKeptAs());
    EXPECT_NE(text.find("问题：" + (folder / "config.data").string() + ": bad header"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("坏的文件已另存为：" + data().settingsKeptAs()->string()),
              std::string::npos)
        << text;
    EXPECT_EQ(Bytes(*data().settingsKeptAs()), "broken settings");
    d().Click("Alert/Close");
    // Leaving for the credits and opening the title again shows that the alert belongs to the
    // start, not to each opening of the screen.
    d().Click("GotoCredits");
    world->Open("Main");
    EXPECT_FALSE(d().Has("Alert"));
}

// cancel chooses the way to fail: true presses Cancel in the login window, false confirms a name
// while the profile cannot be stored.
struct LoginCase {
    const char* name;
    bool cancel;
    const char* info;
};

class FailedLogin : public Title, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(FailedLogin, ShowsItsTextAndLeavesPlayOpen) {
    const LoginCase& c = GetParam();
    if (!c.cancel) fs::create_directories(LocalStore::FileIn(folder));  // cannot be written
    Start();
    d().Click("TapQuickLogin");
    if (c.cancel) {
        d().Click("StoreLoginWindow/Cancel");
    } else {
        d().Click("StoreLoginWindow/Name");
        d().Type("城主");
        d().Click("StoreLoginWindow/Sure");
    }
    d().Frame();
    EXPECT_EQ(Info(), c.info);
    // Only the service's own error is logged with its code: the cancel's.
    EXPECT_EQ(log.Contains(log::Level::Warning, "encounter exception:"), c.cancel);
    EXPECT_EQ(log.Contains(log::Level::Warning, "encounter exception:80002 message:"), c.cancel);
    EXPECT_EQ(log.Contains(log::Level::Info, "登录取消"), c.cancel);
    // A failed login can be tried again and does not bar the way into the city.
    EXPECT_TRUE(d().Has("TapQuickLogin"));
    d().Click("LoadGame");
    EXPECT_EQ(d().ui().ActiveScene(), "City");
}

INSTANTIATE_TEST_SUITE_P(
    Title, FailedLogin,
    ::testing::Values(LoginCase{"Cancelled", true, "登录取消，无法完成防沉迷认证"},
                      LoginCase{"Failed", false, "登录失败，无法完成防沉迷认证"}),
    test::CaseName());

TEST_F(Title, ALoginShowsTheAccountControlWhichQueriesTheProfileAgain) {
    Start();
    d().Click("TapQuickLogin");
    d().Click("StoreLoginWindow/Name");
    d().Type("城主");
    d().Click("StoreLoginWindow/Sure");
    d().Frame();
    EXPECT_EQ(Info(), "登录成功");
    EXPECT_TRUE(log.Contains(log::Level::Info, "商店账号登录成功"));
    EXPECT_FALSE(d().Has("TapQuickLogin"));
    // Right after the login the control shows no name; pressing it asks for the profile again, and
    // the name is there once that has answered.
    EXPECT_EQ(d().Text("LoginGame"), "已登录");
    d().Click("LoginGame");
    EXPECT_EQ(Info(), "您已登录");
    d().Frame();
    EXPECT_EQ(d().Text("LoginGame"), "账号：城主");
    // The start already raised a toast for not being logged in, so the text is looked for among
    // all toasts instead of reading just one.
    EXPECT_TRUE(Reminded("登录成功"));
}

TEST_F(Title, TheStoreSettingsReachTheClientAndTheTokenNeverTheLog) {
    Make();
    // Set between Make and Open, because the title hands the settings to the store client as it
    // opens.
    world->storeSettings = {"client-7", "0123456789abcdefghij0123456789ABCDEFGHIJ", "host.test"};
    world->Open("Main");
    EXPECT_TRUE(log.Contains(log::Level::Info, "client-7"));
    EXPECT_TRUE(log.Contains(log::Level::Info, "host.test"));
    // Looks for the first half of the token only, so a shortened token in the log would fail as
    // well.
    for (const auto& [level, line] : log.lines)
        EXPECT_EQ(line.find("0123456789abcdefghij"), std::string::npos) << line;
}

class TitleLayout : public Title, public ::testing::WithParamInterface<float> {
protected:
    // Lets the screen settle, keeps a picture of it, and checks its layout.
    void Look(const std::string& name) {
        d().Frame(2);
        // The suffix keeps the pictures of the two scales apart.
        d().Shot(name + (GetParam() > 1 ? "-200" : "-100"));
        const std::vector<std::string> problems = ui::CheckLayout(*d().ui().root());
        EXPECT_TRUE(problems.empty()) << name << ": " << ::testing::PrintToString(problems);
    }
};

// The title in each of its states and with each of its pop-ups.
TEST_P(TitleLayout, FitsInEachStateAndWithEachPopUp) {
    // One run walks through all the states, so the order counts. The settings are broken before
    // Start to get the first alert, the city after it to get the second, and each alert is closed
    // before the next click.
    std::ofstream(folder / "config.data", std::ios::binary) << "broken settings";
    Start(GetParam());
    std::ofstream(cityFile(), std::ios::binary) << "not a city at all";
    Look("title-broken-settings");
    d().Click("Alert/Close");
    d().Click("LoadGame");
    Look("title-broken-city");
    d().Click("Alert/Close");
    d().Click("TapQuickLogin");
    Look("title-login");
    d().Click("StoreLoginWindow/Name");
    d().Type("城主");
    d().Click("StoreLoginWindow/Sure");
    d().Frame();
    d().Click("LoginGame");
    Look("title-logged-in");
    d().Click("NewGame");
    Look("title-overwrite");
    // Agreeing to overwrite replaces the broken city file and brings up the tutorial question, the
    // last state to look at.
    d().Click("Confirm/Sure");
    Look("title-inquiry");
}

// GoogleTest allows only letters, digits and underscores in these names, so the scale is spelled
// as a word instead of 1.0 or 2.0.
INSTANTIATE_TEST_SUITE_P(Title, TitleLayout, ::testing::Values(1.0f, 2.0f),
                         [](const auto& p) { return p.param > 1 ? "At200" : "At100"; });

}  // namespace
}  // namespace qm
