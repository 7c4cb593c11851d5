#pragma once

#include <array>
#include <string_view>

#include "screens/game_panel.h"
#include "ui/geometry.h"

namespace qm {

namespace ui {
class Label;
class ProgressBar;
namespace layout {
struct Element;
}
}  // namespace ui

// The resource bar docked at the city's right edge: six goods with the day's production, the
// stock against its limit and a fill bar, and under them the stocks of steel and porcelain.
// Its tab slides it out and in; the first slide-out sets the tutorial's "ResourceBar" mark.
// Mounted on any node, it places itself at its right edge (the bar 1010–1280 out, only the
// tab 1259–1280 in, y 100–540 on the city's canvas).
class CityResource final : public GamePanel {
public:
    static constexpr int kGoods = 6;
    static constexpr std::array<std::string_view, kGoods> resourceKeyList{"bread", "wood", "stone",
                                                                          "ore",   "iron", "skin"};
    // The bar's own names, not the display names of the resource keys.
    static constexpr std::array<std::string_view, kGoods> resourceNames{"食物", "木材", "石料",
                                                                        "铁矿", "铁锭", "皮革"};
    // Goods only expeditions bring, on a line of their own under the six: their limits never
    // grow and spoils are paid past them, so they have no fill bar.
    static constexpr std::array<std::string_view, 2> spoilsKeyList{"steel", "porcelain"};
    // Where the bar heads, relative to its anchor at the right edge.
    static constexpr ui::Point kOutPos{-139, 0};
    static constexpr ui::Point kInPos{110, 0};
    static constexpr float kEase = 4.4f;  // of the frame time, the share of the way a frame goes

    explicit CityResource(GameContext& context) : GamePanel(context) {}

    void Build(ui::Node& root) override;
    void Update(float dt) override;
    // Daily, and when the bar slides out.
    void RefreshShow() override;

    // The tab: slides the bar out, or in when it is out.
    void OnShow();
    // Slides the bar in.
    void OnHide();

    ui::Point position() const { return position_; }
    ui::Point newPos() const { return newPos_; }
    bool moving() const { return moving_; }
    bool showing() const { return showing_; }
    // The sliding bar and its tab (for a pointer to point at).
    ui::Node& bar() const { return *bar_; }
    ui::Node& tab() const { return *tab_; }

private:
    ui::layout::Element Tab();
    ui::layout::Element Body();
    ui::layout::Element Good(int i);
    ui::layout::Element Spoils();
    void HeadFor(ui::Point target, bool out);
    void Place();

    std::array<ui::Label*, kGoods> nameTextList{};
    std::array<ui::Label*, kGoods> textList{};
    std::array<ui::ProgressBar*, kGoods> sliderList{};
    std::array<ui::NodeRef, kGoods> fullMarks_{};
    std::array<ui::Label*, spoilsKeyList.size()> spoilsTexts_{};
    std::array<ui::NodeRef, spoilsKeyList.size()> spoilsFigures_{};
    ui::Node* bar_ = nullptr;  // the bar's own rectangle, moved to slide it
    ui::Node* tab_ = nullptr;
    ui::Node* body_ = nullptr;
    ui::Node* arrow_ = nullptr;
    ui::Point position_ = kInPos;
    ui::Point newPos_ = kInPos;
    bool moving_ = false;
    bool showing_ = false;
    bool refreshing_ = false;
};

}  // namespace qm
