/*
 * Drives the season banner in an otherwise empty scene and checks its animation frame by frame.
 * The fixture mounts one banner, and the tests start it either by firing an animator trigger,
 * which only brings it in, or through Play, which also starts a routine that holds, fades and
 * hides it. Opacity and the count of running routines are the evidence, so the number of frames
 * stepped before each check matters.
 */
#include "screens/season_banner.h"

#include <gtest/gtest.h>

#include "support/ui_driver.h"
#include "ui/animator.h"

namespace qm {
namespace {

class Banner : public ::testing::Test {
protected:
    void SetUp() override {
        d.OpenEmptyScene();
        banner = &ui::Mount<SeasonBanner>(*d.ui().root(), "SeasonBanner");
        banner->node().SetRect(360, 120, 560, 120);
        d.Frame();
    }
    ui::Node& Shown() { return banner->banner(); }
    test::UiDriver d;
    SeasonBanner* banner = nullptr;
};

TEST_F(Banner, EachSeasonsTriggerBringsItInWithItsName) {
    const char* const names[] = {"春天", "夏天", "秋天", "冬天"};
    EXPECT_FALSE(Shown().visible);
    for (int season = 0; season < 4; ++season) {
        SCOPED_TRACE(season);
        banner->Fire(SeasonBanner::SeasonTrigger(season));
        EXPECT_TRUE(Shown().visible);
        EXPECT_EQ(banner->name().text, names[season]);
        EXPECT_EQ(SeasonBanner::SeasonName(season), names[season]);
        // Visible but still at opacity 0: the trigger acts at once, while the entry itself needs
        // frames to run.
        EXPECT_FLOAT_EQ(Shown().opacity, 0);  // it comes in from nothing
        d.Frame(60);
        EXPECT_FLOAT_EQ(Shown().opacity, 1);
        EXPECT_FLOAT_EQ(Shown().Find("Name")->opacity, 1);
        EXPECT_EQ(Shown().As<ui::Image>()->offset, (ui::Point{0, 0}));
        // Hides the banner again so that the next season starts from the same state.
        banner->Fire("SeasonStart");
        EXPECT_FALSE(Shown().visible);
    }
    // One past the last season and one before the first both give an empty trigger.
    EXPECT_EQ(SeasonBanner::SeasonTrigger(4), "");
    EXPECT_EQ(SeasonBanner::SeasonTrigger(-1), "");
}

// Counted in frames: 250 fully shown, then 500 fading by 0.002 a frame, "SeasonStart" on
// the last, and opaque again the frame after.
TEST_F(Banner, ShownFor250FramesFadedOver500ThenHidden) {
    banner->Play(2);
    EXPECT_EQ(banner->name().text, "秋天");
    d.Frame(250);
    EXPECT_TRUE(Shown().visible);
    EXPECT_FLOAT_EQ(Shown().opacity, 1);
    d.Frame();
    EXPECT_FLOAT_EQ(Shown().opacity, 0.998f);
    // The first fading frame has already run, so 249 more make 250 steps: 1 - 0.002 * 250 = 0.5.
    d.Frame(249);
    EXPECT_FLOAT_EQ(Shown().opacity, 1 - 0.002f * 250);
    // That makes 499 steps, one short of the end, so 0.002 is left and the banner is still
    // visible.
    d.Frame(249);
    EXPECT_NEAR(Shown().opacity, 0.002f, 1e-6f);
    EXPECT_TRUE(Shown().visible);
    EXPECT_EQ(banner->animator().current(), "AutumnStart");
    d.Frame();  // the 500th
    EXPECT_FALSE(Shown().visible);
    EXPECT_EQ(banner->animator().current(), "SeasonStart");
    d.Frame();
    EXPECT_FLOAT_EQ(Shown().opacity, 1);
    EXPECT_EQ(Shown().As<ui::Image>()->color, (ui::Color{255, 255, 255, 255}));
    EXPECT_EQ(d.ui().routines().running(), 0u);
}

TEST_F(Banner, ALaterSeasonTakesTheFadeOver) {
    banner->Play(1);
    // 250 frames shown and 50 fading, so the second Play interrupts a fade already under way.
    d.Frame(300);
    EXPECT_LT(Shown().opacity, 1);
    banner->Play(3);
    EXPECT_EQ(banner->name().text, "冬天");
    d.Frame(SeasonBanner::kShownFrames);
    EXPECT_FLOAT_EQ(Shown().opacity, 1);  // the old fade went no further
    // One routine, not two: the second Play replaced the first one's routine instead of adding to
    // it.
    EXPECT_EQ(d.ui().routines().running(), 1u);
    d.Frame(SeasonBanner::kFadeFrames);
    EXPECT_FALSE(Shown().visible);
}

TEST_F(Banner, AnUnknownSeasonShowsNothingAndStillEnds) {
    banner->Play(9);
    EXPECT_FALSE(Shown().visible);
    EXPECT_EQ(banner->name().text, "");
    // The routine runs its full length even with nothing to show; the extra frame lets it finish.
    d.Frame(SeasonBanner::kShownFrames + SeasonBanner::kFadeFrames + 1);
    EXPECT_FALSE(Shown().visible);
    EXPECT_EQ(d.ui().routines().running(), 0u);
}

// The fade belongs to the banner: it ends with it, and with the scene.
TEST_F(Banner, TheFadeEndsWithTheBanner) {
    banner->Play(0);
    // Frame 400 is in the middle of the fade, when the routine still has a banner to work on.
    d.Frame(400);
    banner->node().Destroy();
    d.Frame(2);
    EXPECT_EQ(d.ui().routines().running(), 0u);
    EXPECT_FALSE(d.Has("SeasonBanner"));

    auto& again = ui::Mount<SeasonBanner>(*d.ui().root(), "SeasonBanner");
    again.Play(1);
    d.Frame();
    EXPECT_EQ(d.ui().routines().running(), 1u);
    d.OpenEmptyScene();
    d.Frame();
    EXPECT_EQ(d.ui().routines().running(), 0u);
}

}  // namespace
}  // namespace qm
