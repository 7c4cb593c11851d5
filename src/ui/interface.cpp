#include "ui/interface.h"

#include <cmath>

#include "core/util/log.h"
#include "ui/widget.h"
#include "ui/widgets.h"

namespace qm::ui {
namespace {

constexpr float kDragThreshold = 6;

bool TakesPointer(const Node& n) {
    if (!n.interactable && !n.raycastTarget) return false;
    return n.raycastTarget || n.onClick || n.onDragBegin || n.onDrag || n.onDragEnd ||
           (n.widget() && n.widget()->TakesPointer());
}

void CollectHits(Node& n, Point p, const Rect& clip, std::vector<Node*>& out) {
    if (!n.visible || n.destroyed()) return;
    const Rect inner = n.clipChildren ? clip.Intersect(n.rect()) : clip;
    const auto& kids = n.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        CollectHits(**it, p, inner, out);
    if (TakesPointer(n) && clip.Contains(p) && n.rect().Contains(p)) out.push_back(&n);
}

}  // namespace

Scene::Scene(Interface& ui) : ui_(ui), root_(std::make_unique<Node>("Canvas")) {
    root_->isCanvas = true;
    root_->Stretch();
}

Scene::~Scene() {
    root_->Destroy();
}

Interface::Interface(SDL_Renderer* renderer, Fonts& fonts, Pictures& pictures)
    : graphics_(renderer), fonts_(fonts), pictures_(pictures) {
    std::shared_ptr<std::string> memory = std::make_shared<std::string>();
    getClipboard = [memory] { return *memory; };
    setClipboard = [memory](const std::string& text) { *memory = text; };
}

Interface::~Interface() {
    scene_.reset();
    routines_.Tick(0);
}

void Interface::RegisterScene(std::string name, SceneFactory factory) {
    factories_[std::move(name)] = std::move(factory);
}

bool Interface::HasScene(std::string_view name) const {
    return factories_.find(name) != factories_.end();
}

void Interface::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        log::Error("场景不存在：" + std::string(name));
        return;
    }
    pendingScene_ = std::string(name);
    if (!scene_) ApplySceneChange();
}

void Interface::ApplySceneChange() {
    if (pendingScene_.empty()) return;
    const std::string name = std::exchange(pendingScene_, {});
    pressed_ = nullptr;
    dragging_ = false;
    hovered_ = nullptr;
    SetFocus(nullptr);
    scene_.reset();  // its tree goes, and every token with it
    activeName_ = name;
    scene_ = factories_[name](*this);
    FrameContext ctx = Context(0);
    scene_->root().Layout({0, 0, kCanvasWidth, kCanvasHeight}, ctx);
}

Node* Interface::Find(std::string_view path) {
    return root() ? root()->Find(path) : nullptr;
}

void Interface::StartRoutine(Node& owner, Routine routine) {
    routines_.Start(owner.token(), std::move(routine));
}

Node* Interface::Alive(const std::weak_ptr<const void>& token, Node* node) const {
    return token.expired() ? nullptr : node;
}

std::vector<Node*> Interface::HitTest(Point p) {
    std::vector<Node*> hits;
    if (Node* r = root()) CollectHits(*r, p, {0, 0, kCanvasWidth, kCanvasHeight}, hits);
    return hits;
}

void Interface::SetFocus(Node* node) {
    Node* old = Alive(focusToken_, focus_);
    if (old == node) return;
    if (old && old->widget()) old->widget()->FocusChanged(*old, false);
    focus_ = node;
    focusToken_ = node ? node->token() : std::weak_ptr<const void>();
    if (node && node->widget()) node->widget()->FocusChanged(*node, true);
}

void Interface::PointerDown(Point p) {
    pointer_ = p;
    const std::vector<Node*> hits = HitTest(p);
    Node* target = hits.empty() ? nullptr : hits.front();
    pressed_ = target;
    pressedToken_ = target ? target->token() : std::weak_ptr<const void>();
    pressAt_ = lastDrag_ = p;
    dragging_ = false;
    SetFocus(target && target->widget() && target->widget()->Focusable() ? target : nullptr);
    if (target && target->widget() && target->interactable)
        target->widget()->PointerDown(*target, p);
}

