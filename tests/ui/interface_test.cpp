/*
 * Builds small node trees in a scene, runs whole frames over them and checks the outcome:
 * rectangles, hit lists, events, routines, widget state and drawn pixels. Changes to a node show
 * in its rectangle once a frame has passed, so the tests set up, call Frame, and then read or
 * click. Input goes through the driver's helpers, or straight to the interface where the driver
 * would refuse it or where a gesture has to be taken apart. Destroyed nodes are removed, and a
 * requested scene is entered, at the end of a frame, so several tests look both before and after
 * one.
 */
#include <gtest/gtest.h>

#include "support/plain_scene.h"
#include "support/ui_driver.h"

namespace qm::ui {
namespace {

class Tree : public ::testing::Test {
protected:
    void SetUp() override {
        d.ui().RegisterScene("A", [] { return std::make_unique<test::PlainScene>(); });
        d.ui().RegisterScene("B", [] { return std::make_unique<test::PlainScene>(); });
        d.ui().LoadScene("A");
        // LoadScene takes effect at the end of a frame, so one has to pass before Root() may
        // dereference the tree's root.
        d.Frame();
    }
    Node& Root() { return *d.ui().root(); }
    // The position is relative to the parent. These nodes carry no widget, so raycastTarget is set
    // by hand to let the hit test find them.
    Node& Box(Node& parent, const char* name, float x, float y, float w, float h) {
        Node& n = parent.Add(name);
        n.SetRect(x, y, w, h);
        n.raycastTarget = true;
        return n;
    }
    // The test framework builds a new fixture for each test, so no tree, focus or clipboard is
    // carried over from one to the next.
    test::UiDriver d;
};

TEST_F(Tree, LaysOutByAnchorsAndColumnsWithFittedHeights) {
    Node& panel = Root().Add("Panel");
    panel.Place(0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 400, 300);
    Node& fill = panel.Add("Fill");
    fill.Stretch(10, 20, 30, 40);
    Node& list = panel.Add("List");
    list.SetRect(0, 0, 200, 0);
    // Replaces the height of 0 given just above: the list grows to hold its rows.
    list.height = Sizing::Fit();
    list.flow = {Flow::Axis::Column, 5, Insets::All(10)};
    for (float h : {20.0f, 30.0f})
        list.Add().height = Sizing::Px(h);
    d.Frame();
    // Centred on a screen of 1280 by 720: (1280 - 400) / 2 = 440 and (720 - 300) / 2 = 210.
    EXPECT_EQ(panel.rect(), (Rect{440, 210, 400, 300}));
    // The four insets are left, top, right and bottom: 440 + 10, 210 + 20, 400 - 10 - 30 and 300 -
    // 20 - 40.
    EXPECT_EQ(fill.rect(), (Rect{450, 230, 360, 240}));
    EXPECT_EQ(list.rect().h, 10 + 20 + 5 + 30 + 10);
    // The second row lies below the padding, the first row and one gap: 210 + 10 + 20 + 5 = 245.
    // Its width is 200 less the padding on both sides.
    EXPECT_EQ(list.children()[1]->rect(), (Rect{450, 245, 180, 30}));  // stretched across
}

// A row: fixed and fitted widths first, then what is left shared by weight; across, each
// child by the row's alignment.
TEST_F(Tree, ARowSharesWhatIsLeftByWeightAndAlignsAcross) {
    Node& row = Root().Add("Row");
    row.SetRect(0, 0, 500, 60);
    row.flow = {Flow::Axis::Row, 10, Insets::Sides(20, 0), Align::Center};
    Node& fixed = row.Add("Fixed");
    fixed.SetSize(100, 20);
    Node& one = row.Add("One");
    one.width = Sizing::Fill(1);
    one.height = Sizing::Px(30);
    Node& three = row.Add("Three");
    three.width = Sizing::Fill(3);
    Node& label = row.Add("Label");
    label.width = label.height = Sizing::Fit();
    auto& text = label.Attach<Label>("木料", TextStyle{20});
    // Without wrapping, the fitted width is that of the whole text on one line.
    text.style.wrap = false;
    d.Frame();
    const float labelW = label.rect().w;
    EXPECT_GT(labelW, 30);
    // Taken off are 20 of padding at each end, three gaps of 10 between four children, the fixed
    // child and the label.
    const float left = 500 - 40 - 30 - 100 - labelW;  // room for the two that fill
    EXPECT_EQ(fixed.rect(), (Rect{20, 20, 100, 20}));
    EXPECT_NEAR(one.rect().w, left / 4, 0.5f);  // in whole pixels
    EXPECT_NEAR(three.rect().w, left * 3 / 4, 0.5f);
    // Each width may be rounded by up to half a pixel, but the two together must use up the room
    // exactly, leaving neither a gap nor an overlap.
    EXPECT_EQ(one.rect().w + three.rect().w, left);
    EXPECT_FLOAT_EQ(one.rect().y, 15);   // centred, 30 of 60
    EXPECT_FLOAT_EQ(three.rect().h, 0);  // nothing to fit, centred in the middle
    // The row's right padding begins at 500 - 20 = 480, so the last child ends just there.
    EXPECT_FLOAT_EQ(label.rect().Right(), 480);
}

TEST_F(Tree, HiddenChildrenTakeNoRoomInAFlow) {
    Node& column = Root().Add("Column");
    column.SetRect(0, 0, 200, 0);
    column.height = Sizing::Fit();
    column.flow = {Flow::Axis::Column, 8, {}};
    Node& a = column.Add("A");
    a.height = Sizing::Px(40);
    Node& hidden = column.Add("Hidden");
    hidden.height = Sizing::Px(100);
    hidden.visible = false;
    Node& b = column.Add("B");
    b.height = Sizing::Px(40);
    d.Frame();
    // One row and one gap, 40 + 8. A hidden child that still cost a gap would give 56.
    EXPECT_EQ(b.rect().y, 48);
    EXPECT_EQ(column.rect().h, 88);
    hidden.visible = true;
    d.Frame();
    // Shown again, it brings its height and a second gap: 40 + 8 + 100 + 8 = 156.
    EXPECT_EQ(b.rect().y, 156);
}

// The layout reads anchors and sizes and writes only rectangles: a second pass, a scroll and
// a fitted pivot leave every input as it was.
TEST_F(Tree, TheLayoutNeverRewritesItsInputs) {
    Node& card = Root().Add("Card");
    card.Place(0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 300, 0);
    card.height = Sizing::Fit();
    card.flow.axis = Flow::Axis::Column;
    Node& view = card.Add("View");
    // The fit has an upper limit here: the content is 400 high, but the view stops at 100, and the
    // card fits itself to the view.
    view.height = Sizing::Fit(100);
    auto& scroll = view.Attach<ScrollArea>();
    Node& content = view.Add("Content");
    // Spans the parent's full width along its top edge; the height comes from the fit below.
    content.anchors = {{0, 0}, {1, 0}, {0, 0}, {0, 0}};
    content.height = Sizing::Fit();
    content.flow.axis = Flow::Axis::Column;
    content.Add().height = Sizing::Px(400);
    // Copied before the first layout, so a pass that wrote to the anchors would show in the
    // comparison.
    const Anchors cardAnchors = card.anchors, contentAnchors = content.anchors;
    d.Frame(2);
    scroll.offset = 120;
    d.Frame(2);
    EXPECT_EQ(card.rect(), (Rect{490, 310, 300, 100}));
    // Scrolling moves the content's rectangle up by the offset, 310 - 120 = 190. The shift is kept
    // in the view's scroll and not in the content's anchors.
    EXPECT_EQ(content.rect(), (Rect{490, 310 - 120, 300, 400}));
    EXPECT_EQ(card.anchors.offsetMin, cardAnchors.offsetMin);
    EXPECT_EQ(card.anchors.offsetMax, cardAnchors.offsetMax);
    EXPECT_EQ(content.anchors.offsetMin, contentAnchors.offsetMin);
    EXPECT_EQ(content.anchors.offsetMax, contentAnchors.offsetMax);
    EXPECT_EQ(card.height, Sizing::Fit());
    EXPECT_EQ(view.scroll.y, 120);
}

TEST_F(Tree, AFittedNodeStaysCentredOnItsPivot) {
    Node& card = Root().Add("Card");
    card.Place(0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 300, 0);
    card.height = Sizing::Fit();
    card.flow.axis = Flow::Axis::Column;
    card.Add().height = Sizing::Px(200);
    d.Frame();
    // The top is (720 - 200) / 2 = 260. A card that only grew downwards from its height of 0 would
    // start at 360.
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
    clip.SetRect(500, 500, 50, 50);
    clip.clipChildren = true;
    Node& half = Box(clip, "Half", 25, 25, 50, 50);  // its lower right lies outside the clip
    d.Frame();
    // Later was added to the root after Back, so it lies over Back and over Back's child too.
    // Hidden came later still and covers this point, yet is not listed.
    EXPECT_EQ(d.ui().HitTest({120, 120}), (std::vector<Node*>{&later, &front, &back}));
    EXPECT_EQ(d.ui().HitTest({60, 60}), (std::vector<Node*>{&front, &back}));
    EXPECT_EQ(d.ui().HitTest({380, 380}), (std::vector<Node*>{&back}));
    // Half spans 525 to 575 in both directions and the clip ends at 550, so 540 hits and 560 does
    // not. The clip itself is no raycast target and is left out of the list.
    EXPECT_EQ(d.ui().HitTest({540, 540}), (std::vector<Node*>{&half}));
    EXPECT_TRUE(d.ui().HitTest({560, 560}).empty());  // on the child, outside the clip
}

TEST_F(Tree, AHandleIsEmptyFromTheMomentItsNodeIsDestroyed) {
    Node& owner = Root().Add("Owner");
    Node& child = owner.Add("Child");
    NodeRef ref(child);
    EXPECT_TRUE(ref.Is(&child));
    EXPECT_EQ(ref->name, "Child");
    // Destroying the owner must empty a handle to its child as well, at once, though the nodes are
    // removed only when the frame ends.
    owner.Destroy();
    EXPECT_FALSE(ref);  // before the end of the frame removes it
    EXPECT_EQ(ref.get(), nullptr);
    d.Frame();
    EXPECT_FALSE(d.Has("Child"));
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
    // Sent by hand because Click presses and releases on the same node.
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
    // Covers the target completely, so the tagged node is not the front-most hit where the drag
    // ends.
    Node& cover = Box(target, "Cover", 0, 0, 80, 80);
    d.Frame();
    d.Drag(piece, target);
    // Counts the start and the moves together: more than two means the drag was reported along the
    // way, not just at its start.
    EXPECT_GT(moves, 2);
    ASSERT_GE(dropHits.size(), 2u);
    Node* slot = nullptr;
    // A drop has to search the whole list for the tag; taking the first hit would find the cover.
    for (Node* n : dropHits) {
        if (n->tag == "slot") slot = n;
    }
    EXPECT_EQ(slot, &target);
    EXPECT_EQ(dropHits.front(), &cover);
}

// Never ends by itself, so only the end of its node stops it. The counters are written through
// pointers and must outlive the last time it is resumed.
Routine Count(int* frames, float* waited) {
    for (;;) {
        co_await NextFrame{};
        ++*frames;
        // True once, at the third frame. After the pause the count goes on from there.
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
    // The pause began in the third frame: 29/60 s falls short of half a second, 31/60 s is past
    // it.
    d.Frame(2);
    EXPECT_EQ(waited, 1);
    // Taken afresh, since the routine counts frames again once its pause is over.
    const int before = frames;
    owner.Destroy();
    d.Frame(5);
    EXPECT_EQ(frames, before);  // never resumed again
    // The routine is dropped from the list, not merely left suspended.
    EXPECT_EQ(d.ui().routines().running(), 0u);
}

Routine WaitFor(const bool* ready, int* resumed) {
    // The pointer is captured, not the value, so the condition sees the test change its variable
    // later.
    co_await Until{[ready] { return *ready; }};
    ++*resumed;
    co_await Until{[] { return true; }};  // holds already: no frame passes
    ++*resumed;
}

TEST_F(Tree, ARoutineWaitsUntilItsConditionHolds) {
    Node& owner = Root().Add("Owner");
    bool ready = false;
    int resumed = 0;
    d.ui().StartRoutine(owner, WaitFor(&ready, &resumed));
    d.Frame(10);
    EXPECT_EQ(resumed, 0);
    ready = true;
    d.Frame();
    // Goes from 0 to 2 within one frame: the first condition has come true, and the second holds
    // already and costs no further frame.
    EXPECT_EQ(resumed, 2);
    EXPECT_EQ(d.ui().routines().running(), 0u);
}

TEST_F(Tree, ASceneChangeEndsTheOldTreeAndItsRoutines) {
    Node& owner = Root().Add("Owner");
    int frames = 0;
    float waited = 0;
    d.ui().StartRoutine(owner, Count(&frames, &waited));
    // The reference to the owner dangles once the scene has changed, so a weak token is taken
    // beforehand and only that is asked afterwards.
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
    content.anchors = {{0, 0}, {1, 0}, {0, 0}, {0, 0}};
    content.height = Sizing::Fit();
    content.flow.axis = Flow::Axis::Column;
    content.Add().SetSize(300, 500);
    d.Frame(2);
    // The content is 500 high in a view of 200, which leaves 300 to scroll.
    EXPECT_EQ(scroll.MaxOffset(view), 300);
    // The wheel acts on what lies under the pointer, so the pointer is moved there first. A
    // negative turn scrolls towards the end.
    d.ui().PointerMove(view.rect().Center());
    d.ui().Wheel(-2);
    d.Frame();
    EXPECT_EQ(scroll.offset, 2 * scroll.wheelStep);
    EXPECT_EQ(content.rect().y, 100 - scroll.offset);
    d.ui().PointerDown({250, 250});
    // The content follows the pointer: dragging up by 100 pixels adds 100 to the offset.
    d.ui().PointerMove({250, 150});
    d.ui().PointerUp({250, 150});
    d.Frame();
    EXPECT_EQ(scroll.offset, 2 * scroll.wheelStep + 100);
    d.ui().Wheel(-100);
    d.Frame();
    EXPECT_EQ(scroll.offset, 300);  // never past the end
}

// A log's scroll area keeps its end in view as it grows, until the player scrolls up.
TEST_F(Tree, AScrollAreaFollowsTheEndUntilScrolledUp) {
    Node& view = Root().Add("View");
    view.SetRect(0, 0, 300, 100);
    auto& scroll = view.Attach<ScrollArea>();
    scroll.followEnd = true;
    Node& content = view.Add("Content");
    content.anchors = {{0, 0}, {1, 0}, {0, 0}, {0, 0}};
    content.height = Sizing::Fit();
    content.flow.axis = Flow::Axis::Column;
    for (int i = 0; i < 3; ++i) {
        content.Add().height = Sizing::Px(80);
        d.Frame(2);
        // Rows of 80 in a view of 100 give offsets of 0, 60 and 140: while everything fits the
        // offset stays at 0, after that it is the content's height less the view's.
        EXPECT_EQ(scroll.offset, 80 * (i + 1) - 100 > 0 ? 80 * (i + 1) - 100 : 0);
    }
    d.ui().PointerMove({150, 50});
    // A positive turn scrolls up, away from the end, and that is what stops the following.
    d.ui().Wheel(1);
    d.Frame();
    const float up = scroll.offset;
    content.Add().height = Sizing::Px(80);
    d.Frame(2);
    // The end has moved on to 320 - 100 = 220, but the reader's place is kept.
    EXPECT_EQ(scroll.offset, up);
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
    // Text still being composed is held apart from the field's text. The character typed next
    // takes its place, so "bai" never gets into the text.
    d.ui().TextComposing("bai", 3);
    EXPECT_EQ(input.composition(), "bai");
    d.Type("白");
    EXPECT_EQ(input.text, "李白");
    EXPECT_EQ(input.composition(), "");
    // One press removes a whole character, which here is three bytes of UTF-8.
    d.Key(SDLK_BACKSPACE);
    EXPECT_EQ(input.text, "李");
    d.ui().setClipboard("太白");
    d.Key(SDLK_v, KMOD_LCTRL);
    EXPECT_EQ(input.text, "李太白");
}

TEST_F(Tree, AnEmailInputTakesOnlyWhatAnAddressIsWrittenWith) {
    Node& field = Root().Add("Field");
    field.SetRect(100, 100, 300, 44);
    auto& input = field.Attach<TextInput>();
    input.email = true;
    d.Frame();
    d.Click(field);
    d.Type("li bai@");
    d.Type("诗");
    d.Type("tang.cn@x");
    // The space, the Chinese character and the second @ are dropped one by one; what follows them
    // is still taken, hence the x at the end.
    EXPECT_EQ(input.text, "libai@tang.cnx");
    d.ui().setClipboard("o'neil+1@a-b.org");
    // Emptied directly while the field keeps its focus, so the paste that follows is the whole
    // content.
    input.text.clear();
    d.Key(SDLK_v, KMOD_LCTRL);
    EXPECT_EQ(input.text, "o'neil+1@a-b.org");
}

// What a field looks like with a typed character and a composition after it.
std::vector<Uint32> FieldPixels(test::UiDriver& d, Node& field, const std::string& composing) {
    field.As<TextInput>()->text.clear();
    d.Type("a");  // the caret's blink starts again, so every picture catches it alike
    // The caret is given at the end of the composition, counted in bytes.
    d.ui().TextComposing(composing, static_cast<int>(composing.size()));
    d.Frame();
    const SDL_Surface* s = d.window().surface();
    const Rect r = field.rect();
    std::vector<Uint32> pixels;
    // Rows are pitch bytes apart, which may be more than the width needs, so each row is found by
    // bytes and then read as 32-bit pixels.
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.Bottom()); ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        pixels.insert(pixels.end(), row + static_cast<int>(r.x), row + static_cast<int>(r.x + r.w));
    }
    return pixels;
}

TEST_F(Tree, AMaskedInputHidesWhatIsBeingComposedToo) {
    Node& field = Root().Add("Field");
    field.SetRect(100, 100, 300, 44);
    auto& input = field.Attach<TextInput>();
    d.Frame();
    d.Click(field);
    // Plain, the two compositions look different; masked, both are three dots.
    EXPECT_NE(FieldPixels(d, field, "abc"), FieldPixels(d, field, "xyz"));
    input.masked = true;
    EXPECT_EQ(FieldPixels(d, field, "abc"), FieldPixels(d, field, "xyz"));
    // The number of dots still shows. This also proves that a masked composition is drawn at all;
    // otherwise the equality above would hold for a field that draws nothing.
    EXPECT_NE(FieldPixels(d, field, "abc"), FieldPixels(d, field, "ab"));
}

TEST_F(Tree, ASliderKeepsItsValueInItsRange) {
    Node& node = Root().Add("Slider");
    node.SetRect(100, 100, 300, 28);
    auto& slider = node.Attach<Slider>();
    slider.minValue = 1;
    slider.maxValue = 100;
    slider.wholeNumbers = true;
    std::vector<float> changes;
    slider.onChange = [&](float v) { changes.push_back(v); };
    slider.SetValue(37.6f, true);
    slider.SetValue(500, true);
    slider.SetValue(std::nanf(""), true);
    slider.SetValue(1, true);  // unchanged: not reported
    // 37.6 is rounded to 38, 500 is held at the upper end, and a value that is not a number falls
    // to the lower end. The last call sets the 1 already there, so it adds no entry.
    EXPECT_EQ(changes, (std::vector<float>{38, 100, 1}));
    d.Frame();
    d.Click(node);  // the middle of the track
    // Halfway between 1 and 100 is 50.5; a slider of whole numbers lands beside it, hence the
    // tolerance of 1.
    EXPECT_NEAR(slider.value, 50.5f, 1);
}

TEST_F(Tree, ADropdownOpensOverEverythingAndPicks) {
    Node& node = Root().Add("Choice");
    node.SetRect(100, 100, 200, 40);
    auto& dropdown = node.Attach<Dropdown>();
    dropdown.options = {"一号服务器", "二号服务器"};
    int picked = -1;
    dropdown.onChange = [&](int v) { picked = v; };
    // Starts right at the lower edge of the drop-down, where the list opens. It was added later,
    // so it would take the click if the list did not lie above the whole tree.
    Box(Root(), "Later", 100, 140, 200, 200);  // drawn after it
    d.Frame();
    d.Click(node);
    ASSERT_TRUE(dropdown.open());
    d.Click("Option1");
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(dropdown.value, 1);
    EXPECT_FALSE(dropdown.open());
}

// A panel closed while its drop-down is open takes the open list with it; a click where the
// list was reaches nothing that is gone.
TEST_F(Tree, ADropdownDestroyedWhileOpenClosesItsList) {
    Node& panel = Root().Add("Panel");
    Node& node = panel.Add("Choice");
    node.SetRect(100, 100, 200, 40);
    auto& dropdown = node.Attach<Dropdown>();
    dropdown.options = {"一号服务器", "二号服务器"};
    int picked = -1;
    dropdown.onChange = [&](int v) { picked = v; };
    d.Frame();
    d.Click(node);
    ASSERT_TRUE(d.Has("DropdownLayer"));
    // The position is copied while the option exists, because the node may not be touched after
    // the panel is destroyed.
    const Point option = d.Get("Option1").rect().Center();
    panel.Destroy();
    d.ui().PointerDown(option);  // within the same frame: the list is still drawn
    d.ui().PointerUp(option);
    d.Frame();
    EXPECT_FALSE(d.Has("DropdownLayer"));
    d.ui().PointerDown(option);
    d.ui().PointerUp(option);
    d.Frame();
    // Neither click may pick: the first comes before the frame has removed the list, the second
    // after.
    EXPECT_EQ(picked, -1);
}

TEST_F(Tree, AHiddenDropdownClosesItsList) {
    Node& node = Root().Add("Choice");
    node.SetRect(100, 100, 200, 40);
    node.Attach<Dropdown>().options = {"一", "二"};
    d.Frame();
    d.Click(node);
    ASSERT_TRUE(d.Has("DropdownLayer"));
    // Hidden rather than destroyed: the node lives on, but its open list must not stay behind on
    // the screen.
    node.visible = false;
    d.Frame(2);
    EXPECT_FALSE(d.Has("DropdownLayer"));
}

TEST_F(Tree, AProgressBarFillsItsShare) {
    Node& node = Root().Add("Bar");
    auto& bar = node.Attach<ProgressBar>();
    bar.SetValue(30, 120);
    EXPECT_FLOAT_EQ(bar.fill(), 0.25f);
    bar.SetValue(60);
    // With one argument the maximum from the earlier call is kept, so 60 of 120 is half.
    EXPECT_EQ(bar.maxValue, 120);
    EXPECT_FLOAT_EQ(bar.fill(), 0.5f);
    bar.SetValue(37.9f);
    // The value is cut to a whole number, while the bar's fill keeps the fraction, so the bar can
    // move between whole steps.
    EXPECT_EQ(bar.value, 37);
    EXPECT_FLOAT_EQ(bar.fill(), 37.9f / 120);
}

}  // namespace
}  // namespace qm::ui

