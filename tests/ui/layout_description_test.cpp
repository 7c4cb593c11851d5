#include "ui/layout.h"

#include <gtest/gtest.h>

#include "support/ui_driver.h"
#include "ui/slots.h"
#include "ui/widgets.h"

namespace qm::ui {
namespace {

using namespace layout;

class Description : public ::testing::Test {
protected:
    void SetUp() override { d.OpenEmptyScene(); }
    Node& Root() { return *d.ui().root(); }
    const Theme& T() { return d.ui().theme(); }
    test::UiDriver d;
};

// Fill takes the share along its parent's flow: a height in a column, a width in a row, and
// the whole parent where children are placed by anchors.
TEST_F(Description, FillFollowsTheParentsFlow) {
    Build(Root(),
          Box("Frame",
              {Column("Column", {Box("Top").Height(40), Box("Rest").Fill()}).At(0, 0, 100, 300),
               Row("Row", {Box("Left").Width(30), Box("Right").Fill(2)}).At(200, 0, 230, 50),
               Box("Over").Fill()})
              .At(10, 10, 600, 400),
          T());
    d.Frame();
    EXPECT_EQ(d.Get("Rest").rect(), (Rect{10, 50, 100, 260}));
    EXPECT_EQ(d.Get("Right").rect(), (Rect{240, 10, 200, 50}));
    EXPECT_EQ(d.Get("Over").rect(), (Rect{10, 10, 600, 400}));
}

// A description binds what it makes into the controller's fields, and its refinements reach
// the text of a label and of a button.
TEST_F(Description, BindsWidgetsAndHandlesAndRefinesTexts) {
    Label* title = nullptr;
    Label* buttonLabel = nullptr;
    NodeRef row;
    int clicks = 0;
    Build(Root(),
          Row("Bar", {Text("Title", Theme::Text::Heading, "建造").Right().Bind(title),
                      layout::Button("Go", "出发", [&] { ++clicks; }).BindLabel(buttonLabel)})
              .Bind(row)
              .At(0, 0, 600, 60),
          T());
    d.Frame();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "建造");
    EXPECT_EQ(title->style.align, TextStyle::Align::Right);
    EXPECT_EQ(title->style.size, T().text(Theme::Text::Heading).size);
    ASSERT_NE(buttonLabel, nullptr);
    EXPECT_EQ(buttonLabel->text, "出发");
    EXPECT_TRUE(row.Is(&d.Get("Bar")));
    // The button fits its label between its paddings, at the theme's height.
    const Rect go = d.Get("Go").rect();
    EXPECT_FLOAT_EQ(go.h, T().buttonHeight);
    EXPECT_NEAR(go.w, buttonLabel->TextWidth() + 2 * T().buttonPadding, 1);
    d.Click("Go");
    EXPECT_EQ(clicks, 1);
}

class Counted final : public Panel {
public:
    explicit Counted(int& alive) : alive_(alive) { ++alive_; }
    ~Counted() override { --alive_; }
    void Build(Node& root) override {
        Make(root, Text("Inside", Theme::Text::Body, "面板").Bind(label));
    }
    void RefreshShow() override { label->text = "已显示"; }
    Label* label = nullptr;

private:
    int& alive_;
};

// A child panel is built, shown and owned by its node: it ends when the node is destroyed.
TEST_F(Description, AChildPanelLivesAsLongAsItsNode) {
    int alive = 0;
    Node& holder =
        Build(Root(), Child("Holder", [&] { return std::make_unique<Counted>(alive); }), T());
    d.Frame();
    EXPECT_EQ(alive, 1);
    ASSERT_NE(holder.PanelAs<Counted>(), nullptr);
    EXPECT_EQ(d.Text("Inside"), "已显示");
    holder.Destroy();
    d.Frame();
    EXPECT_EQ(alive, 0);
}

// Pooled entries: views are made once and refilled; paging shows a page of them.
TEST(Slots, RefillTheSameViewsPageByPage) {
    test::UiDriver d;
    d.OpenEmptyScene();
    Node& list = Build(*d.ui().root(), Column("List", {}).At(0, 0, 300, 600), d.ui().theme());
    int made = 0;
    Slots paged;
    paged.Build(
        list,
        [&](int slot) {
            ++made;
            return Text("Entry" + std::to_string(slot), Theme::Text::Body);
        },
        d.ui().theme(), 4);
    std::vector<int> filled;
    auto fill = [&](Node& view, int item) {
        view.As<Label>()->text = std::to_string(item);
        filled.push_back(item);
    };
    paged.Show(10, fill);
    EXPECT_EQ(made, 4);
    EXPECT_EQ(filled, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(paged.pageCount(), 3);
    filled.clear();
    EXPECT_TRUE(paged.SetPage(2));
    EXPECT_EQ(filled, (std::vector<int>{8, 9}));
    EXPECT_FALSE(paged.view(2)->visible);
    EXPECT_FALSE(paged.NextPage());
    paged.Show(5, fill);  // a shorter list keeps the last page that exists
    EXPECT_EQ(paged.page(), 1);
    EXPECT_EQ(paged.ItemOf(0), 4);
    paged.Show(0, fill);
    EXPECT_EQ(paged.pageCount(), 1);
    EXPECT_EQ(made, 4);

    // Unpaged, a view is made as the list first grows and hidden when it shrinks.
    Node& grown = Build(*d.ui().root(), Column("Grown", {}).At(400, 0, 300, 600), d.ui().theme());
    Slots all;
    made = 0;
    all.Build(
        grown,
        [&](int slot) {
            ++made;
            return Text("Item" + std::to_string(slot), Theme::Text::Body);
        },
        d.ui().theme());
    all.Show(6, fill);
    all.Show(2, fill);
    all.Show(5, fill);
    EXPECT_EQ(made, 6);
    EXPECT_EQ(all.views(), 6);
    EXPECT_TRUE(all.view(4)->visible);
    EXPECT_FALSE(all.view(5)->visible);
}

}  // namespace
}  // namespace qm::ui
