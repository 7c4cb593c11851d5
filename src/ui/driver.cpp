/*
 * Plays input on an interface and reports on its nodes. A text lookup lists the shown nodes front
 * to back, keeps those that read the text, and asks the interface's hit test whether the node's
 * own centre reaches it. Click and Drag first pass the node through PressTarget, which turns each
 * obstacle into an error message, and then send pointer moves, presses and releases to the
 * interface, which finds its target again by itself. Typing needs a focused node, so a click on an
 * input comes before it. The driver keeps no state between calls beyond the interface and the
 * frame callback.
 */
#include "ui/driver.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "ui/interface.h"
#include "ui/node.h"
#include "ui/widget.h"
#include "ui/widgets.h"

namespace qm::ui {
namespace {

// Reacts to the pointer by itself: a click or drag handler, or a widget that takes it.
bool Reacts(const Node& n) {
    return n.onClick || n.onDragBegin || n.onDrag || n.onDragEnd ||
           (n.widget() && n.widget()->TakesPointer());
}

// Shown nodes in the order the hit test lists them: the front-most first.
void InHitOrder(Node& n, std::vector<Node*>& out) {
    // A hidden or destroyed node takes its whole subtree out of the list.
    if (!n.visible || n.destroyed()) return;
    const auto& kids = n.children();
    // Children go in last to first and before their parent: a root with children A and B gives B,
    // A, root.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        InHitOrder(**it, out);
    out.push_back(&n);
}

// The first node of the subtree, hidden ones included, that reads text.
const Node* FindReading(const Node& n, std::string_view text) {
    if (n.destroyed()) return nullptr;
    // Tested before the children, so the outermost node that reads the text is the one named. Text
    // skips hidden children but not a hidden node passed to it, which is how hidden ones are found
    // here.
    if (Driver::Text(n) == text) return &n;
    for (const auto& c : n.children()) {
        if (const Node* found = FindReading(*c, text)) return found;
    }
    return nullptr;
}

bool ShownReading(const Node& n, std::string_view text) {
    // The walk starts at the root and stops at a hidden node, so a match has shown ancestors all
    // the way up.
    if (n.destroyed() || !n.visible) return false;
    if (Driver::Text(n) == text) return true;
    for (const auto& c : n.children()) {
        if (ShownReading(*c, text)) return true;
    }
    return false;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string At(Point p) {
    // The g format drops trailing zeros: 640.0 and 12.5 print as (640, 12.5).
    return fmt::format("({:g}, {:g})", p.x, p.y);
}

// The text a node shows by itself, for dumps: a label's, or what an input holds.
std::string OwnText(const Node& n) {
    if (const auto* label = n.As<Label>()) return label->text;
    if (const auto* input = n.As<TextInput>()) return input->text;
    if (const auto* choice = n.As<Dropdown>()) {
        // A value outside the options, such as -1, leaves the text empty.
        if (choice->value >= 0 && static_cast<std::size_t>(choice->value) < choice->options.size())
            return choice->options[static_cast<std::size_t>(choice->value)];
    }
    return {};
}

nlohmann::ordered_json DumpNode(const Node& n) {
    const Rect r = n.rect();
    nlohmann::ordered_json out;
    out["name"] = n.name;
    out["kind"] = n.widget() ? n.widget()->Kind() : "Node";
    out["text"] = OwnText(n);
    out["rect"] = {{"x", static_cast<double>(r.x)},
                   {"y", static_cast<double>(r.y)},
                   {"w", static_cast<double>(r.w)},
                   {"h", static_cast<double>(r.h)}};
    out["shown"] = n.visible;
    // Made an array up front, so a leaf or a hidden node lists [] and not null.
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    if (n.visible) {
        for (const auto& c : n.children()) {
            if (!c->destroyed()) children.push_back(DumpNode(*c));
        }
    }
    out["children"] = std::move(children);
    return out;
}

}  // namespace

Driver::Driver(Interface& ui, std::function<void()> frame) : ui_(ui), frame_(std::move(frame)) {}

Result<Node*> Driver::Find(std::string_view path) const {
    // Each failure has its own message, so a hidden node can be told from a misspelt name.
    if (!ui_.root()) return Error{"no scene is shown"};
    Node* n = ui_.Find(path);
    if (!n) return Error{"no node " + std::string(path)};
    if (!n->ShownInTree()) return Error{PathOf(*n) + " is hidden"};
    return n;
}

// Walks front to back and returns the first match that a press at its own centre would reach. The
// nodes passed over are remembered to explain a failure. For a button with a label "OK", both read
// "OK": the label is listed first and becomes `reading`, and the button is returned if it reacts.
Result<Node*> Driver::FindClickable(std::string_view text) const {
    Node* root = ui_.root();
    if (!root) return Error{"no scene is shown"};
    std::vector<Node*> order;
    InHitOrder(*root, order);
    Node* reading = nullptr;   // the front-most node that reads text
    Node* reacting = nullptr;  // the same, among those that take a click
    for (Node* n : order) {
        if (Text(*n) != text) continue;
        if (!reading) reading = n;
        if (!Reacts(*n)) continue;
        if (!reacting) reacting = n;
        // Comes after `reacting` is set, so a disabled button is still the one the error explains.
        if (!n->interactable) continue;
        const std::vector<Node*> hits = ui_.HitTest(n->rect().Center());
        // The node itself must be in front; a click that would go to an ancestor does not count
        // here, unlike in PressTarget.
        if (!hits.empty() && hits.front() == n) return n;
    }
    const std::string nothing = "nothing clickable reads " + Quoted(text);
    // This node failed a check in the loop that PressTarget repeats, so the result holds an error
    // and its message can be read. The messages go from the nearest miss to the farthest.
    if (reacting) return Error{nothing + ": " + PressTarget(*reacting).message()};
    if (reading) return Error{nothing + ": " + PathOf(*reading) + " does, but takes no click"};
    if (const Node* hidden = FindReading(*root, text))
        return Error{nothing + ": " + PathOf(*hidden) + " does, but it is hidden"};
    return Error{"nothing reads " + Quoted(text)};
}

bool Driver::Shows(std::string_view text) const {
    const Node* root = ui_.root();
    return root && ShownReading(*root, text);
}

Result<Node*> Driver::PressTarget(Node& node) const {
    if (!node.ShownInTree()) return Error{PathOf(node) + " is hidden"};
    Node* target = &node;
    // Climbs from a label to the button around it. A node that is a raycast target ends the climb
    // even without a handler.
    while (target && !Reacts(*target) && !target->raycastTarget)
        target = target->parent();
    if (!target) return Error{PathOf(node) + " takes no click, nor does any node above it"};
    if (!target->interactable) return Error{PathOf(*target) + " is not interactable"};
    // The centre is the given node's and not the target's: a label at the left of a wide button is
    // pressed on the label.
    const Point centre = node.rect().Center();
    const std::vector<Node*> hits = ui_.HitTest(centre);
    // Two failures are kept apart: the target is not hit at this point at all, or it is hit but
    // something lies in front of it.
    if (std::find(hits.begin(), hits.end(), target) == hits.end()) {
        std::string why = PathOf(node) + " is not under the pointer at its centre " + At(centre);
        if (!hits.empty()) why += "; " + PathOf(*hits.front()) + " is";
        return Error{why};
    }
    if (hits.front() != target) {
        return Error{PathOf(node) + " is covered by " + PathOf(*hits.front()) + " at " +
                     At(centre)};
    }
    return target;
}

Status Driver::Click(Node& node) {
    if (Result<Node*> target = PressTarget(node); !target) return target.error();
    // Taken once before any event, so that all three go to the same point and the node is not read
    // again after a handler has run.
    const Point centre = node.rect().Center();
    ui_.PointerMove(centre);
    ui_.PointerDown(centre);
    ui_.PointerUp(centre);
    return Status::Ok();
}

Status Driver::ClickText(std::string_view text) {
    Result<Node*> node = FindClickable(text);
    if (!node) return node.error();
    return Click(**node);
}

// The start must be pressable, but the end need only be shown: something covering it does not stop
// the drag.
Status Driver::Drag(Node& from, Node& to, int steps) {
    if (Result<Node*> target = PressTarget(from); !target) return target.error();
    if (!to.ShownInTree()) return Error{PathOf(to) + " is hidden"};
    // Both centres are fixed before the press, so frames that move the nodes do not bend the path.
    const Point a = from.rect().Center();
    const Point b = to.rect().Center();
    ui_.PointerMove(a);
    ui_.PointerDown(a);
    // Zero or fewer steps become one, which avoids a division by zero and still moves to the end.
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        // From x 100 to x 500 in 8 steps, the first move has t = 0.125 and goes to 150, the last
        // has t = 1 and goes to 500.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        ui_.PointerMove({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        if (frame_) frame_();
    }
    ui_.PointerUp(b);
    return Status::Ok();
}

Status Driver::Type(std::string_view text) {
    if (!ui_.focused()) return Error{"nothing has the keyboard focus: click an input first"};
    ui_.TextTyped(text);
    return Status::Ok();
}

// Unlike Type, this does not ask for a focused node first.
void Driver::Press(SDL_Keycode key, Uint16 mods) {
    ui_.KeyDown(key, mods);
}

Status Driver::Key(std::string_view name) {
    Result<SDL_Keycode> key = KeyCode(name);
    if (!key) return key.error();
    Press(*key);
    return Status::Ok();
}

Result<SDL_Keycode> Driver::KeyCode(std::string_view name) {
    std::string lower(name);
    // Lowers ASCII letters by hand, so the result does not depend on the locale and other bytes
    // pass unchanged.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    static constexpr std::array<std::pair<std::string_view, SDL_Keycode>, 5> kNamed{{
        {"escape", SDLK_ESCAPE},
        {"space", SDLK_SPACE},
        {"return", SDLK_RETURN},
        {"backspace", SDLK_BACKSPACE},
        {"tab", SDLK_TAB},
    }};
    for (const auto& [keyName, code] : kNamed) {
        if (lower == keyName) return code;
    }
    if (lower.size() == 1 &&
        ((lower[0] >= '0' && lower[0] <= '9') || (lower[0] >= 'a' && lower[0] <= 'z'))) {
        return static_cast<SDL_Keycode>(lower[0]);  // SDL's codes of these are their characters
    }
    for (int n = 1; n <= 12; ++n) {
        // The codes F1 to F12 follow one another, so "f5" gives SDLK_F1 + 4. The whole text is
        // compared, so "f05" is unknown.
        if (lower == "f" + std::to_string(n)) return static_cast<SDL_Keycode>(SDLK_F1 + (n - 1));
    }
    return Error{"unknown key " + Quoted(name) +
                 " (keys: Escape, Space, Return, Backspace, Tab, F1 to F12, 0 to 9, A to Z)"};
}

