// Keys that no text field takes reach the panels as hotkeys, front-most first and none under
// an open pop-up; tooltips show after the pointer rests; figures glow when they change.
#include <gtest/gtest.h>

#include "support/ui_driver.h"
#include "ui/layout.h"
#include "ui/widgets.h"

namespace qm::ui {
namespace {

// Writes down each key and back call it is offered, then answers with the fixed value it was
// given. All the panels of a test share one log, so the order of its entries is the order in which
// they were asked, and a panel that refuses leaves an entry too.
class Counting final : public Panel {
public:
    // The log is held by reference, so it has to exist for as long as keys can still reach the
    // panel.
    explicit Counting(std::vector<std::string>& log, std::string name, bool takes = true)
        : log_(log), name_(std::move(name)), takes_(takes) {}
    void Build(Node&) override {}
    bool KeyPressed(SDL_Keycode key, Uint16) override {
        log_.push_back(name_ + ":" + SDL_GetKeyName(key));
        return takes_;
    }
    bool Back() override {
        log_.push_back(name_ + ":back");
        return takes_;
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
    bool takes_;
};

class Keys : public ::testing::Test {
protected:
    void SetUp() override { d.OpenEmptyScene(); }
    Node& Root() { return *d.ui().root(); }
    test::UiDriver d;
    std::vector<std::string> log;
};

TEST_F(Keys, AHotkeyGoesToTheFrontMostPanelThatTakesIt) {
    Mount<Counting>(Root(), "Page", log, "page");
    Mount<Counting>(Root(), "Bar", log, "bar", false);  // drawn later: asked first
    d.ui().KeyDown(SDLK_SPACE, 0);
    // The bar refuses the key, so it passes on to the page and both are logged. Had the bar taken
    // it, the page would have no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"bar:Space", "page:Space"}));
}

TEST_F(Keys, ATextFieldWithTheFocusTakesTheKeysInstead) {
    Mount<Counting>(Root(), "Page", log, "page");
    Node& field = Root().Add("Field");
    field.SetRect(100, 100, 300, 44);
    auto& input = field.Attach<TextInput>();
    d.Frame();
    d.Click(field);
    d.ui().KeyDown(SDLK_1, 0);
    d.ui().TextTyped("1");
    // The key press leaves no entry in the log, and the field holds a single "1", so the character
    // comes from the typed text and not from the key press as well.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(input.text, "1");
}

// A pop-up covers the screen: the panels under it hear nothing, and the back key is its own.
TEST_F(Keys, NothingUnderAnOpenPopupHearsAKey) {
    Mount<Counting>(Root(), "Page", log, "page");
    Node& popup = Root().Add("Popup");
    popup.Stretch();
    popup.modal = true;
    // This panel refuses everything, so the page's silence comes from the modal node and not from
    // a key already taken.
    MountOn(popup.Add("Card"), std::make_unique<Counting>(log, "popup", false));
    d.ui().KeyDown(SDLK_2, 0);
    EXPECT_FALSE(d.ui().Back());
    EXPECT_EQ(log, (std::vector<std::string>{"popup:2", "popup:back"}));
    popup.Destroy();
    log.clear();
    // The same call now reaches the page, with no frame needed after the pop-up is destroyed.
    EXPECT_TRUE(d.ui().Back());
    EXPECT_EQ(log, std::vector<std::string>{"page:back"});
}

TEST_F(Keys, ATooltipShowsOnceThePointerRests) {
    Node& figure = layout::Build(Root(),
                                 layout::Text("Money", Theme::Text::Numbers, "1234")
                                     .Tooltip("金币：今日 +12")
                                     .At(100, 10, 80, 30),
                                 d.ui().theme());
    Node& elsewhere = Root().Add("Elsewhere");
    elsewhere.SetRect(600, 400, 100, 100);
    d.Frame();
    d.ui().PointerMove(figure.rect().Center());
    d.Frame(20);  // a third of a second
    EXPECT_EQ(d.ui().tooltipShown(), nullptr);
    // 32 frames of rest in all, a little over half a second: the delay ends somewhere between the
    // two checks.
    d.Frame(12);
    EXPECT_EQ(d.ui().tooltipShown(), &figure);
    d.Shot("tooltip");
    d.ui().PointerMove(elsewhere.rect().Center());
    d.Frame();
    EXPECT_EQ(d.ui().tooltipShown(), nullptr);
}

TEST_F(Keys, AFlashingFigureGlowsWhenItChanges) {
    Label* money = nullptr;
    layout::Build(
        Root(),
        layout::Text("Money", Theme::Text::Numbers, "100").Flash().Bind(money).At(100, 10, 80, 30),
        d.ui().theme());
    d.Frame(2);
    EXPECT_FLOAT_EQ(money->glow(), 0);  // its first text is no change
    money->text = "112";
    d.Frame();
    EXPECT_GT(money->glow(), 0.9f);
    // 25 frames after the change the glow is about half gone, and after 55 it has to be exactly
    // zero.
    d.Frame(24);
    EXPECT_GT(money->glow(), 0.3f);
    EXPECT_LT(money->glow(), 0.7f);
    d.Frame(30);
    EXPECT_FLOAT_EQ(money->glow(), 0);
}

}  // namespace
}  // namespace qm::ui
