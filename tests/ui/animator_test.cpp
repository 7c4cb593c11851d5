#include "ui/animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/recording.h"
#include "support/ui_driver.h"
#include "ui/layout.h"

namespace qm::ui {
namespace {

using namespace anim;

TEST(Easing, ValuesAtTheirTimes) {
    struct Case {
        Ease ease;
        float t;
        float want;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},   {Ease::EaseOut, 0.5f, 0.875f},
        {Ease::EaseOut, 0, 0},          {Ease::BackOut, 0, 0},
        {Ease::BackOut, 1, 1},          {Ease::BackOut, 0.6f, 1.0993f},  // past the end
        {Ease::BackOut, 0.2f, 0.7058f}, {Ease::Linear, -1, 0},
        {Ease::BackOut, 2, 1},  // held within 0 to 1
        {Ease::EaseOut, nan, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.ease) << " at " << c.t);
        EXPECT_NEAR(Eased(c.ease, c.t), c.want, 1e-4f);
    }
}

TEST(Clips, PiecesOfOnePropertyMakeOneTrackInTimeOrder) {
    const Clip clip("Build", {Frame(1.2f, "b"), Scale(0, 1, 0.4f), Frame(0, "a"),
                              Fade(0, 1, 0.5f).On("Name"), Fade(1, 0, 0.5f).At(1).On("Name")});
    ASSERT_EQ(clip.tracks.size(), 3u);
    EXPECT_EQ(clip.tracks[0].property, Property::Picture);
    ASSERT_EQ(clip.tracks[0].keys.size(), 2u);
    EXPECT_EQ(clip.tracks[0].keys[0].picture, "a");
    EXPECT_EQ(clip.tracks[0].keys[1].picture, "b");
    EXPECT_EQ(clip.tracks[2].target, "Name");
    ASSERT_EQ(clip.tracks[2].keys.size(), 4u);
    EXPECT_FLOAT_EQ(clip.tracks[2].keys[3].at, 1.5f);
    EXPECT_FLOAT_EQ(clip.length, 1.5f);
    EXPECT_FALSE(clip.loop);
}

// A site with the farm's build clip, animated by hand or by the interface's frames.
class Animation : public ::testing::Test {
protected:
    void SetUp() override {
        d.OpenEmptyScene();
        site = &d.ui().root()->Add("Site");
        site->SetRect(100, 100, 200, 100);
        image = &site->Attach<Image>();
        image->picture = "site_farm";
        Node& name = site->Add("Name");
        name.Attach<Label>("农田");
        animator = Animate(
            *site,
            {Clip("BuildFarmSlot", {Frame(0, "site_farm_building"),
                                    Scale(0, 1, 0.4f, Ease::BackOut), Frame(1.2f, "site_farm")}),
             Clip("Blink", {Fade(1, 0, 0.5f), Fade(0, 1, 0.5f).At(0.5f),
                            Tint({255, 0, 0, 255}, {0, 0, 255, 255}, 1).On("Mark")})
                 .Loop(),
             Clip("NameIn", {Fade(0, 1, 0.5f).At(0.5f).On("Name"), Move({0, -20}, {0, 0}, 1)})});
        ASSERT_NE(animator, nullptr);
    }
    test::UiDriver d;
    Node* site = nullptr;
    Image* image = nullptr;
    Animator* animator = nullptr;
};

TEST_F(Animation, TheBuildClipShowsItsFramesAndPopsItsScale) {
    animator->Fire("BuildFarmSlot");
    EXPECT_TRUE(animator->Playing());
    EXPECT_EQ(image->picture, "site_farm_building");  // at once, before a frame
    EXPECT_FLOAT_EQ(image->scale, 0);
    animator->Update(0.2f);
    EXPECT_NEAR(image->scale, Eased(Ease::BackOut, 0.5f), 1e-5f);
    animator->Update(0.1f);
    EXPECT_GT(image->scale, 1);  // the pop goes past its size
    animator->Update(0.5f);
    EXPECT_FLOAT_EQ(image->scale, 1);
    EXPECT_EQ(image->picture, "site_farm_building");
    animator->Update(0.39f);
    EXPECT_EQ(image->picture, "site_farm_building");
    animator->Update(0.02f);
    EXPECT_EQ(image->picture, "site_farm");
    EXPECT_FALSE(animator->Playing());  // 1.2 s: its end, and it stays as it ended
    animator->Update(1);
    EXPECT_EQ(image->picture, "site_farm");
    EXPECT_FLOAT_EQ(image->scale, 1);
    // Fired again, it starts from its start.
    animator->Fire("BuildFarmSlot");
    EXPECT_EQ(image->picture, "site_farm_building");
    EXPECT_FLOAT_EQ(animator->time(), 0);
}

// The interface plays it by the frame's time, and the layout keeps its rectangle.
TEST_F(Animation, FramesPlayItWithoutMovingTheLayout) {
    animator->Fire("NameIn");
    d.Frame(30);  // half a second
    EXPECT_NEAR(animator->time(), 0.5f, 1e-4f);
    EXPECT_NEAR(image->offset.y, -10, 0.01f);
    EXPECT_EQ(site->rect(), (Rect{100, 100, 200, 100}));
    EXPECT_EQ(site->anchors.offsetMin, (Point{100, 100}));
    d.Frame(45);
    EXPECT_FALSE(animator->Playing());
    EXPECT_EQ(image->offset, (Point{0, 0}));
    EXPECT_FLOAT_EQ(site->Find("Name")->opacity, 1);
}

TEST_F(Animation, ADelayedTrackHoldsItsFirstValueUntilItStarts) {
    Node& name = *site->Find("Name");
    animator->Fire("NameIn");
    EXPECT_FLOAT_EQ(name.opacity, 0);
    animator->Update(0.4f);
    EXPECT_FLOAT_EQ(name.opacity, 0);
    animator->Update(0.35f);
    EXPECT_NEAR(name.opacity, 0.5f, 1e-5f);
}

