#include <gtest/gtest.h>

#include "support/ui_driver.h"

namespace qm::ui {
namespace {

// A scene built by the test.
class TestScene final : public Scene {
public:
    explicit TestScene(Interface& ui) : Scene(ui) {}
};

class Tree : public ::testing::Test {
protected:
    void SetUp() override {
        d.ui().RegisterScene("A", [](Interface& ui) { return std::make_unique<TestScene>(ui); });
        d.ui().RegisterScene("B", [](Interface& ui) { return std::make_unique<TestScene>(ui); });
        d.ui().LoadScene("A");
    }
    Node& Root() { return *d.ui().root(); }
    Node& Box(Node& parent, const char* name, float x, float y, float w, float h) {
        Node& n = parent.Add(name);
        n.SetRect(x, y, w, h);
        n.raycastTarget = true;
        return n;
    }
    test::UiDriver d;
};

TEST_F(Tree, LaysOutByAnchorsStacksAndFittedHeights) {
    Node& panel = Root().Add("Panel");
    panel.Place(0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 400, 300);
    Node& fill = panel.Add("Fill");
    fill.Stretch(10, 20, 30, 40);
    Node& list = panel.Add("List");
    list.SetRect(0, 0, 200, 0);
    list.fitHeight = true;
    list.stack = {Stack::Axis::Vertical, 5, 10};
    for (float h : {20.0f, 30.0f})
        list.Add().SetSize(50, h);
    d.Frame();
    EXPECT_EQ(panel.rect(), (Rect{440, 210, 400, 300}));
    EXPECT_EQ(fill.rect(), (Rect{450, 230, 360, 240}));
    EXPECT_EQ(list.rect().h, 10 + 20 + 5 + 30 + 10);
    EXPECT_EQ(list.children()[1]->rect(), (Rect{450, 245, 180, 30}));
}

TEST_F(Tree, AFittedNodeStaysCentredOnItsPivot) {
    Node& card = Root().Add("Card");
    card.Place(0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 300, 0);
    card.fitHeight = true;
    card.stack = {Stack::Axis::Vertical, 0, 0};
    card.Add().SetSize(300, 200);
    d.Frame();
    EXPECT_EQ(card.rect(), (Rect{490, 260, 300, 200}));
    EXPECT_EQ(card.children()[0]->rect().y, 260);
}

TEST_F(Tree, TheHitTestListsFrontMostFirstAndSkipsHiddenAndClipped) {
    Node& back = Box(Root(), "Back", 0, 0, 400, 400);
    Node& front = Box(back, "Front", 50, 50, 100, 100);
    Node& later = Box(Root(), "Later", 100, 100, 100, 100);
    Node& hidden = Box(Root(), "Hidden", 0, 0, 400, 400);
    hidden.visible = false;
    Node& clip = Root().Add("Clip");
    clip.SetRect(300, 300, 50, 50);
    clip.clipChildren = true;
    Box(clip, "Outside", 360, 360, 40, 40);
    d.Frame();
    EXPECT_EQ(d.ui().HitTest({120, 120}), (std::vector<Node*>{&later, &front, &back}));
    EXPECT_EQ(d.ui().HitTest({60, 60}), (std::vector<Node*>{&front, &back}));
    EXPECT_EQ(d.ui().HitTest({380, 380}), (std::vector<Node*>{&back}));
}

TEST_F(Tree, AClickReachesOnlyTheNodeThatWasPressedAndReleased) {
    int a = 0, b = 0;
    Node& first = Box(Root(), "First", 0, 0, 100, 100);
    first.onClick = [&] { ++a; };
    Node& second = Box(Root(), "Second", 200, 0, 100, 100);
    second.onClick = [&] { ++b; };
    d.Frame();
    d.Click(first);
    EXPECT_EQ(a, 1);
    d.ui().PointerDown(first.rect().Center());
    d.ui().PointerUp(second.rect().Center());  // pressed on one, released on another
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    first.interactable = false;  // the driver refuses such a click: press it by hand
    d.ui().PointerDown(first.rect().Center());
    d.ui().PointerUp(first.rect().Center());
    EXPECT_EQ(a, 1);
}

TEST_F(Tree, ADragEndsOnTheTaggedNodeUnderThePointer) {
    Node& piece = Box(Root(), "Piece", 20, 20, 60, 60);
    std::vector<Node*> dropHits;
    int moves = 0;
    piece.onDragBegin = [&](const DragEvent&) { ++moves; };
    piece.onDrag = [&](const DragEvent&) { ++moves; };
    piece.onDragEnd = [&](const DragEvent& e) { dropHits = e.hits; };
    Node& target = Box(Root(), "Cell", 400, 300, 80, 80);
    target.tag = "slot";
    Node& cover = Box(target, "Cover", 0, 0, 80, 80);
    d.Frame();
    d.Drag(piece, target);
    EXPECT_GT(moves, 2);
    ASSERT_GE(dropHits.size(), 2u);
    Node* slot = nullptr;
    for (Node* n : dropHits) {
        if (n->tag == "slot") slot = n;
    }
    EXPECT_EQ(slot, &target);
    EXPECT_EQ(dropHits.front(), &cover);
}

Routine Count(int* frames, float* waited) {
    for (;;) {
        co_await NextFrame{};
        ++*frames;
        if (*frames == 3) {
            co_await Seconds{0.5f};
            *waited = 1;
        }
    }
}

TEST_F(Tree, RoutinesRunEachFrameAndEndWithTheirNode) {
    Node& owner = Root().Add("Owner");
    int frames = 0;
    float waited = 0;
    d.ui().StartRoutine(owner, Count(&frames, &waited));
    d.Frame(3);
    EXPECT_EQ(frames, 3);
    d.Frame(29);  // 29/60 s: still waiting
    EXPECT_EQ(waited, 0);
    d.Frame(2);
    EXPECT_EQ(waited, 1);
    const int before = frames;
    owner.Destroy();
    d.Frame(5);
    EXPECT_EQ(frames, before);  // never resumed again
    EXPECT_EQ(d.ui().routines().running(), 0u);
}

TEST_F(Tree, ASceneChangeEndsTheOldTreeAndItsRoutines) {
    Node& owner = Root().Add("Owner");
    int frames = 0;
    float waited = 0;
    d.ui().StartRoutine(owner, Count(&frames, &waited));
    const std::weak_ptr<const void> token = owner.token();
    d.Frame();
    d.ui().LoadScene("B");
    EXPECT_EQ(d.ui().ActiveScene(), "A");  // at the end of the frame
    d.Frame();
    EXPECT_EQ(d.ui().ActiveScene(), "B");
    EXPECT_TRUE(token.expired());
    const int after = frames;
    d.Frame(3);
    EXPECT_EQ(frames, after);
    EXPECT_FALSE(d.Has("Owner"));
}

TEST_F(Tree, AScrollAreaMovesByWheelAndDrag) {
    Node& view = Root().Add("View");
    view.SetRect(100, 100, 300, 200);
    auto& scroll = view.Attach<ScrollArea>();
    Node& content = view.Add("Content");
    content.Stretch();
    content.fitHeight = true;
    content.stack = {Stack::Axis::Vertical, 0, 0};
    content.Add().SetSize(300, 500);
    d.Frame(2);
    EXPECT_EQ(scroll.MaxOffset(view), 300);
    d.ui().PointerMove(view.rect().Center());
    d.ui().Wheel(-2);
    d.Frame();
    EXPECT_EQ(scroll.offset, 2 * scroll.wheelStep);
    EXPECT_EQ(content.rect().y, 100 - scroll.offset);
    d.ui().PointerDown({250, 250});
    d.ui().PointerMove({250, 150});
    d.ui().PointerUp({250, 150});
    d.Frame();
    EXPECT_EQ(scroll.offset, 2 * scroll.wheelStep + 100);
    d.ui().Wheel(-100);
    d.Frame();
    EXPECT_EQ(scroll.offset, 300);  // never past the end
}

TEST_F(Tree, TypingGoesToTheFocusedInputWithComposingAndPaste) {
    Node& field = Root().Add("Field");
    field.SetRect(100, 100, 300, 44);
    auto& input = field.Attach<TextInput>();
    d.Frame();
    d.ui().TextTyped("nofocus");  // the driver refuses to type without a focus
    EXPECT_EQ(input.text, "");
    d.Click(field);
    EXPECT_TRUE(input.focused());
    d.Type("李");
    d.ui().TextComposing("bai", 3);
    EXPECT_EQ(input.composition(), "bai");
    d.Type("白");
    EXPECT_EQ(input.text, "李白");
    EXPECT_EQ(input.composition(), "");
    d.Key(SDLK_BACKSPACE);
    EXPECT_EQ(input.text, "李");
    d.ui().setClipboard("太白");
    d.Key(SDLK_v, KMOD_LCTRL);
    EXPECT_EQ(input.text, "李太白");
}

TEST_F(Tree, ADropdownOpensOverEverythingAndPicks) {
    Node& node = Root().Add("Choice");
    node.SetRect(100, 100, 200, 40);
    auto& dropdown = node.Attach<Dropdown>();
    dropdown.options = {"一号服务器", "二号服务器"};
    int picked = -1;
    dropdown.onChange = [&](int v) { picked = v; };
    Box(Root(), "Later", 100, 140, 200, 200);  // drawn after it
    d.Frame();
    d.Click(node);
    ASSERT_TRUE(dropdown.open());
    d.Click("Option1");
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(dropdown.value, 1);
    EXPECT_FALSE(dropdown.open());
}

TEST_F(Tree, AProgressBarFillsItsShare) {
    Node& node = Root().Add("Bar");
    auto& bar = node.Attach<ProgressBar>();
    bar.SetValue(30, 120);
    EXPECT_FLOAT_EQ(bar.fill(), 0.25f);
    bar.SetValue(60);
    EXPECT_EQ(bar.maxValue, 120);
    EXPECT_FLOAT_EQ(bar.fill(), 0.5f);
    bar.SetValue(37.9f);
    EXPECT_EQ(bar.value, 37);
    EXPECT_FLOAT_EQ(bar.fill(), 37.9f / 120);
}

}  // namespace
}  // namespace qm::ui

