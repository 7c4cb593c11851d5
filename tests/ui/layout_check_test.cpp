/*
 * Builds small element trees on an empty scene, lays them out in one frame and reads the messages
 * the layout checker gives for the whole canvas. Faulty trees must give a message naming the nodes
 * by their path, while tidy ones, and cases that only look faulty, must give none. The scene is
 * kept between calls within a test, so a test that builds twice first destroys what it built
 * before.
 */
#include "ui/layout_check.h"

#include <gtest/gtest.h>

#include "support/ui_driver.h"
#include "ui/layout.h"
#include "ui/widgets.h"

namespace qm::ui {
namespace {

using namespace layout;

class Check : public ::testing::Test {
protected:
    void SetUp() override { d.OpenEmptyScene(); }
    // The frame has to come between building and checking, since the checker is run on the tree as
    // that frame leaves it.
    std::vector<std::string> Problems(Element element) {
        Build(*d.ui().root(), std::move(element), d.ui().theme());
        d.Frame();
        return CheckLayout(*d.ui().root());
    }
    // Looks for a part of a message, so a test fixes the node paths and the kind of problem but
    // not the full wording.
    bool Says(const std::vector<std::string>& problems, const std::string& part) {
        for (const std::string& p : problems) {
            if (p.find(part) != std::string::npos) return true;
        }
        return false;
    }
    test::UiDriver d;
};

TEST_F(Check, AcceptsATidyPanel) {
    const auto problems = Problems(
        Surface("Panel", Theme::PanelLook::Parchment,
                {Text("Title", Theme::Text::Heading, "兵营"),
                 Text("Body", Theme::Text::Body, "招募士兵需要金币和粮食，每天还要支付军饷。"),
                 Row("Buttons",
                     {layout::Button("Hire", "招募", {}), layout::Button("Fire", "解散", {})})
                     .Gap(8)})
            .At(100, 100, 400, 300)
            .Padding(20)
            .Gap(12));
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(Check, FindsATextCutByItsNode) {
    const auto problems =
        Problems(Text("Narrow", Theme::Text::Body, "一段放不下的文字").NoWrap().At(0, 100, 60, 30));
    EXPECT_TRUE(Says(problems, "Canvas/Narrow cuts its text")) << problems.size();
}

TEST_F(Check, FindsATextRunningOffItsPanel) {
    const auto problems =
        Problems(Surface("Panel", Theme::PanelLook::Parchment,
                         {Row("Legend", {Text("A", Theme::Text::Body, "普通的格子").NoWrap(),
                                         Text("B", Theme::Text::Body, "起点的格子").NoWrap(),
                                         Text("C", Theme::Text::Body, "终点的格子").NoWrap()})})
                     .At(0, 100, 200, 100));
    EXPECT_TRUE(Says(problems, "Legend/C runs off Panel"));
}

TEST_F(Check, FindsTextsOverEachOtherButNotAcrossAPopup) {
    // G covers x from 4 to 44 and H from 30 to 70, so the two share the strip from 30 to 44.
    auto problems =
        Problems(Box("Cell", {Text("G", Theme::Text::Small, "g 140").NoWrap().At(4, 0, 40, 21),
                              Text("H", Theme::Text::Small, "h 130").NoWrap().At(30, 0, 40, 21)})
                     .At(0, 100, 70, 70));
    EXPECT_TRUE(Says(problems, "Canvas/Cell/G and Canvas/Cell/H are drawn over each other"));

    Node& root = *d.ui().root();
    root.Find("Cell")->Destroy();
    problems =
        Problems(Box("Popup", {Text("Over", Theme::Text::Body, "弹窗文字").At(0, 300, 300, 30)})
                     .Modal()
                     .Stretch());
    // Under gets the same rectangle as Over, but one is inside the modal box and the other outside
    // it, so the pair must not be reported.
    Build(root, Text("Under", Theme::Text::Body, "场景文字").At(0, 300, 300, 30), d.ui().theme());
    d.Frame();
    EXPECT_TRUE(CheckLayout(root).empty());
}

TEST_F(Check, FindsANodeOffTheCanvasButNotScrolledContent) {
    auto problems = Problems(Box("Off").At(1200, 700, 200, 100));
    EXPECT_TRUE(Says(problems, "Canvas/Off lies outside the canvas"));
    d.ui().root()->Find("Off")->Destroy();
    // The 2000 high box pushes L2 far below the 200 high view. Content that can be scrolled to is
    // no problem.
    problems = Problems(Scroll("Log", Column("Lines", {Text("L1", Theme::Text::Body, "一"),
                                                       Box("Tall").Height(2000),
                                                       Text("L2", Theme::Text::Body, "二")}))
                            .At(0, 100, 300, 200));
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace qm::ui
