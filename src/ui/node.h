#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/geometry.h"

namespace qm::ui {

class Node;
class Widget;
struct FrameContext;
struct DrawContext;

// Where a node sits in its parent: the anchor corners as fractions of the parent's rectangle,
// plus offsets in pixels from them (min = top-left, max = bottom-right).
struct Anchors {
    Point min{0, 0};
    Point max{0, 0};
    Point offsetMin{0, 0};
    Point offsetMax{0, 0};
};

// Children laid out one after another instead of by their anchors.
struct Stack {
    enum class Axis { None, Vertical, Horizontal } axis = Axis::None;
    float spacing = 0;
    float padding = 0;
};

// What a pointer gesture on a node reports.
struct DragEvent {
    Point start;
    Point position;
    Point delta;              // since the last event
    std::vector<Node*> hits;  // at the end: the nodes under the pointer, front-most first
};

// One node of the interface tree: a name and a tag, an anchored rectangle, children drawn
// after it (so on top of it), and at most one widget that draws it and takes input.
class Node {
public:
    explicit Node(std::string nodeName = {});
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string name;
    std::string tag;
    Anchors anchors;
    Point pivot{0, 0};  // the point that stays put when a fitted height changes
    Stack stack;
    bool visible = true;
    float opacity = 1;           // multiplies down the subtree, like an opacity group
    bool raycastTarget = false;  // takes the pointer and hides what lies behind it
    bool interactable = true;
    bool isCanvas = false;   // an interface root: pop-ups are made under the nearest one
    bool fitHeight = false;  // height follows the content (a label's text, or the children)
    bool clipChildren = false;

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
    // A descendant by name, breadth-first; "a/b" follows names level by level.
    Node* Find(std::string_view path);
    std::vector<Node*> FindAllByTag(std::string_view tagName);
    bool IsAncestorOf(const Node* other) const;
    int Depth() const;

    // Removed at the end of the frame with its subtree; its routines and its token end now.
    void Destroy();
    bool destroyed() const { return destroyed_; }
    // Expires when the node is destroyed: event listeners and routines hold it.
    std::weak_ptr<const void> token() const { return token_; }

    // Layout helpers; all return *this for chaining.
    Node& SetRect(float x, float y, float w, float h);  // from the parent's top-left
    Node& Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
    // A w×h rectangle whose point (px, py) (fractions of itself) sits at the parent's point
    // (ax, ay) (fractions of the parent) moved by (x, y).
    Node& Place(float ax, float ay, float px, float py, float x, float y, float w, float h);
    Node& SetSize(float w, float h);  // keeps the anchors, resizes around the top-left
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

    // Called by the interface each frame.
    void Layout(const Rect& parentRect, FrameContext& ctx);
    void RemoveDestroyedChildren();

private:
    void SetWidget(std::unique_ptr<Widget> w);
    void MarkDestroyed();

    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::unique_ptr<Widget> widget_;
    std::shared_ptr<const void> token_;
    Rect rect_;
    bool destroyed_ = false;
};

}  // namespace qm::ui
