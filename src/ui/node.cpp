#include "ui/node.h"

#include <deque>

#include "ui/widget.h"

namespace qm::ui {

Node::Node(std::string nodeName) : name(std::move(nodeName)), token_(std::make_shared<int>(0)) {}

Node::~Node() = default;

Node& Node::Add(std::string childName) {
    return AddChild(std::make_unique<Node>(std::move(childName)));
}

Node& Node::AddChild(std::unique_ptr<Node> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    return *children_.back();
}

Node* Node::Find(std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    std::deque<Node*> queue;
    for (const auto& c : children_)
        queue.push_back(c.get());
    while (!queue.empty()) {
        Node* n = queue.front();
        queue.pop_front();
        if (!n->destroyed_ && n->name == first) {
            if (slash == std::string_view::npos) return n;
            if (Node* found = n->Find(path.substr(slash + 1))) return found;
        }
        for (const auto& c : n->children_)
            queue.push_back(c.get());
    }
    return nullptr;
}

std::vector<Node*> Node::FindAllByTag(std::string_view tagName) {
    std::vector<Node*> out;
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
    token_.reset();
    for (const auto& c : children_)
        c->MarkDestroyed();
}

void Node::RemoveDestroyedChildren() {
    std::erase_if(children_, [](const std::unique_ptr<Node>& c) { return c->destroyed_; });
    for (const auto& c : children_)
        c->RemoveDestroyedChildren();
}

Node& Node::SetRect(float x, float y, float w, float h) {
    anchors = {{0, 0}, {0, 0}, {x, y}, {x + w, y + h}};
    return *this;
}

Node& Node::Stretch(float left, float top, float right, float bottom) {
    anchors = {{0, 0}, {1, 1}, {left, top}, {-right, -bottom}};
    return *this;
}

Node& Node::Place(float ax, float ay, float px, float py, float x, float y, float w, float h) {
    const float left = x - px * w;
    const float top = y - py * h;
    anchors = {{ax, ay}, {ax, ay}, {left, top}, {left + w, top + h}};
    pivot = {px, py};
    return *this;
}

Node& Node::SetSize(float w, float h) {
    anchors.offsetMax = {anchors.offsetMin.x + w, anchors.offsetMin.y + h};
    anchors.max = anchors.min;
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

namespace {

Rect FromAnchors(const Anchors& a, const Rect& p) {
    const float x0 = p.x + p.w * a.min.x + a.offsetMin.x;
    const float y0 = p.y + p.h * a.min.y + a.offsetMin.y;
    const float x1 = p.x + p.w * a.max.x + a.offsetMax.x;
    const float y1 = p.y + p.h * a.max.y + a.offsetMax.y;
    return {x0, y0, x1 - x0, y1 - y0};
}

// The size a node asks for inside a stack: its own offsets, when it is not stretched.
float NaturalHeight(const Anchors& a) {
    return a.offsetMax.y - a.offsetMin.y;
}
float NaturalWidth(const Anchors& a) {
    return a.offsetMax.x - a.offsetMin.x;
}

}  // namespace

void Node::Layout(const Rect& parentRect, FrameContext& ctx) {
    Rect own = FromAnchors(anchors, parentRect);
    std::optional<float> preferred;
    if (fitHeight && widget_) preferred = widget_->PreferredHeight(ctx, *this, own.w);
    if (preferred) own.h = *preferred;
    rect_ = own;

    float contentEnd = own.y;
    const float p = stack.padding;
    if (stack.axis == Stack::Axis::Vertical) {
        float y = own.y + p;
        bool any = false;
        for (const auto& c : children_) {
            if (!c->visible || c->destroyed_) continue;
            Rect slot{own.x + p, y, own.w - 2 * p, NaturalHeight(c->anchors)};
            Anchors saved = c->anchors;
            c->anchors = {{0, 0}, {0, 0}, {0, 0}, {slot.w, slot.h}};
            c->Layout({slot.x, slot.y, 0, 0}, ctx);
            c->anchors = saved;
            y = c->rect_.Bottom() + stack.spacing;
            any = true;
        }
        contentEnd = (any ? y - stack.spacing : y) + p;
    } else if (stack.axis == Stack::Axis::Horizontal) {
        float x = own.x + p;
        for (const auto& c : children_) {
            if (!c->visible || c->destroyed_) continue;
            Rect slot{x, own.y + p, NaturalWidth(c->anchors), own.h - 2 * p};
            Anchors saved = c->anchors;
            c->anchors = {{0, 0}, {0, 0}, {0, 0}, {slot.w, slot.h}};
            c->Layout({slot.x, slot.y, 0, 0}, ctx);
            c->anchors = saved;
            x = c->rect_.Right() + stack.spacing;
            contentEnd = std::max(contentEnd, c->rect_.Bottom() + p);
        }
    } else {
        for (const auto& c : children_) {
            if (c->destroyed_) continue;
            c->Layout(rect_, ctx);
            if (c->visible) contentEnd = std::max(contentEnd, c->rect_.Bottom() + p);
        }
    }
    if (fitHeight && !preferred) rect_.h = contentEnd - own.y;
    // A fitted node keeps its pivot where its anchors put it: lay it out again moved up.
    const float shift = pivot.y * (rect_.h - own.h);
    if (fitHeight && shift != 0) {
        const Anchors saved = anchors;
        const float fitted = rect_.h;
        anchors.offsetMin.y -= shift;
        anchors.offsetMax.y = anchors.offsetMin.y + fitted;
        const bool wasFit = fitHeight;
        fitHeight = false;
        Layout(parentRect, ctx);
        fitHeight = wasFit;
        anchors = saved;
    }
}

}  // namespace qm::ui