namespace qm::ui {
namespace {

// Copies the surface row by row without the padding at the end of each row, so two pictures can be
// compared as plain vectors.
std::vector<Uint32> Pixels(SDL_Surface* s) {
    std::vector<Uint32> out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    return out;
}

// Draws a texture given to it, mirrored or not (as an Image with a picture does).
class TextureWidget final : public Widget {
public:
    // Borrowed, not owned: whoever sets it must keep it alive for as long as the widget is drawn.
    SDL_Texture* texture = nullptr;
    bool flipX = false;
    void Draw(DrawContext& ctx, const Node& node) override {
        ctx.graphics.DrawTexture(texture, node.rect(), Color{}, nullptr, flipX);
    }
};

// A fighter faces the other way by its picture mirrored; the change of facing alone is drawn
// again in a frame that records what it draws.
TEST_F(Tree, AMirroredPictureIsDrawnMirrored) {
    SDL_Surface* two = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(two->pixels);
    px[0] = 0xFFFF0000u;  // red on the left
    px[1] = 0xFF0000FFu;  // blue on the right
    SDL_Texture* texture = SDL_CreateTextureFromSurface(d.ui().graphics().renderer(), two);
    SDL_FreeSurface(two);
    TagTexture(texture);
    Node& node = Root().Add("Fighter");
    // The two pixels are stretched over 100, so x = 20 lies well inside the left one and x = 80
    // inside the right one, away from the middle where scaling may blend them.
    node.SetRect(0, 0, 100, 50);
    auto& w = node.Attach<TextureWidget>();
    w.texture = texture;
    const SDL_Surface* s = d.window().surface();
    auto at = [&](int x) {
        // The pitch is in bytes, so a quarter of it is a row in pixels. Row 25 is the middle of
        // the node, and the mask drops the alpha byte.
        return static_cast<const Uint32*>(s->pixels)[x + 25 * s->pitch / 4] & 0xFFFFFFu;
    };
    d.Frame();
    EXPECT_EQ(at(20), 0xFF0000u);
    EXPECT_EQ(at(80), 0x0000FFu);
    // Nothing else changes. If the recorded drawing left the mirroring out, this frame would look
    // the same as the last and the old picture would stay.
    w.flipX = true;
    d.Frame();
    EXPECT_EQ(at(20), 0x0000FFu);
    EXPECT_EQ(at(80), 0xFF0000u);
    // The node goes and a frame passes before the texture is destroyed, so nothing is left that
    // would draw with it.
    node.Destroy();
    d.Frame();
    SDL_DestroyTexture(texture);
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
    // The box moves 37 pixels at each step, the text changes at steps 1, 4, 7 and 10, and the veil
    // covers the screen from step 5 until step 8, so small and full-screen changes meet in the
    // same frame.
    for (int step = 0; step < 12; ++step) {
        SCOPED_TRACE(step);
        box.SetRect(50 + static_cast<float>(step) * 37, 100, 160, 90);
        if (step % 3 == 1) label.text = "第" + std::to_string(step) + "行，文字变了";
        if (step == 5) veil.visible = true;
        if (step == 8) veil.visible = false;
        d.Frame();
        // This picture was made by drawing over the last one only where something changed.
        // RedrawAll then has the same tree drawn whole, and any pixel left stale shows as a
        // difference.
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
