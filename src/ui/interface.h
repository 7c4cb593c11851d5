#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "ui/geometry.h"
#include "ui/graphics.h"
#include "ui/http.h"
#include "ui/node.h"
#include "ui/panel.h"
#include "ui/routine.h"
#include "ui/text.h"
#include "ui/theme.h"

namespace qm::ui {

class Fonts;
class Pictures;

// The interface of the running game: the active scene's tree, drawing, the pointer and the
// keyboard, routines, and the switch between scenes by name. A scene is a panel mounted on the
// scene's interface root.
class Interface {
public:
    using SceneFactory = std::function<std::unique_ptr<Panel>()>;

    Interface(SDL_Renderer* renderer, Fonts& fonts, Pictures& pictures,
              const Theme& theme = Theme::Default());
    ~Interface();
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;

    Graphics& graphics() { return graphics_; }
    Fonts& fonts() { return fonts_; }
    Pictures& pictures() { return pictures_; }
    Routines& routines() { return routines_; }
    // The transfers of the game's requests, moved on once a frame before the routines.
    Http& http() { return http_; }
    const Theme& theme() const { return theme_; }

    // Scenes.
    void RegisterScene(std::string name, SceneFactory factory);
    bool HasScene(std::string_view name) const;
    // Switches at the end of the frame (before the first frame when there is no scene yet);
    // the old scene's tree, pop-ups, routines and event registrations end with it. The last
    // call of a frame wins.
    void LoadScene(std::string_view name);
    std::string_view ActiveScene() const { return activeName_; }
    std::string_view PendingScene() const { return pendingScene_; }
    // The active scene's controller and its interface root.
    Panel* scene() { return root_ ? root_->panel() : nullptr; }
    Node* root() { return root_.get(); }
    // A node of the active scene by name (see Node::Find).
    Node* Find(std::string_view path);

    // Ends the scene now, its routines included (before what its screens use goes away).
    void Shutdown();

    // Starts a routine owned by a node: it ends when the node is destroyed.
    void StartRoutine(Node& owner, Routine routine);

    // Input, in canvas coordinates. The app turns SDL events into these; tests call them.
    void PointerDown(Point p);
    void PointerMove(Point p);
    void PointerUp(Point p);
    void Wheel(float dy);
    void TextTyped(std::string_view text);
    void TextComposing(std::string_view text, int cursor);
    // To the focused widget; without one, to the panels as a hotkey (Panel::KeyPressed).
    void KeyDown(SDL_Keycode key, Uint16 mods);
    // The back key: true when a panel used it (an open pop-up's cancel); else it is the
    // game's to count.
    bool Back();
    Point pointer() const { return pointer_; }
    Node* hovered() const { return hovered_.get(); }
    // The node whose tooltip is shown now, if any.
    const Node* tooltipShown() const;
    Node* focused() const { return focus_.get(); }
    void SetFocus(Node* node);
    // The nodes that take the pointer at p, front-most first.
    std::vector<Node*> HitTest(Point p);

    std::function<std::string()> getClipboard;
    std::function<void(const std::string&)> setClipboard;

    // One frame: scene, widgets, routines, removal of destroyed nodes, a pending scene
    // change, then layout. Render draws what Frame laid out.
    void Frame(float dt);
    void Render(Color background = {30, 24, 20, 255});
    long frames() const { return frames_; }

private:
    void ApplySceneChange();
    void UpdateTree(Node& node, FrameContext& ctx);
    void DrawTree(DrawContext& ctx, const Node& node, float opacity);
    FrameContext Context(float dt);
    void EndScene();
    void Hover();
    void FollowTooltip(float dt);
    void DrawTooltip();
    // The shown panels that take keys, front-most first, down to the first open pop-up.
    std::vector<Panel*> KeyPanels();

    Graphics graphics_;
    Fonts& fonts_;
    Pictures& pictures_;
    const Theme& theme_;
    Routines routines_;
    Http http_;
    std::map<std::string, SceneFactory, std::less<>> factories_;
    std::unique_ptr<Node> root_;
    std::string activeName_;
    std::string pendingScene_;
    Point pointer_{-1, -1};
    Point pressAt_;
    NodeRef pressed_;
    bool dragging_ = false;
    Point lastDrag_;
    NodeRef hovered_;
    NodeRef focus_;
    NodeRef tooltipOwner_;
    float tooltipTime_ = 0;
    TextImage tooltipImage_;
    long frames_ = 0;
    long layoutPass_ = 0;
};

}  // namespace qm::ui
