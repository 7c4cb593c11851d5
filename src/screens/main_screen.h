#pragma once

#include <functional>
#include <string>
#include <vector>

#include "screens/game_panel.h"
#include "services/store_account.h"
#include "ui/node.h"
#include "ui/routine.h"

namespace qm {

namespace ui {
class Label;
}

// The title ("Main"): a random tip and the version, the store account's login with its
// anti-addiction check, and the way into play: the saved city, or a new one with or without
// the tutorial. Also opens the settings, copies the save for a fault report, and leads to the
// credits.
class Main final : public GamePanel {
public:
    explicit Main(GameContext& context) : GamePanel(context) {}
    void Build(ui::Node& root) override;

    void LoadGame();
    void NewGame();
    void CopySaveData();
    void GotoCredits();
    void TapQuickLogin();
    void LoginGame();

    ui::NodeRef tapQuickLogin;  // the store's own quick-login control; hidden
    ui::Label* info = nullptr;  // tips, login results, progress
    ui::Label* miniVer = nullptr;
    std::vector<std::string> dissuasionList;
    StoreAccount::AntiAddictionCallback callback;

private:
    ui::layout::Element Menu();
    ui::layout::Element TipBar();
    // The steps of the title's opening, in their order.
    void Open();
    void TellBrokenSettings();
    void ShowTip();
    ui::Routine QueryProfile();
    ui::Routine QuickLogin();
    void ShowLoggedIn(const std::string& name);
    // The city file into Save (a new city when there is none), then `then`. When it cannot be
    // read, or is missing while the previous city is kept, the player is offered that one;
    // otherwise, or when it is declined, an alert names the problem and `failed` runs.
    using Step = std::function<void()>;
    void WithSave(const Step& then, const Step& failed);
    void OfferPreviousCity(const std::string& why, const Step& then, const Step& failed);
    void RestorePreviousCity(const Step& then, const Step& failed);
    void OverwriteSave();
    void StartNewCity(bool tutorial);

    ui::NodeRef storeLogin_;  // runs TapQuickLogin while nobody is logged in
    ui::NodeRef account_;     // runs LoginGame once logged in
    ui::Label* accountLabel_ = nullptr;
};

}  // namespace qm
