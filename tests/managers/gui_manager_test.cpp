/*
 * Drives GUIManager's pop-ups in a live UI tree with simulated clicks, typing, keys and frames.
 * The fixture loads scene A, runs a frame and hands the scene's root to the manager, which puts
 * each pop-up under that root. Tests then open a pop-up, usually run a frame before using it,
 * press its buttons by path, and look at the tree and at what the callbacks recorded. A closed
 * pop-up must be gone from the tree, and a scene change must take open ones along without running
 * their callbacks.
 */
#include <gtest/gtest.h>

#include "managers/gui_manager.h"
#include "managers/popups.h"
#include "support/recording.h"
#include "support/ui_driver.h"

namespace qm {
namespace {

// A scene whose whole screen counts clicks.
class ClickScene final : public ui::Panel {
public:
    void Build(ui::Node& root) override {
        // Stretched over the whole root, so a click that gets past a pop-up is counted wherever it
        // lands.
        ui::Node& behind = root.Add("Behind");
        behind.Stretch();
        behind.onClick = [this] { ++clicksBehind; };
    }
    int clicksBehind = 0;
};

class Popups : public ::testing::Test {
protected:
    void SetUp() override {
        d.ui().RegisterScene("A", [] { return std::make_unique<ClickScene>(); });
        d.ui().RegisterScene("B", [] { return std::make_unique<ClickScene>(); });
        d.ui().LoadScene("A");
        d.Frame();
        gui.RefreshNewScene(*d.ui().root());
    }
    // The cast holds because both registered scenes make a ClickScene.
    ClickScene& Scene() { return *static_cast<ClickScene*>(d.ui().scene()); }
    // Looks at the root's direct children only and skips nodes already marked destroyed, which can
    // still be in the list. The result keeps child order, in which a later pop-up lies on top of
    // an earlier one.
    std::vector<ui::Node*> Named(const std::string& name) {
        std::vector<ui::Node*> out;
        for (const auto& c : d.ui().root()->children()) {
            if (c->name == name && !c->destroyed()) out.push_back(c.get());
        }
        return out;
    }

