/*
 * Keeps the tree of interface nodes and works out where each one goes. A parent owns its children;
 * Destroy only marks a subtree, and RemoveDestroyedChildren frees it later, so tree walks skip
 * marked nodes in the meantime. Layout turns anchors into a rectangle, and Arrange stores it and
 * goes on to the children, placing them by anchors or along a row or column. Sizes that depend on
 * content come from MeasureContent, which remembers its last answer for the current frame and
 * width.
 */
#include "ui/node.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "ui/panel.h"
#include "ui/widget.h"

namespace qm::ui {

NodeRef::NodeRef(Node& node) : node_(&node), token_(node.token()) {}

Node::Node(std::string nodeName) : name(std::move(nodeName)), token_(std::make_shared<int>(0)) {}

Node::~Node() {
    // The controller goes first: its widgets and children are still there while it ends.
    panel_.reset();
}

Node& Node::Add(std::string childName) {
    return AddChild(std::make_unique<Node>(std::move(childName)));
}

Node& Node::AddChild(std::unique_ptr<Node> child) {
    child->parent_ = this;
    // A subtree may be built before it is attached, so the interface pointer is passed down
    // through all of it. The returned reference stays good as children_ grows, because the vector
    // holds pointers.
    child->Adopt(ui_);
    children_.push_back(std::move(child));
    return *children_.back();
}

void Node::Adopt(Interface* ui) {
    ui_ = ui;
    for (const auto& c : children_)
        c->Adopt(ui);
}

// Searches breadth first, so the match nearest this node wins; the node itself is not considered.
// Each part of the path may lie at any depth below the one before.
Node* Node::Find(std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    std::deque<Node*> queue;
    for (const auto& c : children_)
        queue.push_back(c.get());
    while (!queue.empty()) {
        Node* n = queue.front();
        queue.pop_front();
        if (n->destroyed_) continue;
        if (n->name == first) {
            if (slash == std::string_view::npos) return n;
            // If the rest of the path is not under this match, the search goes on, so an earlier
            // node of the same name does not hide a later one that has it.
            if (Node* found = n->Find(path.substr(slash + 1))) return found;
        }
        for (const auto& c : n->children_)
            queue.push_back(c.get());
    }
    return nullptr;
}

std::vector<Node*> Node::FindAllByTag(std::string_view tagName) {
    std::vector<Node*> out;
    // Unlike Find, this starts with the node itself.
    std::deque<Node*> queue{this};
    while (!queue.empty()) {
        Node* n = queue.front();
        queue.pop_front();
        if (n->destroyed_) continue;
        if (n->tag == tagName) out.push_back(n);
        for (const auto& c : n->children_)
            queue.push_back(c.get());
    }
    return out;
}

// A node is not its own ancestor, and null gives false.
bool Node::IsAncestorOf(const Node* other) const {
    for (const Node* n = other ? other->parent_ : nullptr; n; n = n->parent_) {
        if (n == this) return true;
    }
    return false;
}

int Node::Depth() const {
    int d = 0;
    for (const Node* n = parent_; n; n = n->parent_)
        ++d;
    return d;
}

void Node::Destroy() {
    MarkDestroyed();
}

void Node::MarkDestroyed() {
    if (destroyed_) return;
    destroyed_ = true;
    // The token goes at once, while the node's memory stays until an ancestor sweeps it.
    token_.reset();
    for (const auto& c : children_)
        c->MarkDestroyed();
}

void Node::RemoveDestroyedChildren() {
    // Erasing runs ~Node, which ends the panels of the removed subtrees. It also changes
    // children_, so this must not be called while that list is being walked.
    std::erase_if(children_, [](const std::unique_ptr<Node>& c) { return c->destroyed_; });
    for (const auto& c : children_)
        c->RemoveDestroyedChildren();
}

Node& Node::SetRect(float x, float y, float w, float h) {
    anchors = {{0, 0}, {0, 0}, {x, y}, {x + w, y + h}};
    return *this;
}

Node& Node::Stretch(float left, float top, float right, float bottom) {
    // offsetMax is measured from the parent's far corner, hence the minus signs. Insets of 10 in a
    // parent 200 wide give edges at 10 and 190.
    anchors = {{0, 0}, {1, 1}, {left, top}, {-right, -bottom}};
    return *this;
}

Node& Node::Place(float ax, float ay, float px, float py, float x, float y, float w, float h) {
    // The pivot point of the node lands at x, y from the anchor point. With ax and px at 0.5, x at
    // 0 and w at 100, a parent 400 wide gets left = -50, so the node spans 150 to 250.
    const float left = x - px * w;
    const float top = y - py * h;
    anchors = {{ax, ay}, {ax, ay}, {left, top}, {left + w, top + h}};
    pivot = {px, py};
    return *this;
}

Node& Node::SetSize(float w, float h) {
    anchors.offsetMax = {anchors.offsetMin.x + w, anchors.offsetMin.y + h};
    // Collapsing the anchors ends any stretching. The fixed sizes are set as well because a row or
    // column ignores anchors and reads only width and height.
    anchors.max = anchors.min;
    width = Sizing::Px(w);
    height = Sizing::Px(h);
    return *this;
}

bool Node::ShownInTree() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible || n->destroyed_) return false;
    }
    return true;
}

