#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/node.h"
#include "ui/panel.h"
#include "ui/theme.h"

namespace qm::ui {

class Label;

// The layout description: its builders share their names with the widgets they make, so they
// live in a namespace of their own (`using namespace ui::layout;` in a screen's file).
namespace layout {

// One node of a layout description: what to make, where it goes, and which controller fields
// to bind. Descriptions are values built by the functions below and refined by chained calls;
// Build turns one into nodes. Sizes are measured and arranged by the layout pass each frame,
// never computed by hand.
//
//     Build(root, Column("Side", {
//         Row("Actions", {Button("Find", "开始寻路", [this] { Find(); }),
//                         Button("Step", "下一步", [this] { Step(); })}).Gap(16),
//         Text("Status", Theme::Text::Body).Bind(status_),
//         Scroll("LogBox", Text("Log", Theme::Text::Small).Bind(log_)).Fill()})
//         .Look(Theme::PanelLook::Parchment).At(696, 80, 544, 616).Padding(20).Gap(12),
//         theme());
struct Element {
    using Make = std::function<void(Node&, const Theme&)>;
    using Bound = std::function<void(Node&)>;

    std::string name;
    std::string tag;
    std::optional<Anchors> anchors;
    std::optional<Point> pivot;
    Sizing width;
    Sizing height;
    std::optional<float> fill;  // along the parent's flow, or stretched in a placing parent
    Flow flow;
    bool visible = true;
    bool raycastTarget = false;
    bool interactable = true;
    bool clip = false;
    bool modal = false;
    std::function<void()> onClick;
    std::vector<Make> makes;  // widgets and looks, in order
    Bound bind;
    std::vector<Element> children;

    // Where it sits in a parent that places its children by anchors.
    Element At(float x, float y, float w, float h) &&;  // from the parent's top-left
    Element Place(float ax, float ay, float px, float py, float x, float y, float w, float h) &&;
    Element Centered(float w, float h) &&;  // in the middle of the parent
    Element Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0) &&;
    // Its size: fixed, fitted to the content, or a share of what is left.
    Element Size(float w, float h) &&;
    Element Width(Sizing s) &&;
    Element Height(Sizing s) &&;
    Element Width(float w) && { return std::move(*this).Width(Sizing::Px(w)); }
    Element Height(float h) && { return std::move(*this).Height(Sizing::Px(h)); }
    Element FitHeight(float most = std::numeric_limits<float>::infinity()) &&;
    Element Fill(float weight = 1) &&;  // along the parent's row or column; stretched elsewhere
    // How it places its own children.
    Element Gap(float gap) &&;
    Element Padding(Insets padding) &&;
    Element Padding(float all) && { return std::move(*this).Padding(Insets::All(all)); }
    Element Align(ui::Align cross) &&;   // each child across the flow
    Element Justify(ui::Align main) &&;  // the group along the flow
    // Its look and behaviour.
    // A surface behind it: a container's, an image's or a scroll area's (not a leaf's).
    Element Look(Theme::PanelLook look) &&;
    Element Tag(std::string tagName) &&;
    Element Hidden() &&;
    Element Disabled() &&;
    Element Clip() &&;
    Element Modal() &&;  // covers what lies behind and takes its pointer
    Element OnClick(std::function<void()> handler) &&;
    Element Tooltip(std::string text) &&;  // shown when the pointer rests on it
    Element With(Make make) &&;            // anything else, on the made node
    // Text refinements, for Text and Button labels.
    Element Center() &&;
    Element Right() &&;
    Element Middle() &&;  // vertically centred in its node
    Element NoWrap() &&;
    Element Bold() &&;
    Element Flash() &&;  // a changed text glows for a moment

    // Binding: the made node's widget (or the node itself) into a controller's field.
    template <class W>
    Element Bind(W*& out) && {
        return std::move(*this).Then([&out](Node& n) { out = n.As<W>(); });
    }
    Element Bind(NodeRef& out) &&;
    // The label of a button.
    Element BindLabel(Label*& out) &&;

private:
    Element Then(Bound more) &&;
};

// Containers.
Element Box(std::string name, std::vector<Element> children = {});  // children placed by anchors
Element Column(std::string name, std::vector<Element> children);
Element Row(std::string name, std::vector<Element> children);
// A column on a surface of the theme (a panel, a card, a band).
Element Surface(std::string name, Theme::PanelLook look, std::vector<Element> children);
// Content taller than its place, scrolled; the content fits its height.
Element Scroll(std::string name, Element content);

// Leaves.
Element Text(std::string name, Theme::Text role, std::string text = {});
Element Button(std::string name, std::string label, std::function<void()> onClick,
               Theme::ButtonLook look = Theme::ButtonLook::Primary);
Element Picture(std::string name, std::string path);  // a picture of the tables' resource paths
Element Swatch(std::string name, Color color, float radius = 0);  // a plain colour from data
Element Input(std::string name, std::string placeholder = "请输入...");
Element Slider(std::string name, float minValue, float maxValue,
               std::function<void(float)> onChange);
Element Dropdown(std::string name, std::vector<std::string> options,
                 std::function<void(int)> onChange);
Element Progress(std::string name);
Element Chart(std::string name);  // a chart in the theme's look; its series are the screen's

// A child panel, made when the description is built and owned by its node.
Element Child(std::string name, std::function<std::unique_ptr<ui::Panel>()> make);

// Makes the nodes of a description under parent; returns the top one.
Node& Build(Node& parent, Element element, const Theme& theme);

}  // namespace layout
}  // namespace qm::ui
