#pragma once

namespace qm {

class DataManager;
class GUIManager;
class SoundManager;
class Support;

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
};

}  // namespace qm
