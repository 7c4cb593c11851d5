/*
 * Builds and drives the pop-up controllers: three kinds of modal card and a fading toast. Build
 * lays out the nodes and binds the label pointers, so it must run before InitText, which writes
 * through those pointers. On the cards, the buttons and the input's submit all end in one helper
 * that runs the chosen callback and then destroys the root. The toast waits for no answer: its
 * InitText starts a per-frame routine that lowers the opacity and finally destroys it.
 */
#include "managers/popups.h"

#include <cmath>
#include <vector>

#include "ui/layout.h"
#include "ui/routine.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using namespace ui::layout;
using ui::Theme;

constexpr float kBandHeight = 52;
constexpr float kButtonWidth = 120;

// The wood band with the pop-up's title; its lower corners are square where it meets the body.
Element TitleBand(const Theme& theme, ui::Label*& title) {
    // The swatch starts 42 units down (52 - 10) and fills the last 10 with plain wood, covering
    // the band's rounded lower corners. A card radius above 10 would show past it.
    return Box("TitleBand", {Swatch("Foot", theme.palette.wood).Stretch(0, kBandHeight - 10, 0, 0),
                             Text("Title", Theme::Text::OnWoodTitle)
                                 .NoWrap()
                                 .Middle()
                                 .Stretch(theme.Space(2.5f), 0, theme.Space(2.5f), 0)
                                 .Bind(title)})
        .With([](ui::Node& node, const Theme& t) {
            ui::SurfaceStyle band = t.panel(Theme::PanelLook::Wood);
            band.radius = t.panel(Theme::PanelLook::Card).radius;
            node.Attach<ui::Image>(band);
        })
        .Height(kBandHeight);
}

// The frame every pop-up shares: the dimmed screen, the card, the title band, a body that
// scrolls past the theme's height, and the buttons at the bottom right (confirm rightmost).
void BuildCard(ui::Node& root, const Theme& theme, ui::Label*& title, std::vector<Element> body,
               std::vector<Element> buttons) {
    root.Stretch();
    root.raycastTarget = true;
    root.modal = true;
    Build(root, Box("Dim").Look(Theme::PanelLook::Dim).Stretch(), theme);
    Build(
        root,
        Surface(
            "Card", Theme::PanelLook::Card,
            {TitleBand(theme, title),
             Scroll(
                 "Body",
                 Column("Content", std::move(body)).Padding(theme.Space(3)).Gap(theme.Space(1.5f)))
                 .FitHeight(theme.popupBodyMax),
             Row("Buttons", std::move(buttons))
                 .Height(theme.Space(8.5f))
                 .Justify(ui::Align::End)
                 .Align(ui::Align::Start)
                 .Padding({theme.Space(2.5f), theme.Space(0.5f), theme.Space(2.5f), 0})
                 .Gap(theme.Space(1.5f))})
            .Centered(theme.popupWidth, 0)
            .FitHeight(),
        theme);
}

// The button starts with an empty caption; the caller must set one through label once BuildCard
// has bound it.
Element CardButton(const char* name, Theme::ButtonLook look, std::function<void()> onClick,
                   ui::Label*& label) {
    return Button(name, "", std::move(onClick), look).Width(kButtonWidth).BindLabel(label);
}

// The chosen answer runs first (it may open the next pop-up); then the pop-up goes.
void Answer(ui::Node& root, const std::function<void()>& callback) {
    // A second click or Escape after the root is destroyed must not run a callback again. Destroy
    // comes last because callback refers to a member of the controller, which the root owns.
    if (root.destroyed()) return;
    if (callback) callback();
    root.Destroy();
}

