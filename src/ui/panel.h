#pragma once

#include <SDL_keycode.h>

#include <memory>
#include <string>
#include <utility>

#include "ui/node.h"
#include "ui/routine.h"

namespace qm::ui {

class Interface;
class Theme;
namespace layout {
struct Element;
}

// The controller of a scene, page, panel, list entry or pop-up. It is owned by the node it
// builds and ends with it: what it binds (widgets of its subtree) lives exactly as long as it
// does. Build makes the widgets, names and handlers and nothing else; RefreshShow reads the
// model into them.
class Panel {
public:
    Panel() = default;
    virtual ~Panel() = default;
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    virtual void Build(Node& root) = 0;
    virtual void RefreshShow() {}
    // Once a frame while the node is in the tree, before its widgets update.
    virtual void Update(float /*dt*/) {}
    // A key no text field took (a hotkey); true when the panel used it. Panels are asked
    // front-most first, and none below an open pop-up.
    virtual bool KeyPressed(SDL_Keycode /*key*/, Uint16 /*mods*/) { return false; }
    // The back key (Escape), asked in the same order before it counts as the game's back
    // key: a pop-up answers it as its cancel or close button would. True when used.
    virtual bool Back() { return false; }

    Node& node() const { return *node_; }
    // The interface the panel is shown in, once it is mounted under a scene.
    Interface* ui() const { return node_ ? node_->ui() : nullptr; }
    const Theme& theme() const;
    // A routine that ends with the panel.
    void StartRoutine(Routine routine);
    // Builds a layout description under parent with this panel's theme (layout::Build).
    Node& Make(Node& parent, layout::Element element);

private:
    Node* node_ = nullptr;
    friend class Node;
};

// Makes a child of parent named `name`, owned by it, with a new P as its controller; builds it
// and shows the model. The panel lives until the node is destroyed.
template <class P, class... Args>
P& Mount(Node& parent, std::string name, Args&&... args) {
    Node& node = parent.Add(std::move(name));
    auto panel = std::make_unique<P>(std::forward<Args>(args)...);
    P& ref = *panel;
    node.SetPanel(std::move(panel));
    ref.Build(node);
    ref.RefreshShow();
    return ref;
}

// The same on a node that exists (a scene's root, a pooled entry's view).
void MountOn(Node& node, std::unique_ptr<Panel> panel);

}  // namespace qm::ui
