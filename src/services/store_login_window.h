#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ui/node.h"
#include "ui/panel.h"

namespace qm {

namespace ui {
class Label;
class TextInput;
}  // namespace ui

// The local store's login window: the player enters or confirms a nickname and logs in, or
// cancels. It answers exactly once: with the name, or with none when it is cancelled or goes
// unanswered (its scene ended).
class StoreLoginWindow final : public ui::Panel {
public:
    using Done = std::function<void(std::optional<std::string> name)>;

    StoreLoginWindow(std::string name, Done done)
        : name_(std::move(name)), done_(std::move(done)) {}
    ~StoreLoginWindow() override;
    StoreLoginWindow(const StoreLoginWindow&) = delete;
    StoreLoginWindow& operator=(const StoreLoginWindow&) = delete;

    void Build(ui::Node& root) override;
    // Logs in with the typed name; an empty one is refused with a hint and the window stays.
    void Confirm();
    void Cancel();
    // Escape cancels, as the cancel button does.
    bool Back() override {
        Cancel();
        return true;
    }

private:
    void Finish(std::optional<std::string> name);

    std::string name_;
    Done done_;
    ui::TextInput* input_ = nullptr;
    ui::Label* hint_ = nullptr;
    ui::NodeRef hintNode_;
};

}  // namespace qm
