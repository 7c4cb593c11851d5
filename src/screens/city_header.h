#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/util/ordered_map.h"
#include "screens/game_panel.h"
#include "ui/layout.h"

namespace qm {

namespace ui {
class Button;
class Image;
class Label;
class Slider;
}  // namespace ui

// The city's top bar: the day's progress, the season, the date, people, food, money and the
// account's points, the player's pause and clock speed, and the buttons of the city's panels
// and of the settings.
class CityHeader final : public GamePanel {
public:
    // What the buttons of the city's panels open; a button without one is left out.
    struct Hooks {
        std::function<void()> onCityInfo;  // "i"
        std::function<void()> onTutorial;  // "?"
    };
    static constexpr std::array<float, 3> kSpeeds{1, 2, 4};  // on the keys 1 to 3

    CityHeader(GameContext& context, Hooks hooks);
    void Build(ui::Node& root) override;
    void RefreshShow() override;
    void Update(float dt) override;
    // Space holds or runs the clock; 1, 2 and 3 set its speed.
    bool KeyPressed(SDL_Keycode key, Uint16 mods) override;

    void TimeSFUpdate(const OrderedMap<std::string, int>& time);
    float CurrentValue() const { return currentValue; }
    void SetCurrentValue(float value);

    void TogglePause();
    void SetSpeed(float speed);

private:
    ui::layout::Element DayBar();
    ui::layout::Element ClockButtons();
    ui::layout::Element Figures();
    ui::layout::Element PanelButtons();
    void RefreshTooltips();
    void ShowClock();
    void ShowHover();

    Hooks hooks_;
    ui::Slider* turnSlider = nullptr;
    ui::Image* seasonSprite = nullptr;
    std::array<std::string, 4> seasonList;
    ui::Label* peopleNumber = nullptr;
    ui::Label* moneyNumber = nullptr;
    ui::Label* pointNumber = nullptr;
    ui::Label* timeText = nullptr;
    float currentValue = 0;
    bool refreshing = false;
    std::string season;

    ui::Label* foodNumber = nullptr;
    ui::NodeRef dayBar_;
    ui::NodeRef heldText_;
    ui::Label* pauseLabel_ = nullptr;
    std::array<ui::Button*, kSpeeds.size()> speedButtons_{};
    std::array<ui::NodeRef, 4> figures_;  // people, food, money, points: their tooltips
    bool shownHold_ = false;
    float shownSpeed_ = 0;
};

}  // namespace qm
