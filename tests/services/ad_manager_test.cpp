/*
 * Drives an AdManager against a scripted ad client, so every load, failure and viewing event
 * happens exactly when a test calls for it. The manager's start puts a request in client.open,
 * Load or Fail answers it, PlayRewardAd shows the held video, and the test then fires that video's
 * listeners by hand. The outcome is read from state the fixture shares: rewards paid, alerts
 * raised, lines logged, releases counted and requests waiting. The start must be answered before a
 * first request exists, and a video must be loaded before it can be shown.
 */
#include "services/ad_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/recording.h"
#include "support/scripted_ads.h"

namespace qm {
namespace {

using test::ScriptedAdVideo;
using Level = log::Level;

// Compared as a whole, blank line included, both as the alert text and, after the "<Ad Log>..."
// prefix, as the log line.
const std::string kNoVideo =
    "未检测到加载好的广告，现在尝试加载新广告。\n\n请确认联网，并在最多 30 秒后再试";

// Owns copies of the alert's strings, because the hook receives string_views that may not outlive
// the call.
struct Shown {
    std::string title;
    std::string text;
};

class Ads : public ::testing::Test {
protected:
    // A manager whose client has started; no video has loaded yet.
    void SetUp() override {
        // The order matters: FinishStart answers the start that the manager's constructor asks
        // for, so the manager has to exist first.
        Make();
        client.FinishStart();
    }
    // Kept apart from SetUp so that a test can look at a manager whose start has not been answered
    // yet.
    void Make() {
        manager = std::make_unique<AdManager>(
            client, AdSettings{"5001234", "901234567"},
            AdHooks{[this](std::string_view title, std::string_view text) {
                        alerts.push_back({std::string(title), std::string(text)});
                    },
                    [] {
                        // These two numbers come back as the requested slot's imageWidth and
                        // imageHeight.
                        return std::pair{1280, 720};
                    }});
    }
    // The first video loaded and held.
    std::shared_ptr<ScriptedAdVideo> Ready() {
        // Answers a request waiting in client.open, so it can be called after SetUp or once a
        // later request has been made. It uses EXPECT because gtest's ASSERT macros work only in
        // functions returning void.
        std::shared_ptr<ScriptedAdVideo> video = client.Load();
        EXPECT_EQ(ad().rewardAd(), video);
        return video;
    }
    // Asks for a video with an action that counts its runs.
    void Play() {
        // Counting the runs, rather than setting a flag, makes a double payment visible as 2.
        manager->PlayRewardAd([this] { ++rewards; });
    }
    // Needs a living manager, so it must not be called after manager.reset().
    AdFunctional& ad() { return *manager->ad(); }
    const std::string& LastLog() const {
        // The result is a reference, so the case without any lines needs a string that outlives
        // the call.
        static const std::string none;
        return logs.lines.empty() ? none : logs.lines.back().second;
    }

