/*
 * Exercises the driver that operates an interface from outside: it clicks by text or by node,
 * finds nodes, dumps the tree as JSON, and types and presses keys. Tests that need a tree build it
 * under the root of an empty scene and run d.Frame() before they ask the driver anything. The
 * driver reports failure through the message of a Status or Result, and the tests compare these
 * messages as closely as the outcomes, since they tell the caller which node was in the way and
 * why.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/case_name.h"
#include "support/ui_driver.h"

namespace qm::ui {
namespace {

// A tree built by each case, on a scene of its own.
class DriverTest : public ::testing::Test {
protected:
    // Runs before each case, so Root() has a scene to refer to and no nodes are left from another
    // case.
    void SetUp() override { d.OpenEmptyScene(); }
    Node& Root() { return *d.ui().root(); }
    test::UiDriver d;
};

// A button reading text that records its clicks under its own name.
Node& AddButton(Node& parent, const std::string& name, const std::string& text, float x, float y,
                std::vector<std::string>& clicks) {
    Node& b = parent.Add(name);
    b.SetRect(x, y, 160, 48);
    b.Attach<Button>();
    // The name is copied because the parameter may be gone by the time of the click. The list is
    // held by reference and has to outlive any click on the button.
    b.onClick = [&clicks, name] { clicks.push_back(name); };
    // The text sits on a child and not on the button itself, so a click by text has to find the
    // label and then go up to the node that takes the click.
    Node& label = b.Add("Label");
    label.Stretch();
    label.Attach<Label>(text);
    return b;
}

// A pop-up: a layer over the whole canvas that takes the pointer.
Node& AddVeil(Node& root, const std::string& name) {
    Node& veil = root.Add(name);
    veil.Stretch();
    // Without this the veil would let the pointer through to the nodes beneath it.
    veil.raycastTarget = true;
    return veil;
}

struct ClickCase {
    const char* name;
    // Builds the case's tree. The list must be handed on to the buttons, as the test reads from it
    // who was clicked.
    std::function<void(Node& root, std::vector<std::string>& clicks)> build;
    const char* text;     // clicked by what it reads
    const char* clicked;  // the button expected to take it, or null for an error
    const char* error;    // a part of the error
};

void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name;
}

// DriverTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ClickByText : public DriverTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickByText, TakesTheFrontMostClickableOrSaysWhyNot) {
    const ClickCase& c = GetParam();
    std::vector<std::string> clicks;
    c.build(Root(), clicks);
    d.Frame();
    const Status done = d.driver().ClickText(c.text);
    // A null name selects the error branch, which is the only one to read c.error. A case
    // therefore needs one of the two set.
    if (c.clicked) {
        EXPECT_TRUE(done) << done.message();
        // Compares the whole list, so a second click or one on another button fails as well.
        EXPECT_EQ(clicks, std::vector<std::string>{c.clicked});
    } else {
        EXPECT_FALSE(done);
        EXPECT_NE(done.message().find(c.error), std::string::npos) << done.message();
        EXPECT_TRUE(clicks.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Driver, ClickByText,
    ::testing::Values(
        ClickCase{"ThePopupsButtonBeforeTheScenes",
                  [](Node& root, auto& clicks) {
                      AddButton(root, "Scene", "确定", 100, 100, clicks);
                      // The veil is added after the scene's button and covers it, so of the two
                      // equal texts only the one in the pop-up can be reached.
                      AddButton(AddVeil(root, "Popup"), "Sure", "确定", 500, 300, clicks);
                  },
                  "确定", "Sure", nullptr},
        ClickCase{"TheLaterOfTwoUncoveredOnes",
                  [](Node& root, auto& clicks) {
                      // Neither covers the other, so the order in the tree decides and the later
                      // one counts as being in front.
                      AddButton(root, "First", "出发", 100, 100, clicks);
                      AddButton(root, "Second", "出发", 400, 100, clicks);
                  },
                  "出发", "Second", nullptr},
        ClickCase{"TheShownOneWhenAnotherIsHidden",
                  [](Node& root, auto& clicks) {
                      AddButton(root, "Shown", "存档", 100, 100, clicks);
                      AddButton(root, "Hidden", "存档", 400, 100, clicks).visible = false;
                  },
                  "存档", "Shown", nullptr},
        ClickCase{"TheOneThatTakesTheClickBeforeCoveredAndDisabledOnes",
                  [](Node& root, auto& clicks) {
                      AddButton(root, "Free", "出发", 100, 100, clicks);
                      AddButton(root, "Off", "出发", 400, 100, clicks).interactable = false;
                      AddButton(root, "Under", "出发", 700, 100, clicks);
                      // Lies exactly over the third button and takes its pointer. The two later
                      // matches are thus covered and disabled, and the choice must fall back to
                      // the first.
                      root.Add("Cover").SetRect(700, 100, 160, 48).raycastTarget = true;
                  },
                  "出发", "Free", nullptr},
        ClickCase{"NotAHiddenOne",
                  [](Node& root, auto& clicks) {
                      Node& panel = root.Add("Panel");
                      panel.visible = false;
                      // The button itself is left visible. It is hidden through its panel, and the
                      // message names the panel as the cause.
                      AddButton(panel, "Save", "存档", 100, 100, clicks);
                  },
                  "存档", nullptr, "Panel does, but it is hidden"},
        ClickCase{"NotACoveredOne",
                  [](Node& root, auto& clicks) {
                      AddButton(root, "Go", "出发", 100, 100, clicks);
                      AddVeil(root, "Veil");
                  },
                  "出发", nullptr, "Go is covered by Veil"},
        ClickCase{"NotADisabledOne",
                  [](Node& root, auto& clicks) {
                      AddButton(root, "Go", "出发", 100, 100, clicks).interactable = false;
                  },
                  "出发", nullptr, "Go is not interactable"},
        ClickCase{"NotOneClippedAway",
                  [](Node& root, auto& clicks) {
                      Node& box = root.Add("Box");
                      box.SetRect(0, 0, 200, 200);
                      box.clipChildren = true;
                      // The box ends at x 200 and cuts off its children, so the button at 300 is
                      // not reachable. Its centre is 300 + 160 / 2 = 380 and 100 + 48 / 2 = 124,
                      // as in the message.
                      AddButton(box, "Go", "出发", 300, 100, clicks);
                  },
                  "出发", nullptr, "Box/Go is not under the pointer at its centre (380, 124)"},
        ClickCase{"NotATextNobodyClicks",
                  [](Node& root, auto&) { root.Add("Note").Attach<Label>("说明"); }, "说明",
                  nullptr, "Note does, but takes no click"},
        ClickCase{"NotATextNobodyShows",
                  [](Node& root, auto& clicks) { AddButton(root, "Go", "出发", 0, 0, clicks); },
                  "出 发", nullptr, "nothing reads \"出 发\""}),
    test::CaseName());

TEST_F(DriverTest, AClickByNodeReachesItsButtonOrNamesWhatCoversIt) {
    std::vector<std::string> clicks;
    Node& go = AddButton(Root(), "Go", "出发", 100, 100, clicks);
    d.Frame();
    EXPECT_TRUE(d.driver().Click(*go.Find("Label")));  // a label on a button presses the button
    EXPECT_EQ(clicks, std::vector<std::string>{"Go"});
    Node& cover = Root().Add("Cover");
    // Covers only a part of the button, but that part includes its centre (180, 124), where the
    // click goes.
    cover.SetRect(150, 110, 100, 100);
    cover.raycastTarget = true;
    d.Frame();
    const Status covered = d.driver().Click(go);
    EXPECT_EQ(covered.message(), "Go is covered by Cover at (180, 124)");
    const Status plain = d.driver().Click(Root());
    EXPECT_EQ(plain.message(), "Canvas takes no click, nor does any node above it");
    // Still the one click from the start: neither refused click reached the button.
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(DriverTest, FindsByNameOrPathAmongShownNodes) {
    Node& a = Root().Add("A");
    Node& inA = a.Add("Item");
    Node& b = Root().Add("B");
    Node& deep = b.Add("Box").Add("Item");
    Node& hidden = Root().Add("Hidden");
    hidden.visible = false;
    hidden.Add("Inner");
    d.Frame();
    EXPECT_EQ(*d.driver().Find("Item"), &inA);  // breadth-first: the shallower one
    // A path may skip levels: Item is below Box, not directly below B. The order still counts, so
    // A/Box finds nothing although both names exist.
    EXPECT_EQ(*d.driver().Find("B/Item"), &deep);
    EXPECT_EQ(*d.driver().Find("B/Box/Item"), &deep);
    EXPECT_EQ(d.driver().Find("A/Box").message(), "no node A/Box");
    EXPECT_EQ(d.driver().Find("Inner").message(), "Hidden/Inner is hidden");
    EXPECT_EQ(ui::Driver::PathOf(deep), "B/Box/Item");
    // The path leaves out the root, and a node without a name appears as its index among its
    // siblings. Box is child 0 of B, so the new node is #1.
    EXPECT_EQ(ui::Driver::PathOf(b.Add()), "B/#1");
}

TEST_F(DriverTest, DumpsTheShownTreeAsJson) {
    Root().Add("Title").SetRect(10, 20, 300, 40).Attach<Label>("标题");
    Node& panel = Root().Add("Panel");
    panel.SetRect(0, 100, 400, 200);
    panel.visible = false;
    panel.Add("Inside").Attach<Button>();
    Node& field = Root().Add("Field");
    field.SetRect(0, 400, 200, 40);
    field.Attach<TextInput>().text = "李白";
    d.Frame();
    const nlohmann::ordered_json tree = d.Dump();
    EXPECT_EQ(tree["name"], "Canvas");
    EXPECT_EQ(tree["kind"], "Node");
    ASSERT_EQ(tree["children"].size(), 3u);
    const auto& title = tree["children"][0];
    // Comparing the text as a whole also fixes the order of the keys, which ordered_json keeps as
    // they were inserted.
    EXPECT_EQ(title.dump(), R"({"name":"Title","kind":"Label","text":"标题",)"
                            R"("rect":{"x":10.0,"y":20.0,"w":300.0,"h":40.0},)"
                            R"("shown":true,"children":[]})");
    const auto& hiddenPanel = tree["children"][1];
    EXPECT_EQ(hiddenPanel["shown"], false);
    EXPECT_TRUE(hiddenPanel["children"].empty());  // a hidden node is listed without them
    EXPECT_EQ(tree["children"][2]["kind"], "TextInput");
    EXPECT_EQ(tree["children"][2]["text"], "李白");
}

// Names are matched without regard to case, and both a and Z give the key code of the small
// letter. The refused names mark the limits: no short forms such as Esc, F1 to F12 only, no
// leading zero as in F01, and no more than one letter.
TEST(DriverKeys, NamesAKeyInAnyCaseAndRefusesOthers) {
    const std::pair<const char*, SDL_Keycode> known[] = {{"Escape", SDLK_ESCAPE},
                                                         {"space", SDLK_SPACE},
                                                         {"RETURN", SDLK_RETURN},
                                                         {"Tab", SDLK_TAB},
                                                         {"Backspace", SDLK_BACKSPACE},
                                                         {"F1", SDLK_F1},
                                                         {"f11", SDLK_F11},
                                                         {"F12", SDLK_F12},
                                                         {"0", SDLK_0},
                                                         {"9", SDLK_9},
                                                         {"a", SDLK_a},
                                                         {"Z", SDLK_z}};
    for (const auto& [name, code] : known) {
        const Result<SDL_Keycode> key = Driver::KeyCode(name);
        ASSERT_TRUE(key) << name << ": " << key.message();
        EXPECT_EQ(*key, code) << name;
    }
    for (const char* name : {"", "Esc", "F0", "F13", "F01", "ab", "-", "空格"}) {
        const Result<SDL_Keycode> key = Driver::KeyCode(name);
        ASSERT_FALSE(key) << name;
        // Position 0 means that the message begins with this text; more may follow it.
        EXPECT_EQ(key.message().find("unknown key \"" + std::string(name) + "\""), 0u);
    }
}

TEST_F(DriverTest, TypesOnlyWhereTheFocusIsAndPressesKeysThere) {
    Node& field = Root().Add("Field");
    field.SetRect(100, 100, 300, 44);
    auto& input = field.Attach<TextInput>();
    d.Frame();
    // The field exists but has not been clicked, so there is no focus and the typing is refused
    // with a hint.
    EXPECT_EQ(d.driver().Type("李").message(),
              "nothing has the keyboard focus: click an input first");
    d.Click(field);
    EXPECT_TRUE(d.driver().Type("李白"));
    // Removes one whole character, not one byte: 白 takes three bytes in UTF-8, and 李 must remain
    // intact.
    EXPECT_TRUE(d.driver().Key("backspace"));
    EXPECT_EQ(input.text, "李");
    // The field still has the focus, so it is the key name that is refused here.
    EXPECT_FALSE(d.driver().Key("Delete"));
}

}  // namespace
}  // namespace qm::ui
