/*
 * Shows pop-ups and the settings panel over the current screen. Each first asks canvas() for a
 * parent node, which is the canvas RefreshNewScene last found or, once that is gone, the active
 * scene's root. Without a parent nothing is shown and the callbacks passed in are dropped. Pop-ups
 * are mounted anew for each call, while the settings panel is kept and shown again.
 */
#include "managers/gui_manager.h"

#include "core/util/log.h"
#include "managers/popups.h"
#include "ui/window.h"

namespace qm {

GUIManager::GUIManager(ui::Interface& ui) : LiveInstance("GUIManager"), ui_(ui) {
    if (removed()) return;
    log::Info("GUIManager 创建完毕");
}

GUIManager::~GUIManager() = default;

ui::Node* GUIManager::canvas() {
    // Covers the pop-up methods too: with no root from here, a removed manager shows nothing.
    if (removed()) return nullptr;
    if (ui::Node* announced = canvas_.get()) return announced;
    // The scene that announced it is gone: fall back to the active scene's root.
    return ui_.root();
}

void GUIManager::RefreshNewScene(ui::Node& obj) {
    if (removed()) return;
    // Starts at obj itself and climbs to the nearest canvas. If there is none up to the top, the
    // canvas announced earlier stays in use.
    for (ui::Node* n = &obj; n; n = n->parent()) {
        if (n->isCanvas) {
            canvas_ = *n;
            return;
        }
    }
}

void GUIManager::SetAlert(std::string_view titleText, std::string_view infoText,
                          std::function<void()> callback) {
    ui::Node* root = canvas();
    if (!root) return;
    ui::Mount<Alert>(*root, "Alert").InitText(titleText, infoText, std::move(callback));
}

bool GUIManager::SetConfirm(std::string_view titleText, std::string_view infoText,
                            std::function<void()> sureCallback,
                            std::function<void()> cancelCallback, std::string_view cancelText,
                            std::string_view sureText) {
    ui::Node* root = canvas();
    // false means no question was put, so neither callback will run and the caller must not wait
    // for an answer.
    if (!root) return false;
    ui::Mount<Confirm>(*root, "Confirm")
        .InitText(titleText, infoText, std::move(sureCallback), std::move(cancelCallback),
                  cancelText, sureText);
    return true;
}

void GUIManager::SetInputConfirm(std::string_view titleText, std::string_view infoText,
                                 std::function<void(const std::string&)> sureCallback,
                                 std::function<void()> cancelCallback,
                                 std::string_view placeholderText, std::string_view cancelText,
                                 std::string_view sureText) {
    ui::Node* root = canvas();
    if (!root) return;
    ui::Mount<InputConfirm>(*root, "InputConfirm")
        .InitText(titleText, infoText, std::move(sureCallback), std::move(cancelCallback),
                  placeholderText, cancelText, sureText);
}

void GUIManager::SetRemind(std::string_view infoText, float rate) {
    ui::Node* root = canvas();
    if (!root) return;
    // One notice at a time: two in the same place would print over each other.
    for (const std::unique_ptr<ui::Node>& child : root->children()) {
        if (child->name == "Remind" && !child->destroyed()) child->Destroy();
    }
    ui::Mount<Remind>(*root, "Remind").InitText(infoText, rate);
}

void GUIManager::ClickConfig() {
    ui::Node* root = canvas();
    if (!root) return;
    // The factory may be unset or return nothing. configPanel_ then stays empty, so the next click
    // tries again.
    if (!configPanel_) {
        std::unique_ptr<ui::Panel> panel = configPanelPrefab_ ? configPanelPrefab_() : nullptr;
        if (!panel) {
            log::Error("设置面板不存在");
            return;
        }
        ui::Node& node = root->Add("ConfigPanel");
        // The panel is mounted before configPanel_ is set, so later clicks find a finished one.
        ui::MountOn(node, std::move(panel));  // built and refreshed
        configPanel_ = node;
        return;
    }
    ui::Node& node = *configPanel_;
    node.visible = true;
    // A kept panel was last filled when it was built or shown, so it is refreshed to match the
    // settings as they are now.
    node.panel()->RefreshShow();
}

int GUIManager::GetDateInt() {
    return ui::LocalDateInt();
}
std::int64_t GUIManager::GetTimestamp() {
    return ui::UnixTime();
}

}  // namespace qm