namespace qm::ui {
namespace {

std::vector<Uint32> Pixels(SDL_Surface* s) {
    std::vector<Uint32> out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    return out;
}

TEST_F(Tree, FramesDrawnInPartsEqualFramesDrawnWhole) {
    Root().Attach<Image>(Color{226, 210, 178, 255});
    Node& box = Root().Add("Box");
    box.Attach<Image>(palette::kGold, 8).shadow = 6;
    Node& text = Root().Add("Text");
    text.SetRect(40, 300, 400, 60);
    auto& label = text.Attach<Label>("第一行", TextStyle{20, palette::kInk});
    Node& veil = Root().Add("Veil");
    veil.Stretch();
    veil.Attach<Image>(Color{0, 0, 0, 100});
    veil.visible = false;
    SDL_Surface* target = d.window().surface();
    for (int step = 0; step < 12; ++step) {
        SCOPED_TRACE(step);
        box.SetRect(50 + static_cast<float>(step) * 37, 100, 160, 90);
        if (step % 3 == 1) label.text = "第" + std::to_string(step) + "行，文字变了";
        if (step == 5) veil.visible = true;
        if (step == 8) veil.visible = false;
        d.Frame();
        const std::vector<Uint32> partly = Pixels(target);
        d.ui().graphics().RedrawAll();
        d.Frame();
        EXPECT_EQ(Pixels(target), partly);
    }
    d.Frame();
    EXPECT_EQ(d.ui().graphics().lastDamage().w, 0);  // nothing changed: nothing drawn
}

}  // namespace
}  // namespace qm::ui
