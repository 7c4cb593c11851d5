#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "screens/game_panel.h"
#include "ui/http.h"
#include "ui/node.h"
#include "ui/routine.h"

namespace qm {

class ConfigData;

namespace ui {
class Dropdown;
class Label;
class Slider;
class TextInput;
}  // namespace ui

// The account and settings pop-up of the title and the city: the music and sound volumes,
// the server, sign-up and login to the backend account, the upload of the city's save and
// the load of the cloud copy, and a gold bonus for a watched video. Made once per scene by
// the pop-up manager (ClickConfig), then shown and refreshed on each opening; closing only
// hides it.
class ConfigPanel final : public GamePanel {
public:
    explicit ConfigPanel(GameContext& context) : GamePanel(context) {}

    void Build(ui::Node& root) override;
    void RefreshShow() override { Refresh(); }
    // Escape closes it as its close control would.
    bool Back() override;

    // Shows the panel, filled from the settings and the players' volumes.
    void Refresh();
    void OnChangeMusic();
    void OnChangeSound();
    void OnClickClose();
    void OnClickConvertSign();
    // "sign-up", "login", "payload-save" or "upload-save"; any other text does nothing.
    void OnClickRequest(std::string_view action);
    void ChoiceServer();
    void OnClickADMoney();

    ui::NodeRef signPanel;
    ui::TextInput* email = nullptr;
    ui::TextInput* password = nullptr;
    ui::NodeRef loginButton;
    ui::NodeRef signUpButton;
    ui::NodeRef loadButton;
    ui::NodeRef userPanel;
    ui::Label* nameText = nullptr;
    ui::Label* pointText = nullptr;
    ui::Label* signButtonText = nullptr;
    ui::Dropdown* selectServer = nullptr;
    ui::Slider* musicSlider = nullptr;
    ui::Slider* soundSlider = nullptr;
    ConfigData* config = nullptr;
    bool inAsync = false;  // a sign-up is under way

private:
    ui::layout::Element Settings();
    ui::layout::Element Account();
    // The account's requests, owned by the panel's node: a scene change ends them.
    ui::Routine SignUp();
    ui::Routine Login();
    ui::Routine UploadSave();
    std::shared_ptr<ui::HttpRequest> Send(std::string_view URI, std::string_view method,
                                          const ui::HttpForm& form);
    // The save text to upload: on the title the city file is read first, as the title's
    // copy of the save does; nothing, with an alert, when it cannot be.
    std::optional<std::string> SaveText();
    void ShowUser(const std::string& name);
};

// Lets the pop-up manager make the panel (GUIManager::ClickConfig).
void InstallSettingsPanel(GameContext& game);

}  // namespace qm
