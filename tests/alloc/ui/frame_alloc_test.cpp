// Frames that allocate nothing: once rain is falling and clips are playing (the particles
// live in their pool and the clips only change values), and once pictures are drawn. Counted
// by replacing the global allocation functions in this binary.
#include <gtest/gtest.h>

#include <string>

#include "support/allocation_count.h"
#include "support/ui_driver.h"
#include "ui/animator.h"
#include "ui/particles.h"
#include "ui/widgets.h"

namespace qm::ui {
namespace {

using namespace anim;

TEST(AnimationMemory, AFrameOfRainAndPlayingClipsAllocatesNothing) {
    test::UiDriver d;
    d.OpenEmptyScene();
    Node& root = *d.ui().root();
    root.Attach<Image>(palette::kLeaf);
    for (int i = 0; i < 10; ++i) {
        Node& site = root.Add("Site" + std::to_string(i));
        site.SetRect(40 + static_cast<float>(i) * 120, 500, 96, 96);
        site.Attach<Image>(palette::kWood, 8);
        Animator* animator =
            Animate(site, {Clip("Pop", {Scale(0, 1, 0.4f, Ease::BackOut), Fade(0.4f, 1, 0.6f),
                                        Tint(palette::kWood, palette::kGold, 0.8f)})
                               .Loop()});
        animator->Fire("Pop");
    }
    Node& sky = root.Add("Sky");
    sky.Stretch();
    auto& rain = sky.Attach<Particles>(Particles::Rain(), 4);
    rain.look.rate = 600;
    rain.Start(60);
    d.Frame(120);
    ASSERT_EQ(rain.particles().size(), 300u);

    const long before = test::Allocations();
    d.Frame(60);
    EXPECT_EQ(test::Allocations() - before, 0);
    EXPECT_EQ(rain.particles().size(), 300u);
}

// Pictures once drawn cost nothing more: a frame of them asks the file system nothing.
TEST(PictureMemory, AFrameOfKnownPicturesAllocatesNothing) {
    test::UiDriver d;
    d.OpenEmptyScene();
    Node& root = *d.ui().root();
    const char* paths[] = {"icon/bread", "icon/wood", "season/summer", "no/such/picture"};
    for (int i = 0; i < 4; ++i) {
        Node& n = root.Add("Picture" + std::to_string(i));
        n.SetRect(40 + static_cast<float>(i) * 120, 100, 96, 96);
        n.Attach<Image>().picture = paths[i];
    }
    d.Frame(2);
    const long loads = d.ui().pictures().loads();
    EXPECT_EQ(loads, 3);
    const long before = test::Allocations();
    for (int i = 0; i < 30; ++i) {
        d.ui().graphics().RedrawAll();  // drawn anew each time, not skipped as unchanged
        d.Frame();
    }
    EXPECT_EQ(test::Allocations() - before, 0);
    EXPECT_EQ(d.ui().pictures().loads(), loads);  // each size rasterised once
}

}  // namespace
}  // namespace qm::ui
