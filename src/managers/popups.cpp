#include "managers/popups.h"

#include <cmath>

#include "ui/interface.h"
#include "ui/routine.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using ui::Color;
using ui::Node;
namespace palette = ui::palette;

constexpr float kCardWidth = 560;
constexpr float kBodyMax = 420;

struct Card {
    Node* root;
    Node* buttons;
    ui::Label* title;
    ui::Label* info;
    Node* infoContent;
};

// The common frame of a pop-up: the dimmed layer, the parchment card with its title band,
// a scrolling body, and a row for the buttons at the bottom right.
Card BuildCard(Node& canvas, const char* name) {
    Node& layer = canvas.Add(name);
    layer.Stretch();
    layer.raycastTarget = true;
    // The layer's own widget is the pop-up's controller; the dimming is a child.
    Node& dim = layer.Add("Dim");
    dim.Stretch();
    dim.Attach<ui::Image>(Color{0, 0, 0, 128});

    Node& card = layer.Add("Card");
    card.Place(0.5f, 0.5f, 0.5f, 0.5f, 0, 0, kCardWidth, 0);
    card.fitHeight = true;
    card.stack = {ui::Stack::Axis::Vertical, 0, 0};
    ui::Image& back = card.Attach<ui::Image>(palette::kParchment, 8);
    back.shadow = 18;
    back.shadowColor = Color{0, 0, 0, 110};

    Node& band = card.Add("TitleBand");
    band.SetSize(kCardWidth, 52);
    band.Attach<ui::Image>(palette::kWood, 8);
    // Square lower corners: the band meets the body in a straight line.
    Node& bandFoot = band.Add("Foot");
    bandFoot.SetRect(0, 52 - 10, kCardWidth, 10);
    bandFoot.Attach<ui::Image>(palette::kWood);
    Node& titleNode = band.Add("Title");
    titleNode.Stretch(20, 0, 20, 0);
    ui::TextStyle titleStyle{22, palette::kCream, true, ui::TextStyle::Align::Left, 1.3f, false};
    ui::Label& title = titleNode.Attach<ui::Label>("", titleStyle);
    title.valign = ui::Label::VAlign::Middle;

    Node& body = card.Add("Body");
    body.SetSize(kCardWidth, 0);
    body.fitHeight = true;
    ui::ScrollArea& scroll = body.Attach<ui::ScrollArea>();
    scroll.maxHeight = kBodyMax;
    Node& content = body.Add("Content");
    content.Stretch();
    content.fitHeight = true;
    content.stack = {ui::Stack::Axis::Vertical, 12, 24};
    Node& infoNode = content.Add("Info");
    infoNode.SetSize(kCardWidth - 48, 0);
    infoNode.fitHeight = true;
    ui::Label& info = infoNode.Attach<ui::Label>("", ui::TextStyle{18, palette::kInk});

    Node& row = card.Add("Buttons");
    row.SetSize(kCardWidth, 68);
    Node& inner = row.Add("Row");
    inner.Place(1, 0, 1, 0, -20, 4, 0, 44);
    inner.stack = {ui::Stack::Axis::Horizontal, 12, 0};
    return {&layer, &inner, &title, &info, &content};
}

ui::Label* AddButton(Node& row, const char* name, bool primary, std::function<void()> onClick) {
    Node& b = row.Add(name);
    b.SetSize(120, 44);
    ui::Button& button =
        b.Attach<ui::Button>(primary ? palette::kWood : Color{214, 192, 158, 255}, 8);
    (void)button;
    b.onClick = std::move(onClick);
    Node& text = b.Add("Label");
    text.Stretch();
    ui::TextStyle style{18,      primary ? palette::kCream : palette::kInk,
                        primary, ui::TextStyle::Align::Center,
                        1.3f,    false};
    ui::Label& label = text.Attach<ui::Label>("", style);
    label.valign = ui::Label::VAlign::Middle;
    return &label;
}

// The row holds its buttons from the right edge: widen it to what they need.
void FitRow(Node& row) {
    float width = 0;
    for (const auto& c : row.children()) {
        width +=
            (width > 0 ? row.stack.spacing : 0) + (c->anchors.offsetMax.x - c->anchors.offsetMin.x);
    }
    row.Place(1, 0, 1, 0, -20, 4, width, 44);
}

// The chosen answer runs first (it may open the next pop-up); then the pop-up goes.
void Answer(Node* root, const std::function<void()>& callback) {
    if (root->destroyed()) return;
    if (callback) callback();
    root->Destroy();
}

ui::Routine FadeToast(Node& toast, float rate) {
    float f = 0;
    toast.opacity = 1 - std::pow(f, rate);
    for (;;) {
        co_await ui::NextFrame{};
        f += 0.0016f;
        if (f >= 1) break;
        const float alpha = 1 - std::pow(f, rate);
        if (alpha < 0.001f) break;
        toast.opacity = alpha;
    }
    toast.Destroy();
}

}  // namespace

