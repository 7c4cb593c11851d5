/*
 * Walks a drawn node tree once, reporting geometry problems on the way and collecting the visible
 * part of each text, then compares the collected texts in pairs. CheckLayout has to run Walk
 * before CompareTexts, because the first fills the list the second reads. Going down, Walk hands
 * each child the modal scope, the nearest clipping node, the clip so far and the surfaces the
 * child is drawn on. Problems are appended as text to a list owned by CheckLayout.
 */
#include "ui/layout_check.h"

#include <cmath>
#include <optional>

#include "core/util/format.h"
#include "ui/chart.h"
#include "ui/widgets.h"

namespace qm::ui {
namespace {

// Node edges are rounded to whole pixels when arranged, so small overshoots are normal. Against an
// outer right edge of 100, an inner edge at 100.5 passes and one at 100.6 does not.
constexpr float kSlack = 0.5f;

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.Right() <= outer.Right() + kSlack && inner.Bottom() <= outer.Bottom() + kSlack;
}

bool Overlap(const Rect& a, const Rect& b) {
    const Rect both = a.Intersect(b);
    // The shared area must exceed one pixel both ways, so lines of text that only touch or graze
    // each other are not reported.
    return both.w > 1 && both.h > 1;
}

std::string Describe(const Rect& r) {
    return Format("({0:F1},{1:F1} {2:F1}×{3:F1})", r.x, r.y, r.w, r.h);
}

// A node that draws something a text on it must stay within.
bool IsSurface(const Node& n) {
    return n.As<Image>() || n.As<Button>() || n.As<ScrollArea>() || n.As<TextInput>();
}

// The scope is compared by address and points into the tree, so the tree must outlive the checker.
struct Text {
    std::string path;
    Rect rect;          // where it is drawn
    Rect visible;       // the part not clipped away
    const Node* scope;  // the nearest modal layer, or the root
};

class Checker {
public:
    explicit Checker(std::vector<std::string>& problems) : problems_(problems) {}

    // surfaces: what the node is drawn on, up to the nearest clipping node (scroller), whose
    // content may pass its top and bottom but never its sides.
    void Walk(const Node& n, const std::string& path, const Node* scope, const Node* scroller,
              std::optional<Rect> clip, std::vector<const Node*> surfaces) {
        // Returning here drops the whole subtree, as nothing under a hidden node is shown.
        if (!n.visible || n.destroyed()) return;
        const Rect r = n.rect();
        // Only unclipped nodes are held to the canvas; scrolled content may lie beyond it. A
        // clipping node's own clip is set further down, so it is still tested here itself.
        if (!clip && !Inside(r, {0, 0, kCanvasWidth, kCanvasHeight})) {
            problems_.push_back(path + " lies outside the canvas " + Describe(r));
        }
        // This comes before the text checks so that a modal node's own text already belongs to the
        // new scope.
        if (n.modal || n.layer) scope = &n;
        if (const auto* label = n.As<Label>(); label && !label->text.empty()) {
            CheckText(n, *label, path, scope, scroller, clip, surfaces);
        }
        if (const auto* chart = n.As<Chart>()) CheckChart(n, *chart, path, scope, clip);
        if (n.clipChildren) {
            // Nested clips narrow: 0 to 300 with 200 to 400 inside it leaves 200 to 300. The
            // surfaces outside are forgotten because scrolled content may pass them, and the
            // clipping node is not added as one, since its top and bottom do not bind.
            clip = clip ? clip->Intersect(r) : r;
            scroller = &n;
            surfaces.clear();
        } else if (IsSurface(n)) {
            surfaces.push_back(&n);
        }
        for (const auto& c : n.children())
            Walk(*c, path + "/" + c->name, scope, scroller, clip, surfaces);
    }

    void CompareTexts() {
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            for (std::size_t j = i + 1; j < texts_.size(); ++j) {
                const Text& a = texts_[i];
                const Text& b = texts_[j];
                // A pop-up may cover the texts behind it, so pairs from different scopes are
                // skipped.
                if (a.scope != b.scope || !Overlap(a.visible, b.visible)) continue;
                problems_.push_back(a.path + " and " + b.path + " are drawn over each other " +
                                    Describe(a.rect) + " " + Describe(b.rect));
            }
        }
    }

private:
    void CheckText(const Node& n, const Label& label, const std::string& path, const Node* scope,
                   const Node* scroller, const std::optional<Rect>& clip,
                   const std::vector<const Node*>& surfaces) {
        const Rect text = label.TextRect(n);
        const Rect r = n.rect();
        if (label.TextWidth() > r.w + kSlack || label.TextHeight() > r.h + kSlack) {
            problems_.push_back(path + " cuts its text: " + Describe(text) + " in " + Describe(r));
        }
        // Each enclosing surface is tested, not just the nearest, so one text can give several
        // problems.
        for (const Node* s : surfaces) {
            if (!Inside(text, s->rect())) {
                problems_.push_back(path + " runs off " + s->name + ": " + Describe(text) + " on " +
                                    Describe(s->rect()));
            }
        }
        if (scroller) {
            const Rect sr = scroller->rect();
            if (text.x < sr.x - kSlack || text.Right() > sr.Right() + kSlack) {
                problems_.push_back(path + " runs off the sides of " + scroller->name + ": " +
                                    Describe(text) + " in " + Describe(sr));
            }
        }
        Rect visible = text;
        if (clip) visible = visible.Intersect(*clip);
        // A text scrolled wholly out of the clip has no visible part and cannot collide with
        // anything, so it stays out of the comparison.
        if (visible.w > 0 && visible.h > 0) texts_.push_back({path, text, visible, scope});
    }

    // A chart's labels, legend and unit stay in the chart and take part in the comparison.
    void CheckChart(const Node& n, const Chart& chart, const std::string& path, const Node* scope,
                    const std::optional<Rect>& clip) {
        int i = 0;
        for (const Rect& text : chart.textRects()) {
            // The number counts clipped labels too, so it is the label's index in textRects.
            const std::string name = path + "#" + std::to_string(i++);
            if (!Inside(text, n.rect())) {
                problems_.push_back(name + " runs off its chart: " + Describe(text) + " in " +
                                    Describe(n.rect()));
            }
            Rect visible = clip ? text.Intersect(*clip) : text;
            if (visible.w > 0 && visible.h > 0) texts_.push_back({name, text, visible, scope});
        }
    }

    std::vector<std::string>& problems_;
    std::vector<Text> texts_;
};

}  // namespace

std::vector<std::string> CheckLayout(const Node& root) {
    std::vector<std::string> problems;
    Checker checker(problems);
    std::vector<const Node*> surfaces;
    checker.Walk(root, root.name, &root, nullptr, std::nullopt, surfaces);
    checker.CompareTexts();
    return problems;
}

}  // namespace qm::ui