TEST_F(Animation, ALoopStartsAgainAtItsEndAndTintsByChannel) {
    Node& mark = site->Add("Mark");
    auto& markImage = mark.Attach<Image>();
    animator->Fire("Blink");
    animator->Update(0.25f);
    EXPECT_NEAR(site->opacity, 0.5f, 1e-5f);
    EXPECT_EQ(markImage.color, (Color{191, 0, 64, 255}));
    animator->Update(1);  // 1.25 s: a quarter into its second round
    EXPECT_TRUE(animator->Playing());
    EXPECT_NEAR(animator->time(), 0.25f, 1e-5f);
    EXPECT_NEAR(site->opacity, 0.5f, 1e-5f);
}

TEST_F(Animation, UnknownAndEmptyTriggers) {
    test::LogCapture log;
    animator->Fire("BuildFarmSlot");
    animator->Update(0.2f);
    const float scale = image->scale;
    animator->Fire("BuildStoneSlot");
    EXPECT_TRUE(log.Contains(log::Level::Warning, "BuildStoneSlot"));
    EXPECT_EQ(animator->current(), "BuildFarmSlot");  // nothing changed
    EXPECT_TRUE(animator->Playing());
    EXPECT_FLOAT_EQ(image->scale, scale);
    animator->Fire("");  // stops where it is
    EXPECT_FALSE(animator->Playing());
    animator->Update(1);
    EXPECT_FLOAT_EQ(image->scale, scale);
    EXPECT_EQ(image->picture, "site_farm_building");
}

TEST_F(Animation, ATargetThatIsMissingOrHasNoPictureIsLogged) {
    test::LogCapture log;
    animator->Add(Clip("Odd", {Scale(0, 1, 1).On("Name"), Fade(0, 1, 1).On("Nowhere")}));
    animator->Fire("Odd");
    EXPECT_TRUE(log.Contains(log::Level::Warning, "Nowhere"));
    EXPECT_TRUE(log.Contains(log::Level::Warning, "没有图片"));
    animator->Update(0.5f);  // and goes on with nothing to change
    EXPECT_TRUE(animator->Playing());
}

// The animator ends with its node: fired or running on a destroyed node, nothing runs (and
// under the sanitizers, nothing is read after it is gone).
TEST_F(Animation, NothingRunsOnADestroyedNode) {
    animator->Fire("BuildFarmSlot");
    d.Frame();
    const NodeRef held(*site);
    site->Destroy();
    const float scale = image->scale;
    animator->Fire("Blink");
    EXPECT_EQ(animator->current(), "BuildFarmSlot");
    animator->Update(0.1f);
    EXPECT_FLOAT_EQ(image->scale, scale);
    d.Frame(90);
    EXPECT_FALSE(held);
    EXPECT_EQ(d.ui().root()->Find("Site"), nullptr);
}

TEST_F(Animation, ADestroyedTargetIsLeftAloneWhileTheRestPlays) {
    animator->Fire("NameIn");
    d.Frame(35);
    site->Find("Name")->Destroy();
    d.Frame(40);  // the name is removed; its track has nothing to change
    EXPECT_FALSE(animator->Playing());
    EXPECT_EQ(image->offset, (Point{0, 0}));
}

TEST_F(Animation, ADescriptionGivesANodeItsClips) {
    using namespace ui::layout;
    test::LogCapture log;
    Node& made = layout::Build(
        *d.ui().root(),
        Picture("Farm0", "site_farm")
            .At(10, 10, 64, 64)
            .With(Animated({Clip("BuildFarmSlot", {Scale(0, 1, 0.4f, Ease::BackOut)})})),
        d.ui().theme());
    Animator* own = Animator::Of(made);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->Has("BuildFarmSlot"));
    own->Fire("BuildFarmSlot");
    d.Frame(30);
    EXPECT_FLOAT_EQ(made.As<Image>()->scale, 1);
    // A node with a controller of its own keeps it.
    EXPECT_EQ(Animate(made, {}), nullptr);
    EXPECT_EQ(Animator::Of(made), own);
    EXPECT_TRUE(log.Contains(log::Level::Error, "Farm0"));
}

// The pixel drawn at a point of the canvas, as 0xRRGGBB.
Uint32 PixelAt(test::UiDriver& d, Point p) {
    const SDL_Surface* s = d.window().surface();
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                      static_cast<int>(p.y) * s->pitch);
    return row[static_cast<int>(p.x)] & 0xFFFFFFu;
}

// An image's draw-time scale is about its centre and its offset moves it, whatever the
// layout gave it.
TEST_F(Animation, AnImageDrawsScaledAboutItsCentreAndMoved) {
    d.ui().root()->Attach<Image>(Color{20, 20, 20, 255});
    image->picture.clear();
    image->color = {200, 40, 40, 255};
    image->scale = 0.5f;
    d.Frame();
    EXPECT_EQ(PixelAt(d, {200, 150}), 0xC82828u);
    EXPECT_EQ(PixelAt(d, {140, 150}), 0x141414u);  // outside the middle half
    EXPECT_EQ(PixelAt(d, {245, 170}), 0xC82828u);
    image->offset = {300, 0};
    d.Frame();
    EXPECT_EQ(PixelAt(d, {200, 150}), 0x141414u);
    EXPECT_EQ(PixelAt(d, {500, 150}), 0xC82828u);
    image->scale = 0;
    d.Frame();
    EXPECT_EQ(PixelAt(d, {500, 150}), 0x141414u);
}

}  // namespace
}  // namespace qm::ui