    // Members are destroyed in reverse order, so the manager goes before the alerts, client and
    // logs, which it can still reach while it shuts down.
    test::LogCapture logs;
    test::ScriptedAds client;
    std::vector<Shown> alerts;
    std::unique_ptr<AdManager> manager;
    int rewards = 0;
};

TEST_F(Ads, StartUpConfiguresTheClientAndAsksForAVideoOnlyOnceItHasStarted) {
    const AdClientConfig& c = client.config;
    EXPECT_EQ(c.appId, "5001234");
    EXPECT_EQ(c.appName, "Quillmere");
    EXPECT_TRUE(c.useMediation);
    EXPECT_TRUE(c.debug);
    EXPECT_FALSE(c.privacy.canUsePhoneState);
    EXPECT_TRUE(c.privacy.canUseRecordAudio);
    EXPECT_FALSE(c.privacy.canUseLocation);
    EXPECT_DOUBLE_EQ(c.privacy.latitude, 39.4);
    EXPECT_DOUBLE_EQ(c.privacy.longitude, 115.7);
    EXPECT_TRUE(logs.Contains(Level::Info, "AdManager 创建完毕"));
    EXPECT_TRUE(logs.Contains(Level::Info, "SdkInitCallback success: true message: ok"));

    // ASSERT stops the test here, since open[0] would be out of range without a request.
    ASSERT_EQ(client.open.size(), 1u);
    const test::ScriptedAds::Request& r = client.open[0];
    EXPECT_EQ(r.slot.codeId, "901234567");
    EXPECT_TRUE(r.slot.supportDeepLink);
    EXPECT_EQ(r.slot.imageWidth, 1280);
    EXPECT_EQ(r.slot.imageHeight, 720);
    EXPECT_EQ(r.slot.userId, "user123");
    EXPECT_EQ(r.slot.mediaExtra, "media_extra");
    EXPECT_EQ(r.slot.orientation, AdOrientation::Landscape);
    EXPECT_EQ(r.thread, AdThread::Main);
    EXPECT_TRUE(logs.Contains(Level::Info, "Load ExpressReward"));
}

// A start that failed is only logged: the load is asked for all the same.
TEST_F(Ads, AFailedStartStillLoads) {
    // The old manager must go first. Make builds the new one before assigning it, and a manager
    // built while another lives removes itself instead of starting.
    manager.reset();
    // Drops the request made by the first manager, so the count of 1 below can only come from the
    // second.
    client.open.clear();
    Make();
    EXPECT_TRUE(client.open.empty());  // not before the start has answered
    client.FinishStart(false, "no network");
    EXPECT_TRUE(logs.Contains(Level::Info, "SdkInitCallback success: false message: no network"));
    EXPECT_EQ(client.open.size(), 1u);
    EXPECT_TRUE(alerts.empty());
}

// A refused request is dropped, not queued: its action does not run when a video turns up later.
TEST_F(Ads, TheFirstRequestBeforeAnyVideoHasLoadedAlertsAndNeverPays) {
    Play();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "");
    EXPECT_EQ(alerts[0].text, kNoVideo);
    EXPECT_EQ(LastLog(), "<Ad Log>..." + kNoVideo);
    // One request is from the start and one from Play.
    EXPECT_EQ(client.open.size(), 2u);  // the request started a load of its own

