#include "screens/city_resource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/io/save_text.h"
#include "support/case_name.h"
#include "support/game_world.h"
#include "support/layout_problems.h"

namespace qm {
namespace {

using test::PrintTo;

constexpr float kFrame = 1.0f / 60;

class ResourceBar : public ::testing::Test {
protected:
    void SetUp() override {
        d.OpenEmptyScene();
        bar = &ui::Mount<CityResource>(*d.ui().root(), "ResourceBar", *world.context);
        d.Frame();
    }
    SaveData& Save() { return world.data->Save; }
    // Slid in, the goods are hidden: found without the driver, which finds shown nodes.
    ui::Node& Part(const std::string& key, const std::string& part) {
        ui::Node* n = d.ui().root()->Find("ResourceBar/Resource_" + key + "/" + part);
        EXPECT_NE(n, nullptr) << key << "/" << part;
        static ui::Node missing;
        return n ? *n : missing;
    }
    ui::ProgressBar& Fill(const std::string& key) {
        return *Part(key, "Fill").As<ui::ProgressBar>();
    }
    std::string Name(const std::string& key) { return d.Text(Part(key, "Name")); }
    std::string Stock(const std::string& key) { return d.Text(Part(key, "Stock")); }
    bool FullShown(const std::string& key) { return Part(key, "Full").visible; }
    float BarLeft() { return bar->bar().rect().x; }

