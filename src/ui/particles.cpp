#include "ui/particles.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "ui/graphics.h"
#include "ui/node.h"
#include "ui/theme.h"

namespace qm::ui {
namespace {

constexpr float kFarShare = 0.4f;   // of the particles, in the far layer
constexpr float kFarDepth = 0.65f;  // its speed and size against the near one's
constexpr float kFarAlpha = 0.5f;
constexpr std::size_t kMostCorners = 12;  // a flake's four triangles; a streak takes six
constexpr float kTurn = 6.2831853f;
constexpr float kNoTime = 1e-4f;  // seconds

// A flake's six corners around its centre, as shares of its radius.
constexpr std::array<Point, 6> kHexagon{{{1, 0},
                                         {0.5f, 0.8660254f},
                                         {-0.5f, 0.8660254f},
                                         {-1, 0},
                                         {-0.5f, -0.8660254f},
                                         {0.5f, -0.8660254f}}};

}  // namespace

Particles::Look Particles::Rain() {
    Look look;
    look.color = Lighter(palette::kSky, 0.35f).WithAlpha(0.6f);
    return look;
}

Particles::Look Particles::Snow() {
    Look look;
    look.weather = Weather::Snow;
    look.rate = 16;
    look.speed = 55;
    look.drift = 14;
    look.sway = 12;
    look.size = 7;
    look.lifetime = 24;
    look.color = Color{255, 255, 255, 235};
    return look;
}

Particles::Particles(Look particleLook, std::uint64_t seed) : look(particleLook), random_(seed) {}

void Particles::Start(float durationSeconds) {
    const auto most = static_cast<std::size_t>(std::max(0, look.most));
    pool_.reserve(most);
    near_.reserve(pool_.capacity() * kMostCorners);
    far_.reserve(pool_.capacity() * kMostCorners);
    left_ = durationSeconds > 0 ? durationSeconds : 0.0f;  // endless when infinite
    owed_ = 0;
}

void Particles::Clear() {
    pool_.clear();
    left_ = 0;
    owed_ = 0;
}

void Particles::Step(float dt, Size area) {
    if (!std::isfinite(dt) || dt <= 0) return;
    // The ones gone make way for the last one: no particle moves in memory but that one.
    for (std::size_t i = 0; i < pool_.size();) {
        Particle& p = pool_[i];
        p.age += dt;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        p.phase = std::fmod(p.phase + p.swing * dt, kTurn);
        if (p.age >= p.life || p.y - look.size > area.h) {
            p = pool_.back();
            pool_.pop_back();
        } else {
            ++i;
        }
    }
    Emit(dt, area);
}

void Particles::Emit(float dt, Size area) {
    if (left_ <= 0) return;
    const float making = std::min(dt, left_);
    // What frames of floating-point time leave over is no time.
    left_ = left_ - dt > kNoTime ? left_ - dt : 0.0f;
    owed_ += std::max(0.0f, look.rate) * making;
    const std::size_t room =
        std::min(pool_.capacity(), static_cast<std::size_t>(std::max(0, look.most)));
    for (; owed_ >= 1; owed_ -= 1) {
        // Made somewhere in this step: it has fallen for the rest of it.
        if (pool_.size() < room) Spawn(random_.Float(0, making), area);
    }
    if (left_ <= 0) owed_ = 0;
}

void Particles::Spawn(float already, Size area) {
    Particle p;
    p.far = random_.Float(0, 1) < kFarShare;
    const float depth = p.far ? kFarDepth : 1.0f;
    p.vy = look.speed * depth * random_.Float(0.9f, 1.1f);
    p.vx = look.drift * depth;
    // Wide enough that the wind brings particles in over either edge.
    const float falling = std::min(look.lifetime, area.h / std::max(1.0f, p.vy));
    const float reach = p.vx * falling;
    p.x = random_.Float(std::min(0.0f, -reach), area.w + std::max(0.0f, -reach)) + p.vx * already;
    p.y = -look.size + p.vy * already;
    p.age = already;
    p.life = look.lifetime;
    p.phase = random_.Float(0, kTurn);
    p.swing = random_.Float(0.8f, 1.6f);
    pool_.push_back(p);
    ++made_;
}

void Particles::Update(FrameContext& ctx, Node& node) {
    Step(ctx.dt, {node.rect().w, node.rect().h});
}

// A particle's triangles, appended to its layer's.
void Particles::Shape(const Particle& p, Point origin, std::vector<Point>& out) const {
    const float depth = p.far ? kFarDepth : 1.0f;
    if (look.weather == Weather::Snow) {
        const Point c{origin.x + p.x + look.sway * std::sin(p.phase), origin.y + p.y};
        const float radius = look.size / 2 * depth;
        std::array<Point, 6> at{};
        for (std::size_t i = 0; i < at.size(); ++i)
            at[i] = {c.x + kHexagon[i].x * radius, c.y + kHexagon[i].y * radius};
        for (std::size_t i = 1; i + 1 < at.size(); ++i) {
            out.push_back(at[0]);
            out.push_back(at[i]);
            out.push_back(at[i + 1]);
        }
        return;
    }
    // A streak from the drop back along its way.
    const float speed = std::hypot(p.vx, p.vy);
    const float dx = speed > 0 ? p.vx / speed : 0, dy = speed > 0 ? p.vy / speed : 1;
    const float length = look.size * depth;
    const float half = p.far ? 0.5f : 0.75f;
    const Point head{origin.x + p.x, origin.y + p.y};
    const Point tail{head.x - dx * length, head.y - dy * length};
    const Point across{-dy * half, dx * half};
    const Point a0 = head + across, a1 = head - across;
    const Point b0 = tail + across, b1 = tail - across;
    for (const Point& corner : {a0, a1, b1, a0, b1, b0})
        out.push_back(corner);
}

void Particles::Draw(DrawContext& ctx, const Node& node) {
    if (pool_.empty()) return;
    const Rect r = node.rect();
    near_.clear();
    far_.clear();
    for (const Particle& p : pool_)
        Shape(p, {r.x, r.y}, p.far ? far_ : near_);
    ctx.graphics.PushClip(r);
    ctx.graphics.FillTriangles(far_, look.color.WithAlpha(kFarAlpha * ctx.opacity));
    ctx.graphics.FillTriangles(near_, look.color.WithAlpha(ctx.opacity));
    ctx.graphics.PopClip();
}

}  // namespace qm::ui