    test::UiDriver d;
    // Declared after d because it uses d's UI: it is built after the driver and destroyed before
    // it.
    GUIManager gui{d.ui()};
};

TEST_F(Popups, TwoAlertsStackAndCloseOnTheirOwnButtons) {
    std::vector<std::string> closed;
    gui.SetAlert("第一", "一", [&] { closed.push_back("first"); });
    gui.SetAlert("第二", "二", [&] { closed.push_back("second"); });
    d.Frame();
    auto alerts = Named("Alert");
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(d.Text(*alerts[1]->Find("Title")), "第二");  // the later one is on top
    // Closes the later alert first, so the recorded order, second then first, shows that each
    // button ends its own alert and runs its own callback.
    d.Click(*alerts[1]->Find("Close"));
    EXPECT_EQ(closed, std::vector<std::string>{"second"});
    ASSERT_EQ(Named("Alert").size(), 1u);
    d.Click(*Named("Alert")[0]->Find("Close"));
    EXPECT_EQ(closed, (std::vector<std::string>{"second", "first"}));
    EXPECT_TRUE(Named("Alert").empty());
}

TEST_F(Popups, APopupDimsTheScreenAndTakesThePointer) {
    gui.SetAlert("提示", "内容");
    d.Frame();
    // Goes to the inner driver because the refusal is the expected result: it returns a Status
    // whose message names the covering node.
    const Status behind = d.driver().Click(d.Get("Behind"));
    EXPECT_NE(behind.message().find("covered by Alert"), std::string::npos) << behind.message();
    // Sends raw pointer events past the driver's check for covered nodes, so the UI's own hit
    // testing has to keep the click from the scene.
    d.ui().PointerDown({10, 10});
    d.ui().PointerUp({10, 10});
    EXPECT_EQ(Scene().clicksBehind, 0);
}

TEST_F(Popups, AConfirmationRunsOnlyTheChosenCallback) {
    int sure = 0, cancel = 0;
    gui.SetConfirm(
        "确认", "要这样吗？", [&] { ++sure; }, [&] { ++cancel; });
    d.Frame();
    EXPECT_EQ(d.Text("Confirm/Cancel"), "放 弃");
    EXPECT_EQ(d.Text("Confirm/Sure"), "确 定");
    d.Click("Confirm/Sure");
    EXPECT_EQ(sure, 1);
    EXPECT_EQ(cancel, 0);
    EXPECT_FALSE(d.Has("Confirm"));
    // The last two arguments replace the default button labels, the cancel label coming first.
    gui.SetConfirm(
        "确认", "再来", [&] { ++sure; }, {}, "停止", "强拆");
    d.Frame();
    EXPECT_EQ(d.Text("Confirm/Cancel"), "停止");
    d.Click("Confirm/Cancel");  // no cancel callback: it only closes
    EXPECT_EQ(sure, 1);
    EXPECT_FALSE(d.Has("Confirm"));
}

TEST_F(Popups, ACallbackMayOpenTheNextPopup) {
    // The alert is opened while the confirmation is still handling its click. Closing the
    // confirmation must not take the new pop-up with it.
    gui.SetConfirm("一", "", [&] { gui.SetAlert("二", ""); }, {});
    d.Frame();
    d.Click("Confirm/Sure");
    EXPECT_FALSE(d.Has("Confirm"));
    EXPECT_EQ(d.Text("Alert/Title"), "二");
}

TEST_F(Popups, AnEmptyPromptIsConfirmedWithAnEmptyString) {
    // The optional tells a callback that never ran from one that ran with an empty string.
    std::optional<std::string> got;
    gui.SetInputConfirm("改名", "新的名字：", [&](const std::string& s) { got = s; }, {});
    d.Frame();
    EXPECT_EQ(d.ui().Find("InputConfirm/Input")->As<ui::TextInput>()->placeholder, "请输入...");
    d.Click("InputConfirm/Sure");
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, "");
    gui.SetInputConfirm("改名", "", [&](const std::string& s) { got = s; }, {});
    d.Frame();
    // Clicks the field before typing so that it has the focus.
    d.Click("InputConfirm/Input");
    d.Type("阿飞");
    d.Click("InputConfirm/Sure");
    EXPECT_EQ(*got, "阿飞");
}

TEST_F(Popups, AToastIsGoneExactly625FramesAfterItAppeared) {
    gui.SetRemind("经验已获得！");
    ASSERT_EQ(Named("Remind").size(), 1u);
    ui::Node* toast = Named("Remind")[0];
    EXPECT_FLOAT_EQ(toast->opacity, 1);
    // By frame 400 the fade is under way, so the opacity lies between the two bounds.
    d.Frame(400);
    EXPECT_GT(toast->opacity, 0.3f);
    EXPECT_LT(toast->opacity, 0.9f);
    // Makes 624 frames in all, the last at which the toast still exists; the one after removes it.
    // toast must not be used beyond that point.
    d.Frame(224);
    EXPECT_EQ(Named("Remind").size(), 1u);
    d.Frame(1);
    EXPECT_TRUE(Named("Remind").empty());
    EXPECT_EQ(d.ui().routines().running(), 0u);
}

// Two notices in one place would print over each other: the new one takes the old one's place.
TEST_F(Popups, ANewToastReplacesOneStillShowing) {
    gui.SetRemind("本期奖券还未开奖哦！");
    d.Frame(10);
    gui.SetRemind("308 金币购买一次哦！");
    d.Frame();
    ASSERT_EQ(Named("Remind").size(), 1u);
    EXPECT_EQ(d.Text("Remind/Info"), "308 金币购买一次哦！");
}

// Half faded, the toast is one even tone from its edge inwards: nothing under its surface
// shows through.
TEST_F(Popups, AFadingToastIsEvenToItsEdges) {
    d.ui().root()->Attach<ui::Image>(d.ui().theme().palette.parchment);  // light, so it shows
    gui.SetRemind("经验已获得！");
    d.Frame(430);
    ui::Node* toast = Named("Remind")[0];
    // Makes sure the toast is see-through enough for a layer beneath it to show as a different
    // tone.
    ASSERT_LT(toast->opacity, 0.7f);
    const ui::Rect r = toast->rect();
    const SDL_Surface* s = d.window().surface();
    // Reads one 32-bit pixel. The pitch counts bytes, and rows may be padded, so the row is found
    // on a byte pointer before the cast.
    auto at = [&](float x, float y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const std::uint8_t*>(s->pixels) + static_cast<int>(y) * s->pitch);
        return row[static_cast<int>(x)];
    };
    // Surfaces drawn in pieces may differ by a step of rounding, no more.
    auto near = [](Uint32 a, Uint32 b) {
        // Compares the three low bytes one by one and ignores the top one. Values 0x80 and 0x82
        // count as near, 0x80 and 0x83 do not.
        for (int shift : {0, 8, 16}) {
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                         static_cast<int>((b >> shift) & 0xFF)) > 2)
                return false;
        }
        return true;
    };
    const float mid = r.y + r.h / 2;
    const Uint32 inside = at(r.x + 40, mid);
    EXPECT_TRUE(near(at(r.x + 3, mid), inside));
    EXPECT_TRUE(near(at(r.x + 40, r.y + 2), inside));
    EXPECT_TRUE(near(at(r.Right() - 4, mid), inside));
    // The counter-check: if the scene had the same tone as the toast, the three comparisons above
    // would prove nothing.
    EXPECT_FALSE(near(at(r.x - 3, mid), inside));  // the scene beside it
}

