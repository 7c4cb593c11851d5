/*
 * Follows a rewarded video from the request to its end, or to an early way out, and checks that
 * only a close after the full length pays. A request goes to the ad manager, which opens the video
 * window when the local client has one loaded and raises an alert when it has not. Time passes as
 * frames are run, so each wait is in seconds turned into frames. A test that wants a video to play
 * has to let one load before it asks.
 */
#include "services/house_video_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "services/ad_manager.h"
#include "services/local_ads.h"
#include "support/game_world.h"
#include "support/ui_driver.h"
#include "ui/layout_check.h"
#include "ui/widgets.h"

namespace qm {
namespace {

constexpr int kFps = 60;

// Rounds up, so that part of a frame still counts as one: 5 s gives 300 frames, 0.01 s gives 1.
int Frames(float seconds) {
    return static_cast<int>(std::ceil(seconds * kFps));
}

std::string Lines(const std::vector<std::string>& problems) {
    std::string all;
    for (const std::string& p : problems)
        all += "\n  " + p;
    return all;
}

// The game's ads as it ships them, over the city: the manager on the local client, its alerts
// through the game's dialogs.
class HouseVideo : public ::testing::TestWithParam<float> {
protected:
    // The scale has to reach the driver as it is made, before SetUp opens a scene on it. The
    // default lets the TEST_F cases run without a parameter, as GetParam() is not available to
    // them.
    explicit HouseVideo(float scale = 1) : d(scale) {}
    void SetUp() override { world.Open("City"); }

    // The first video loaded; a request now opens it.
    void Loaded() { d.Frame(Frames(LocalAds::kLoadSeconds) + 2); }
    void Play() {
        ads.PlayRewardAd([this] { ++rewards; });
        d.Frame();
    }
    void Wait(float seconds) { d.Frame(Frames(seconds)); }
    HouseVideoWindow* Window() {
        return d.Has("HouseVideo") ? d.Get("HouseVideo").PanelAs<HouseVideoWindow>() : nullptr;
    }
    bool Clickable(const std::string& path) {
        return d.Has(path) && d.Get(path).interactable;  // Has: shown
    }
    std::vector<std::string> Problems() { return ui::CheckLayout(*d.ui().root()); }

