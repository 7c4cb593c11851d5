#pragma once

#include <array>
#include <string>
#include <string_view>

#include "screens/game_panel.h"

namespace qm {

class SaveData;

namespace ui {
class Button;
class Chart;
class Label;
}  // namespace ui

// The city's statistics, a card in the middle of the city: the land and the settlement's
// size, last month's births and deaths, the day's consumption, tax, upkeep and army pay, and a
// chart of one of the monthly series the city keeps. Mounted on any node, it places itself in
// the middle of it, hidden; Show (the city's info button) brings it up, and its first showing
// starts it.
class CityInfoPanel final : public GamePanel {
public:
    // The chart kinds OnClickChartType takes.
    enum ChartType { kMoney = 0, kPeople = 1, kBabies = 2, kChartTypes = 3 };

    explicit CityInfoPanel(GameContext& context) : GamePanel(context) {}

    // The settlement's size name for an amount of land.
    static std::string_view AreaScale(float area);

    void Build(ui::Node& root) override;
    // The panel starts on the first frame it is shown, whoever showed it.
    void Update(float dt) override;
    // Rewrites every figure (daily).
    void RefreshShow() override;
    // The size name, at the start of a month.
    void RefreshShowAtMonth();
    void OnClickChartType(int type);
    // The chosen series into the chart.
    void RefreshChart();
    void OnClosePanel();
    // Escape closes the card as its close button would.
    bool Back() override;
    // Shows the panel, starting it the first time.
    void Show();

    int chartNow() const { return chartNow_; }
    const std::string& areaScale() const { return areaScale_; }
    bool started() const { return save_ != nullptr; }

private:
    void Start();

    ui::Label* foodConsume = nullptr;
    ui::Label* moneyGot = nullptr;  // the day's tax, on a line of its own
    ui::Label* moneyArmyConsume = nullptr;
    ui::Label* breadArmyConsume = nullptr;
    ui::Label* moneyBuildConsume = nullptr;
    ui::Label* area = nullptr;
    ui::Label* lastMonthNewBaby = nullptr;
    ui::Label* lastMonthDead = nullptr;
    int chartNow_ = kMoney;
    ui::Chart* chart = nullptr;
    std::string areaScale_;
    SaveData* save_ = nullptr;  // taken at the start
    std::array<ui::Button*, kChartTypes> chartTabs_{};
};

}  // namespace qm
