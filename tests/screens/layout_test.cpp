// Every scene and every pop-up kind, at 100 % and 200 % UI scale: nothing outside the canvas,
// no text cut off, no two texts over each other.
#include <gtest/gtest.h>

#include <tuple>

#include "managers/gui_manager.h"
#include "support/case_name.h"
#include "support/game_world.h"
#include "ui/layout_check.h"

namespace qm {
namespace {

using test::PrintTo;

// Each problem starts on a new line, the first one too, to stand clear of GoogleTest's own
// message.
std::string Problems(const std::vector<std::string>& problems) {
    std::string all;
    for (const std::string& p : problems)
        all += "\n  " + p;
    return all;
}

// Goes into picture names and case names. GoogleTest takes only letters, digits and underscores in
// the latter, so there is no percent sign.
std::string ScaleName(float scale) {
    return scale > 1 ? "200" : "100";
}

// Read from Scenes(), so a scene added there gets its layout cases with no change here. The name
// becomes part of a case name and has to keep to the characters GoogleTest allows.
std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    for (const SceneEntry& s : Scenes())
        names.emplace_back(s.name);
    return names;
}

class EveryScene : public ::testing::TestWithParam<std::tuple<std::string, float>> {};

TEST_P(EveryScene, FitsTheCanvasWithNothingCutOrOverlapping) {
    const auto& [scene, scale] = GetParam();
    test::UiDriver d(scale);
    test::GameWorld world(d);
    world.Open(scene, 3);
    // Without this stop, a scene that failed to open would have another one's layout measured
    // under its name.
    ASSERT_EQ(d.ui().ActiveScene(), scene);
    d.Shot("layout-" + scene + "-" + ScaleName(scale));
    const std::vector<std::string> problems = ui::CheckLayout(*d.ui().root());
    EXPECT_TRUE(problems.empty()) << Problems(problems);
}

// Combine pairs each scene with both scales, so a scene named City runs as CityAt100 and
// CityAt200.
INSTANTIATE_TEST_SUITE_P(Screens, EveryScene,
                         ::testing::Combine(::testing::ValuesIn(SceneNames()),
                                            ::testing::Values(1.0f, 2.0f)),
                         [](const auto& p) {
                             return std::get<0>(p.param) + "At" + ScaleName(std::get<1>(p.param));
                         });

// The pop-ups with the longest texts the game shows, over a scene.
struct PopupCase {
    // A plain function pointer, so the entries have to be lambdas without captures. Each is handed
    // the GUIManager of the world made in its own test.
    const char* name;
    void (*open)(GUIManager&);
};

// Thirty times a sentence of 20 characters makes 600 without a line break, so the text has to wrap
// as well as scroll.
std::string Long() {
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "很长的消息会在消息框里滚动，不会被截断。";
    return text;
}

const PopupCase kPopups[] = {
    {"Alert", [](GUIManager& g) { g.SetAlert("提示", "　　阁下，这是一个消息框。"); }},
    {"LongAlert", [](GUIManager& g) { g.SetAlert("长消息", Long()); }},
    {"Confirm",
     [](GUIManager& g) {
         g.SetConfirm("流民到来",
                      "一群流民来到了领地附近，他们派人过来询问，是否可以入城讨生活。\n\n"
                      "　　传讯官大致看了一眼，有12位流浪的人聚集在外面。如果您允许他们进来，"
                      "需要一天来安置。",
                      {}, {}, "驱赶", "安置");
     }},
    {"InputConfirm",
     [](GUIManager& g) { g.SetInputConfirm("修改名字", "请输入新的名字：", {}, {}); }},
    {"Remind", [](GUIManager& g) { g.SetRemind("经验已获得！英雄升到了第三级，属性全面提升。"); }},
};

class EveryPopup : public ::testing::TestWithParam<std::tuple<PopupCase, float>> {};

TEST_P(EveryPopup, FitsTheCanvasWithNothingCutOrOverlapping) {
    const auto& [popup, scale] = GetParam();
    test::UiDriver d(scale);
    test::GameWorld world(d);
    world.Open("Gallery", 1);
    popup.open(world.gui);
    d.Frame(3);
    d.Shot(std::string("popup-") + popup.name + "-" + ScaleName(scale));
    // The check starts at the root, so the scene under the pop-up is measured along with it.
    const std::vector<std::string> problems = ui::CheckLayout(*d.ui().root());
    EXPECT_TRUE(problems.empty()) << Problems(problems);
}

INSTANTIATE_TEST_SUITE_P(Popups, EveryPopup,
                         ::testing::Combine(::testing::ValuesIn(kPopups),
                                            ::testing::Values(1.0f, 2.0f)),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).name) + "At" +
                                    ScaleName(std::get<1>(p.param));
                         });

}  // namespace
}  // namespace qm
