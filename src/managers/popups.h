#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/node.h"
#include "ui/panel.h"

namespace qm {

namespace ui {
class Label;
class TextInput;
}  // namespace ui

// The pop-ups' controllers, each owned by its pop-up's root: a layer over the whole screen
// that dims it and takes the pointer. A pop-up is mounted under the scene's interface root
// and goes when it is answered.

class Alert final : public ui::Panel {
public:
    void Build(ui::Node& root) override;
    void InitText(std::string_view titleText, std::string_view infoText,
                  std::function<void()> callback);
    // The close button: the callback first, then the message box goes.
    void CloseAlert();
    // Escape presses the close button.
    bool Back() override {
        CloseAlert();
        return true;
    }

    ui::Label* title = nullptr;
    ui::Label* info = nullptr;
    ui::NodeRef infoContent;
    std::function<void()> callback;
};

class Confirm final : public ui::Panel {
public:
    void Build(ui::Node& root) override;
    void InitText(std::string_view titleText, std::string_view infoText,
                  std::function<void()> choiceSureCallback,
                  std::function<void()> choiceCancelCallback, std::string_view cancelText = "放 弃",
                  std::string_view sureText = "确 定");
    void SureConfirm();
    void CancelConfirm();
    // Escape presses the cancel button.
    bool Back() override {
        CancelConfirm();
        return true;
    }

    ui::Label* title = nullptr;
    ui::Label* info = nullptr;
    ui::Label* cancel = nullptr;
    ui::Label* sure = nullptr;
    std::function<void()> cancelCallback;
    std::function<void()> sureCallback;
};

class InputConfirm final : public ui::Panel {
public:
    void Build(ui::Node& root) override;
    void InitText(std::string_view titleText, std::string_view infoText,
                  std::function<void(const std::string&)> choiceSureCallback,
                  std::function<void()> choiceCancelCallback,
                  std::string_view placeholderText = "请输入...",
                  std::string_view cancelText = "放 弃", std::string_view sureText = "确 定");
    void SureConfirm();
    void CancelConfirm();
    // Escape presses the cancel button, also while the input has the focus.
    bool Back() override {
        CancelConfirm();
        return true;
    }

    ui::Label* title = nullptr;
    ui::Label* info = nullptr;
    ui::TextInput* input = nullptr;
    ui::Label* cancel = nullptr;
    ui::Label* sure = nullptr;
    std::function<void()> cancelCallback;
    std::function<void(const std::string&)> sureCallback;
};

// A notice near the top that fades by itself, counted in frames: 625 of them at most.
class Remind final : public ui::Panel {
public:
    void Build(ui::Node& root) override;
    void InitText(std::string_view infoText, float rate = 2.0f);

    ui::Label* info = nullptr;
    float _rate = 2.0f;
};

}  // namespace qm