float Node::EffectiveOpacity() const {
    float o = 1;
    for (const Node* n = this; n; n = n->parent_)
        o *= n->opacity;
    return o;
}

void Node::SetWidget(std::unique_ptr<Widget> w) {
    widget_ = std::move(w);
}

void Node::SetPanel(std::unique_ptr<Panel> panel) {
    panel_ = std::move(panel);
    // The panel learns its node here, after it has been constructed.
    if (panel_) panel_->node_ = this;
}

// ---- Layout

namespace {

Rect FromAnchors(const Anchors& a, const Rect& p) {
    // Each edge is a fraction of the parent plus an offset. In a parent at 100 and 200 wide, a
    // fraction of 0.5 with an offset of -20 gives 180.
    const float x0 = p.x + p.w * a.min.x + a.offsetMin.x;
    const float y0 = p.y + p.h * a.min.y + a.offsetMin.y;
    const float x1 = p.x + p.w * a.max.x + a.offsetMax.x;
    const float y1 = p.y + p.h * a.max.y + a.offsetMax.y;
    return {x0, y0, x1 - x0, y1 - y0};
}

float Clamp(const Sizing& s, float v) {
    // std::clamp is undefined when the lower bound exceeds the upper, so the minimum wins: 50 and
    // 30 give 50.
    return std::clamp(v, s.min, std::max(s.min, s.max));
}

bool Takes(const Node& c) {
    return c.visible && !c.destroyed();
}

// Where a run of `used` pixels starts in `room` pixels.
float AlignOffset(Align align, float room, float used) {
    // The result is negative when the content is larger than the room: 140 in 100 starts at -20
    // and sticks out equally on both sides.
    if (align == Align::Center) return (room - used) / 2;
    if (align == Align::End) return room - used;
    return 0;
}

}  // namespace

Size Node::MeasureContent(FrameContext& ctx, float offered) {
    // Measuring and arranging ask for the same sizes repeatedly. Only the last width is kept, and
    // content changed after this point in a frame is not seen at that width until the next one.
    if (measuredFrame_ == ctx.frame && measuredWidth_ == offered) return measured_;
    Size s;
    // A widget that gives a size settles it; otherwise the children decide.
    std::optional<Size> own = widget_ ? widget_->Measure(ctx, *this, offered) : std::nullopt;
    if (own) {
        s = *own;
    } else if (flow.axis != Flow::Axis::None) {
        s = MeasureFlow(ctx, offered);
    } else {
        // Children placed by their anchors, in a parent of this width and no height yet.
        for (const auto& c : children_) {
            if (!Takes(*c)) continue;
            const Rect r = c->AnchoredRect({0, 0, offered, 0}, ctx);
            s.w = std::max(s.w, r.Right());
            s.h = std::max(s.h, r.Bottom());
        }
    }
    measuredFrame_ = ctx.frame;
    measuredWidth_ = offered;
    measured_ = s;
    return s;
}

Size Node::Measure(FrameContext& ctx, float offered) {
    Size s;
    if (width.mode == Sizing::Mode::Fixed) {
        s.w = width.value;
    } else if (width.mode == Sizing::Mode::Fit) {
        s.w = Clamp(width, MeasureContent(ctx, std::min(offered, width.max)).w);
    } else {
        s.w = offered;
    }
    if (height.mode == Sizing::Mode::Fixed) {
        s.h = height.value;
    } else {
        // The width must be settled first, since the height of wrapped text depends on it.
        s.h = MeasureContent(ctx, s.w).h;
        if (height.mode != Sizing::Mode::Auto) s.h = Clamp(height, s.h);
    }
    return s;
}

