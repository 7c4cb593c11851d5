// The city's menu: one page shown at a time, the highlight behind the chosen button, a
// hotkey per page; and the city with pages and panels in their layers at both scales.
#include "screens/city_menu.h"

#include <gtest/gtest.h>

#include "screens/city_screen.h"
#include "support/game_world.h"
#include "ui/layout.h"
#include "ui/layout_check.h"
#include "ui/widgets.h"

namespace qm {
namespace {

// A page as the city's pages are: a parchment card above the menu.
class Page final : public GamePanel {
public:
    Page(GameContext& context, std::string title) : GamePanel(context), title_(std::move(title)) {}
    void Build(ui::Node& root) override {
        using namespace ui::layout;
        Make(root, Surface(title_ + "Card", ui::Theme::PanelLook::Parchment,
                           {Text(title_ + "Title", ui::Theme::Text::Heading, title_)})
                       .At(24, 232, 1232, 380)
                       .Padding(theme().Space(2)));
    }

private:
    std::string title_;
};

// A panel with nothing to show, for the header's buttons that open one.
class Blank final : public GamePanel {
public:
    using GamePanel::GamePanel;
    void Build(ui::Node&) override {}
};

CityPage MakePage(const std::string& name, const std::string& label, SDL_Keycode key) {
    return {name, label, key, [name](GameContext& g) -> std::unique_ptr<GamePanel> {
                return std::make_unique<Page>(g, name);
            }};
}

CityParts ThreePages() {
    CityParts parts;
    parts.pages = {MakePage("Building", "建造", SDLK_b), MakePage("Barracks", "兵营", SDLK_a),
                   MakePage("Market", "市场", SDLK_UNKNOWN)};
    return parts;
}

class Menu : public ::testing::TestWithParam<float> {
protected:
    explicit Menu(float scale = 1) : d(scale) {}
    void Open(const CityParts& parts) {
        d.ui().RegisterScene(
            "PagedCity", [this, parts] { return std::make_unique<City>(*world.context, parts); });
        world.Open("PagedCity");
        city = dynamic_cast<City*>(d.ui().root()->panel());
        ASSERT_NE(city, nullptr);
    }
    std::vector<bool> Shown() {
        std::vector<bool> shown;
        for (int i = 0; city->menu().page(i); ++i)
            shown.push_back(city->menu().page(i)->visible);
        return shown;
    }
    // The highlight's centre from the buttons' left edge.
    float HighlightCentre() {
        const ui::Rect h = city->menu().highlight().rect();
        return h.x + h.w / 2 - d.Get("MenuAnchor").rect().x;
    }

    test::UiDriver d;
    test::GameWorld world{d};
    City* city = nullptr;
};

TEST_F(Menu, OnePageAtATimeWithTheHighlightBehindItsButton) {
    Open(ThreePages());
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(city->menu().choiced(), 0);
    EXPECT_FLOAT_EQ(HighlightCentre(), 45);
    EXPECT_FLOAT_EQ(city->menu().highlight().rect().y + city->menu().highlight().rect().h / 2 -
                        d.Get("MenuAnchor").rect().y,
                    50);

    d.ClickText("市场");
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(city->menu().choiced(), 2);
    EXPECT_FLOAT_EQ(HighlightCentre(), 2 * 90 + 45);
    // Each button sits on its place in the band, the highlight under the chosen one.
    for (int i = 0; i < 3; ++i) {
        const ui::Rect b = d.Get("MenuButton" + std::to_string(i)).rect();
        EXPECT_FLOAT_EQ(b.x + b.w / 2 - d.Get("MenuAnchor").rect().x,
                        static_cast<float>(i) * 90 + 45);
    }
    EXPECT_TRUE(d.Has("MarketTitle"));
    EXPECT_FALSE(d.Has("BuildingTitle"));

    city->menu().ChoiceMenu(7);  // no such page: nothing moves
    EXPECT_EQ(city->menu().choiced(), 2);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
}

TEST_F(Menu, EachPagesHotkeyOpensIt) {
    Open(ThreePages());
    d.Key(SDLK_a);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
    EXPECT_FLOAT_EQ(HighlightCentre(), 90 + 45);
    d.Key(SDLK_b, KMOD_CTRL);  // a shortcut of something else
    EXPECT_EQ(city->menu().choiced(), 1);
    d.Key(SDLK_b);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(d.Get("MenuButton0").tooltip, "建造（B）");
    EXPECT_EQ(d.Get("MenuButton2").tooltip, "市场");

    ui::Node& field = d.ui().root()->Add("Field");
    field.SetRect(400, 300, 300, 44);
    field.Attach<ui::TextInput>();
    d.Frame();
    d.Click(field);
    d.Key(SDLK_a);
    EXPECT_EQ(city->menu().choiced(), 0);
}

// Without pages the band stands empty and no highlight shows.
TEST_F(Menu, WithoutPagesNothingIsChosen) {
    Open(CityParts{});
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(city->menu().highlight().visible);
    d.Key(SDLK_b);
    EXPECT_EQ(city->menu().choiced(), 0);
}

// The panels the city is given go into their layers: the bar above the pages, the info panel
// made on its first opening and over everything but pop-ups.
TEST_F(Menu, PanelsGoIntoTheirLayers) {
    CityParts parts = ThreePages();
    parts.resourceBar.make = [](GameContext& g) { return std::make_unique<Page>(g, "Bar"); };
    parts.infoPanel.make = [](GameContext& g) { return std::make_unique<Page>(g, "Info"); };
    Open(parts);
    ui::Node& root = *d.ui().root();
    EXPECT_NE(root.Find("CityBar/ResourceBar"), nullptr);
    EXPECT_EQ(root.Find("CityInfoPanel"), nullptr);
    d.Click("HeaderInfo");
    ASSERT_NE(root.Find("CityInfo/CityInfoPanel"), nullptr);
    EXPECT_TRUE(d.Has("InfoTitle"));
    const auto depth = [&root](const char* layer) {
        const auto& children = root.children();
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (children[i]->name == layer) return static_cast<int>(i);
        }
        return -1;
    };
    EXPECT_LT(depth("CityPages"), depth("CityBar"));
    EXPECT_LT(depth("CityBar"), depth("CityInfo"));
    EXPECT_LT(depth("CityTutorial"), depth("CityInfo"));
}

class PagedCityAtScale : public Menu {
protected:
    PagedCityAtScale() : Menu(GetParam()) {}
};

TEST_P(PagedCityAtScale, FitsWithNothingCutOrOverlapping) {
    CityParts parts = ThreePages();
    parts.infoPanel.make = [](GameContext& g) { return std::make_unique<Blank>(g); };
    parts.tutorialPanel.make = [](GameContext& g) { return std::make_unique<Blank>(g); };
    Open(parts);
    EXPECT_TRUE(d.Has("HeaderInfo"));
    EXPECT_TRUE(d.Has("HeaderTutorial"));
    d.Key(SDLK_a);
    d.Shot(std::string("city-menu-") + (GetParam() > 1 ? "200" : "100"));
    std::string problems;
    for (const std::string& p : ui::CheckLayout(*d.ui().root()))
        problems += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << problems;
}

INSTANTIATE_TEST_SUITE_P(Scales, PagedCityAtScale, ::testing::Values(1.0f, 2.0f));

}  // namespace
}  // namespace qm
