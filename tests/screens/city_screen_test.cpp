// The city view: the landscapes by season, the banner only when a season changes, the
// weather, the town by its population and the production sites by what they produce.
#include "screens/city_screen.h"

#include <gtest/gtest.h>

#include <tuple>

#include "screens/city_pieces.h"
#include "screens/season_banner.h"
#include "support/game_world.h"
#include "support/recording.h"
#include "ui/animator.h"
#include "ui/layout_check.h"
#include "ui/particles.h"
#include "ui/text.h"

namespace qm {
namespace {

class CityView : public ::testing::TestWithParam<std::tuple<int, float>> {
protected:
    explicit CityView(float scale = 1) : d(scale) {}
    // Enters the city in a season, with the season's progress.
    void Enter(int season, float happen = 0) {
        Save().time["season"] = season;
        Save().seasonHappen = happen;
        world.Open("City");
        city = dynamic_cast<City*>(d.ui().root()->panel());
        ASSERT_NE(city, nullptr);
    }
    SaveData& Save() { return world.data->Save; }
    void Day(int n = 1) {
        for (int i = 0; i < n; ++i)
            world.data->RaiseDayEvent();
        d.Frame();
    }
    ui::Node& Town() { return *d.ui().root()->Find("CityTown"); }
    std::string Picture(const std::string& name) { return d.Picture(d.Get(name)); }
    float NewOpacity() {
        return static_cast<float>(d.Get("CityLandscapeNew").As<ui::Image>()->color.a) / 255;
    }

