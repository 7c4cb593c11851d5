#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/data/services.h"
#include "managers/live_instance.h"
#include "ui/interface.h"
#include "ui/node.h"
#include "ui/panel.h"

namespace qm {

// Every pop-up the player sees: message boxes, confirmations, text prompts and fading
// notices, made anew under the current scene's interface root, newest on top. It also opens
// the account and settings panel. A second manager made while one lives is removed and does
// nothing at all.
class GUIManager final : public Dialogs, public LiveInstance<GUIManager> {
public:
    // Makes the settings panel's controller; the manager mounts it under the scene's root.
    using SettingsPanelFactory = std::function<std::unique_ptr<ui::Panel>()>;

    explicit GUIManager(ui::Interface& ui);
    ~GUIManager() override;

    void SetAlert(std::string_view titleText, std::string_view infoText,
                  std::function<void()> callback = {}) override;
    bool SetConfirm(std::string_view titleText, std::string_view infoText,
                    std::function<void()> sureCallback, std::function<void()> cancelCallback,
                    std::string_view cancelText = "放 弃",
                    std::string_view sureText = "确 定") override;
    void SetInputConfirm(std::string_view titleText, std::string_view infoText,
                         std::function<void(const std::string&)> sureCallback,
                         std::function<void()> cancelCallback,
                         std::string_view placeholderText = "请输入...",
                         std::string_view cancelText = "放 弃",
                         std::string_view sureText = "确 定");
    void SetRemind(std::string_view infoText, float rate = 1.8f) override;

    // Makes the nearest interface root at or above obj the one pop-ups go under.
    void RefreshNewScene(ui::Node& obj);
    // Opens the settings panel: made once per scene, then shown and refreshed.
    void ClickConfig();
    void SetSettingsPanelFactory(SettingsPanelFactory factory) {
        configPanelPrefab_ = std::move(factory);
    }

    static int GetDateInt();
    static std::int64_t GetTimestamp();

    // The root pop-ups go under: the one announced last, or the active scene's.
    ui::Node* canvas();
    ui::Interface& ui() { return ui_; }

private:
    ui::Interface& ui_;
    ui::NodeRef canvas_;
    SettingsPanelFactory configPanelPrefab_;
    ui::NodeRef configPanel_;
};

}  // namespace qm