std::string Driver::Text(const Node& node) {
    // A label answers for itself even when its text is empty; its children are then not searched.
    if (const auto* label = node.As<Label>()) return label->text;
    for (const auto& c : node.children()) {
        if (!c->visible || c->destroyed()) continue;
        std::string text = Text(*c);
        if (!text.empty()) return text;
    }
    return {};
}

std::string Driver::PathOf(const Node& node) {
    if (!node.parent()) return node.name;
    std::vector<std::string> parts;
    // Collects names from the node upwards and leaves the root out; the loop at the end reverses
    // them.
    for (const Node* n = &node; n->parent(); n = n->parent()) {
        if (!n->name.empty()) {
            parts.push_back(n->name);
            continue;
        }
        const auto& siblings = n->parent()->children();
        const auto at = std::find_if(siblings.begin(), siblings.end(),
                                     [n](const auto& c) { return c.get() == n; });
        // The index counts from 0 over all siblings, named ones too: an unnamed third child of
        // "menu" is "menu/#2".
        parts.push_back("#" + std::to_string(at - siblings.begin()));
    }
    std::string path;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        path += (path.empty() ? "" : "/") + *it;
    return path;
}

nlohmann::ordered_json Driver::Dump() const {
    const Node* root = ui_.root();
    return root ? DumpNode(*root) : nlohmann::ordered_json();
}

}  // namespace qm::ui
