#include "managers/gui_manager.h"

#include "core/util/log.h"
#include "managers/popups.h"
#include "ui/window.h"

namespace qm {

GUIManager::GUIManager(ui::Interface& ui, bool debug, std::string testUrl, std::string prodUrl)
    : LiveInstance("GUIManager"),
      isDebug(debug),
      urlTest(std::move(testUrl)),
      urlProd(std::move(prodUrl)),
      URL(isDebug ? urlTest : urlProd),
      ui_(ui) {
    log::Info("GUIManager 创建完毕");
}

GUIManager::~GUIManager() = default;

ui::Node* GUIManager::canvas() {
    if (!canvasToken_.expired()) return canvas_;
    // The scene that announced it is gone: fall back to the active scene's root.
    return ui_.root();
}

void GUIManager::RefreshNewScene(ui::Node& obj) {
    for (ui::Node* n = &obj; n; n = n->parent()) {
        if (n->isCanvas) {
            canvas_ = n;
            canvasToken_ = n->token();
            return;
        }
    }
}

void GUIManager::SetAlert(std::string_view titleText, std::string_view infoText,
                          std::function<void()> callback) {
    ui::Node* root = canvas();
    if (!root) return;
    Alert::Create(*root).InitText(titleText, infoText, std::move(callback));
}

bool GUIManager::SetConfirm(std::string_view titleText, std::string_view infoText,
                            std::function<void()> sureCallback,
                            std::function<void()> cancelCallback, std::string_view cancelText,
                            std::string_view sureText) {
    ui::Node* root = canvas();
    if (!root) return false;
    Confirm::Create(*root).InitText(titleText, infoText, std::move(sureCallback),
                                    std::move(cancelCallback), cancelText, sureText);
    return true;
}

void GUIManager::SetInputConfirm(std::string_view titleText, std::string_view infoText,
                                 std::function<void(const std::string&)> sureCallback,
                                 std::function<void()> cancelCallback,
                                 std::string_view placeholderText, std::string_view cancelText,
                                 std::string_view sureText) {
    ui::Node* root = canvas();
    if (!root) return;
    InputConfirm::Create(*root).InitText(titleText, infoText, std::move(sureCallback),
                                         std::move(cancelCallback), placeholderText, cancelText,
                                         sureText);
}

void GUIManager::SetRemind(std::string_view infoText, float rate) {
    ui::Node* root = canvas();
    if (!root) return;
    Remind::Create(*root).InitText(ui_, infoText, rate);
}

void GUIManager::ClickConfig() {
    ui::Node* root = canvas();
    if (!root) return;
    if (!configPanel_ || configPanelToken_.expired()) {
        if (!configPanelPrefab_) {
            log::Error("设置面板不存在");
            return;
        }
        configPanel_ = configPanelPrefab_(*root);
        if (!configPanel_) return;
        configPanelToken_ = configPanel_->node().token();
    }
    ui::Node& panel = configPanel_->node();
    if (!panel.visible) panel.visible = true;
    configPanel_->Refresh();
}

int GUIManager::GetDateInt() {
    return ui::LocalDateInt();
}
std::int64_t GUIManager::GetTimestamp() {
    return ui::UnixTime();
}

}  // namespace qm