TEST_F(Popups, ALongMessageScrolls) {
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "这是一段很长的说明文字，用来检查消息框能否滚动。";
    gui.SetAlert("长消息", text);
    d.Frame(2);
    ui::Node& body = *d.ui().Find("Alert/Body");
    // The body stops growing at 420 and the rest of the text is reached by scrolling.
    EXPECT_FLOAT_EQ(body.rect().h, 420);
    auto* scroll = body.As<ui::ScrollArea>();
    EXPECT_GT(scroll->MaxOffset(body), 200);
    // Wheel takes no position, so the pointer is first moved over the body. A negative turn
    // scrolls down the text, which raises the offset from 0.
    d.ui().PointerMove(body.rect().Center());
    d.ui().Wheel(-3);
    d.Frame();
    EXPECT_GT(scroll->offset, 0);
}

TEST_F(Popups, ASceneChangeRemovesPopupsWithoutTheirCallbacks) {
    int called = 0;
    gui.SetAlert("a", "b", [&] { ++called; });
    gui.SetRemind("c");
    d.Frame();
    d.ui().LoadScene("B");
    d.Frame(3);
    EXPECT_TRUE(Named("Alert").empty());
    EXPECT_TRUE(Named("Remind").empty());
    EXPECT_EQ(called, 0);
    // The toast's fade was still running at the change, so it must have been stopped along with
    // its node.
    EXPECT_EQ(d.ui().routines().running(), 0u);
    // Pop-ups now go to the new scene's root.
    gui.SetAlert("新场景", "");
    EXPECT_EQ(Named("Alert").size(), 1u);
}

// Counts into an int owned by the test, because the tree owns the panel and destroys it with its
// scene. The count thus runs on across panels.
class CountingPanel final : public ui::Panel {
public:
    explicit CountingPanel(int& refreshed) : refreshed_(refreshed) {}
    void Build(ui::Node& root) override { root.Stretch(); }
    void RefreshShow() override { ++refreshed_; }

private:
    int& refreshed_;
};

TEST_F(Popups, TheSettingsPanelIsMadeOncePerSceneAndRefreshedEachTime) {
    int made = 0, refreshed = 0;
    gui.SetSettingsPanelFactory([&] {
        ++made;
        return std::make_unique<CountingPanel>(refreshed);
    });
    gui.ClickConfig();
    // Hides the panel by hand. The next ClickConfig has to show this same panel again: still one
    // made, but two refreshes, since the first opening refreshes too.
    d.ui().Find("ConfigPanel")->visible = false;
    gui.ClickConfig();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(refreshed, 2);
    EXPECT_TRUE(d.ui().Find("ConfigPanel")->visible);
    d.ui().LoadScene("B");
    d.Frame();
    gui.ClickConfig();
    EXPECT_EQ(made, 2);
    EXPECT_EQ(refreshed, 3);
    EXPECT_NE(d.ui().Find("ConfigPanel")->PanelAs<CountingPanel>(), nullptr);  // in the tree
}