    // Videos arrive and one is watched to the end for a later request: only that one pays.
    client.Load();
    // Answers the second request. This later video is the one held and shown below.
    std::shared_ptr<ScriptedAdVideo> video = client.Load();
    int later = 0;
    manager->PlayRewardAd([&later] { ++later; });
    EXPECT_EQ(video->shows, 1);
    video->play->OnVideoComplete();
    EXPECT_EQ(later, 1);
    EXPECT_EQ(rewards, 0);
}

TEST_F(Ads, ALoadedVideoIsLoggedHeldAndGetsEveryListenerOnTheInterfaceThread) {
    std::shared_ptr<ScriptedAdVideo> video = Ready();
    EXPECT_TRUE(logs.Contains(Level::Info,
                              "OnRewardVideoAdLoad info:  expireTimestamp=1767225600,"
                              "materialMetaIsFromPreload=true"));
    EXPECT_EQ(LastLog(), "<Ad Log>...OnRewardVideoAdLoad");
    EXPECT_TRUE(video->play && video->again && video->download && video->playAgain);
    // One entry for each of the four listeners checked above, all registered for the main thread.
    EXPECT_EQ(video->threads, std::vector<AdThread>(4, AdThread::Main));
    EXPECT_EQ(video->shows, 0);  // held until asked for
}

// Follows one showing through its events: the count stays 0 through the show and reward events,
// becomes 1 on completion, and stays 1 after a repeat and a close.
TEST_F(Ads, AVideoWatchedToTheEndPaysOnceAndTheNextOneLoads) {
    std::shared_ptr<ScriptedAdVideo> video = Ready();
    Play();
    EXPECT_EQ(video->shows, 1);
    EXPECT_EQ(rewards, 0);  // not on showing
    video->play->OnAdShow();
    // Even a verified reward event does not pay; the payment waits for OnVideoComplete.
    video->play->OnRewardArrived(true, 0, {});
    EXPECT_EQ(rewards, 0);
    video->play->OnVideoComplete();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(video->releases, 1);  // the shown video goes with the next load
    EXPECT_EQ(ad().rewardAd(), nullptr);
    EXPECT_EQ(client.open.size(), 1u);
    // The test's own shared_ptr keeps the released video and its listener alive, so late events
    // can still be fired.
    video->play->OnVideoComplete();  // a repeated event pays nothing more
    video->play->OnAdClose();
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(alerts.empty());

    std::shared_ptr<ScriptedAdVideo> next = client.Load();
    Play();
    next->play->OnVideoComplete();
    EXPECT_EQ(rewards, 2);
}

// Ending a showing any other way pays nothing and starts no load, so the next request finds
// no video: it alerts and starts one. A late complete event of that showing pays nothing.
TEST_F(Ads, ASkippedClosedOrFailedVideoPaysNothing) {
    // One way to end a showing, with the alerts expected over the whole round in order. The last
    // is kNoVideo each time, from the second Play.
    struct Case {
        const char* name;
        std::function<void(AdInteractionListener&)> end;
        std::vector<std::string> alerts;
    };
    const std::vector<Case> cases{
        {"skipped",
         [](AdInteractionListener& l) {
             l.OnVideoSkip();
             l.OnAdClose();
         },
         {kNoVideo}},
        {"closed early", [](AdInteractionListener& l) { l.OnAdClose(); }, {kNoVideo}},
        {"play error",
         [](AdInteractionListener& l) {
             // Two ending events arrive here, yet the video must be released only once.
             l.OnVideoError();
             l.OnAdClose();
         },
         {"广告播放失败，请截图并告知开发组：\nrewardVideoAd error ", kNoVideo}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lasts through the whole loop, so the alerts of the previous case have to go.
        alerts.clear();
        // Answers the request left by SetUp or by the previous round, which leaves client.open
        // empty for the check after the ending.
        std::shared_ptr<ScriptedAdVideo> video = Ready();
        Play();
        ASSERT_EQ(video->shows, 1);
        c.end(*video->play);
        EXPECT_EQ(video->releases, 1);
        EXPECT_TRUE(client.open.empty());
        Play();
        std::vector<std::string> texts;
        for (const Shown& a : alerts)
            texts.push_back(a.text);
        EXPECT_EQ(texts, c.alerts);
        EXPECT_EQ(client.open.size(), 1u);
        // Neither action may run now: the first showing ended unpaid and the second request was
        // refused.
        video->play->OnVideoComplete();
        EXPECT_EQ(rewards, 0);
        // The second Play left one request and the late event added another. Cutting 2 back to 1
        // leaves just the one that the next round's Ready answers.
        client.open.resize(1);  // the late event's load, not needed here
    }
}

TEST_F(Ads, ALoadFailureAlertsWithTheServicesCodeAndLeavesNoVideo) {
    client.Fail(40006, "slot not found");
    // Shared by both outputs: the log line puts its prefix before it, the alert a request for a
    // screenshot.
    const std::string text = "广告OnRewardVideoAdLoadError: code 40006; message slot not found";
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "");
    EXPECT_EQ(alerts[0].text, "广告加载失败，请截图并告知开发组：\n" + text);
    EXPECT_TRUE(logs.Contains(Level::Error, "<Ad Log>..." + text));
    EXPECT_EQ(ad().rewardAd(), nullptr);
    EXPECT_TRUE(client.open.empty());  // no new load until the next request
    Play();
    EXPECT_EQ(alerts.back().text, kNoVideo);
    EXPECT_EQ(client.open.size(), 1u);
    EXPECT_EQ(rewards, 0);
}

// The next video may load before the player closes the finished one: closing releases it
// too, and the next request finds nothing.
TEST_F(Ads, ClosingAfterTheNextVideoLoadedReleasesThatOneToo) {
    std::shared_ptr<ScriptedAdVideo> video = Ready();
    Play();
    video->play->OnVideoComplete();
    std::shared_ptr<ScriptedAdVideo> next = client.Load();
    EXPECT_EQ(ad().rewardAd(), next);
    // The event comes from the first video's listener but acts on whichever video is held now,
    // which is the next one.
    video->play->OnAdClose();
    EXPECT_EQ(next->releases, 1);
    EXPECT_EQ(ad().rewardAd(), nullptr);
    // Closing started no load, so this request is refused although a video had loaded a moment
    // ago.
    Play();
    EXPECT_EQ(alerts.back().text, kNoVideo);
    EXPECT_EQ(next->shows, 0);
    EXPECT_EQ(rewards, 1);
}

TEST_F(Ads, TheCachedNoticesAreOnlyLogged) {
    ASSERT_EQ(client.open.size(), 1u);
    // Calling the request's listener directly fires single notices without the client completing
    // the load.
    const std::shared_ptr<AdLoadListener> load = client.open[0].listener;
    load->OnRewardVideoCached();
    EXPECT_EQ(LastLog(), "<Ad Log>...OnRewardVideoCached");
    // The overload that takes a video logs a line of its own, without the "<Ad Log>..." prefix.
    load->OnRewardVideoCached(std::make_shared<ScriptedAdVideo>());
    EXPECT_EQ(LastLog(), "OnRewardVideoCached RewardVideoAd ad");
    const std::size_t lines = logs.lines.size();
    load->OnExpressRewardVideoAdLoad(std::make_shared<ScriptedAdVideo>());
    // This notice writes nothing at all, so the line count is compared instead of the last line.
    EXPECT_EQ(logs.lines.size(), lines);
    EXPECT_EQ(ad().rewardAd(), nullptr);  // none of them holds a video
    EXPECT_TRUE(alerts.empty());
}

// Every event that only logs, with its line.
TEST_F(Ads, EachLoggedEventWritesItsLine) {
    std::shared_ptr<ScriptedAdVideo> v = Ready();
    // Entries are logged as key=value joined by commas, giving amount=1,name=金币 below.
    const AdExtra extra{{"amount", "1"}, {"name", "金币"}};
    const std::string again = "<Ad Log>...Callback --> 第 0 次再看 rewardPlayAgain ";
    struct Case {
        std::function<void()> event;
        std::string line;
    };
    const std::vector<Case> cases{
        {[&] { v->play->OnAdShow(); }, "<Ad Log>...rewardVideoAd show"},
        {[&] { v->play->OnAdVideoBarClick(); }, "<Ad Log>...rewardVideoAd bar click"},
        {[&] { v->play->OnRewardArrived(true, 2, extra); },
         "<Ad Log>...OnRewardArrived verify:true rewardType:2 extraInfo:amount=1,name=金币"},
        {[&] { v->again->OnAdShow(); }, again + "show"},
        {[&] { v->again->OnAdVideoBarClick(); }, again + "bar click"},
        {[&] { v->again->OnAdClose(); }, "OnAdClose"},
        {[&] { v->again->OnVideoSkip(); }, again + "has OnVideoSkip"},
        {[&] { v->again->OnVideoComplete(); }, again + "complete"},
        {[&] { v->again->OnVideoError(); }, again + "error"},
        {[&] { v->again->OnRewardArrived(false, 0, {}); },
         "<Ad Log>...again OnRewardArrived verify:false rewardType:0 extraInfo:"},
        {[&] { v->download->OnDownloadActive(100, 10, "a.apk", "A"); },
         "<Ad Log>...下载中，点击下载区域暂停"},
        {[&] { v->download->OnDownloadPaused(100, 10, "a.apk", "A"); },
         "<Ad Log>...下载暂停，点击下载区域继续"},
        {[&] { v->download->OnDownloadFailed(100, 10, "a.apk", "A"); },
         "<Ad Log>...下载失败，点击下载区域重新下载"},
        {[&] { v->download->OnDownloadFinished(100, "a.apk", "A"); }, "<Ad Log>...下载完成"},
        {[&] { v->download->OnInstalled("a.apk", "A"); }, "<Ad Log>...安装完成，点击下载区域打开"},
    };
    // A showing with an unpaid action must be under way; otherwise the zero rewards checked after
    // the loop would prove nothing.
    Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        c.event();
        // Comparing the last line also catches an event that logs something further after its own
        // line.
        EXPECT_EQ(LastLog(), c.line);
    }
    const std::size_t lines = logs.lines.size();
    v->download->OnIdle();
    EXPECT_EQ(logs.lines.size(), lines);
    // None of them pays, ends the showing or loads: a play-again video's end is not the
    // video's own.
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(ad().rewardAd(), v);
    EXPECT_TRUE(client.open.empty());
    EXPECT_TRUE(alerts.empty());
    // The action was still waiting after all those events, and the video's own completion pays it.
    v->play->OnVideoComplete();
    EXPECT_EQ(rewards, 1);
}

