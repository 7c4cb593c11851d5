#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/util/random.h"
#include "ui/geometry.h"
#include "ui/widget.h"

namespace qm::ui {

// Rain or snow falling over the node's rectangle for a while: slanting streaks for rain,
// swaying flakes for snow, a nearer and a farther layer of each. Started for a number of
// seconds, it stops making particles then and ends when the last one is gone. Its particles
// live in a pool made when it starts: a frame allocates nothing.
class Particles final : public Widget {
public:
    enum class Weather : std::uint8_t { Rain, Snow };
    struct Look {
        Weather weather = Weather::Rain;
        float rate = 220;    // new particles a second
        int most = 300;      // alive at once, at the most
        float speed = 700;   // falling, pixels a second (the far layer at two thirds)
        float drift = -120;  // sideways, pixels a second: the wind
        float sway = 0;      // how far a flake swings either side, pixels
        float size = 22;     // a streak's length, a flake's width
        float lifetime = 2;  // seconds; a particle also ends below the rectangle
        Color color;         // of the near layer; the far one is fainter
    };
    static Look Rain();
    static Look Snow();

    struct Particle {
        float x = 0, y = 0;  // from the rectangle's top-left
        float vx = 0, vy = 0;
        float age = 0, life = 0;
        float phase = 0, swing = 0;  // a flake's sway: where it is and how fast it goes
        bool far = false;
    };

    explicit Particles(Look particleLook = Rain(), std::uint64_t seed = 1);

    // Set before Start: the pool is made for look.most.
    Look look;

    // Makes particles for this many seconds from now (endless if infinite); those already
    // falling go on.
    void Start(float durationSeconds);
    // No new particles; those falling finish.
    void Stop() { left_ = 0; }
    // Every particle gone at once.
    void Clear();
    // Making particles, or some still falling.
    bool Playing() const { return left_ > 0 || !pool_.empty(); }
    bool Emitting() const { return left_ > 0; }
    std::span<const Particle> particles() const { return pool_; }
    std::size_t capacity() const { return pool_.capacity(); }
    // Particles made since it was made.
    long made() const { return made_; }
    void Seed(std::uint64_t seed) { random_.Seed(seed); }

    // One step over an area of this size (what a frame does with the node's).
    void Step(float dt, Size area);

    const char* Kind() const override { return "Particles"; }
    void Update(FrameContext& ctx, Node& node) override;
    void Draw(DrawContext& ctx, const Node& node) override;

private:
    void Emit(float dt, Size area);
    void Spawn(float already, Size area);
    void Shape(const Particle& p, Point origin, std::vector<Point>& out) const;

    Random random_;
    std::vector<Particle> pool_;
    std::vector<Point> near_, far_;  // the layers' triangles, made anew each frame
    float left_ = 0;                 // seconds of making particles left
    float owed_ = 0;                 // a share of a particle not yet made
    long made_ = 0;
};

}  // namespace qm::ui