void Interface::PointerMove(Point p) {
    pointer_ = p;
    Node* node = Alive(pressedToken_, pressed_);
    if (!node) return;
    if (!dragging_ && (node->onDragBegin || node->onDrag || node->onDragEnd) &&
        std::hypot(p.x - pressAt_.x, p.y - pressAt_.y) > kDragThreshold) {
        dragging_ = true;
        if (node->onDragBegin) node->onDragBegin({pressAt_, p, p - pressAt_, {}});
        lastDrag_ = p;
    } else if (dragging_) {
        if (node->onDrag) node->onDrag({pressAt_, p, p - lastDrag_, {}});
        lastDrag_ = p;
    }
    node = Alive(pressedToken_, pressed_);
    if (node && node->widget() && node->interactable) node->widget()->PointerMove(*node, p);
}

void Interface::PointerUp(Point p) {
    pointer_ = p;
    Node* node = Alive(pressedToken_, pressed_);
    pressed_ = nullptr;
    pressedToken_.reset();
    const bool wasDragging = std::exchange(dragging_, false);
    if (!node) return;
    const bool over = node->rect().Contains(p);
    if (node->widget() && node->interactable) node->widget()->PointerUp(*node, p, over);
    if (node->destroyed()) return;
    if (wasDragging) {
        if (node->onDragEnd) node->onDragEnd({pressAt_, p, p - lastDrag_, HitTest(p)});
        return;
    }
    const std::vector<Node*> hits = HitTest(p);
    if (!hits.empty() && hits.front() == node && node->interactable && node->onClick) {
        node->onClick();
    }
}

void Interface::Wheel(float dy) {
    for (Node* n : HitTest(pointer_)) {
        for (Node* up = n; up; up = up->parent()) {
            if (auto* scroll = up->As<ScrollArea>(); scroll && scroll->Wheel(*up, dy)) return;
        }
        return;  // only the front-most takes the wheel
    }
}

void Interface::TextTyped(std::string_view text) {
    if (Node* n = Alive(focusToken_, focus_); n && n->widget()) n->widget()->TextTyped(*n, text);
}

void Interface::TextComposing(std::string_view text, int cursor) {
    if (Node* n = Alive(focusToken_, focus_); n && n->widget()) {
        n->widget()->TextComposing(*n, text, cursor);
    }
}

void Interface::KeyDown(SDL_Keycode key, Uint16 mods) {
    Node* n = Alive(focusToken_, focus_);
    if (!n || !n->widget()) return;
    if (key == SDLK_v && (mods & KMOD_CTRL) && getClipboard) {
        n->widget()->TextTyped(*n, getClipboard());
        return;
    }
    n->widget()->KeyPressed(*n, key, mods);
}

FrameContext Interface::Context(float dt) {
    return FrameContext{*this, graphics_, fonts_, pictures_, graphics_.pixelScale(), dt};
}

void Interface::UpdateTree(Node& node, FrameContext& ctx) {
    if (node.destroyed()) return;
    if (node.widget()) node.widget()->Update(ctx, node);
    // Children may be added meanwhile; walk by index.
    for (std::size_t i = 0; i < node.children().size(); ++i)
        UpdateTree(*node.children()[i], ctx);
}

void Interface::Frame(float dt) {
    ++frames_;
    if (scene_) scene_->Update(dt);
    FrameContext ctx = Context(dt);
    const std::vector<Node*> hits = HitTest(pointer_);
    hovered_ = hits.empty() ? nullptr : hits.front();
    if (Node* r = root()) UpdateTree(*r, ctx);
    routines_.Tick(dt);
    if (Node* r = root()) r->RemoveDestroyedChildren();
    hovered_ = nullptr;
    ApplySceneChange();
    if (Node* r = root()) r->Layout({0, 0, kCanvasWidth, kCanvasHeight}, ctx);
    const std::vector<Node*> after = HitTest(pointer_);
    hovered_ = after.empty() ? nullptr : after.front();
}

void Interface::DrawTree(DrawContext& ctx, const Node& node, float opacity) {
    if (!node.visible || node.destroyed()) return;
    const float o = opacity * node.opacity;
    if (o <= 0.001f) return;
    ctx.opacity = o;
    if (node.widget()) node.widget()->Draw(ctx, node);
    if (node.clipChildren) graphics_.PushClip(node.rect());
    for (const auto& c : node.children())
        DrawTree(ctx, *c, o);
    if (node.clipChildren) graphics_.PopClip();
    ctx.opacity = o;
    if (node.widget()) node.widget()->DrawOver(ctx, node);
}

void Interface::Render(Color background) {
    graphics_.UpdateScale();
    graphics_.Clear(background);
    DrawContext ctx{graphics_, fonts_, pictures_, 1};
    if (Node* r = root()) DrawTree(ctx, *r, 1);
    graphics_.EndFrame();
}

}  // namespace qm::ui
