#pragma once

#include <SDL.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/util/result.h"
#include "ui/geometry.h"

namespace qm::ui {

class Interface;
class Node;

// Plays the player's part on an interface: finds nodes by name or by what they read, clicks,
// drags, types and presses keys through the interface's own input functions, so the real hit
// test decides what is reached. A step that cannot be done is an error naming the reason.
// The screen tests and the game's scripted sessions both drive the interface through it.
class Driver {
public:
    // frame runs one frame of whatever owns the interface; drags need frames between moves.
    Driver(Interface& ui, std::function<void()> frame);

    // A node shown in the tree, by name or by path ("a/b"), breadth-first as Node::Find.
    Result<Node*> Find(std::string_view path) const;
    // The front-most node that takes a click at its centre and whose own text (see Text) is
    // text: a pop-up's button before the scene's.
    Result<Node*> FindClickable(std::string_view text) const;
    // Whether a node shown in the tree reads text (see Text).
    bool Shows(std::string_view text) const;

    // A press and release at the node's centre. The node, or the nearest node above it that
    // takes the pointer, must be the front-most one there.
    Status Click(Node& node);
    Status ClickText(std::string_view text);
    // Presses on one node, moves to the other's centre in steps with a frame after each,
    // and releases there.
    Status Drag(Node& from, Node& to, int steps = 8);
    // Text input for the node that has the keyboard focus.
    Status Type(std::string_view text);
    // A key for the focused node, by code or by name (see KeyCode).
    void Press(SDL_Keycode key, Uint16 mods = 0);
    Status Key(std::string_view name);

    // Escape, Space, Return, Backspace, Tab, F1 to F12, a digit or a letter; any case.
    static Result<SDL_Keycode> KeyCode(std::string_view name);
    // What a node reads: its label's text, or else the first text of a shown label below it.
    static std::string Text(const Node& node);
    // The node's names from below the root, as Find takes them; "#i" for an unnamed i-th child.
    static std::string PathOf(const Node& node);

    // The tree as JSON: name, kind, text, rect, shown and children of every node; a hidden
    // node is listed without its children. Null without a scene.
    nlohmann::ordered_json Dump() const;

private:
    // The node that a press at the centre of node reaches, if it is node's to take.
    Result<Node*> PressTarget(Node& node) const;

    Interface& ui_;
    std::function<void()> frame_;
};

}  // namespace qm::ui
