#pragma once

#include <filesystem>

namespace qm {

class BackendClient;
class DataManager;
class GUIManager;
class SoundManager;
class Support;
class StoreAccount;
class RewardedVideo;
struct StoreSettings;

namespace ui {
class Interface;
class Theme;
}  // namespace ui

// What every screen is handed: the long-lived managers and the look. They outlive every scene.
struct GameContext {
    ui::Interface& ui;
    DataManager& data;
    GUIManager& gui;
    SoundManager& sound;
    Support& support;
    const ui::Theme& theme;
    // The store account's client and the install's settings for it.
    StoreAccount& store;
    const StoreSettings& storeSettings;
    // Rewarded videos: the features that pay for a watched one go through it.
    RewardedVideo& ads;
    // The cloud-save server's client: the account's requests and the cloud load.
    BackendClient& backend;
    // The content folder: the tables, the tips and the credits.
    std::filesystem::path contentDir;
};

}  // namespace qm
