#include "ui/layout.h"

#include "ui/chart.h"
#include "ui/widgets.h"

namespace qm::ui::layout {
namespace {

Spec Named(std::string name) {
    Spec s;
    s.name = std::move(name);
    return s;
}

// The label a text refinement changes: the node's own, or its first child's (a button's).
Label* LabelOf(Node& node) {
    if (auto* own = node.As<Label>()) return own;
    for (const auto& c : node.children()) {
        if (auto* l = c->As<Label>()) return l;
    }
    return nullptr;
}

Spec::Make OnLabel(std::function<void(Label&)> change) {
    return [change = std::move(change)](Node& node, const Theme&) {
        if (Label* l = LabelOf(node)) change(*l);
    };
}

}  // namespace

// ---- Placement and size

Spec Spec::At(float x, float y, float w, float h) && {
    anchors = Anchors{{0, 0}, {0, 0}, {x, y}, {x + w, y + h}};
    return std::move(*this).Size(w, h);
}

Spec Spec::Place(float ax, float ay, float px, float py, float x, float y, float w, float h) && {
    const float left = x - px * w;
    const float top = y - py * h;
    anchors = Anchors{{ax, ay}, {ax, ay}, {left, top}, {left + w, top + h}};
    pivot = Point{px, py};
    return std::move(*this).Size(w, h);
}

Spec Spec::Centered(float w, float h) && {
    return std::move(*this).Place(0.5f, 0.5f, 0.5f, 0.5f, 0, 0, w, h);
}

Spec Spec::Stretch(float left, float top, float right, float bottom) && {
    anchors = Anchors{{0, 0}, {1, 1}, {left, top}, {-right, -bottom}};
    return std::move(*this);
}

Spec Spec::Size(float w, float h) && {
    width = Sizing::Px(w);
    height = Sizing::Px(h);
    return std::move(*this);
}

Spec Spec::Width(Sizing s) && {
    width = s;
    return std::move(*this);
}

Spec Spec::Height(Sizing s) && {
    height = s;
    return std::move(*this);
}

Spec Spec::FitHeight(float most) && {
    height = Sizing::Fit(most);
    return std::move(*this);
}

Spec Spec::Fill(float weight) && {
    fill = weight;
    return std::move(*this);
}

Spec Spec::Gap(float g) && {
    flow.gap = g;
    return std::move(*this);
}

Spec Spec::Padding(Insets p) && {
    flow.padding = p;
    return std::move(*this);
}

Spec Spec::Align(ui::Align cross) && {
    flow.cross = cross;
    return std::move(*this);
}

Spec Spec::Justify(ui::Align main) && {
    flow.main = main;
    return std::move(*this);
}

// ---- Look and behaviour

Spec Spec::Look(Theme::PanelLook look) && {
    // After the node's own widget: a scroll area draws the surface itself.
    makes.push_back([look](Node& node, const Theme& theme) {
        if (auto* scroll = node.As<ScrollArea>()) {
            scroll->surface = theme.panel(look);
        } else if (auto* image = node.As<Image>()) {
            image->SetLook(theme.panel(look));
        } else if (!node.widget()) {
            node.Attach<Image>(theme.panel(look));
        }
    });
    return std::move(*this);
}

Spec Spec::Tag(std::string tagName) && {
    tag = std::move(tagName);
    return std::move(*this);
}

Spec Spec::Hidden() && {
    visible = false;
    return std::move(*this);
}

Spec Spec::Disabled() && {
    interactable = false;
    return std::move(*this);
}

Spec Spec::Clip() && {
    clip = true;
    return std::move(*this);
}

Spec Spec::Modal() && {
    modal = true;
    raycastTarget = true;
    return std::move(*this);
}

Spec Spec::OnClick(std::function<void()> handler) && {
    onClick = std::move(handler);
    return std::move(*this);
}

Spec Spec::With(Make make) && {
    makes.push_back(std::move(make));
    return std::move(*this);
}

Spec Spec::Center() && {
    return std::move(*this).With(
        OnLabel([](Label& l) { l.style.align = TextStyle::Align::Center; }));
}

Spec Spec::Right() && {
    return std::move(*this).With(
        OnLabel([](Label& l) { l.style.align = TextStyle::Align::Right; }));
}

Spec Spec::Middle() && {
    return std::move(*this).With(OnLabel([](Label& l) { l.valign = Label::VAlign::Middle; }));
}

Spec Spec::NoWrap() && {
    return std::move(*this).With(OnLabel([](Label& l) { l.style.wrap = false; }));
}

Spec Spec::Bold() && {
    return std::move(*this).With(OnLabel([](Label& l) { l.style.bold = true; }));
}

// ---- Binding

Spec Spec::Then(Bound more) && {
    if (bind) {
        bind = [first = std::move(bind), more = std::move(more)](Node& n) {
            first(n);
            more(n);
        };
    } else {
        bind = std::move(more);
    }
    return std::move(*this);
}

Spec Spec::Bind(NodeRef& out) && {
    return std::move(*this).Then([&out](Node& n) { out = NodeRef(n); });
}

Spec Spec::BindLabel(Label*& out) && {
    return std::move(*this).Then([&out](Node& n) { out = LabelOf(n); });
}

// ---- Containers

Spec Box(std::string name, std::vector<Spec> children) {
    Spec s = Named(std::move(name));
    s.children = std::move(children);
    return s;
}

Spec Column(std::string name, std::vector<Spec> children) {
    Spec s = Box(std::move(name), std::move(children));
    s.flow.axis = Flow::Axis::Column;
    return s;
}

Spec Row(std::string name, std::vector<Spec> children) {
    Spec s = Box(std::move(name), std::move(children));
    s.flow.axis = Flow::Axis::Row;
    return s;
}

Spec Surface(std::string name, Theme::PanelLook look, std::vector<Spec> children) {
    return Column(std::move(name), std::move(children)).Look(look);
}

Spec Scroll(std::string name, Spec content) {
    Spec s = Named(std::move(name));
    s.makes.push_back([](Node& node, const Theme&) {
        node.Attach<ui::ScrollArea>();
        node.clipChildren = true;
    });
    // The content spans the width and is as tall as it needs.
    content.anchors = Anchors{{0, 0}, {1, 0}, {0, 0}, {0, 0}};
    if (content.height.mode == Sizing::Mode::Auto) content.height = Sizing::Fit();
    content.fill.reset();
    s.children.push_back(std::move(content));
    return s;
}

// ---- Leaves

Spec Text(std::string name, Theme::Text role, std::string text) {
    Spec s = Named(std::move(name));
    s.makes.push_back([role, text = std::move(text)](Node& node, const Theme& theme) {
        node.Attach<Label>(text, theme.text(role));
    });
    return s;
}

Spec Button(std::string name, std::string label, std::function<void()> onClick,
            Theme::ButtonLook look) {
    Spec s = Named(std::move(name));
    s.flow.axis = Flow::Axis::Row;
    s.flow.main = ui::Align::Center;
    s.flow.cross = ui::Align::Center;
    s.onClick = std::move(onClick);
    s.makes.push_back([look, label = std::move(label)](Node& node, const Theme& theme) {
        const ButtonStyle& style = theme.button(look);
        node.Attach<ui::Button>(style);
        node.flow.padding = Insets::Sides(theme.buttonPadding, 0);
        if (node.height.mode == Sizing::Mode::Auto) node.height = Sizing::Px(theme.buttonHeight);
        Node& text = node.Add("Label");
        text.width = Sizing::Fit();
        text.height = Sizing::Fit();
        text.Attach<Label>(label, style.label);
    });
    return s;
}

Spec Picture(std::string name, std::string path) {
    Spec s = Named(std::move(name));
    s.makes.push_back([path = std::move(path)](Node& node, const Theme&) {
        auto& image = node.Attach<Image>();
        image.picture = path;
        image.preserveAspect = true;
    });
    return s;
}

Spec Swatch(std::string name, Color color, float radius) {
    Spec s = Named(std::move(name));
    s.makes.push_back(
        [color, radius](Node& node, const Theme&) { node.Attach<Image>(color, radius); });
    return s;
}

Spec Input(std::string name, std::string placeholder) {
    Spec s = Named(std::move(name));
    s.makes.push_back([placeholder = std::move(placeholder)](Node& node, const Theme& theme) {
        node.Attach<ui::TextInput>().placeholder = placeholder;
        if (node.height.mode == Sizing::Mode::Auto) node.height = Sizing::Px(theme.buttonHeight);
    });
    return s;
}

Spec Slider(std::string name, float minValue, float maxValue, std::function<void(float)> onChange) {
    Spec s = Named(std::move(name));
    s.makes.push_back(
        [minValue, maxValue, onChange = std::move(onChange)](Node& node, const Theme& theme) {
            auto& slider = node.Attach<ui::Slider>();
            slider.minValue = minValue;
            slider.maxValue = maxValue;
            slider.value = minValue;
            slider.onChange = onChange;
            if (node.height.mode == Sizing::Mode::Auto) node.height = Sizing::Px(theme.Space(3.5f));
        });
    return s;
}

Spec Dropdown(std::string name, std::vector<std::string> options,
              std::function<void(int)> onChange) {
    Spec s = Named(std::move(name));
    s.makes.push_back([options = std::move(options), onChange = std::move(onChange)](
                          Node& node, const Theme& theme) {
        auto& dropdown = node.Attach<ui::Dropdown>();
        dropdown.options = options;
        dropdown.onChange = onChange;
        if (node.height.mode == Sizing::Mode::Auto) node.height = Sizing::Px(theme.buttonHeight);
    });
    return s;
}

Spec Progress(std::string name) {
    Spec s = Named(std::move(name));
    s.makes.push_back([](Node& node, const Theme& theme) {
        auto& bar = node.Attach<ui::ProgressBar>();
        bar.back = theme.progress.back;
        bar.bar = theme.progress.bar;
        bar.radius = theme.progress.radius;
        if (node.height.mode == Sizing::Mode::Auto) node.height = Sizing::Px(theme.Space(2));
    });
    return s;
}

Spec Chart(std::string name) {
    Spec s = Named(std::move(name));
    s.makes.push_back([](Node& node, const Theme& theme) {
        auto& chart = node.Attach<ui::Chart>();
        chart.labelStyle = theme.chart.label;
        chart.axisColor = theme.chart.axis;
        chart.gridColor = theme.chart.grid;
        chart.seriesColors = theme.chart.series;
    });
    return s;
}

Spec Child(std::string name, std::function<std::unique_ptr<ui::Panel>()> make) {
    Spec s = Named(std::move(name));
    s.makes.push_back([make = std::move(make)](Node& node, const Theme&) {
        if (auto panel = make()) MountOn(node, std::move(panel));
    });
    return s;
}

// ---- Build

namespace {

void Apply(Spec& spec, Node& node, const Flow::Axis parentAxis) {
    node.tag = std::move(spec.tag);
    if (spec.anchors) node.anchors = *spec.anchors;
    if (spec.pivot) node.pivot = *spec.pivot;
    node.width = spec.width;
    node.height = spec.height;
    if (spec.fill) {
        if (parentAxis == Flow::Axis::Column) {
            node.height = Sizing::Fill(*spec.fill);
        } else if (parentAxis == Flow::Axis::Row) {
            node.width = Sizing::Fill(*spec.fill);
        } else {
            node.Stretch();
            node.width = node.height = Sizing{};
        }
    }
    node.flow = spec.flow;
    node.visible = spec.visible;
    node.raycastTarget = spec.raycastTarget;
    node.interactable = spec.interactable;
    node.clipChildren = spec.clip;
    node.modal = spec.modal;
    if (spec.onClick) node.onClick = std::move(spec.onClick);
}

Node& BuildUnder(Node& parent, Spec& spec, const Theme& theme) {
    Node& node = parent.Add(std::move(spec.name));
    Apply(spec, node, parent.flow.axis);
    for (const Spec::Make& make : spec.makes)
        make(node, theme);
    for (Spec& child : spec.children)
        BuildUnder(node, child, theme);
    if (spec.bind) spec.bind(node);
    return node;
}

}  // namespace

Node& Build(Node& parent, Spec spec, const Theme& theme) {
    return BuildUnder(parent, spec, theme);
}

}  // namespace qm::ui::layout