    test::UiDriver d;
    test::GameWorld world{d};
    City* city = nullptr;
};

// Each season's landscape underneath and the next drawn over it by the season's progress;
// summer shows its own landscape alone; the progress is kept within 0 to 1.
TEST_F(CityView, LandscapesBlendByTheSeasonsProgress) {
    struct Case {
        int season;
        float happen;
        const char* under;
        const char* over;
        float opacity;
    };
    const Case cases[] = {
        {0, 0.25f, "city/landscape_winter", "city/landscape_summer", 0.25f},
        {1, 0.6f, "city/landscape_summer", "city/landscape_autumn", 0},
        {2, 0.5f, "city/landscape_summer", "city/landscape_autumn", 0.5f},
        {3, 0.75f, "city/landscape_autumn", "city/landscape_winter", 0.75f},
        {3, 1.5f, "city/landscape_autumn", "city/landscape_winter", 1},
        {2, -0.5f, "city/landscape_summer", "city/landscape_autumn", 0},
    };
    Enter(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.season << " " << c.happen);
        Save().time["season"] = c.season;
        Save().seasonHappen = c.happen;
        Day();
        EXPECT_EQ(Picture("CityLandscape"), c.under);
        EXPECT_EQ(Picture("CityLandscapeNew"), c.over);
        EXPECT_NEAR(NewOpacity(), c.opacity, 1.0f / 255);
    }
    // A season the calendar does not have leaves the pictures, only the opacity follows.
    Save().time["season"] = 7;
    Save().seasonHappen = 0.4f;
    Day();
    EXPECT_EQ(Picture("CityLandscape"), "city/landscape_summer");
    EXPECT_EQ(Picture("CityLandscapeNew"), "city/landscape_autumn");
    EXPECT_NEAR(NewOpacity(), 0.4f, 1.0f / 255);
}

// Entering the city plays no banner; the first day of a new season plays its banner once.
TEST_F(CityView, TheBannerPlaysOnlyWhenTheSeasonChanges) {
    Enter(1, 0.9f);
    ui::Animator& banner = city->banner().animator();
    EXPECT_FALSE(banner.Playing());
    EXPECT_EQ(Picture("CityLandscape"), "city/landscape_summer");
    EXPECT_FLOAT_EQ(NewOpacity(), 0);
    Day(3);
    EXPECT_FALSE(banner.Playing());

    Save().time["season"] = 2;
    Save().seasonHappen = 0;
    Day();
    EXPECT_EQ(banner.current(), "AutumnStart");
    EXPECT_EQ(city->banner().name().text, "秋天");
    d.Frame(30);
    const float shownFor = banner.time();
    Day();  // still autumn: the banner goes on, not from its start
    EXPECT_EQ(banner.current(), "AutumnStart");
    EXPECT_GT(banner.time(), shownFor);

    Save().time["season"] = 3;
    Day();
    EXPECT_EQ(banner.current(), "WinterStart");
}

// Entering in another season plays nothing either: the season is taken on entering.
TEST_F(CityView, EnteringInWinterPlaysNoBanner) {
    Enter(3, 0.5f);
    Day();
    EXPECT_FALSE(city->banner().animator().Playing());
    EXPECT_EQ(Picture("CityLandscape"), "city/landscape_autumn");
}

// Snow in winter, rain otherwise, at the end of each countdown of days; while one falls no
// other starts, however many countdowns end.
TEST_F(CityView, WeatherBySeasonAndNeverTwoAtOnce) {
    Enter(3);
    const int first = city->seasonParticleLastTime();
    EXPECT_GE(first, 5);
    EXPECT_LE(first, 24);
    Day(first - 1);
    EXPECT_FALSE(city->snow().Playing());
    Day();
    EXPECT_TRUE(city->snow().Playing());
    EXPECT_FALSE(city->rain().Playing());
    EXPECT_GE(city->seasonParticleLastTime(), 20);
    EXPECT_LE(city->seasonParticleLastTime(), 99);

    Save().time["season"] = 1;
    city->snow().Start(1000);  // still snowing through every countdown below
    for (int day = 0; day < 200; ++day)
        world.data->RaiseDayEvent();
    EXPECT_FALSE(city->rain().Emitting());

    city->snow().Stop();
    city->snow().Clear();
    Day(city->seasonParticleLastTime());
    EXPECT_TRUE(city->rain().Emitting());
    EXPECT_FALSE(city->snow().Playing());
}

// ⌊residents^0.18⌋ − 1 within the set, with towers from 20 army housing on; no residents, no
// town.
TEST_F(CityView, TheTownPictureGrowsWithThePopulation) {
    struct Case {
        float human;
        int armyShelter;
        const char* picture;  // empty: hidden
    };
    const Case cases[] = {
        {0, 0, ""},
        {-3, 30, ""},
        {1, 0, "city/town_0"},
        {46, 0, "city/town_0"},
        {48, 0, "city/town_1"},
        {48, 19, "city/town_1"},
        {48, 20, "city/town_1_towers"},
        {446, 20, "city/town_1_towers"},
        {448, 0, "city/town_2"},
        {2300, 0, "city/town_3"},
        {1e9f, 25, "city/town_4_towers"},
    };
    Enter(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.human << " " << c.armyShelter);
        Save().human = c.human;
        Save().resourceDefaultMax["armyShelter"] = c.armyShelter;
        city->CityAnimationRefresh();
        d.Frame();
        ui::Node& town = Town();
        EXPECT_EQ(town.visible, *c.picture != 0);
        if (*c.picture) {
            EXPECT_EQ(d.Picture(town), c.picture);
        }
    }
}

// As many sites as ⌊production^0.18⌋ − 1, at most the group's; each shown one is built with
// its group's trigger.
TEST_F(CityView, ProductionSitesByProduction) {
    struct Case {
        float product;
        int shown;
    };
    const Case cases[] = {{0, 0}, {46, 0}, {48, 1}, {448, 2}, {2300, 3}, {1e9f, 3}, {-5, 0}};
    Enter(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        for (float SaveData::*product :
             {&SaveData::farmProduct, &SaveData::woodProduct, &SaveData::stoneProduct,
              &SaveData::oreProduct, &SaveData::ironProduct})
            Save().*product = 0;
        Save().stoneProduct = c.product;
        Save().ironProduct = 48;  // the other groups follow their own production
        city->CityAnimationRefresh();
        for (std::size_t g = 0; g < city::kSites.size(); ++g) {
            const int expected = g == 2 ? c.shown : g == 4 ? 1 : 0;
            const auto& group = city->sites(g);
            for (std::size_t i = 0; i < group.size(); ++i) {
                SCOPED_TRACE(testing::Message() << city::kSites[g].kind << i);
                const bool shown = static_cast<int>(i) < expected;
                EXPECT_EQ(group[i]->node().visible, shown);
                EXPECT_EQ(group[i]->Playing() ? group[i]->current() : "",
                          shown ? city::kSites[g].trigger : "");
            }
        }
    }
}

