#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/geometry.h"
#include "ui/layout.h"
#include "ui/node.h"
#include "ui/panel.h"

namespace qm::ui {

// Clips as descriptions: values built by the functions below and refined by chained calls,
// like layout descriptions (`using namespace ui::anim;` in a screen's file).
//
//     Clip("BuildFarmSlot", {Frame(0, "site_farm_building"),
//                            Scale(0, 1, 0.4f, Ease::BackOut),
//                            Frame(1.2f, "site_farm")})
namespace anim {

// How a value comes from the key before: t, the share of the time gone, to the share of the
// way done.
enum class Ease : std::uint8_t {
    Linear,
    EaseOut,  // fast at first, slowing to a stop
    BackOut,  // a little past the end and back: a pop
};
// t is held within 0 to 1; the ends are exact.
float Eased(Ease ease, float t);

// What a clip changes. Picture, Offset, Scale and Tint are the node's Image's (its picture,
// its draw-time offset and scale, its colour); Shown and Opacity the node's own. The layout
// reads none of them but Shown.
enum class Property : std::uint8_t { Picture, Shown, Opacity, Offset, Scale, Tint };

// A property's value at a time of the clip.
struct Key {
    float at = 0;                  // seconds from the clip's start
    std::array<float, 4> value{};  // Opacity, Scale, Shown: [0]; Offset: x, y; Tint: r, g, b, a
    std::string picture;           // of a Picture key
    Ease ease = Ease::Linear;      // how the value comes from the key before
};

// The keys of one property of one node, by time. Before its first key a track holds that
// key's value, after its last the last's; Picture and Shown step from key to key, the others
// move between them.
struct Track {
    Property property = Property::Opacity;
    std::string target;  // a descendant of the animator's node by path; empty for the node
    std::vector<Key> keys;
};

// A piece of a clip as written: some keys of one property.
struct Piece {
    Track track;
    Piece At(float seconds) &&;     // later by this much
    Piece On(std::string path) &&;  // on a descendant of the animator's node
};

// A picture from `at` on.
Piece Frame(float at, std::string picture);
// Shown or hidden from `at` on.
Piece Show(float at, bool shown);
// Tweens from `from` to `to` over `seconds`, from the clip's start (or from At).
Piece Fade(float from, float to, float seconds, Ease ease = Ease::Linear);
Piece Move(Point from, Point to, float seconds, Ease ease = Ease::Linear);
Piece Scale(float from, float to, float seconds, Ease ease = Ease::Linear);
Piece Tint(Color from, Color to, float seconds, Ease ease = Ease::Linear);

// A named clip. Pieces of one property and target make one track, so [frame A at 0, frame B
// at 1.2] shows A, then B; two tweens of one property follow each other.
struct Clip {
    Clip() = default;
    Clip(std::string clipName, std::vector<Piece> pieces);
    Clip Loop() &&;  // starts again at its end

    std::string name;
    std::vector<Track> tracks;
    float length = 0;  // its last key's time
    bool loop = false;
};

}  // namespace anim

// Plays named clips on its node and the node's descendants, one clip at a time, by the
// frame's time: the controller of the node it animates, so it ends with it, and a target
// destroyed meanwhile is left alone. A clip that ends leaves each property at its last key;
// one that is stopped, where it was.
class Animator final : public Panel {
public:
    explicit Animator(std::vector<anim::Clip> clips = {});

    void Build(Node&) override { mounted_ = true; }
    void Update(float dt) override;

    // A clip of the same name is replaced.
    void Add(anim::Clip clip);
    bool Has(std::string_view name) const;
    // Starts the clip of that name from its start, shown at once. An empty name stops; an
    // unknown one is logged and changes nothing. Nothing happens on a destroyed node.
    void Fire(std::string_view trigger);
    void Stop() { playing_ = false; }
    bool Playing() const { return playing_; }
    // The clip playing, or the last one played.
    std::string_view current() const;
    float time() const { return time_; }

    // The node's animator, if it has one.
    static Animator* Of(const Node& node) { return node.PanelAs<Animator>(); }

private:
    const anim::Clip* Current() const;
    void Resolve(const anim::Clip& clip);
    void Apply(const anim::Clip& clip, float at);

    std::vector<anim::Clip> clips_;
    std::size_t current_ = 0;       // into clips_, while any was fired
    std::vector<NodeRef> targets_;  // one per track of the current clip
    float time_ = 0;
    bool playing_ = false;
    bool fired_ = false;
    bool mounted_ = false;
};

// An animator with these clips made the controller of `node`; a node that has a controller
// already keeps it (logged), and null is returned.
Animator* Animate(Node& node, std::vector<anim::Clip> clips);
// The same in a layout description: `.With(Animated({...}))`.
layout::Element::Make Animated(std::vector<anim::Clip> clips);

}  // namespace qm::ui