ui::Routine FadeToast(ui::Node& toast, float rate) {
    float f = 0;
    toast.opacity = 1 - std::pow(f, rate);
    for (;;) {
        co_await ui::NextFrame{};
        // Each frame adds 0.0016, so f reaches 1 after 625 frames whatever the frame rate. A
        // higher rate stays opaque longer: halfway, at f = 0.5, a rate of 1 gives an opacity of
        // 0.5 and 1.8 gives about 0.71.
        f += 0.0016f;
        if (f >= 1) break;
        const float alpha = 1 - std::pow(f, rate);
        // Also ends the fade when rounding in the repeated sum leaves f just under 1. With a rate
        // of 0 alpha is 0 at once, so the toast goes on the first frame.
        if (alpha < 0.001f) break;
        toast.opacity = alpha;
    }
    toast.Destroy();
}

}  // namespace

// ---- Alert

void Alert::Build(ui::Node& root) {
    const Theme& t = theme();
    ui::Label* close = nullptr;
    BuildCard(root, t, title, {Text("Info", Theme::Text::Body).Bind(info)},
              {CardButton(
                  "Close", Theme::ButtonLook::Primary, [this] { CloseAlert(); }, close)});
    close->text = "确 定";
    // The path repeats the names given in BuildCard; if they stop matching, infoContent is
    // silently left unset.
    if (ui::Node* content = root.Find("Body/Content")) infoContent = *content;
}

void Alert::InitText(std::string_view titleText, std::string_view infoText,
                     std::function<void()> onClose) {
    title->text = std::string(titleText);
    info->text = std::string(infoText);
    callback = std::move(onClose);
}

void Alert::CloseAlert() {
    Answer(node(), callback);
}

// ---- Confirm

void Confirm::Build(ui::Node& root) {
    // Buttons run left to right, so Sure has to stay last to be the rightmost.
    BuildCard(root, theme(), title, {Text("Info", Theme::Text::Body).Bind(info)},
              {CardButton(
                   "Cancel", Theme::ButtonLook::Secondary, [this] { CancelConfirm(); }, cancel),
               CardButton(
                   "Sure", Theme::ButtonLook::Primary, [this] { SureConfirm(); }, sure)});
}

// The callbacks come sure first, but the captions come cancel first. Both callbacks have the same
// type, so swapping them still compiles.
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
    Answer(node(), sureCallback);
}
void Confirm::CancelConfirm() {
    Answer(node(), cancelCallback);
}

// ---- InputConfirm

void InputConfirm::Build(ui::Node& root) {
    BuildCard(root, theme(), title,
              {Text("Info", Theme::Text::Body).Bind(info), Input("Input").Bind(input)},
              {CardButton(
                   "Cancel", Theme::ButtonLook::Secondary, [this] { CancelConfirm(); }, cancel),
               CardButton(
                   "Sure", Theme::ButtonLook::Primary, [this] { SureConfirm(); }, sure)});
    // Submitting takes the same path as the Sure button; the argument is ignored because
    // SureConfirm reads the input itself.
    input->onSubmit = [this](const std::string&) { SureConfirm(); };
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
    // Copied first, so the callback's text stays the same even if it changes the input. The
    // wrapper below is never empty, so the check for a missing callback moves inside it.
    const std::string typed = input->text;
    Answer(node(), [&] {
        if (sureCallback) sureCallback(typed);
    });
}
void InputConfirm::CancelConfirm() {
    Answer(node(), cancelCallback);
}

// ---- Remind

void Remind::Build(ui::Node& root) {
    const Theme& t = theme();
    // Anchored at the top centre; the height of 0 is a placeholder that the fit on the next line
    // replaces.
    root.Place(0.5f, 0, 0.5f, 0, 0, t.Space(10.5f), t.toastWidth, 0);
    root.height = ui::Sizing::Fit();
    root.layer = true;
    root.flow = {ui::Flow::Axis::Column, 0, ui::Insets::All(t.Space(1.75f))};
    root.Attach<ui::Image>(t.panel(Theme::PanelLook::Toast));
    Make(root, Text("Info", Theme::Text::OnWood).Center().Bind(info));
}

void Remind::InitText(std::string_view infoText, float rate) {
    info->text = std::string(infoText);
    _rate = rate;
    // The text is set before the fade starts. The routine copies the rate but holds the node by
    // reference, so it must not resume once the node is gone.
    StartRoutine(FadeToast(node(), _rate));
}

}  // namespace qm
