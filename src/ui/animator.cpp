/*
 * Builds animation clips from small pieces and plays them on a node and its descendants. The Clip
 * constructor merges pieces into tracks, one for each pair of property and target, with their keys
 * sorted by time. Fire picks a clip by name, looks up its targets once and applies time 0; Update
 * then advances time_ and applies the tracks again until the clip ends, or wraps if it loops.
 * targets_ runs parallel to the fired clip's tracks, so Resolve must come before Apply whenever
 * the clip changes.
 */
#include "ui/animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/util/log.h"
#include "ui/widgets.h"

namespace qm::ui {
namespace anim {
namespace {

Piece One(Property property, Key key) {
    return Piece{Track{property, {}, {std::move(key)}}};
}

// The ease sits on the end key because a key's ease shapes the way into it. The start key's Linear
// matters once a clip joins two tweens: it covers the gap from the earlier one's end. Negative
// seconds count as 0, which puts both keys at one time, where the end key wins.
Piece Tween(Property property, std::array<float, 4> from, std::array<float, 4> to, float seconds,
            Ease ease) {
    Key start{0, from, {}, Ease::Linear};
    Key end{std::max(0.0f, seconds), to, {}, ease};
    return Piece{Track{property, {}, {std::move(start), std::move(end)}}};
}

std::array<float, 4> Channels(Color c) {
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
            static_cast<float>(c.a)};
}

}  // namespace

float Eased(Ease ease, float t) {
    // NaN needs its own test, since clamp's comparisons are false for it and would let it through.
    t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    const float u = 1 - t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::EaseOut:
            return 1 - u * u * u;
        case Ease::BackOut: {
            // The usual overshoot of about a tenth, at two thirds of the way.
            constexpr float s = 1.70158f;
            // At t = 0.5 the bracket is 1.35 - 1.70 = -0.35, so the result is 1 + 0.25 * 0.35,
            // about 1.09: past the end already. Whatever uses an eased value must therefore bear
            // one outside its two keys.
            return 1 - u * u * ((s + 1) * u - s);
        }
    }
    return t;
}

Piece Piece::At(float seconds) && {
    for (Key& k : track.keys)
        k.at += seconds;
    return std::move(*this);
}

Piece Piece::On(std::string path) && {
    track.target = std::move(path);
    return std::move(*this);
}

Piece Frame(float at, std::string picture) {
    return One(Property::Picture, Key{at, {}, std::move(picture), Ease::Linear});
}

Piece Show(float at, bool shown) {
    return One(Property::Shown, Key{at, {shown ? 1.0f : 0.0f}, {}, Ease::Linear});
}

Piece Fade(float from, float to, float seconds, Ease ease) {
    return Tween(Property::Opacity, {from}, {to}, seconds, ease);
}

Piece Move(Point from, Point to, float seconds, Ease ease) {
    return Tween(Property::Offset, {from.x, from.y}, {to.x, to.y}, seconds, ease);
}

Piece Scale(float from, float to, float seconds, Ease ease) {
    return Tween(Property::Scale, {from}, {to}, seconds, ease);
}

Piece Tint(Color from, Color to, float seconds, Ease ease) {
    return Tween(Property::Tint, Channels(from), Channels(to), seconds, ease);
}

Clip::Clip(std::string clipName, std::vector<Piece> pieces) : name(std::move(clipName)) {
    for (Piece& piece : pieces) {
        Track& added = piece.track;
        auto same = std::find_if(tracks.begin(), tracks.end(), [&added](const Track& t) {
            return t.property == added.property && t.target == added.target;
        });
        if (same == tracks.end()) {
            tracks.push_back(std::move(added));
            continue;
        }
        // Appended in the order written, which the stable sort below relies on to settle keys at
        // equal times.
        for (Key& k : added.keys)
            same->keys.push_back(std::move(k));
    }
    for (Track& t : tracks) {
        // Stable: of two keys at one time, the one written later holds from then on.
        std::stable_sort(t.keys.begin(), t.keys.end(),
                         [](const Key& a, const Key& b) { return a.at < b.at; });
        // The longest track sets the length; a clip without keys stays at 0.
        if (!t.keys.empty()) length = std::max(length, t.keys.back().at);
    }
}

Clip Clip::Loop() && {
    loop = true;
    return std::move(*this);
}

}  // namespace anim

