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

namespace qm {

// The account and settings panel, as the dialog manager opens it.
class SettingsPanel {
public:
    virtual ~SettingsPanel() = default;
    virtual ui::Node& node() = 0;
    // Reloads its contents from the settings.
    virtual void Refresh() = 0;
};

// Every pop-up the player sees: message boxes, confirmations, text prompts and fading
// notices, made anew under the current scene's interface root, newest on top.
class GUIManager final : public Dialogs, public LiveInstance<GUIManager> {
public:
    using SettingsPanelFactory = std::function<std::unique_ptr<SettingsPanel>(ui::Node& canvas)>;

    explicit GUIManager(ui::Interface& ui, bool debug = false, std::string testUrl = {},
                        std::string prodUrl = {});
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

    const bool isDebug;
    const std::string urlTest;
    const std::string urlProd;
    std::string URL;

private:
    ui::Interface& ui_;
    ui::Node* canvas_ = nullptr;
    std::weak_ptr<const void> canvasToken_;
    SettingsPanelFactory configPanelPrefab_;
    std::unique_ptr<SettingsPanel> configPanel_;
    std::weak_ptr<const void> configPanelToken_;
};

}  // namespace qm
