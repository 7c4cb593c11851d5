#include <gtest/gtest.h>

#include "screens/gallery_pictures.h"
#include "screens/gallery_screen.h"
#include "screens/gallery_widgets.h"
#include "support/game_world.h"
#include "ui/layout_check.h"
#include "ui/particles.h"

namespace qm {
namespace {

class Gallery : public ::testing::Test {
protected:
    void SetUp() override { world.Open("Gallery"); }
    GalleryScreen& Screen() { return *static_cast<GalleryScreen*>(d.ui().scene()); }
    GalleryWidgets& Widgets() { return *d.Get("Widgets").PanelAs<GalleryWidgets>(); }
    test::UiDriver d;
    test::GameWorld world{d};
};

// The pooled list: five views made once, refilled page by page.
TEST_F(Gallery, ThePooledListTurnsItsPagesWithTheSameViews) {
    ui::Slots& list = Widgets().list();
    EXPECT_EQ(list.views(), 5);
    EXPECT_EQ(list.pageCount(), 5);  // 23 items
    ui::Node* first = list.view(0);
    EXPECT_EQ(d.Text(*first->Find("Name")), "第 1 项");
    EXPECT_EQ(d.Text("Page"), "1 / 5");
    for (int i = 0; i < 4; ++i)
        d.Click("Next");
    EXPECT_EQ(d.Text("Page"), "5 / 5");
    EXPECT_EQ(list.view(0), first);
    EXPECT_EQ(d.Text(*first->Find("Name")), "第 21 项");
    EXPECT_TRUE(list.view(2)->visible);
    EXPECT_FALSE(list.view(3)->visible);  // items 21 to 23 only
    EXPECT_EQ(list.ItemOf(2), 22);
    EXPECT_EQ(list.SlotOf(21), 1);
    EXPECT_EQ(list.SlotOf(3), -1);
    d.Click("Next");  // no sixth page
    EXPECT_EQ(d.Text("Page"), "5 / 5");
    d.Shot("gallery-last-page");
}

TEST_F(Gallery, ADisabledButtonTakesNoClickAndReadsAsDisabled) {
    ui::Node& button = d.Get("Disabled");
    EXPECT_FALSE(button.interactable);
    const ui::Color label = button.Find("Label")->As<ui::Label>()->style.color;
    EXPECT_EQ(label, d.ui().theme().button(ui::Theme::ButtonLook::Primary).disabledLabel);
}

// The tabs show one page at a time; the pictures page lists every picture of the art folder
// with its path, page by page.
TEST_F(Gallery, TheTabsTurnToThePicturesWithTheirPaths) {
    EXPECT_TRUE(d.Get("Widgets").visible);
    d.ClickText("图片");
    EXPECT_FALSE(d.ui().Find("Widgets")->visible);
    ui::Node& page = d.Get("Pictures");
    auto& pictures = *page.PanelAs<GalleryPictures>();
    const ui::Theme& t = d.ui().theme();
    EXPECT_EQ(d.Get("TabPictures").As<ui::Button>()->style.fill,
              t.button(ui::Theme::ButtonLook::TabActive).fill);
    EXPECT_EQ(d.Get("TabWidgets").As<ui::Button>()->style.fill,
              t.button(ui::Theme::ButtonLook::Tab).fill);
    const std::vector<std::string>& paths = pictures.paths();
    ASSERT_FALSE(paths.empty());
    ui::Node* first = pictures.grid().view(0);
    const std::string& path = paths.front();
    EXPECT_EQ(first->Find("Picture")->As<ui::Image>()->picture, path);
    EXPECT_EQ(d.Text(*first->Find("Name")), path.substr(path.rfind('/') + 1));
    EXPECT_EQ(pictures.grid().pageCount(),
              (static_cast<int>(paths.size()) + 20) /
                  (GalleryPictures::kColumns * GalleryPictures::kRows));
    d.Shot("gallery-pictures");
    d.ClickText("界面");
    EXPECT_TRUE(d.Get("Widgets").visible);
}

// Each clip plays on a click: the banner shows the season, a site is built (its scaffold, then
// the site), the weather starts, the town grows and gets its towers.
TEST_F(Gallery, TheAnimationsPagePlaysEachClipOnAClick) {
    d.ClickText("动画");
    d.ClickText("秋");
    d.Frame(20);
    EXPECT_TRUE(d.Get("Animations/Banner/Banner").visible);
    EXPECT_EQ(d.Text("Animations/Banner/Banner/Name"), "秋天");
    EXPECT_EQ(d.Get("Landscape").As<ui::Image>()->picture, "city/landscape_autumn");
    d.Shot("gallery-animations-banner");
    d.ClickText("伐木场");
    ui::Node& site = d.Get("Sites/Site1");
    EXPECT_EQ(site.As<ui::Image>()->picture, "city/site_wood_building");
    d.Frame(90);  // 1.5 s
    EXPECT_EQ(site.As<ui::Image>()->picture, "city/site_wood");
    d.ClickText("下雪");
    d.Frame(60);
    EXPECT_FALSE(d.Get("Weather").As<ui::Particles>()->particles().empty());
    d.Shot("gallery-animations-snow");
    ui::Image& town = *d.Get("Town").As<ui::Image>();
    d.ClickText("扩大");
    d.ClickText("扩大");
    d.ClickText("塔楼");
    EXPECT_EQ(town.picture, "city/town_2_towers");
    for (int i = 0; i < 6; ++i)
        d.ClickText("扩大");
    EXPECT_EQ(town.picture, "city/town_4_towers");  // the largest there is
}

// Each clip plays on a click, on its own channel; the sliders move the volumes.
TEST_F(Gallery, TheSoundsPagePlaysEachClip) {
    d.ClickText("声音");
    const auto& calls = world.audio.calls;
    d.ClickText("战斗");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().channel, ui::AudioChannel::Music);
    EXPECT_EQ(calls.back().clip, world.sound->musicClips[1]);
    d.ClickText("获得奖励");
    EXPECT_EQ(calls.back().channel, ui::AudioChannel::Effects);
    EXPECT_EQ(calls.back().clip, world.sound->soundClips[2]);
    d.ClickText("打击");
    EXPECT_EQ(calls.back().channel, ui::AudioChannel::Interface);
    EXPECT_TRUE(world.audio.IsPlaying(ui::AudioChannel::Effects));  // the effect goes on
    EXPECT_EQ(d.Text("Playing"), "刚刚播放：打击");
    d.Get("MusicVolume").As<ui::Slider>()->SetValue(0.25f, true);
    EXPECT_FLOAT_EQ(world.data->Config.music, 0.25f);
    d.Shot("gallery-sounds");
}

// Every page of the gallery fits, at both scales.
TEST(GalleryPages, FitTheCanvasWithNothingCutOrOverlapping) {
    for (const float scale : {1.0f, 2.0f}) {
        test::UiDriver d(scale);
        test::GameWorld world(d);
        world.Open("Gallery");
        for (const char* tab : {"图片", "动画", "声音"}) {
            SCOPED_TRACE(std::string(tab) + (scale > 1 ? " at 200 %" : " at 100 %"));
            d.ClickText(tab);
            d.Frame(2);
            const std::vector<std::string> problems = ui::CheckLayout(*d.ui().root());
            EXPECT_TRUE(problems.empty()) << problems.front();
        }
    }
}

}  // namespace
}  // namespace qm
