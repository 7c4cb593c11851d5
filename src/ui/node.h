#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/geometry.h"

namespace qm::ui {

class Interface;
class Node;
class Panel;
class Widget;
struct FrameContext;
struct DrawContext;

// Where a node sits in a parent that does not arrange its children: the anchor corners as
// fractions of the parent's rectangle, plus offsets in pixels from them (min = top-left,
// max = bottom-right).
struct Anchors {
    Point min{0, 0};
    Point max{0, 0};
    Point offsetMin{0, 0};
    Point offsetMax{0, 0};
};

// How a node's size along one axis is chosen.
//   Auto:  from the anchors; in a row or column, the content's size along the flow and the
//          parent's alignment across it.
//   Fixed: `value` pixels.
//   Fit:   the content's size (a label's text, or the children).
//   Fill:  in a row or column, a share of the room left, by weight `value`; elsewhere as Auto.
// Fit and Fill are kept within [min, max].
struct Sizing {
    enum class Mode : std::uint8_t { Auto, Fixed, Fit, Fill } mode = Mode::Auto;
    float value = 0;
    float min = 0;
    float max = std::numeric_limits<float>::infinity();

    static Sizing Px(float v) { return {Mode::Fixed, v}; }
    static Sizing Fit(float most = std::numeric_limits<float>::infinity()) {
        return {Mode::Fit, 0, 0, most};
    }
    static Sizing Fill(float weight = 1) { return {Mode::Fill, weight}; }
    friend bool operator==(const Sizing&, const Sizing&) = default;
};

struct Insets {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    static Insets All(float v) { return {v, v, v, v}; }
    static Insets Sides(float horizontal, float vertical) {
        return {horizontal, vertical, horizontal, vertical};
    }
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

enum class Align : std::uint8_t { Start, Center, End, Stretch };

// Children placed one after another instead of by their anchors. Hidden children take no
// room.
struct Flow {
    enum class Axis : std::uint8_t { None, Column, Row } axis = Axis::None;
    float gap = 0;
    Insets padding;
    Align cross = Align::Stretch;  // each child across the axis
    Align main = Align::Start;     // the whole group along the axis, when nothing fills
};

// What a pointer gesture on a node reports.
struct DragEvent {
    Point start;
    Point position;
    Point delta;              // since the last event
    std::vector<Node*> hits;  // at the end: the nodes under the pointer, front-most first
};

// A node held across frames: empty once the node is destroyed.
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(Node& node);  // implicit: a handle stands for its node
    Node* get() const { return token_.expired() ? nullptr : node_; }
    Node* operator->() const { return get(); }
    Node& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = NodeRef(); }
    // Holds this node (the same one: a destroyed node is never revived).
    bool Is(const Node* node) const { return node && get() == node; }

private:
    Node* node_ = nullptr;
    std::weak_ptr<const void> token_;
};

// One node of the interface tree: a name and a tag, a rectangle, children drawn after it (so
// on top of it), at most one widget that draws it and takes input, and at most one panel, the
// controller that built it.
class Node {
public:
    explicit Node(std::string nodeName = {});
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string name;
    std::string tag;
    Anchors anchors;
    Point pivot{0,
                0};  // the point that stays put when a fitted or fixed size replaces the anchors'
    Sizing width;
    Sizing height;
    Flow flow;
    Point scroll{0, 0};  // children are moved up and left by this (a scroll area's offset)
    bool visible = true;
    float opacity = 1;           // multiplies down the subtree, like an opacity group
    bool raycastTarget = false;  // takes the pointer and hides what lies behind it
    bool interactable = true;
    bool isCanvas = false;  // an interface root: pop-ups are made under the nearest one
    bool modal = false;     // covers the screen: what lies under it is out of play
    bool layer = false;     // drawn over the scene as a layer of its own (a notice)
    bool clipChildren = false;
    // Shown near the pointer after it rests on the node (or a child that takes no pointer).
    std::string tooltip;