// ---- Alert

Alert& Alert::Create(Node& canvas) {
    Card c = BuildCard(canvas, "Alert");
    Alert& alert = c.root->Attach<Alert>();
    alert.root_ = c.root;
    alert.title = c.title;
    alert.info = c.info;
    alert.infoContent = c.infoContent;
    ui::Label* close = AddButton(*c.buttons, "Close", true, [&alert] { alert.CloseAlert(); });
    close->text = "确 定";
    FitRow(*c.buttons);
    return alert;
}

void Alert::InitText(std::string_view titleText, std::string_view infoText,
                     std::function<void()> onClose) {
    title->text = std::string(titleText);
    info->text = std::string(infoText);
    callback = std::move(onClose);
}

void Alert::CloseAlert() {
    Answer(root_, callback);
}

// ---- Confirm

Confirm& Confirm::Create(Node& canvas) {
    Card c = BuildCard(canvas, "Confirm");
    Confirm& confirm = c.root->Attach<Confirm>();
    confirm.root_ = c.root;
    confirm.title = c.title;
    confirm.info = c.info;
    confirm.cancel =
        AddButton(*c.buttons, "Cancel", false, [&confirm] { confirm.CancelConfirm(); });
    confirm.sure = AddButton(*c.buttons, "Sure", true, [&confirm] { confirm.SureConfirm(); });
    FitRow(*c.buttons);
    return confirm;
}

void Confirm::InitText(std::string_view titleText, std::string_view infoText,
                       std::function<void()> choiceSureCallback,
                       std::function<void()> choiceCancelCallback, std::string_view cancelText,
                       std::string_view sureText) {
    title->text = std::string(titleText);
    info->text = std::string(infoText);
    cancel->text = std::string(cancelText);
    sure->text = std::string(sureText);
    sureCallback = std::move(choiceSureCallback);
    cancelCallback = std::move(choiceCancelCallback);
}

void Confirm::SureConfirm() {
    Answer(root_, sureCallback);
}
void Confirm::CancelConfirm() {
    Answer(root_, cancelCallback);
}

// ---- InputConfirm

InputConfirm& InputConfirm::Create(Node& canvas) {
    Card c = BuildCard(canvas, "InputConfirm");
    InputConfirm& prompt = c.root->Attach<InputConfirm>();
    prompt.root_ = c.root;
    prompt.title = c.title;
    prompt.info = c.info;
    Node& field = c.infoContent->Add("Input");
    field.SetSize(kCardWidth - 48, 44);
    prompt.input = &field.Attach<ui::TextInput>();
    prompt.input->style = ui::TextStyle{18, palette::kInk};
    prompt.input->onSubmit = [&prompt](const std::string&) { prompt.SureConfirm(); };
    prompt.cancel = AddButton(*c.buttons, "Cancel", false, [&prompt] { prompt.CancelConfirm(); });
    prompt.sure = AddButton(*c.buttons, "Sure", true, [&prompt] { prompt.SureConfirm(); });
    FitRow(*c.buttons);
    return prompt;
}

void InputConfirm::InitText(std::string_view titleText, std::string_view infoText,
                            std::function<void(const std::string&)> choiceSureCallback,
                            std::function<void()> choiceCancelCallback,
                            std::string_view placeholderText, std::string_view cancelText,
                            std::string_view sureText) {
    title->text = std::string(titleText);
    info->text = std::string(infoText);
    input->placeholder = std::string(placeholderText);
    input->text.clear();
    cancel->text = std::string(cancelText);
    sure->text = std::string(sureText);
    sureCallback = std::move(choiceSureCallback);
    cancelCallback = std::move(choiceCancelCallback);
}

void InputConfirm::SureConfirm() {
    const std::string typed = input->text;
    Answer(root_, [&] {
        if (sureCallback) sureCallback(typed);
    });
}
void InputConfirm::CancelConfirm() {
    Answer(root_, cancelCallback);
}

// ---- Remind

Remind& Remind::Create(Node& canvas) {
    Node& toast = canvas.Add("Remind");
    toast.Place(0.5f, 0, 0.5f, 0, 0, 84, 640, 0);
    toast.fitHeight = true;
    toast.stack = {ui::Stack::Axis::Vertical, 0, 14};
    toast.Attach<ui::Image>(Color{30, 22, 16, 225}, 10).shadow = 6;
    Remind& remind = toast.Add("Controller").Attach<Remind>();
    remind.root_ = &toast;
    Node& text = toast.Add("Info");
    text.SetSize(640 - 28, 0);
    text.fitHeight = true;
    remind.info = &text.Attach<ui::Label>(
        "", ui::TextStyle{18, palette::kCream, false, ui::TextStyle::Align::Center});
    return remind;
}

void Remind::InitText(ui::Interface& ui, std::string_view infoText, float rate) {
    info->text = std::string(infoText);
    _rate = rate;
    ui.StartRoutine(*root_, FadeToast(*root_, _rate));
}

}  // namespace qm