// The pop-ups' controllers live in the tree: a closed pop-up's controller is gone with it,
// and its buttons can no longer reach it.
TEST_F(Popups, APopupsControllerEndsWithItsNode) {
    gui.SetConfirm("确认", "要这样吗？", {}, {});
    d.Frame();
    ui::Node* confirm = d.ui().Find("Confirm");
    ASSERT_NE(confirm, nullptr);
    ASSERT_NE(confirm->PanelAs<Confirm>(), nullptr);
    // A NodeRef turns false once its node is gone, which the raw pointer cannot tell. It has to be
    // taken while the node still exists.
    const ui::NodeRef handle(*confirm);
    d.Click("Confirm/Sure");
    EXPECT_FALSE(handle);
    EXPECT_FALSE(d.Has("Confirm"));
}

// Escape on a pop-up presses its cancel or close button, so its callback runs as a click's
// would; the front-most pop-up answers first, and with none open the key is the game's.
TEST_F(Popups, TheBackKeyAnswersTheFrontMostPopup) {
    std::vector<std::string> answers;
    gui.SetAlert("提示", "", [&] { answers.push_back("alert closed"); });
    gui.SetConfirm(
        "确认", "", [&] { answers.push_back("sure"); }, [&] { answers.push_back("cancelled"); });
    d.Frame();
    EXPECT_TRUE(d.ui().Back());
    d.Frame();
    EXPECT_TRUE(d.ui().Back());
    d.Frame();
    // The confirmation was opened last, so it answers first, and with its cancel callback rather
    // than the sure one.
    EXPECT_EQ(answers, (std::vector<std::string>{"cancelled", "alert closed"}));
    EXPECT_FALSE(d.ui().Back());
}

TEST_F(Popups, ASecondManagerDoesNothing) {
    test::LogCapture log;
    GUIManager second(d.ui());
    EXPECT_TRUE(second.removed());
    EXPECT_EQ(GUIManager::instance(), &gui);
    // The capture starts after the fixture's own manager was built, so a creation message found
    // here could only come from the second one.
    EXPECT_FALSE(log.Contains(log::Level::Info, "GUIManager 创建完毕"));
    int called = 0;
    second.SetAlert("提示", "不该出现", [&] { ++called; });
    second.SetConfirm("确认", "不该出现", {}, {});
    second.SetInputConfirm("改名", "不该出现", {}, {});
    second.SetRemind("不该出现");
    second.SetSettingsPanelFactory([&] {
        ++called;
        return std::make_unique<CountingPanel>(called);
    });
    second.ClickConfig();
    d.Frame();
    EXPECT_EQ(d.ui().root()->children().size(), 1u);  // the scene's own node only
    EXPECT_EQ(second.canvas(), nullptr);
    EXPECT_EQ(called, 0);
}

// Does without the fixture, which would load a scene first. With nowhere to show the question,
// SetConfirm returns false and runs neither callback, so the caller learns that no answer will
// come.
TEST(PopupsWithoutAScene, AQuestionIsNotShownAndSaysSo) {
    test::UiDriver d;
    GUIManager gui{d.ui()};
    bool answered = false;
    EXPECT_FALSE(gui.SetConfirm(
        "确认", "", [&] { answered = true; }, [&] { answered = true; }));
    d.ui().RegisterScene("A", [] { return std::make_unique<ClickScene>(); });
    d.ui().LoadScene("A");
    d.Frame();
    EXPECT_TRUE(gui.SetConfirm("确认", "", {}, {}));
    d.Frame();
    EXPECT_TRUE(d.Has("Confirm"));
    EXPECT_FALSE(answered);
}

TEST(Dates, TodayAndNow) {
    const int today = GUIManager::GetDateInt();
    EXPECT_GT(today, 20240101);
    // The number is read as year, month, day. For 20240101, % 100 gives day 1, while % 10000
    // leaves 101 and / 100 then gives month 1.
    EXPECT_GE(today % 100, 1);
    EXPECT_LE(today % 10000 / 100, 12);
    EXPECT_GT(GUIManager::GetTimestamp(), 1700000000);
}

}  // namespace
}  // namespace qm
