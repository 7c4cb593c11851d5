/*
 * Builds a modal login card and turns the player's action into one answer through the callback
 * given at construction. Confirm and Cancel both end in Finish, which hands over the name or none
 * and then takes the window down; the destructor answers none if neither came first. Emptying
 * done_ before calling it is what keeps these paths from answering twice.
 */
#include "services/store_login_window.h"

#include <utility>

#include "core/util/utf8.h"
#include "services/local_store_file.h"
#include "ui/layout.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using namespace ui::layout;
using ui::Theme;

constexpr float kWidth = 480;
constexpr float kButtonWidth = 120;

// Spaces around a name are the keyboard's, not the player's.
std::string Trimmed(const std::string& text) {
    // Only ASCII spaces and tabs are cut, and inner ones stay. Text made of nothing else comes
    // back empty, which Confirm refuses.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The wood band with the window's title; its lower corners square where it meets the body.
Element TitleBand(const Theme& t) {
    const float height = t.Space(6.5f);
    return Box("TitleBand", {Swatch("Foot", t.palette.wood).Stretch(0, height - 10, 0, 0),
                             Text("Title", Theme::Text::OnWoodTitle, "商店账号登录")
                                 .NoWrap()
                                 .Middle()
                                 .Stretch(t.Space(2.5f), 0, t.Space(2.5f), 0)})
        .With([](ui::Node& node, const Theme& theme) {
            ui::SurfaceStyle band = theme.panel(Theme::PanelLook::Wood);
            // The band takes the card's radius so that its upper corners follow the card's
            // outline.
            band.radius = theme.panel(Theme::PanelLook::Card).radius;
            node.Attach<ui::Image>(band);
        })
        .Height(height);
}

}  // namespace

// A window that goes unanswered counts as cancelled. Its node is being taken down: only the
// answer is given.
StoreLoginWindow::~StoreLoginWindow() {
    // done_ is still set only when Finish never ran, so a window already answered stays silent
    // here.
    if (done_) std::exchange(done_, {})(std::nullopt);
}

void StoreLoginWindow::Build(ui::Node& root) {
    const Theme& t = theme();
    root.Stretch();
    root.raycastTarget = true;
    root.modal = true;
    Make(root, Box("Dim").Look(Theme::PanelLook::Dim).Stretch());
    Make(root,
         Surface("Card", Theme::PanelLook::Card,
                 {TitleBand(t),
                  Column("Content",
                         {Text("Info", Theme::Text::Body,
                               "这是本机的离线账号，不连接网络。输入昵称即可登录，下次会记住它。"),
                          Input("Name", "昵称").Bind(input_),
                          Text("Hint", Theme::Text::Bad).Hidden().Bind(hint_).Bind(hintNode_)})
                      .Padding(t.Space(3))
                      .Gap(t.Space(1.5f)),
                  Row("Buttons",
                      {Button(
                           "Cancel", "取 消", [this] { Cancel(); }, Theme::ButtonLook::Secondary)
                           .Width(kButtonWidth),
                       Button("Sure", "登 录", [this] { Confirm(); }).Width(kButtonWidth)})
                      .Justify(ui::Align::End)
                      .Padding({t.Space(2.5f), 0, t.Space(2.5f), t.Space(2.5f)})
                      .Gap(t.Space(1.5f))})
             .Centered(kWidth, 0)
             .FitHeight());
    // input_ is null until Make has run the Bind calls above, so these settings have to follow it.
    input_->text = name_;
    // A loose cap of 64 bytes while typing: 16 UTF-16 units need at most 48 bytes of UTF-8.
    // Confirm applies the exact limit.
    input_->maxBytes = kStoreNameLimit * 4;
    input_->onSubmit = [this](const std::string&) { Confirm(); };
}

void StoreLoginWindow::Confirm() {
    // Trimming comes before the cut so that leading spaces don't use up the 16 units.
    const std::string name = Utf16Prefix(Trimmed(input_->text), kStoreNameLimit);
    if (name.empty()) {
        hint_->text = "请先输入昵称。";
        hintNode_->visible = true;
        return;
    }
    Finish(name);
}

void StoreLoginWindow::Cancel() {
    Finish(std::nullopt);
}

void StoreLoginWindow::Finish(std::optional<std::string> name) {
    Done done = std::exchange(done_, {});
    if (!done) return;
    done(std::move(name));
    // The callback may already have taken the node down, so it is destroyed only if it still
    // stands.
    if (!node().destroyed()) node().Destroy();
}

}  // namespace qm
