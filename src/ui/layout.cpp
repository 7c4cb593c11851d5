/*
 * Turns a screen described as nested Element values into live nodes under a parent. The chained
 * methods only set fields or queue makes, which are functions run once the node exists; each
 * consumes the Element and hands it back, so calls chain on temporaries. Build then works from the
 * outside in: it adds the node, copies the fields, runs the makes in queue order, builds the
 * children and calls the binding last. A make can therefore override a field, and a binding sees
 * the finished subtree. Theme values are looked up during Build, not while the description is
 * written.
 */
#include "ui/layout.h"

#include "ui/chart.h"
#include "ui/widgets.h"

namespace qm::ui::layout {
namespace {

Element Named(std::string name) {
    Element s;
    s.name = std::move(name);
    return s;
}

// The label a text refinement changes: the node's own, or its first child's (a button's).
Label* LabelOf(Node& node) {
    if (auto* own = node.As<Label>()) return own;
    // Only direct children are searched, in order; a label deeper down is not found.
    for (const auto& c : node.children()) {
        if (auto* l = c->As<Label>()) return l;
    }
    return nullptr;
}

// The change waits until the node is built and does nothing when there is no label. Makes run
// before child elements are built, so a container's refinement does not reach a Text listed among
// its children. A button's label is found, because the button's own earlier make adds it.
Element::Make OnLabel(std::function<void(Label&)> change) {
    return [change = std::move(change)](Node& node, const Theme&) {
        if (Label* l = LabelOf(node)) change(*l);
    };
}

}  // namespace

// ---- Placement and size

Element Element::At(float x, float y, float w, float h) && {
    // Both anchors sit on the parent's top left corner, so the offsets are plain coordinates:
    // At(10, 20, 100, 30) spans (10, 20) to (110, 50).
    anchors = Anchors{{0, 0}, {0, 0}, {x, y}, {x + w, y + h}};
    return std::move(*this).Size(w, h);
}

Element Element::Place(float ax, float ay, float px, float py, float x, float y, float w,
                       float h) && {
    // (ax, ay) picks a point of the parent and (px, py) the point of the node laid on it, both as
    // fractions; x and y shift it from there. Place(1, 1, 1, 1, -10, -10, 200, 50) gives offsets
    // from (-210, -60) to (-10, -10), which is 10 in from the bottom right corner.
    const float left = x - px * w;
    const float top = y - py * h;
    anchors = Anchors{{ax, ay}, {ax, ay}, {left, top}, {left + w, top + h}};
    pivot = Point{px, py};
    return std::move(*this).Size(w, h);
}

Element Element::Centered(float w, float h) && {
    return std::move(*this).Place(0.5f, 0.5f, 0.5f, 0.5f, 0, 0, w, h);
}

Element Element::Stretch(float left, float top, float right, float bottom) && {
    // The arguments are inward margins. The far edges are measured from the parent's right and
    // bottom, hence the minus signs: Stretch(10, 0, 10, 0) in a parent 400 wide runs from 10 to
    // 390.
    anchors = Anchors{{0, 0}, {1, 1}, {left, top}, {-right, -bottom}};
    return std::move(*this);
}

Element Element::Size(float w, float h) && {
    width = Sizing::Px(w);
    height = Sizing::Px(h);
    return std::move(*this);
}

Element Element::Width(Sizing s) && {
    width = s;
    return std::move(*this);
}

Element Element::Height(Sizing s) && {
    height = s;
    return std::move(*this);
}

Element Element::FitHeight(float most) && {
    height = Sizing::Fit(most);
    return std::move(*this);
}

// Only the weight is kept here, since the direction depends on the parent's flow. Apply settles it
// when the node is built.
Element Element::Fill(float weight) && {
    fill = weight;
    return std::move(*this);
}

Element Element::Gap(float g) && {
    flow.gap = g;
    return std::move(*this);
}

// Has no effect on a Button, whose make sets its padding from the theme after the element's flow
// has been copied.
Element Element::Padding(Insets p) && {
    flow.padding = p;
    return std::move(*this);
}

Element Element::Align(ui::Align cross) && {
    flow.cross = cross;
    return std::move(*this);
}

Element Element::Justify(ui::Align main) && {
    flow.main = main;
    return std::move(*this);
}

// ---- Look and behaviour

Element Element::Look(Theme::PanelLook look) && {
    // After the node's own widget: a scroll area draws the surface itself.
    makes.push_back([look](Node& node, const Theme& theme) {
        // A scroll area takes the look as its own surface, an image is restyled, and a node
        // without a widget gets an Image. A node with some other widget, such as a label, stays as
        // it is.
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

Element Element::Tag(std::string tagName) && {
    tag = std::move(tagName);
    return std::move(*this);
}

Element Element::Hidden() && {
    visible = false;
    return std::move(*this);
}

// The node ignores clicks but can still be hit if it is a raycast target or has a tooltip, so a
// disabled button can say why.
Element Element::Disabled() && {
    interactable = false;
    return std::move(*this);
}

Element Element::Clip() && {
    clip = true;
    return std::move(*this);
}

// The flag keeps keys from the panels below. Taking the pointer as well makes presses on the
// pop-up's bare areas stop there instead of reaching what it covers.
Element Element::Modal() && {
    modal = true;
    raycastTarget = true;
    return std::move(*this);
}

// Replaces an earlier handler, including the one passed to Button.
Element Element::OnClick(std::function<void()> handler) && {
    onClick = std::move(handler);
    return std::move(*this);
}

// A tooltip alone is enough to make the node take the pointer, so it may also cover nodes behind
// it.
Element Element::Tooltip(std::string text) && {
    makes.push_back([text = std::move(text)](Node& node, const Theme&) { node.tooltip = text; });
    return std::move(*this);
}

// Runs after the fields are copied and after the makes queued before it, so it can use a widget
// they attached. Child elements do not exist yet at that point; use Then for work that needs them.
Element Element::With(Make make) && {
    makes.push_back(std::move(make));
    return std::move(*this);
}

// Aligns the text inside its label and leaves the node where it is, unlike Centered.
Element Element::Center() && {
    return std::move(*this).With(
        OnLabel([](Label& l) { l.style.align = TextStyle::Align::Center; }));
}

Element Element::Right() && {
    return std::move(*this).With(
        OnLabel([](Label& l) { l.style.align = TextStyle::Align::Right; }));
}

Element Element::Middle() && {
    return std::move(*this).With(OnLabel([](Label& l) { l.valign = Label::VAlign::Middle; }));
}

Element Element::NoWrap() && {
    return std::move(*this).With(OnLabel([](Label& l) { l.style.wrap = false; }));
}

Element Element::Flash() && {
    return std::move(*this).With(OnLabel([](Label& l) { l.flash = true; }));
}

Element Element::Bold() && {
    return std::move(*this).With(OnLabel([](Label& l) { l.style.bold = true; }));
}

// ---- Binding

Element Element::Then(Bound more) && {
    if (bind) {
        // The earlier binding is moved into the new function before bind is overwritten, so both
        // run, the earlier one first. This lets Bind and BindLabel be used on the same element.
        bind = [first = std::move(bind), more = std::move(more)](Node& n) {
            first(n);
            more(n);
        };
    } else {
        bind = std::move(more);
    }
    return std::move(*this);
}

// Nothing is written until Build reaches the element, so the variable must still exist then. It is
// best a member of whatever keeps the built nodes.
Element Element::Bind(NodeRef& out) && {
    return std::move(*this).Then([&out](Node& n) { out = NodeRef(n); });
}

Element Element::BindLabel(Label*& out) && {
    // Set after the children are built, so a Text listed as a direct child is found here too. The
    // pointer is null when there is no label, and as a raw pointer it is not cleared when the
    // label goes.
    return std::move(*this).Then([&out](Node& n) { out = LabelOf(n); });
}

// ---- Containers

Element Box(std::string name, std::vector<Element> children) {
    // The flow axis keeps its default here; Column and Row start from this and set their own.
    Element s = Named(std::move(name));
    s.children = std::move(children);
    return s;
}

Element Column(std::string name, std::vector<Element> children) {
    Element s = Box(std::move(name), std::move(children));
    s.flow.axis = Flow::Axis::Column;
    return s;
}

Element Row(std::string name, std::vector<Element> children) {
    Element s = Box(std::move(name), std::move(children));
    s.flow.axis = Flow::Axis::Row;
    return s;
}

Element Surface(std::string name, Theme::PanelLook look, std::vector<Element> children) {
    // A column has no widget of its own, so Look gives it an Image to draw the surface.
    return Column(std::move(name), std::move(children)).Look(look);
}

Element Scroll(std::string name, Element content) {
    Element s = Named(std::move(name));
    // Queued first, so that a Look added later finds the scroll area and sets its surface.
    s.makes.push_back([](Node& node, const Theme&) {
        node.Attach<ui::ScrollArea>();
        node.clipChildren = true;
    });
    // The content spans the width and is as tall as it needs.
    content.anchors = Anchors{{0, 0}, {1, 0}, {0, 0}, {0, 0}};
    // A height the caller chose is kept; only Auto is turned into fitting the content.
    if (content.height.mode == Sizing::Mode::Auto) content.height = Sizing::Fit();
    // A fill would make Apply overwrite the anchors or the size set just above.
    content.fill.reset();
    s.children.push_back(std::move(content));
    return s;
}

// ---- Leaves

Element Text(std::string name, Theme::Text role, std::string text) {
    Element s = Named(std::move(name));
    s.makes.push_back([role, text = std::move(text)](Node& node, const Theme& theme) {
        node.Attach<Label>(text, theme.text(role));
    });
    return s;
}

Element Button(std::string name, std::string label, std::function<void()> onClick,
               Theme::ButtonLook look) {
    Element s = Named(std::move(name));
    // The label is a child node, centred by the button's own flow in both directions.
    s.flow.axis = Flow::Axis::Row;
    s.flow.main = ui::Align::Center;
    s.flow.cross = ui::Align::Center;
    s.onClick = std::move(onClick);
    // The label is added inside this make rather than as a child element, so that refinements
    // queued later, such as Bold or NoWrap, already find it.
    s.makes.push_back([look, label = std::move(label)](Node& node, const Theme& theme) {
        const ButtonStyle& style = theme.button(look);
        node.Attach<ui::Button>(style);
        node.flow.padding = Insets::Sides(theme.buttonPadding, 0);
        // The theme's height is only a default; one given through Size or Height is no longer Auto
        // and stays.
        if (node.height.mode == Sizing::Mode::Auto) node.height = Sizing::Px(theme.buttonHeight);
        Node& text = node.Add("Label");
        text.width = Sizing::Fit();
        text.height = Sizing::Fit();
        text.Attach<Label>(label, style.label);
    });
    return s;
}

Element Picture(std::string name, std::string path) {
    Element s = Named(std::move(name));
    s.makes.push_back([path = std::move(path)](Node& node, const Theme&) {
        auto& image = node.Attach<Image>();
        image.picture = path;
        image.preserveAspect = true;
    });
    return s;
}

Element Swatch(std::string name, Color color, float radius) {
    Element s = Named(std::move(name));
    s.makes.push_back(
        [color, radius](Node& node, const Theme&) { node.Attach<Image>(color, radius); });
    return s;
}

Element Input(std::string name, std::string placeholder) {
    Element s = Named(std::move(name));
    s.makes.push_back([placeholder = std::move(placeholder)](Node& node, const Theme& theme) {
        node.Attach<ui::TextInput>().placeholder = placeholder;
        if (node.height.mode == Sizing::Mode::Auto) node.height = Sizing::Px(theme.buttonHeight);
    });
    return s;
}

Element Slider(std::string name, float minValue, float maxValue,
               std::function<void(float)> onChange) {
    Element s = Named(std::move(name));
    s.makes.push_back(
        [minValue, maxValue, onChange = std::move(onChange)](Node& node, const Theme& theme) {
            auto& slider = node.Attach<ui::Slider>();
            slider.minValue = minValue;
            slider.maxValue = maxValue;
            // Starts at the low end. The handler is attached afterwards, so this first value is
            // not reported to it.
            slider.value = minValue;
            slider.onChange = onChange;
            if (node.height.mode == Sizing::Mode::Auto) node.height = Sizing::Px(theme.Space(3.5f));
        });
    return s;
}

Element Dropdown(std::string name, std::vector<std::string> options,
                 std::function<void(int)> onChange) {
    Element s = Named(std::move(name));
    s.makes.push_back([options = std::move(options), onChange = std::move(onChange)](
                          Node& node, const Theme& theme) {
        auto& dropdown = node.Attach<ui::Dropdown>();
        dropdown.options = options;
        dropdown.onChange = onChange;
        if (node.height.mode == Sizing::Mode::Auto) node.height = Sizing::Px(theme.buttonHeight);
    });
    return s;
}

Element Progress(std::string name) {
    Element s = Named(std::move(name));
    s.makes.push_back([](Node& node, const Theme& theme) {
        auto& bar = node.Attach<ui::ProgressBar>();
        bar.back = theme.progress.back;
        bar.bar = theme.progress.bar;
        bar.radius = theme.progress.radius;
        if (node.height.mode == Sizing::Mode::Auto) node.height = Sizing::Px(theme.Space(2));
    });
    return s;
}

Element Chart(std::string name) {
    Element s = Named(std::move(name));
    // Fills in no default height, unlike Input, Slider and Progress, so give the chart a size, a
    // fill or anchors.
    s.makes.push_back([](Node& node, const Theme& theme) {
        auto& chart = node.Attach<ui::Chart>();
        chart.labelStyle = theme.chart.label;
        chart.axisColor = theme.chart.axis;
        chart.gridColor = theme.chart.grid;
        chart.seriesColors = theme.chart.series;
    });
    return s;
}

Element Child(std::string name, std::function<std::unique_ptr<ui::Panel>()> make) {
    Element s = Named(std::move(name));
    s.makes.push_back([make = std::move(make)](Node& node, const Theme&) {
        // The panel is made during Build, not when the description is written. A null panel leaves
        // the node in place but empty.
        if (auto panel = make()) MountOn(node, std::move(panel));
    });
    return s;
}

// ---- Build

namespace {

// Moves the tag and the click handler out of the element, so an element can be applied only once.
void Apply(Element& element, Node& node, const Flow::Axis parentAxis) {
    node.tag = std::move(element.tag);
    if (element.anchors) node.anchors = *element.anchors;
    if (element.pivot) node.pivot = *element.pivot;
    node.width = element.width;
    node.height = element.height;
    // Comes after the plain sizes because it replaces the one along the parent's axis: Size(200,
    // 40) with Fill(1) in a column stays 200 wide and loses the 40.
    if (element.fill) {
        if (parentAxis == Flow::Axis::Column) {
            node.height = Sizing::Fill(*element.fill);
        } else if (parentAxis == Flow::Axis::Row) {
            node.width = Sizing::Fill(*element.fill);
        } else {
            // With no axis to share, the node covers the whole parent, and any anchors or size
            // given before are dropped.
            node.Stretch();
            node.width = node.height = Sizing{};
        }
    }
    node.flow = element.flow;
    node.visible = element.visible;
    node.raycastTarget = element.raycastTarget;
    node.interactable = element.interactable;
    node.clipChildren = element.clip;
    node.modal = element.modal;
    if (element.onClick) node.onClick = std::move(element.onClick);
}

Node& BuildUnder(Node& parent, Element& element, const Theme& theme) {
    Node& node = parent.Add(std::move(element.name));
    // The parent's fields and makes are already done here, so its axis is final before a child's
    // fill is resolved against it.
    Apply(element, node, parent.flow.axis);
    for (const Element::Make& make : element.makes)
        make(node, theme);
    for (Element& child : element.children)
        BuildUnder(node, child, theme);
    // Last, so the binding can reach widgets and children alike.
    if (element.bind) element.bind(node);
    return node;
}

}  // namespace

// Takes the element by value because building uses it up, and returns the outermost new node. The
// parent may be any existing node; its flow axis decides how a Fill on the outermost element
// works.
Node& Build(Node& parent, Element element, const Theme& theme) {
    return BuildUnder(parent, element, theme);
}

}  // namespace qm::ui::layout
