#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "services/local_store_file.h"
#include "services/store_account.h"
#include "ui/node.h"

namespace qm {

namespace ui {
class Interface;
}

// The store account service as the game ships it: local and offline. The profile is the
// nickname the player logged in with, kept in a small file of the data folder; logging in
// opens a window on the active scene that the player confirms or cancels; entering play is
// recorded in the same file, and the anti-addiction check then reports that play may begin.
// Every answer arrives on a later frame, through the interface's routines.
class LocalStore final : public StoreAccount {
public:
    // file empty: nothing is written and the profile lives only as long as the store.
    LocalStore(ui::Interface& ui, std::filesystem::path file);
    ~LocalStore() override;
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    // The store's file in a data folder.
    static std::filesystem::path FileIn(const std::filesystem::path& dataDir);

    void Init(const StoreClientOptions& options) override;
    void RegisterAntiAddictionCallback(AntiAddictionCallback callback) override;
    Answer<StoreLogin> Login() override;
    Answer<StoreProfileQuery> FetchProfile() override;
    void EnterPlay() override;

    bool initialised() const { return initialised_; }
    // The login window while it is open.
    ui::Node* loginWindow() const { return window_.get(); }

private:
    // The record as the file holds it. A broken file is moved aside (the error names where
    // it went) and the store starts again from an empty record.
    Result<LocalStoreRecord> Load();
    Status Store(const LocalStoreRecord& record);
    // Runs the action on the next frame, unless the store has gone by then.
    void Later(std::function<void()> action);
    void LoggedIn(const std::string& name, const std::shared_ptr<Pending<StoreLogin>>& answer);

    ui::Interface& ui_;
    std::filesystem::path file_;
    LocalStoreRecord memory_;  // the record, when there is no file
    bool initialised_ = false;
    AntiAddictionCallback antiAddiction_;
    std::shared_ptr<Pending<StoreLogin>> login_;  // of the open window
    ui::NodeRef window_;
    std::shared_ptr<const void> alive_ = std::make_shared<int>(0);
};

}  // namespace qm