namespace {

// A child's size across a column (its width) or a row (its height), given the room across.
float CrossSize(const Sizing& s, Align cross, float room, float content) {
    if (s.mode == Sizing::Mode::Fixed) return s.value;
    // An Auto child stretches only when the flow says so; under other alignments it shrinks to its
    // content.
    if (s.mode == Sizing::Mode::Fit || (s.mode == Sizing::Mode::Auto && cross != Align::Stretch))
        return Clamp(s, content);
    return s.mode == Sizing::Mode::Fill ? Clamp(s, room) : room;
}

}  // namespace

Size Node::MeasureFlow(FrameContext& ctx, float offered) {
    const bool column = flow.axis == Flow::Axis::Column;
    const float innerW = std::max(0.0f, offered - flow.padding.Horizontal());
    float along = 0, across = 0;
    int shown = 0;
    for (const auto& cp : children_) {
        Node& c = *cp;
        if (!Takes(c)) continue;
        ++shown;
        if (column) {
            // Its own width, then its height at the width it would get.
            const float intrinsic = c.width.mode == Sizing::Mode::Fixed
                                        ? c.width.value
                                        : c.MeasureContent(ctx, innerW).w;
            const float w = CrossSize(c.width, flow.cross, innerW, intrinsic);
            const float h = c.height.mode == Sizing::Mode::Fixed
                                ? c.height.value
                                : Clamp(c.height, c.MeasureContent(ctx, w).h);
            // The content's own width counts, not the stretched one. A text 120 wide stretched to
            // 400 adds 120; otherwise a fitted column would always take all the width it is
            // offered.
            across = std::max(across, c.width.mode == Sizing::Mode::Fixed ? w : intrinsic);
            along += h;
        } else {
            // Children that fill count at their content size here, because there is no spare room
            // to share yet.
            const float w = c.width.mode == Sizing::Mode::Fixed
                                ? c.width.value
                                : Clamp(c.width, c.MeasureContent(ctx, innerW).w);
            const float h = c.height.mode == Sizing::Mode::Fixed
                                ? c.height.value
                                : Clamp(c.height, c.MeasureContent(ctx, w).h);
            along += w;
            across = std::max(across, h);
        }
    }
    along += flow.gap * static_cast<float>(std::max(0, shown - 1));
    if (column) return {across + flow.padding.Horizontal(), along + flow.padding.Vertical()};
    return {along + flow.padding.Horizontal(), across + flow.padding.Vertical()};
}

// Fixed and fitted sizes replace the one the anchors give, keeping the pivot point in place:
// narrowing 200 to 100 around 0.5 moves x by 50. Width comes before height because a fitted height
// is measured at the final width.
Rect Node::AnchoredRect(const Rect& parentRect, FrameContext& ctx) {
    Rect r = FromAnchors(anchors, parentRect);
    if (width.mode == Sizing::Mode::Fixed || width.mode == Sizing::Mode::Fit) {
        const float w = width.mode == Sizing::Mode::Fixed
                            ? width.value
                            : Clamp(width, MeasureContent(ctx, std::min(r.w, width.max)).w);
        r.x += pivot.x * (r.w - w);
        r.w = w;
    }
    if (height.mode == Sizing::Mode::Fixed || height.mode == Sizing::Mode::Fit) {
        const float h = height.mode == Sizing::Mode::Fixed
                            ? height.value
                            : Clamp(height, MeasureContent(ctx, r.w).h);
        r.y += pivot.y * (r.h - h);
        r.h = h;
    }
    return r;
}

void Node::Layout(const Rect& parentRect, FrameContext& ctx) {
    Arrange(AnchoredRect(parentRect, ctx), ctx);
}

void Node::Arrange(const Rect& own, FrameContext& ctx) {
    // Whole pixels: edges that meet at a fraction leave seams where surfaces join.
    const float x0 = std::round(own.x), y0 = std::round(own.y);
    // The size comes from the rounded edges, not from rounding the size itself. An x of 10.4 and
    // width of 20.3 run from 10 to 31, exactly where a neighbour starting at 30.7 is put.
    rect_ = {x0, y0, std::round(own.x + own.w) - x0, std::round(own.y + own.h) - y0};
    if (flow.axis == Flow::Axis::None) {
        ArrangeAnchored(ctx);
    } else {
        ArrangeFlow(ctx);
    }
}

