/*
 * Drives one scene's node tree from input through update and layout to drawing. Pointer and key
 * calls act at once on the tree as it was last laid out. Frame then updates panels and widgets,
 * polls transfers, ticks routines, drops destroyed nodes, swaps in a pending scene and lays out
 * the result, which Render draws. The pressed, hovered, focused and tooltip nodes are kept as
 * NodeRef, because handlers may destroy a node between two calls. LoadScene only notes a name; the
 * switch itself waits for a point in Frame where no tree walk is running.
 */
#include "ui/interface.h"

#include <algorithm>
#include <cmath>

#include "core/util/log.h"
#include "ui/widget.h"
#include "ui/widgets.h"

namespace qm::ui {
namespace {

// A press must move further than this, in canvas units, to become a drag: 3 right and 4 down is 5
// and stays a click, 5 and 4 is about 6.4 and drags.
constexpr float kDragThreshold = 6;

// A disabled node still takes the pointer when it is a raycast target or has a tooltip, so it can
// block what lies below or explain itself. Without either, the pointer falls through it even if it
// has an onClick.
bool TakesPointer(const Node& n) {
    if (!n.interactable && !n.raycastTarget && n.tooltip.empty()) return false;
    return n.raycastTarget || n.onClick || n.onDragBegin || n.onDrag || n.onDragEnd ||
           !n.tooltip.empty() || (n.widget() && n.widget()->TakesPointer());
}

constexpr float kTooltipDelay = 0.5f;  // seconds the pointer rests before a tooltip shows

// Walks in reverse drawing order, last child first and children before their parent, so the
// front-most hit comes out first. A child outside its parent's rectangle can still be hit unless
// some ancestor clips.
void CollectHits(Node& n, Point p, const Rect& clip, std::vector<Node*>& out) {
    if (!n.visible || n.destroyed()) return;
    const Rect inner = n.clipChildren ? clip.Intersect(n.rect()) : clip;
    const auto& kids = n.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        CollectHits(**it, p, inner, out);
    // Tested against the clip handed in, since a node's own clipping narrows only its children.
    if (TakesPointer(n) && clip.Contains(p) && n.rect().Contains(p)) out.push_back(&n);
}

}  // namespace

Interface::Interface(SDL_Renderer* renderer, Fonts& fonts, Pictures& pictures, const Theme& theme)
    : graphics_(renderer), fonts_(fonts), pictures_(pictures), theme_(theme) {
    // Both closures share this one string, so copy and paste work inside the interface until the
    // two functions are replaced.
    std::shared_ptr<std::string> memory = std::make_shared<std::string>();
    getClipboard = [memory] { return *memory; };
    setClipboard = [memory](const std::string& text) { *memory = text; };
}

Interface::~Interface() {
    Shutdown();
}

// The pending name goes first, so a later Frame does not build another scene. Focus is dropped
// while the tree still exists, because the old widget is told about it. The tick of zero seconds
// comes after the tree is gone, so that routines whose owner has ended are let go now. A second
// call finds no root and does no harm.
void Interface::Shutdown() {
    pendingScene_.clear();
    pressed_.reset();
    hovered_.reset();
    SetFocus(nullptr);
    EndScene();
    routines_.Tick(0);
}

void Interface::RegisterScene(std::string name, SceneFactory factory) {
    factories_[std::move(name)] = std::move(factory);
}

bool Interface::HasScene(std::string_view name) const {
    return factories_.find(name) != factories_.end();
}

void Interface::LoadScene(std::string_view name) {
    // An unknown name leaves an earlier pending request standing. The check also means
    // ApplySceneChange can index factories_ without adding an empty entry.
    if (!HasScene(name)) {
        log::Error("场景不存在：" + std::string(name));
        return;
    }
    pendingScene_ = std::string(name);
}

void Interface::EndScene() {
    if (!root_) return;
    root_->Destroy();  // every token of the tree goes, and with them routines and listeners
    root_.reset();
}

void Interface::ApplySceneChange() {
    if (pendingScene_.empty()) return;
    // Taken out before anything else runs, so a LoadScene made while the new scene is being built
    // is kept for the next switch.
    const std::string name = std::exchange(pendingScene_, {});
    pressed_.reset();
    dragging_ = false;
    hovered_.reset();
    SetFocus(nullptr);
    EndScene();
    activeName_ = name;
    root_ = std::make_unique<Node>("Canvas");
    root_->isCanvas = true;
    root_->Stretch();
    root_->ui_ = this;
    std::unique_ptr<Panel> panel = factories_[name]();
    // Without a panel the empty root stays, so the scene counts as active and the next Frame does
    // not try again.
    if (panel) {
        MountOn(*root_, std::move(panel));
    } else {
        log::Error("场景无法创建：" + name);
    }
    ++layoutPass_;
    FrameContext ctx = Context(0);
    // Laid out right away because the first Frame hit-tests and updates the new tree before it
    // reaches its own layout.
    root_->Layout({0, 0, kCanvasWidth, kCanvasHeight}, ctx);
}

Node* Interface::Find(std::string_view path) {
    return root() ? root()->Find(path) : nullptr;
}

void Interface::StartRoutine(Node& owner, Routine routine) {
    routines_.Start(owner.token(), std::move(routine));
}

std::vector<Node*> Interface::HitTest(Point p) {
    std::vector<Node*> hits;
    // Clipping starts at the whole canvas, so a point outside it, such as the initial pointer at
    // (-1, -1), hits nothing.
    if (Node* r = root()) CollectHits(*r, p, {0, 0, kCanvasWidth, kCanvasHeight}, hits);
    return hits;
}

// The old widget is told while focus_ still names it, the new one after focus_ has changed.
// Setting the same node again tells nobody.
void Interface::SetFocus(Node* node) {
    Node* old = focus_.get();
    if (old == node) return;
    if (old && old->widget()) old->widget()->FocusChanged(*old, false);
    focus_ = node ? NodeRef(*node) : NodeRef();
    if (node && node->widget()) node->widget()->FocusChanged(*node, true);
}

void Interface::PointerDown(Point p) {
    pointer_ = p;
    const std::vector<Node*> hits = HitTest(p);
    Node* target = hits.empty() ? nullptr : hits.front();
    pressed_ = target ? NodeRef(*target) : NodeRef();
    pressAt_ = lastDrag_ = p;
    dragging_ = false;
    // Pressing anything that cannot take focus, or nothing at all, clears it, which ends typing in
    // a text field.
    SetFocus(target && target->widget() && target->widget()->Focusable() ? target : nullptr);
    if (target && target->widget() && target->interactable)
        target->widget()->PointerDown(*target, p);
}

void Interface::PointerMove(Point p) {
    pointer_ = p;
    Node* node = pressed_.get();
    if (!node) return;
    // Pressed at (100, 100), a move to (108, 106) is 10 away and begins the drag with a delta of
    // (8, 6). A further move to (110, 106) calls onDrag with (2, 0), so the deltas add up to the
    // whole way.
    if (!dragging_ && (node->onDragBegin || node->onDrag || node->onDragEnd) &&
        std::hypot(p.x - pressAt_.x, p.y - pressAt_.y) > kDragThreshold) {
        dragging_ = true;
        if (node->onDragBegin) node->onDragBegin({pressAt_, p, p - pressAt_, {}});
        lastDrag_ = p;
    } else if (dragging_) {
        if (node->onDrag) node->onDrag({pressAt_, p, p - lastDrag_, {}});
        lastDrag_ = p;
    }
    // Looked up again, since a drag handler may have destroyed the node.
    node = pressed_.get();
    if (node && node->widget() && node->interactable) node->widget()->PointerMove(*node, p);
}

void Interface::PointerUp(Point p) {
    pointer_ = p;
    Node* node = pressed_.get();
    pressed_.reset();
    const bool wasDragging = std::exchange(dragging_, false);
    if (!node) return;
    // Notices when the widget's own PointerUp destroys the node, after which it must not be
    // touched.
    const NodeRef held(*node);
    const bool over = node->rect().Contains(p);
    if (node->widget() && node->interactable) node->widget()->PointerUp(*node, p, over);
    if (!held) return;
    if (wasDragging) {
        // The hits under the release point let the handler find a drop target. A finished drag
        // never also clicks.
        if (node->onDragEnd) node->onDragEnd({pressAt_, p, p - lastDrag_, HitTest(p)});
        return;
    }
    const std::vector<Node*> hits = HitTest(p);
    // Clicks only when the pressed node is still front-most at the release, so sliding off a
    // button before letting go cancels it.
    if (!hits.empty() && hits.front() == node && node->interactable && node->onClick) {
        node->onClick();
    }
}

void Interface::Wheel(float dy) {
    for (Node* n : HitTest(pointer_)) {
        // Climbs from the front-most node to the nearest scroll area that accepts the wheel; one
        // that returns false passes it on to an outer one.
        for (Node* up = n; up; up = up->parent()) {
            if (auto* scroll = up->As<ScrollArea>(); scroll && scroll->Wheel(*up, dy)) return;
        }
        return;  // only the front-most takes the wheel
    }
}

void Interface::TextTyped(std::string_view text) {
    if (Node* n = focus_.get(); n && n->widget()) n->widget()->TextTyped(*n, text);
}

void Interface::TextComposing(std::string_view text, int cursor) {
    if (Node* n = focus_.get(); n && n->widget()) n->widget()->TextComposing(*n, text, cursor);
}

void Interface::KeyDown(SDL_Keycode key, Uint16 mods) {
    Node* n = focus_.get();
    if (!n || !n->widget()) {
        for (Panel* p : KeyPanels()) {
            if (p->KeyPressed(key, mods)) return;
        }
        return;
    }
    if (key == SDLK_v && (mods & KMOD_CTRL) && getClipboard) {
        n->widget()->TextTyped(*n, getClipboard());
        return;
    }
    n->widget()->KeyPressed(*n, key, mods);
}

bool Interface::Back() {
    for (Panel* p : KeyPanels()) {
        if (p->Back()) return true;
    }
    return false;
}

namespace {

// The panels of the shown subtree in drawing order; `modal` is the index in `out` after the
// last modal node's panels began, where the panels below it stop counting.
void CollectPanels(Node& n, std::vector<Panel*>& out, std::size_t& modal) {
    if (!n.visible || n.destroyed()) return;
    // Noted before the node's own panel is added, so a pop-up keeps its own keys: with two panels
    // collected, the index is 2 and the pop-up's panel lands there.
    if (n.modal) modal = out.size();
    if (Panel* p = n.panel()) out.push_back(p);
    for (const auto& c : n.children())
        CollectPanels(*c, out, modal);
}

}  // namespace

std::vector<Panel*> Interface::KeyPanels() {
    std::vector<Panel*> panels;
    std::size_t modal = 0;
    if (Node* r = root()) CollectPanels(*r, panels, modal);
    // What lies under an open pop-up is out of play.
    panels.erase(panels.begin(), panels.begin() + static_cast<std::ptrdiff_t>(modal));
    std::reverse(panels.begin(), panels.end());
    return panels;
}

FrameContext Interface::Context(float dt) {
    return FrameContext{*this, graphics_,  fonts_, pictures_, theme_, graphics_.pixelScale(),
                        dt,    layoutPass_};
}

void Interface::UpdateTree(Node& node, FrameContext& ctx) {
    if (node.destroyed()) return;
    if (Panel* panel = node.panel()) panel->Update(ctx.dt);
    // The panel's Update may have destroyed its own node. Destroyed nodes stay in the child lists
    // until Frame removes them, so the walk can go on.
    if (node.destroyed()) return;
    if (node.widget()) node.widget()->Update(ctx, node);
    // Children may be added meanwhile; walk by index.
    for (std::size_t i = 0; i < node.children().size(); ++i)
        UpdateTree(*node.children()[i], ctx);
}

void Interface::Hover() {
    const std::vector<Node*> hits = HitTest(pointer_);
    hovered_ = hits.empty() ? NodeRef() : NodeRef(*hits.front());
}

// The nearest ancestor with a tooltip owns it, so moving between children of one owner does not
// restart the time. At 0.25 seconds a frame the count runs 0, 0.25, 0.5 and the tooltip shows on
// the third.
void Interface::FollowTooltip(float dt) {
    Node* owner = hovered_.get();
    while (owner && owner->tooltip.empty())
        owner = owner->parent();
    if (owner && tooltipOwner_.Is(owner)) {
        tooltipTime_ += dt;
    } else {
        tooltipOwner_ = owner ? NodeRef(*owner) : NodeRef();
        tooltipTime_ = 0;
    }
}

const Node* Interface::tooltipShown() const {
    const Node* owner = tooltipOwner_.get();
    return owner && tooltipTime_ >= kTooltipDelay && owner->ShownInTree() ? owner : nullptr;
}

void Interface::DrawTooltip() {
    const Node* owner = tooltipShown();
    if (!owner) return;
    const TextStyle& style = theme_.text(Theme::Text::Small);
    TextStyle onDark = style;
    onDark.color = theme_.palette.cream;
    tooltipImage_.Update(graphics_.renderer(), fonts_, owner->tooltip, onDark, 360,
                         graphics_.pixelScale());
    if (!tooltipImage_.texture()) return;
    const float pad = 8;
    const float w = tooltipImage_.width() + 2 * pad, h = tooltipImage_.height() + 2 * pad;
    // Below and right of the pointer, kept on the canvas.
    const float x = std::clamp(pointer_.x + 14, 4.0f, static_cast<float>(kCanvasWidth) - w - 4);
    float y = pointer_.y + 22;
    // Flips above the pointer when it would run past the bottom margin: with the pointer at 700
    // and a height of 40, y becomes 652.
    if (y + h > kCanvasHeight - 4) y = pointer_.y - h - 8;
    const SurfaceStyle& look = theme_.panel(Theme::PanelLook::Toast);
    graphics_.FillRect({x, y, w, h}, look.fill, 6);
    graphics_.DrawTexture(tooltipImage_.texture(), {std::round(x + pad), std::round(y + pad),
                                                    tooltipImage_.width(), tooltipImage_.height()});
}

void Interface::Frame(float dt) {
    ++frames_;
    if (!root_) ApplySceneChange();
    FrameContext ctx = Context(dt);
    Hover();
    if (Node* r = root()) UpdateTree(*r, ctx);
    // Polled before the routines, so one waiting on a request can go on in the frame its answer
    // arrives.
    http_.Poll();
    routines_.Tick(dt);
    if (Node* r = root()) r->RemoveDestroyedChildren();
    ApplySceneChange();
    ++layoutPass_;  // measurements are kept for one layout pass
    FrameContext layout = Context(dt);
    if (Node* r = root()) r->Layout({0, 0, kCanvasWidth, kCanvasHeight}, layout);
    // Layout may have moved nodes under a resting pointer, so the hit test is repeated.
    Hover();
    FollowTooltip(dt);
}

void Interface::DrawTree(DrawContext& ctx, const Node& node, float opacity) {
    if (!node.visible || node.destroyed()) return;
    // Opacity multiplies down the tree: 0.5 inside 0.5 draws at 0.25. A node that is nearly
    // invisible hides its whole subtree.
    const float o = opacity * node.opacity;
    if (o <= 0.001f) return;
    ctx.opacity = o;
    if (node.widget()) node.widget()->Draw(ctx, node);
    if (node.clipChildren) graphics_.PushClip(node.rect());
    for (const auto& c : node.children())
        DrawTree(ctx, *c, o);
    if (node.clipChildren) graphics_.PopClip();
    // The children have overwritten the shared opacity. DrawOver also runs after the clip is
    // popped, so it may draw across the children unclipped by this node.
    ctx.opacity = o;
    if (node.widget()) node.widget()->DrawOver(ctx, node);
}

void Interface::Render(Color background) {
    graphics_.UpdateScale();
    graphics_.Clear(background);
    DrawContext ctx{graphics_, fonts_, pictures_, theme_, 1};
    if (Node* r = root()) DrawTree(ctx, *r, 1);
    DrawTooltip();
    graphics_.EndFrame();
}

}  // namespace qm::ui
