// The city's header: its figures and date in their exact forms, the season icon, the day bar,
// the tooltips, and the player's pause and clock speed.
#include "screens/city_header.h"

#include <gtest/gtest.h>

#include "screens/city_screen.h"
#include "support/game_world.h"
#include "support/recording.h"
#include "ui/layout_check.h"
#include "ui/widgets.h"

namespace qm {
namespace {

class Header : public ::testing::TestWithParam<float> {
protected:
    explicit Header(float scale = 1) : d(scale) {}
    void SetUp() override {
        world.Open("City");
        auto* city = dynamic_cast<City*>(d.ui().root()->panel());
        ASSERT_NE(city, nullptr);
        header = &city->header();
    }
    SaveData& Save() { return world.data->Save; }
    void Day() {
        world.data->RaiseDayEvent();
        d.Frame();
    }
    ui::Node& Held() { return *d.ui().root()->Find("HeaderHeld"); }
    std::string Season() { return d.Picture(d.Get("HeaderSeason")); }

    test::UiDriver d;
    test::GameWorld world{d};
    CityHeader* header = nullptr;
};

TEST_F(Header, FiguresAndDateInTheirForms) {
    struct Case {
        float human;
        int shelter;
        float money;
        int point;
        int year, month, season;
        const char* people;
        const char* moneyText;
        const char* date;
        const char* icon;
    };
    const Case cases[] = {
        {57.9f, 60, 1234.99f, 7, 13, 7, 1, "57/60", "1234", "13年7月 夏天", "season/summer"},
        {0, 0, 0, 0, 1, 1, 0, "0/0", "0", "1年1月 春天", "season/spring"},
        {120.5f, 80, -3.7f, 250, 2, 10, 2, "120/80", "-3", "2年10月 秋天", "season/autumn"},
        {4, 12, 99999.5f, 1, 40, 12, 3, "4/12", "99999", "40年12月 冬天", "season/winter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        Save().human = c.human;
        Save().shelter = c.shelter;
        Save().resource["money"] = c.money;
        world.data->Config.point = c.point;
        Save().time["year"] = c.year;
        Save().time["month"] = c.month;
        Save().time["season"] = c.season;
        Day();
        EXPECT_EQ(d.Text("HeaderPeople"), c.people);
        EXPECT_EQ(d.Text("HeaderMoney"), c.moneyText);
        EXPECT_EQ(d.Text("HeaderPoints"), std::to_string(c.point));
        EXPECT_EQ(d.Text("HeaderDate"), c.date);
        EXPECT_EQ(Season(), c.icon);
    }
}

// A season the calendar does not have is an error naming the month; icon and name stay.
TEST_F(Header, AnUnknownSeasonKeepsTheIconAndName) {
    Save().time["year"] = 3;
    Save().time["month"] = 4;
    Save().time["season"] = 2;
    Day();
    test::LogCapture log;
    Save().time["month"] = 13;
    Save().time["season"] = 4;
    Day();
    EXPECT_TRUE(log.Contains(log::Level::Error, "时间溢出，月份为：13"));
    EXPECT_EQ(Season(), "season/autumn");
    EXPECT_EQ(d.Text("HeaderDate"), "3年13月 秋天");
}

// The bar follows the day's share each frame and falls back to 0 past its end.
TEST_F(Header, TheDayBarFollowsTheClock) {
    auto& bar = *d.Get("HeaderTurn").As<ui::Slider>();
    world.data->turn = 0.4f;
    d.Frame();
    EXPECT_FLOAT_EQ(header->CurrentValue(), 0.4f);
    EXPECT_FLOAT_EQ(bar.value, 0.4f);
    world.data->turn = 1.5f;
    d.Frame();
    EXPECT_FLOAT_EQ(header->CurrentValue(), 0);
    EXPECT_FLOAT_EQ(bar.value, 0);
}

// Each figure says what it is, and money and food today's gains and costs.
TEST_F(Header, TooltipsTellTodaysGainsAndCosts) {
    Save().human = 57.2f;
    Save().shelter = 60;
    Save().resource["money"] = 320;
    Save().resource["moneyMax"] = 1000;
    Save().moneyGot = 12.5f;
    Save().moneyBuildConsume = 3;
    Save().moneyArmyConsume = 1.2f;
    Save().resource["bread"] = 40;
    Save().resource["breadMax"] = 200;
    Save().resourceProduct["bread"] = 8;
    Save().foodConsume = 5.5f;
    Save().breadArmyConsume = 0;
    Day();
    EXPECT_EQ(d.Get("HeaderMoney").tooltip,
              "金币：320.0/1000\n今日收入 +12.5\n建筑维护 -3.0，军费 -1.2");
    EXPECT_EQ(d.Get("HeaderFood").tooltip,
              "食物：40.0/200\n今日产出 +8.0\n居民吃掉 -5.5，军队补给 -0.0");
    EXPECT_NE(d.Get("HeaderPeople").tooltip.find("57.2 人住在 60 处住房"), std::string::npos);
    EXPECT_FALSE(d.Get("HeaderPoints").tooltip.empty());
    EXPECT_FALSE(d.Get("HeaderDay").tooltip.empty());
}

// A figure that changed glows for a moment; one that stayed does not.
TEST_F(Header, AChangedFigureGlows) {
    auto& money = *d.Get("HeaderMoney").Find("Value")->As<ui::Label>();
    auto& people = *d.Get("HeaderPeople").Find("Value")->As<ui::Label>();
    d.Frame(60);
    Save().resource["money"] = Save().resource.get("money") + 10;
    Day();
    EXPECT_GT(money.glow(), 0);
    EXPECT_EQ(people.glow(), 0);
    d.Frame(60);
    EXPECT_EQ(money.glow(), 0);
}

// A figure under the pointer is lit, as a button would be.
TEST_F(Header, AFigureUnderThePointerIsLit) {
    ui::Node& money = d.Get("HeaderMoney");
    const auto lit = [](ui::Node& n) { return n.As<ui::Image>()->color.a > 0; };
    d.ui().PointerMove({money.rect().x + 4, money.rect().y + money.rect().h / 2});
    d.Frame();
    EXPECT_TRUE(lit(money));
    EXPECT_FALSE(lit(d.Get("HeaderPeople")));
    d.ui().PointerMove({640, 400});
    d.Frame();
    EXPECT_FALSE(lit(money));
}

// Space holds the day, shown on the bar and the button; 1 to 3 set the speed, as the header's
// buttons do; the game's own pause is another flag, left alone.
TEST_F(Header, SpaceHoldsTheClockAndDigitsSetItsSpeed) {
    DataManager& data = *world.data;
    EXPECT_FALSE(data.hold);
    EXPECT_FALSE(Held().visible);
    d.Key(SDLK_SPACE);
    EXPECT_TRUE(data.hold);
    EXPECT_FALSE(data.pause);
    EXPECT_TRUE(Held().visible);
    EXPECT_EQ(d.Text("HeaderPause"), "继续");
    d.Click("HeaderPause");
    EXPECT_FALSE(data.hold);
    EXPECT_EQ(d.Text("HeaderPause"), "暂停");

    const std::pair<SDL_Keycode, float> keys[] = {{SDLK_3, 4}, {SDLK_2, 2}, {SDLK_1, 1}};
    for (const auto& [key, speed] : keys) {
        d.Key(key);
        EXPECT_FLOAT_EQ(data.speed, speed);
    }
    d.Key(SDLK_3, KMOD_CTRL);  // not the player's speed key
    EXPECT_FLOAT_EQ(data.speed, 1);
    d.Click("HeaderSpeed2");
    EXPECT_FLOAT_EQ(data.speed, 2);
    EXPECT_EQ(d.Get("HeaderSpeed2").As<ui::Button>()->style.fill,
              d.ui().theme().button(ui::Theme::ButtonLook::TabActive).fill);
    EXPECT_EQ(d.Get("HeaderSpeed1").As<ui::Button>()->style.fill,
              d.ui().theme().button(ui::Theme::ButtonLook::Tab).fill);
}

TEST_F(Header, KeysGoToATextFieldWithTheFocus) {
    ui::Node& field = d.ui().root()->Add("Field");
    field.SetRect(400, 300, 300, 44);
    auto& input = field.Attach<ui::TextInput>();
    d.Frame();
    d.Click(field);
    d.Key(SDLK_SPACE);
    d.Key(SDLK_3);
    d.ui().TextTyped(" 3");
    EXPECT_FALSE(world.data->hold);
    EXPECT_FLOAT_EQ(world.data->speed, 1);
    EXPECT_EQ(input.text, " 3");
}

// Held at 4×, with the widest figures a city reaches, at 100 % and 200 %.
class HeaderAtScale : public Header {
protected:
    HeaderAtScale() : Header(GetParam()) {}
};

TEST_P(HeaderAtScale, TheWidestFiguresFit) {
    Save().human = 99999;
    Save().shelter = 99999;
    Save().resource["money"] = 9999999;
    Save().resource["bread"] = 9999999;
    world.data->Config.point = 999999;
    Save().time["year"] = 999;
    Save().time["month"] = 12;
    d.Key(SDLK_SPACE);
    d.Key(SDLK_3);
    Day();
    d.Shot(std::string("city-header-") + (GetParam() > 1 ? "200" : "100"));
    std::string problems;
    for (const std::string& p : ui::CheckLayout(*d.ui().root()))
        problems += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << problems;
}

INSTANTIATE_TEST_SUITE_P(Scales, HeaderAtScale, ::testing::Values(1.0f, 2.0f));

}  // namespace
}  // namespace qm
