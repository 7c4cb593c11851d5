#include "ui/particles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/ui_driver.h"

namespace qm::ui {
namespace {

constexpr float kStep = 1.0f / 60;
constexpr Size kArea{1280, 720};

Particles::Look Steady(int rate) {
    Particles::Look look = Particles::Rain();
    look.rate = static_cast<float>(rate);
    look.speed = 600;
    look.lifetime = 2;
    return look;
}

// Steps for this many seconds of frames.
void Fall(Particles& p, float seconds, Size area = kArea) {
    for (int i = static_cast<int>(std::lround(seconds / kStep)); i > 0; --i)
        p.Step(kStep, area);
}

TEST(Particles, MakeParticlesAtTheirRateForTheDurationThenDieOut) {
    Particles rain(Steady(100), 7);
    EXPECT_FALSE(rain.Playing());
    rain.Start(2);
    Fall(rain, 1);
    EXPECT_TRUE(rain.Emitting());
    EXPECT_NEAR(static_cast<double>(rain.made()), 100, 1);
    Fall(rain, 1);
    EXPECT_FALSE(rain.Emitting());
    EXPECT_TRUE(rain.Playing());  // what fell last is still falling
    EXPECT_NEAR(static_cast<double>(rain.made()), 200, 1);
    const long made = rain.made();
    EXPECT_GT(rain.particles().size(), 50u);
    Fall(rain, 1.9f);
    EXPECT_EQ(rain.made(), made);  // none after the duration
    Fall(rain, 0.2f);              // a lifetime after the last was made
    EXPECT_TRUE(rain.particles().empty());
    EXPECT_FALSE(rain.Playing());
}

// Each particle ends when its lifetime is up or once it is below the area, whichever is
// first; while they last they stay inside what the wind can bring over the area.
TEST(Particles, EndAtTheirLifetimeOrBelowTheArea) {
    Particles::Look look = Steady(200);
    look.lifetime = 10;
    Particles rain(look, 3);
    rain.Start(5);
    for (int i = 0; i < 300; ++i) {
        rain.Step(kStep, {400, 300});
        for (const Particles::Particle& p : rain.particles()) {
            ASSERT_LE(p.y - look.size, 300);
            ASSERT_LT(p.age, look.lifetime);
        }
    }
    // Over a tall area they die of age instead.
    Particles::Look brief = Steady(200);
    brief.lifetime = 0.5f;
    Particles tall(brief, 3);
    tall.Start(5);
    Fall(tall, 2, {400, 5000});
    for (const Particles::Particle& p : tall.particles())
        EXPECT_LT(p.age, 0.5f);
    EXPECT_GT(tall.particles().size(), 80u);
    EXPECT_LT(tall.particles().size(),
              120u);  // about half a second's worth  // about a rate's half second
}

TEST(Particles, NeverMoreThanTheMostAndThePoolIsNeverRegrown) {
    Particles::Look look = Steady(100000);
    look.most = 50;
    Particles rain(look, 1);
    rain.Start(3);
    rain.Step(kStep, kArea);
    const Particles::Particle* pool = rain.particles().data();
    const std::size_t capacity = rain.capacity();
    EXPECT_EQ(capacity, 50u);
    for (int i = 0; i < 120; ++i) {
        rain.Step(kStep, kArea);
        ASSERT_LE(rain.particles().size(), 50u);
        ASSERT_EQ(rain.capacity(), capacity);
    }
    EXPECT_EQ(rain.particles().size(), 50u);
    EXPECT_EQ(rain.particles().data(), pool);
}

TEST(Particles, OneSeedGivesTheSameFallAnotherADifferentOne) {
    Particles a(Particles::Snow(), 11), b(Particles::Snow(), 11), c(Particles::Snow(), 12);
    for (Particles* p : {&a, &b, &c})
        p->Start(4);
    for (int i = 0; i < 200; ++i) {
        for (Particles* p : {&a, &b, &c})
            p->Step(kStep, kArea);
    }
    ASSERT_EQ(a.particles().size(), b.particles().size());
    ASSERT_FALSE(a.particles().empty());
    bool differs = a.particles().size() != c.particles().size();
    for (std::size_t i = 0; i < a.particles().size(); ++i) {
        EXPECT_EQ(a.particles()[i].x, b.particles()[i].x);
        EXPECT_EQ(a.particles()[i].y, b.particles()[i].y);
        EXPECT_EQ(a.particles()[i].phase, b.particles()[i].phase);
        if (i < c.particles().size()) differs = differs || a.particles()[i].x != c.particles()[i].x;
    }
    EXPECT_TRUE(differs);
}

TEST(Particles, StopLetsThemFallClearEmptiesStartGoesOn) {
    Particles rain(Steady(120), 5);
    rain.Start(10);
    Fall(rain, 0.5f);
    rain.Stop();
    EXPECT_FALSE(rain.Emitting());
    const long made = rain.made();
    const std::size_t falling = rain.particles().size();
    ASSERT_GT(falling, 0u);
    rain.Step(kStep, kArea);
    EXPECT_EQ(rain.made(), made);
    EXPECT_EQ(rain.particles().size(), falling);  // none has reached the ground yet
    // Started again, the falling ones go on with new ones.
    rain.Start(1);
    Fall(rain, 0.25f);
    EXPECT_GT(rain.particles().size(), falling);
    rain.Clear();
    EXPECT_FALSE(rain.Playing());
    EXPECT_TRUE(rain.particles().empty());
}

TEST(Particles, ADurationThatIsNoTimeMakesNothing) {
    for (float duration : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(),
                           -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(duration);
        Particles rain(Steady(100), 1);
        rain.Start(duration);
        Fall(rain, 0.5f);
        EXPECT_EQ(rain.made(), 0);
        EXPECT_FALSE(rain.Playing());
    }
}

// As a widget: the frames move it over its node, and it draws inside the node only.
TEST(Particles, FallOverTheirNodeAndDrawInsideItOnly) {
    test::UiDriver d;
    d.OpenEmptyScene();
    Node& root = *d.ui().root();
    root.Attach<Image>(Color{10, 10, 10, 255});
    Node& sky = root.Add("Sky");
    sky.SetRect(200, 100, 400, 300);
    Particles::Look look = Particles::Snow();
    look.rate = 400;
    look.speed = 200;
    look.size = 8;
    auto& snow = sky.Attach<Particles>(look, 9);
    snow.Start(30);
    d.Frame(120);
    ASSERT_GT(snow.particles().size(), 100u);
    const SDL_Surface* s = d.window().surface();
    int inside = 0, outside = 0;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] & 0xFFFFFFu) == 0x0A0A0Au) continue;
            const bool in = x >= 200 && x < 600 && y >= 100 && y < 400;
            ++(in ? inside : outside);
        }
    }
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace qm::ui
