#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/node.h"
#include "ui/widget.h"

namespace qm {

namespace ui {
class Interface;
class Label;
class TextInput;
}  // namespace ui

// The pop-ups' controllers. Each is the widget of its pop-up's root node (a layer that dims
// the screen and takes the pointer), so it lives exactly as long as the pop-up.

class Alert final : public ui::Widget {
public:
    static Alert& Create(ui::Node& canvas);
    void InitText(std::string_view titleText, std::string_view infoText,
                  std::function<void()> callback);
    // The close button: the callback first, then the message box goes.
    void CloseAlert();

    ui::Label* title = nullptr;
    ui::Label* info = nullptr;
    ui::Node* infoContent = nullptr;
    std::function<void()> callback;

private:
    ui::Node* root_ = nullptr;
};

class Confirm final : public ui::Widget {
public:
    static Confirm& Create(ui::Node& canvas);
    void InitText(std::string_view titleText, std::string_view infoText,
                  std::function<void()> choiceSureCallback,
                  std::function<void()> choiceCancelCallback, std::string_view cancelText = "放 弃",
                  std::string_view sureText = "确 定");
    void SureConfirm();
    void CancelConfirm();

    ui::Label* title = nullptr;
    ui::Label* info = nullptr;
    ui::Label* cancel = nullptr;
    ui::Label* sure = nullptr;
    std::function<void()> cancelCallback;
    std::function<void()> sureCallback;

private:
    ui::Node* root_ = nullptr;
};

class InputConfirm final : public ui::Widget {
public:
    static InputConfirm& Create(ui::Node& canvas);
    void InitText(std::string_view titleText, std::string_view infoText,
                  std::function<void(const std::string&)> choiceSureCallback,
                  std::function<void()> choiceCancelCallback,
                  std::string_view placeholderText = "请输入...",
                  std::string_view cancelText = "放 弃", std::string_view sureText = "确 定");
    void SureConfirm();
    void CancelConfirm();

    ui::Label* title = nullptr;
    ui::Label* info = nullptr;
    ui::TextInput* input = nullptr;
    ui::Label* cancel = nullptr;
    ui::Label* sure = nullptr;
    std::function<void()> cancelCallback;
    std::function<void(const std::string&)> sureCallback;

private:
    ui::Node* root_ = nullptr;
};

// A notice near the top that fades by itself, counted in frames: 625 of them at most.
class Remind final : public ui::Widget {
public:
    static Remind& Create(ui::Node& canvas);
    void InitText(ui::Interface& ui, std::string_view infoText, float rate = 2.0f);

    ui::Label* info = nullptr;
    float _rate = 2.0f;

private:
    ui::Node* root_ = nullptr;
};

}  // namespace qm