TEST_F(Ads, ThePlayAgainQuestionIsAnsweredWithALabelOnly) {
    std::shared_ptr<ScriptedAdVideo> video = Ready();
    std::vector<AdPlayAgainReply> replies;
    // The answer comes through the callback during the call. The count 3 is turned into the label
    // "3个" and kept as the next count.
    video->playAgain->GetPlayAgainCondition(
        3, [&replies](const AdPlayAgainReply& r) { replies.push_back(r); });
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_TRUE(replies[0].allowed);
    EXPECT_EQ(replies[0].rewardName, "金币");
    EXPECT_EQ(replies[0].rewardAmount, "3个");
    EXPECT_EQ(ad().nextPlayAgainCount(), 3);
    EXPECT_EQ(AdFunctional::nowPlayAgainCount(), 0);  // the logs keep saying 第 0 次
    EXPECT_TRUE(logs.Contains(Level::Info, "Reward GetPlayAgainCondition"));
    EXPECT_EQ(rewards, 0);
}

TEST_F(Ads, ASecondManagerRemovesItselfAndTheFirstKeepsItsVideo) {
    std::shared_ptr<ScriptedAdVideo> video = Ready();
    // Built with empty settings and hooks, which go unused because it removes itself.
    AdManager second(client, {}, {});
    EXPECT_TRUE(second.removed());
    EXPECT_FALSE(manager->removed());
    EXPECT_EQ(AdManager::instance(), manager.get());
    // A second configuration would make this 2.
    EXPECT_EQ(client.configures, 1);
    EXPECT_EQ(client.started, nullptr);
    EXPECT_EQ(ad().rewardAd(), video);
    EXPECT_EQ(video->releases, 0);
    // A request through it is the first one's.
    second.PlayRewardAd([this] { ++rewards; });
    EXPECT_EQ(video->shows, 1);
    video->play->OnVideoComplete();
    EXPECT_EQ(rewards, 1);
}

// A video still playing when the game's side has gone reports to nobody.
TEST_F(Ads, EventsAfterTheManagerHasGoneAreIgnored) {
    std::shared_ptr<ScriptedAdVideo> video = Ready();
    Play();
    // Destroyed in the middle of a showing: the held video is released and its action dropped.
    manager.reset();
    EXPECT_EQ(video->releases, 1);
    video->play->OnVideoComplete();
    video->play->OnAdClose();
    EXPECT_EQ(rewards, 0);
    // A completion normally starts a load, so an empty list shows that the event stopped at the
    // listener.
    EXPECT_EQ(client.open.size(), 0u);
}

}  // namespace
}  // namespace qm