void Node::ArrangeAnchored(FrameContext& ctx) {
    // Scrolling shifts the area the children are placed in, while the node's own rectangle stays
    // put.
    const Rect area{rect_.x - scroll.x, rect_.y - scroll.y, rect_.w, rect_.h};
    for (const auto& c : children_) {
        if (Takes(*c)) c->Arrange(c->AnchoredRect(area, ctx), ctx);
    }
}

// The children's sizes along the flow before the room left is shared: fixed ones, fitted
// ones, and nothing yet for those that fill. Across a column the width is known first.
std::vector<Node::FlowSlot> Node::SizeAlong(FrameContext& ctx, const Rect& inner, float& used,
                                            float& weights) {
    // used and weights are added to, so the caller starts them at zero. Hidden children get no
    // slot and therefore no gap.
    const bool column = flow.axis == Flow::Axis::Column;
    std::vector<FlowSlot> slots;
    slots.reserve(children_.size());
    for (const auto& cp : children_) {
        Node& c = *cp;
        if (!Takes(c)) continue;
        const Sizing& main = column ? c.height : c.width;
        FlowSlot s{&c, 0, 0};
        // A row cannot do this yet: a child's height depends on its final width, which ArrangeFlow
        // knows only after sharing the room.
        if (column) {
            const float content = c.width.mode == Sizing::Mode::Fixed
                                      ? c.width.value
                                      : c.MeasureContent(ctx, inner.w).w;
            s.across = CrossSize(c.width, flow.cross, inner.w, content);
        }
        if (main.mode == Sizing::Mode::Fixed) {
            s.along = main.value;
        } else if (main.mode == Sizing::Mode::Fill) {
            weights += std::max(0.0f, main.value);
        } else {
            s.along = Clamp(main, column ? c.MeasureContent(ctx, s.across).h
                                         : c.MeasureContent(ctx, inner.w).w);
        }
        if (main.mode != Sizing::Mode::Fill) used += s.along;
        slots.push_back(s);
    }
    return slots;
}

void Node::ArrangeFlow(FrameContext& ctx) {
    const bool column = flow.axis == Flow::Axis::Column;
    const Insets& pad = flow.padding;
    const Rect inner{rect_.x + pad.left - scroll.x, rect_.y + pad.top - scroll.y,
                     std::max(0.0f, rect_.w - pad.Horizontal()),
                     std::max(0.0f, rect_.h - pad.Vertical())};
    const float roomAlong = column ? inner.h : inner.w;
    const float roomAcross = column ? inner.w : inner.h;
    float used = 0, weights = 0;
    std::vector<FlowSlot> slots = SizeAlong(ctx, inner, used, weights);

    // What is left goes to the children that fill, by weight.
    const float gaps = flow.gap * static_cast<float>(std::max<std::size_t>(1, slots.size()) - 1);
    // When the content overflows, nothing is left, and filling children get only their minimum.
    const float left = std::max(0.0f, roomAlong - used - gaps);
    float filled = 0;
    for (FlowSlot& s : slots) {
        const Sizing& main = column ? s.node->height : s.node->width;
        if (main.mode != Sizing::Mode::Fill || weights <= 0) continue;
        // With 500 of room, 100 used, gaps of 20 and weights 1 and 3, the 380 left splits into 95
        // and 285. A share changed by its limits is not shared out again, so filled adds up the
        // real sizes for the alignment below.
        s.along = Clamp(main, left * std::max(0.0f, main.value) / weights);
        filled += s.along;
    }

    float at =
        (column ? inner.y : inner.x) + AlignOffset(flow.main, roomAlong, used + filled + gaps);
    for (FlowSlot& s : slots) {
        Node& c = *s.node;
        if (!column) {
            const float content = c.height.mode == Sizing::Mode::Fixed
                                      ? c.height.value
                                      : c.MeasureContent(ctx, s.along).h;
            // The height is measured at the width just settled, so wrapped text gets the lines it
            // needs.
            s.across = CrossSize(c.height, flow.cross, roomAcross, content);
        }
        const float offset = AlignOffset(flow.cross, roomAcross, s.across);
        c.Arrange(column ? Rect{inner.x + offset, at, s.across, s.along}
                         : Rect{at, inner.y + offset, s.along, s.across},
                  ctx);
        at += s.along + flow.gap;
    }
}

}  // namespace qm::ui