    // Each of these is built from the ones above it and they go in reverse order, so the manager
    // ends before the client and before the world that its alert callback uses.
    test::UiDriver d;
    test::GameWorld world{d};
    LocalAds client{d.ui()};
    AdManager ads{
        client,
        {},
        {[this](std::string_view title, std::string_view text) { world.gui.SetAlert(title, text); },
         [] {
             return std::pair{1280, 720};
         }}};
    int rewards = 0;
};

TEST_F(HouseVideo, ARequestRightAfterStartUpFindsNoVideoAndNeverPays) {
    Play();
    ASSERT_TRUE(d.Has("Alert"));
    EXPECT_EQ(d.Text("Alert/Info"),
              "未检测到加载好的广告，现在尝试加载新广告。\n\n请确认联网，并在最多 30 秒后再试");
    EXPECT_FALSE(d.Has("HouseVideo"));
    d.Click("Alert/Close");
    Loaded();
    // The refused request is not kept: its callback stays uncalled once a video has loaded.
    EXPECT_EQ(rewards, 0);
    Play();  // a moment later a video is ready
    EXPECT_TRUE(d.Has("HouseVideo"));
    EXPECT_FALSE(d.Has("Alert"));
}

TEST_F(HouseVideo, CountsDownAndTheSkipWorksOnlyAfterAFewSecondsAndPaysNothing) {
    Loaded();
    Play();
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(d.Text("HouseVideo/Countdown"), "15 秒");
    EXPECT_EQ(d.Text("HouseVideo/Skip"), "5 秒后可跳过");
    EXPECT_FALSE(Clickable("HouseVideo/Skip"));
    EXPECT_FALSE(Clickable("HouseVideo/Close"));
    static_cast<void>(d.driver().Click(d.Get("HouseVideo/Skip")));  // greyed: nothing
    d.Frame();
    EXPECT_TRUE(d.ui().Back());  // Escape is held too
    d.Frame();
    EXPECT_TRUE(d.Has("HouseVideo"));

    // The seconds shown are rounded up: with this wait and the few frames before it, a little
    // under 13 s is left and 13 is shown.
    Wait(2);
    EXPECT_EQ(d.Text("HouseVideo/Countdown"), "13 秒");
    EXPECT_EQ(d.Text("HouseVideo/Skip"), "3 秒后可跳过");
    Wait(3);
    EXPECT_EQ(d.Text("HouseVideo/Skip"), "跳 过");
    ASSERT_TRUE(Clickable("HouseVideo/Skip"));
    d.Click("HouseVideo/Skip");
    EXPECT_FALSE(d.Has("HouseVideo"));
    // Twice the load time would let a load begun by the skip finish, so the alert below shows that
    // none was.
    Wait(LocalAds::kLoadSeconds * 2);
    EXPECT_EQ(rewards, 0);
    // A skip starts no load: the next request finds nothing and starts one.
    Play();
    EXPECT_TRUE(d.Has("Alert"));
    EXPECT_FALSE(d.Has("HouseVideo"));
}

TEST_F(HouseVideo, TheCloseAtTheEndCompletesItAndTheNextVideoLoads) {
    Loaded();
    Play();
    const std::string first = d.Picture(d.Get("HouseVideo/Slide"));
    Wait(HouseVideoWindow::kLength / HouseVideoWindow::kSlides);
    EXPECT_NE(d.Picture(d.Get("HouseVideo/Slide")), first);  // the card moves on
    // A full length on top of the first slide's share goes past the end; the window then stays
    // open until it is closed.
    Wait(HouseVideoWindow::kLength);
    EXPECT_EQ(d.Text("HouseVideo/Countdown"), "播放完毕");
    EXPECT_FALSE(d.Has("HouseVideo/Skip"));
    ASSERT_TRUE(Clickable("HouseVideo/Close"));
    EXPECT_EQ(rewards, 0);  // not before the close
    d.Click("HouseVideo/Close");
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(d.Has("HouseVideo"));
    EXPECT_FALSE(d.Has("Alert"));

    // No request comes between the close and this wait, so the video played next was loaded
    // because of the close.
    Loaded();
    EXPECT_EQ(rewards, 1);
    Play();
    ASSERT_TRUE(d.Has("HouseVideo"));
    Wait(HouseVideoWindow::kLength);
    EXPECT_TRUE(d.ui().Back());  // Escape at the end is the close
    d.Frame();
    EXPECT_EQ(rewards, 2);
}

TEST_F(HouseVideo, LeavingTheSceneWhileItPlaysPaysNothing) {
    Loaded();
    Play();
    Wait(HouseVideoWindow::kLength - 1);
    world.Open("Main");
    EXPECT_FALSE(d.Has("HouseVideo"));
    EXPECT_EQ(rewards, 0);
}

class HouseVideoScaled : public HouseVideo {
protected:
    HouseVideoScaled() : HouseVideo(GetParam()) {}
};

TEST_P(HouseVideoScaled, LaidOutWithoutProblemsAtEachStage) {
    Loaded();
    Play();
    const std::string scale = GetParam() == 1 ? "100" : "200";
    struct Stage {
        const char* name;
        float after;  // seconds since the stage before
    };
    // The waits add up to 1 s, 6 s and 21 s: before the skip opens at 5 s, after it, and past the
    // end at 15 s.
    for (const Stage& s : {Stage{"start", 1}, Stage{"skip", 5}, Stage{"end", 15}}) {
        Wait(s.after);
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(Problems().empty()) << Lines(Problems());
        d.Shot(std::string("house-video-") + s.name + "-" + scale);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, HouseVideoScaled, ::testing::Values(1.0f, 2.0f));

}  // namespace
}  // namespace qm