    // Gestures; a node with a click or drag handler takes the pointer.
    std::function<void()> onClick;
    std::function<void(const DragEvent&)> onDragBegin;
    std::function<void(const DragEvent&)> onDrag;
    std::function<void(const DragEvent&)> onDragEnd;

    // The tree.
    Node& Add(std::string childName = {});
    Node& AddChild(std::unique_ptr<Node> child);
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    // A descendant by name, breadth-first; "a/b" follows names level by level. Destroyed
    // nodes are never found.
    Node* Find(std::string_view path);
    std::vector<Node*> FindAllByTag(std::string_view tagName);
    bool IsAncestorOf(const Node* other) const;
    int Depth() const;
    // The interface the node belongs to; null for a tree not (yet) under a scene.
    Interface* ui() const { return ui_; }

    // Removed at the end of the frame with its subtree; its routines, listeners and handles
    // end now.
    void Destroy();
    bool destroyed() const { return destroyed_; }
    // Expires when the node is destroyed: event listeners and routines hold it.
    std::weak_ptr<const void> token() const { return token_; }

    // Placement helpers; all return *this for chaining.
    Node& SetRect(float x, float y, float w, float h);  // from the parent's top-left
    Node& Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
    // A w×h rectangle whose point (px, py) (fractions of itself) sits at the parent's point
    // (ax, ay) (fractions of the parent) moved by (x, y).
    Node& Place(float ax, float ay, float px, float py, float x, float y, float w, float h);
    // A fixed size: in a row or column, and in place of the anchors' size elsewhere.
    Node& SetSize(float w, float h);
    Rect rect() const { return rect_; }
    bool ShownInTree() const;
    float EffectiveOpacity() const;

    // The widget.
    template <class W, class... Args>
    W& Attach(Args&&... args) {
        auto w = std::make_unique<W>(std::forward<Args>(args)...);
        W& ref = *w;
        SetWidget(std::move(w));
        return ref;
    }
    template <class W>
    W* As() const {
        return dynamic_cast<W*>(widget_.get());
    }
    Widget* widget() const { return widget_.get(); }

    // The panel that built this node, owned by it.
    Panel* panel() const { return panel_.get(); }
    template <class P>
    P* PanelAs() const {
        return dynamic_cast<P*>(panel_.get());
    }
    void SetPanel(std::unique_ptr<Panel> panel);

    // The layout, once a frame: the node's rectangle from its anchors inside parentRect (its
    // fitted or fixed size replacing theirs), then its subtree. Reads the layout fields and
    // writes only the rectangles.
    void Layout(const Rect& parentRect, FrameContext& ctx);
    // The size the node asks for when offered `width` (its width may be less, or more when
    // fixed), measured once per frame and width.
    Size Measure(FrameContext& ctx, float width);
    void RemoveDestroyedChildren();

private:
    void SetWidget(std::unique_ptr<Widget> w);
    void MarkDestroyed();
    void Adopt(Interface* ui);
    Size MeasureContent(FrameContext& ctx, float width);
    Size MeasureFlow(FrameContext& ctx, float width);
    void Arrange(const Rect& own, FrameContext& ctx);
    struct FlowSlot {
        Node* node;
        float along;
        float across;
    };
    std::vector<FlowSlot> SizeAlong(FrameContext& ctx, const Rect& inner, float& used,
                                    float& weights);
    void ArrangeFlow(FrameContext& ctx);
    void ArrangeAnchored(FrameContext& ctx);
    Rect AnchoredRect(const Rect& parentRect, FrameContext& ctx);

    Node* parent_ = nullptr;
    Interface* ui_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::unique_ptr<Widget> widget_;
    std::unique_ptr<Panel> panel_;
    std::shared_ptr<const void> token_;
    Rect rect_;
    bool destroyed_ = false;
    // The last measure: frame and offered width, and the answer.
    long measuredFrame_ = -1;
    float measuredWidth_ = -1;
    Size measured_;

    friend class Interface;
};

}  // namespace qm::ui