namespace {

using anim::Key;
using anim::Property;
using anim::Track;

bool OnImage(Property p) {
    return p == Property::Picture || p == Property::Offset || p == Property::Scale ||
           p == Property::Tint;
}

// The key in force at `at` (the first before any) and the one after it, if any.
std::pair<const Key*, const Key*> Around(const std::vector<Key>& keys, float at) {
    // Finds the first key strictly later than `at`, so a key is in force from its exact time, and
    // of several at one time the last is. The keys must be sorted and not empty; ApplyTrack turns
    // empty tracks away.
    const auto next = std::upper_bound(keys.begin(), keys.end(), at,
                                       [](float t, const Key& k) { return t < k.at; });
    if (next == keys.begin()) return {&keys.front(), nullptr};
    return {&*(next - 1), next == keys.end() ? nullptr : &*next};
}

std::array<float, 4> ValueAt(const Track& track, float at) {
    const auto [before, after] = Around(track.keys, at);
    if (!after) return before->value;
    // The divisor is above zero even where keys share a time, as `after` is strictly later than
    // `at` and `before` is not. With keys at 0 and 0.4, time 0.1 gives a share of 0.25, which
    // EaseOut turns into 0.58.
    const float e = anim::Eased(after->ease, (at - before->at) / (after->at - before->at));
    std::array<float, 4> v{};
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = before->value[i] + (after->value[i] - before->value[i]) * e;
    return v;
}

std::uint8_t Channel(float v) {
    // Clamped before the cast because BackOut overshoots: a channel going from 100 to 255 peaks
    // near 270, which would wrap to about 14.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

void ApplyToImage(const Track& track, float at, Image& image) {
    if (track.property == Property::Picture) {
        const std::string& picture = Around(track.keys, at).first->picture;
        if (image.picture != picture) image.picture = picture;
        return;
    }
    const std::array<float, 4> v = ValueAt(track, at);
    if (track.property == Property::Offset) {
        image.offset = {v[0], v[1]};
    } else if (track.property == Property::Scale) {
        image.scale = std::max(0.0f, v[0]);
    } else {
        image.color = {Channel(v[0]), Channel(v[1]), Channel(v[2]), Channel(v[3])};
    }
}

void ApplyTrack(const Track& track, float at, Node& target) {
    if (track.keys.empty()) return;
    if (track.property == Property::Shown) {
        target.visible = Around(track.keys, at).first->value[0] > 0.5f;
    } else if (track.property == Property::Opacity) {
        target.opacity = std::clamp(ValueAt(track, at)[0], 0.0f, 1.0f);
    } else if (auto* image = target.As<Image>()) {
        ApplyToImage(track, at, *image);
    }
}

}  // namespace

Animator::Animator(std::vector<anim::Clip> clips) : clips_(std::move(clips)) {}

void Animator::Add(anim::Clip clip) {
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].name != clip.name) continue;
        // With fired_ cleared, Current gives null and Update does nothing until the next Fire
        // resolves targets for the new tracks.
        if (fired_ && i == current_) playing_ = fired_ = false;  // its targets were another's
        clips_[i] = std::move(clip);
        return;
    }
    clips_.push_back(std::move(clip));
}

bool Animator::Has(std::string_view name) const {
    return std::any_of(clips_.begin(), clips_.end(),
                       [name](const anim::Clip& c) { return c.name == name; });
}

const anim::Clip* Animator::Current() const {
    return fired_ ? &clips_[current_] : nullptr;
}

// The view points into the clip's own name, so it must not be kept across an Add, which may
// replace or move the clips.
std::string_view Animator::current() const {
    const anim::Clip* clip = Current();
    return clip ? std::string_view(clip->name) : std::string_view();
}

void Animator::Fire(std::string_view trigger) {
    if (!mounted_) {
        log::Error("动画控制器不在节点上：" + std::string(trigger));
        return;
    }
    if (node().destroyed()) return;
    if (trigger.empty()) {
        Stop();
        return;
    }
    const auto found = std::find_if(clips_.begin(), clips_.end(),
                                    [trigger](const anim::Clip& c) { return c.name == trigger; });
    if (found == clips_.end()) {
        log::Warning("动画没有这个片段：" + std::string(trigger) + "（节点 " + node().name + "）");
        return;
    }
    current_ = static_cast<std::size_t>(found - clips_.begin());
    fired_ = true;
    time_ = 0;
    Resolve(*found);
    // A clip without length is shown once and done.
    playing_ = found->length > 0;
    // Shows the first keys without waiting for an Update; for a clip of length 0 this is the one
    // time it is applied.
    Apply(*found, 0);
}

void Animator::Resolve(const anim::Clip& clip) {
    targets_.clear();
    for (const Track& track : clip.tracks) {
        Node* target = track.target.empty() ? &node() : node().Find(track.target);
        if (!target) {
            log::Warning("动画 " + clip.name + " 找不到节点：" + track.target);
        } else if (OnImage(track.property) && !target->As<Image>()) {
            log::Warning("动画 " + clip.name + " 的节点没有图片：" + target->name);
        }
        // A missing target still takes a place, an empty reference, so that index i here stays
        // track i in Apply.
        targets_.push_back(target ? NodeRef(*target) : NodeRef());
    }
}

void Animator::Apply(const anim::Clip& clip, float at) {
    for (std::size_t i = 0; i < clip.tracks.size() && i < targets_.size(); ++i) {
        if (Node* target = targets_[i].get()) ApplyTrack(clip.tracks[i], at, *target);
    }
}

void Animator::Update(float dt) {
    const anim::Clip* clip = Current();
    if (!playing_ || !clip || node().destroyed()) return;
    // A negative or non-finite step adds nothing, so time_ neither runs back nor becomes NaN.
    if (std::isfinite(dt) && dt > 0) time_ += dt;
    if (clip->loop) {
        // The length is above 0 here, because Fire does not set a clip without length playing. The
        // remainder carries over: with length 2, time 1.9 and a step of 0.3 go on at 0.2.
        time_ = std::fmod(time_, clip->length);
    } else if (time_ >= clip->length) {
        // Held at the length so that the Apply below, the last for this run, lands exactly on the
        // final keys.
        time_ = clip->length;
        playing_ = false;
    }
    Apply(*clip, time_);
}

Animator* Animate(Node& node, std::vector<anim::Clip> clips) {
    if (node.panel()) {
        log::Error("节点已有控制器，不能再加动画：" + node.name);
        return nullptr;
    }
    auto animator = std::make_unique<Animator>(std::move(clips));
    // Taken before the move, which leaves the pointer null; the node's side owns the animator from
    // then on.
    Animator& made = *animator;
    MountOn(node, std::move(animator));
    return &made;
}

layout::Element::Make Animated(std::vector<anim::Clip> clips) {
    // The clips are copied on each call, not moved out, so one description can build several
    // nodes, each with its own animator.
    return [clips = std::move(clips)](Node& node, const Theme&) { Animate(node, clips); };
}

}  // namespace qm::ui