// Drawn when the city opens, on the second day of the visit and then every eleventh.
TEST_F(CityView, TownAndSitesAreRedrawnEveryElevenDays) {
    Save().human = 10;
    Enter(1);
    ui::Node& town = Town();
    EXPECT_EQ(d.Picture(town), "city/town_0");
    std::vector<int> redrawn;
    for (int day = 1; day <= 24; ++day) {
        Save().human = day % 2 == 0 ? 48 : 10;  // a picture differs from the last at each redraw
        const std::string before = d.Picture(town);
        Day();
        if (d.Picture(town) != before) redrawn.push_back(day);
    }
    EXPECT_EQ(redrawn, (std::vector<int>{2, 13, 24}));
}

// Rain, the moving day bar and the header's hover draw no text anew; a changed figure does.
TEST_F(CityView, NoTextIsRasterisedOnAFrameWhereNoTextChanged) {
    Enter(1);
    city->rain().Start(1000);
    d.Frame(3);
    const long before = ui::TextImage::rasterisations();
    for (int frame = 0; frame < 180; ++frame) {
        world.data->turn = static_cast<float>(frame) / 200;
        d.Frame();
    }
    EXPECT_TRUE(city->rain().Emitting());
    EXPECT_EQ(ui::TextImage::rasterisations(), before);
    Save().resource["money"] = Save().resource.get("money") + 1;
    Day();
    EXPECT_EQ(ui::TextImage::rasterisations(), before + 1);
}

// Leaving for another scene and coming back registers the city's screens again, once each.
TEST_F(CityView, ReturningRegistersTheScreensAgain) {
    Enter(1);
    const std::size_t days = world.data->dayListeners();
    const std::size_t months = world.data->monthListeners();
    EXPECT_GE(days, 2u);  // the city and its header at least
    world.Open("Gallery");
    world.data->RaiseDayEvent();
    test::LogCapture log;
    world.Open("City");
    world.data->RaiseDayEvent();
    world.data->RaiseMonthEvent();
    for (const auto& [level, text] : log.lines)
        EXPECT_NE(level, log::Level::Error) << text;
    EXPECT_EQ(world.data->dayListeners(), days);
    EXPECT_EQ(world.data->monthListeners(), months);
    EXPECT_FALSE(world.data->pause);
    EXPECT_TRUE(world.audio.IsPlaying(ui::AudioChannel::Music));
    city = dynamic_cast<City*>(d.ui().root()->panel());
    ASSERT_NE(city, nullptr);
    Day();
    EXPECT_FALSE(city->banner().animator().Playing());
}

// Each season as it begins, its banner up and its weather falling, at 100 % and 200 %.
class CitySeason : public CityView {
protected:
    CitySeason() : CityView(std::get<1>(GetParam())) {}
};

TEST_P(CitySeason, FitsWithItsBannerAndWeather) {
    const auto [season, scale] = GetParam();
    Save().human = 600;
    Save().resourceDefaultMax["armyShelter"] = 25;
    Save().farmProduct = 3000;
    Save().woodProduct = 500;
    Save().stoneProduct = 60;
    Save().oreProduct = 50;
    Save().ironProduct = 500;
    Enter((season + 3) % 4, 0.9f);
    Save().time["season"] = season;
    Save().seasonHappen = 0.1f;
    Day();
    (season == 3 ? city->snow() : city->rain()).Start(100);
    d.Frame(120);
    EXPECT_TRUE(city->banner().banner().visible);
    d.Shot("city-season" + std::to_string(season) + "-" + (scale > 1 ? "200" : "100"));
    std::string problems;
    for (const std::string& p : ui::CheckLayout(*d.ui().root()))
        problems += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << problems;
}

INSTANTIATE_TEST_SUITE_P(Seasons, CitySeason,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3),
                                            ::testing::Values(1.0f, 2.0f)));

}  // namespace
}  // namespace qm