    test::UiDriver d;
    test::GameWorld world{d};
    CityResource* bar = nullptr;
};

// Each frame goes p + (t - p) × frame time × 4.4 of the way; the slide ends on the frame
// that starts within 0.1 of the target.
void ExpectEasedSlide(test::UiDriver& d, CityResource& bar, float from, float to, int wantFrames) {
    const float k = kFrame * CityResource::kEase;
    float p = from;
    int frames = 0;
    bool moving = true;
    while (moving && frames < 1000) {
        const float before = p;
        p = p + (to - p) * k;
        moving = (to - before) * (to - before) >= 0.01f;
        if (frames > 0) d.Frame();  // the click's own frame took the first step
        ++frames;
        ASSERT_FLOAT_EQ(bar.position().x, p) << "frame " << frames;
        ASSERT_EQ(bar.moving(), moving) << "frame " << frames;
        EXPECT_FLOAT_EQ(bar.position().y, 0);
    }
    EXPECT_EQ(frames, wantFrames);
    d.Frame(5);
    EXPECT_FLOAT_EQ(bar.position().x, p);  // at rest, a hair from the target
    EXPECT_NEAR(p, to, 0.1f);
}

TEST_F(ResourceBar, TheTabEasesTheBarOutAndBackFrameByFrame) {
    EXPECT_EQ(BarLeft(), 1280 - 21);  // in: only the tab shows
    EXPECT_FALSE(bar->moving());
    EXPECT_FALSE(bar->showing());
    d.Click("ResourceBar/Tab");
    EXPECT_TRUE(bar->showing());
    EXPECT_EQ(bar->newPos(), CityResource::kOutPos);
    // 249 pixels shrink by (1 - 4.4/60) a frame: below 0.1 after 103 frames.
    ExpectEasedSlide(d, *bar, 110, -139, 104);
    EXPECT_EQ(BarLeft(), 1010);
    EXPECT_EQ(bar->bar().rect().Right(), 1280);

    const float out = bar->position().x;
    d.Click("ResourceBar/Tab");
    EXPECT_FALSE(bar->showing());
    EXPECT_EQ(bar->newPos(), CityResource::kInPos);
    ExpectEasedSlide(d, *bar, out, 110, 104);
    EXPECT_EQ(BarLeft(), 1259);
}

// A long frame goes the whole way at once (the share is held at 1); the next one ends it.
TEST_F(ResourceBar, ALongFrameArrivesAtOnce) {
    bar->OnShow();
    bar->Update(0.5f);
    EXPECT_EQ(bar->position(), CityResource::kOutPos);
    EXPECT_TRUE(bar->moving());
    bar->Update(0.5f);
    EXPECT_FALSE(bar->moving());
    bar->Update(0);
    EXPECT_EQ(bar->position(), CityResource::kOutPos);
}

TEST_F(ResourceBar, TheFirstSlideOutMarksTheTutorialEvenWhenSlidInAtOnce) {
    ASSERT_FALSE(Save().tutorialKey.get("ResourceBar"));
    d.Click("ResourceBar/Tab");
    EXPECT_TRUE(Save().tutorialKey.get("ResourceBar"));
    d.Click("ResourceBar/Tab");  // on its way out: back in
    EXPECT_FALSE(bar->showing());
    EXPECT_EQ(bar->newPos(), CityResource::kInPos);
    EXPECT_TRUE(Save().tutorialKey.get("ResourceBar"));

    const std::string before = CityText(Save(), false);
    d.Click("ResourceBar/Tab");  // on its way in: out again
    EXPECT_EQ(bar->newPos(), CityResource::kOutPos);
    d.Frame(120);
    bar->OnHide();
    d.Frame(120);
    EXPECT_EQ(CityText(Save(), false), before);
}

TEST_F(ResourceBar, HideSlidesInOnlyAnOpenBar) {
    bar->OnHide();
    EXPECT_FALSE(bar->moving());
    bar->OnShow();
    d.Frame(30);
    bar->OnHide();
    EXPECT_TRUE(bar->moving());
    EXPECT_FALSE(bar->showing());
    EXPECT_EQ(bar->newPos(), CityResource::kInPos);
}

struct GoodCase {
    const char* name;
    float stock;
    float limit;
    float product;
    const char* wantName;
    const char* wantStock;
    float wantFill;
    bool full;
};

const GoodCase kGoodCases[] = {
    {"HalfFull", 45.7f, 90, 3.9f, "食物(+3)", "45/90", 45.7f / 90, false},
    {"Empty", 0, 90, 0, "食物(+0)", "0/90", 0, false},
    {"FractionalLimit", 12.99f, 92.5f, 0.99f, "食物(+0)", "12/92.5", 12.99f / 92.5f, false},
    {"AtTheLimit", 90, 90, 12, "食物(+12)", "90/90", 1, true},
    {"AboveTheLimit", 135, 90, 0, "食物(+0)", "135/90", 1.5f, true},
    {"NoLimit", 3, 0, 0, "食物(+0)", "3/0", INFINITY, false},
};

class ResourceGood : public ResourceBar, public ::testing::WithParamInterface<GoodCase> {};

TEST_P(ResourceGood, ShowsTruncatedFiguresAndTheFill) {
    const GoodCase& c = GetParam();
    Save().resource["bread"] = c.stock;
    Save().resource["breadMax"] = c.limit;
    Save().resourceProduct["bread"] = c.product;
    world.data->RaiseDayEvent();
    d.Frame();
    EXPECT_EQ(Name("bread"), c.wantName);
    EXPECT_EQ(Stock("bread"), c.wantStock);
    EXPECT_FLOAT_EQ(Fill("bread").fill(), c.wantFill);
    EXPECT_EQ(FullShown("bread"), c.full);
    const ui::ProgressStyle& look = d.ui().theme().progress;
    EXPECT_EQ(Fill("bread").bar, c.full ? look.full : look.bar);
}

INSTANTIATE_TEST_SUITE_P(Goods, ResourceGood, ::testing::ValuesIn(kGoodCases), test::CaseName{});

TEST_F(ResourceBar, ShowsTheSixGoodsWithTheirOwnNamesAndIcons) {
    const char* const keys[] = {"bread", "wood", "stone", "ore", "iron", "skin"};
    const char* const names[] = {"食物", "木材", "石料", "铁矿", "铁锭", "皮革"};
    for (int i = 0; i < 6; ++i) {
        const std::string key = keys[i];
        SCOPED_TRACE(key);
        Save().resource[key] = static_cast<float>(10 + i);
        Save().resource[key + "Max"] = 90;
        Save().resourceProduct[key] = static_cast<float>(i);
    }
    bar->OnShow();
    for (int i = 0; i < 6; ++i) {
        const std::string key = keys[i];
        EXPECT_EQ(Name(key), std::string(names[i]) + "(+" + std::to_string(i) + ")");
        EXPECT_EQ(Stock(key), std::to_string(10 + i) + "/90");
        EXPECT_EQ(d.Picture(Part(key, "Icon")), "icon/" + key);
    }
}

// Steel and porcelain: their stocks on a line under the six goods (spoils may have paid past
// the limit), the limit in the tooltip, both following the day event.
TEST_F(ResourceBar, ShowsSteelAndPorcelainUnderTheGoods) {
    Save().resource["steel"] = 135.7f;
    Save().resource["porcelain"] = 3;
    world.data->RaiseDayEvent();
    bar->OnShow();
    d.Frame(120);
    ui::Node& steel = d.Get("ResourceBar/Spoils/Resource_steel");
    ui::Node& porcelain = d.Get("ResourceBar/Spoils/Resource_porcelain");
    EXPECT_EQ(d.Text("ResourceBar/Resource_steel/Value"), "钢锭 135");
    EXPECT_EQ(d.Text("ResourceBar/Resource_porcelain/Value"), "瓷器 3");
    EXPECT_EQ(d.Picture(*steel.Find("Icon")), "icon/steel");
    EXPECT_EQ(d.Picture(*porcelain.Find("Icon")), "icon/porcelain");
    EXPECT_NE(steel.tooltip.find("钢锭：135/90"), std::string::npos) << steel.tooltip;
    EXPECT_NE(porcelain.tooltip.find("瓷器：3/80"), std::string::npos) << porcelain.tooltip;
    // Below the last good, side by side.
    const ui::Rect skin = d.Get("ResourceBar/Resource_skin").rect();
    EXPECT_GE(steel.rect().y, skin.y + skin.h);
    EXPECT_EQ(steel.rect().y, porcelain.rect().y);
    EXPECT_LE(steel.rect().Right(), porcelain.rect().x);

    Save().resource["porcelain"] = 12;
    world.data->RaiseDayEvent();
    d.Frame();
    EXPECT_EQ(d.Text("ResourceBar/Resource_porcelain/Value"), "瓷器 12");
    EXPECT_NE(porcelain.tooltip.find("瓷器：12/80"), std::string::npos);
}

// The figures follow the day event and the slide-out; between them they stay.
TEST_F(ResourceBar, RefreshesDailyAndOnSlidingOut) {
    Save().resource["wood"] = 40;
    d.Frame();
    EXPECT_EQ(Stock("wood"), "9/90");
    world.data->RaiseDayEvent();
    d.Frame();
    EXPECT_EQ(Stock("wood"), "40/90");
    Save().resource["wood"] = 50;
    d.Click("ResourceBar/Tab");
    EXPECT_EQ(Stock("wood"), "50/90");
    Save().resource["wood"] = 60;
    d.Click("ResourceBar/Tab");  // sliding in reads nothing
    EXPECT_EQ(Stock("wood"), "50/90");
}

// A figure that moved glows for a moment; the others stay as they were.
TEST_F(ResourceBar, AChangedFigureFlashes) {
    bar->OnShow();
    d.Frame(120);
    auto glow = [&](const std::string& key, const std::string& part) {
        return Part(key, part).As<ui::Label>()->glow();
    };
    EXPECT_EQ(glow("wood", "Stock"), 0);  // the first figures shown are no change
    Save().resource["wood"] = 40;
    Save().resourceProduct["stone"] = 2;
    world.data->RaiseDayEvent();
    d.Frame();
    EXPECT_GT(glow("wood", "Stock"), 0);
    EXPECT_EQ(glow("wood", "Name"), 0);
    EXPECT_GT(glow("stone", "Name"), 0);
    EXPECT_EQ(glow("stone", "Stock"), 0);
    EXPECT_EQ(glow("bread", "Stock"), 0);
    d.Frame(60);
    EXPECT_EQ(glow("wood", "Stock"), 0);
}

class ResourceBarLayout : public ::testing::TestWithParam<float> {};

TEST_P(ResourceBarLayout, FitsOutAndInWithNothingCut) {
    test::UiDriver d(GetParam());
    test::GameWorld world(d);
    d.OpenEmptyScene();
    auto& bar = ui::Mount<CityResource>(*d.ui().root(), "ResourceBar", *world.context);
    SaveData& save = world.data->Save;
    // The widest figures a grown city shows, and one full store.
    for (std::string_view key : CityResource::resourceKeyList) {
        save.resource[std::string(key)] = 12345;
        save.resource[std::string(key) + "Max"] = 20000;
        save.resourceProduct[std::string(key)] = 999;
    }
    save.resource["wood"] = 20000;
    save.resource["steel"] = 1234;  // spoils are paid past the limit
    save.resource["porcelain"] = 1234;
    const std::string scale = GetParam() > 1 ? "200" : "100";
    d.Frame(2);
    d.Shot("resource-bar-in-" + scale);
    EXPECT_EQ(test::LayoutProblems(*d.ui().root()), "");
    bar.OnShow();
    d.Frame(120);
    d.Shot("resource-bar-out-" + scale);
    EXPECT_EQ(test::LayoutProblems(*d.ui().root()), "");
    // The tooltip of the rightmost figure stays on the canvas.
    ui::Node& porcelain = d.Get("ResourceBar/Resource_porcelain");
    d.ui().PointerMove(porcelain.rect().Center());
    d.Frame(40);
    EXPECT_EQ(d.ui().tooltipShown(), &porcelain);
    d.Shot("resource-bar-tooltip-" + scale);
}

INSTANTIATE_TEST_SUITE_P(Scales, ResourceBarLayout, ::testing::Values(1.0f, 2.0f),
                         [](const auto& p) { return p.param > 1 ? "At200" : "At100"; });

}  // namespace
}  // namespace qm
