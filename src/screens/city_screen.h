#pragma once

#include <array>
#include <string>
#include <vector>

#include "screens/city_parts.h"
#include "screens/game_panel.h"
#include "ui/layout.h"

namespace qm {

class CityHeader;
class CityMenu;
class SeasonBanner;
class TutorialStep;

namespace ui {
class Animator;
class Image;
class Particles;
}  // namespace ui

// The city scene: the landscape of the season, blended into the next as it goes, its banner
// when a season begins, rain and snow, the town by its population, the production sites by
// what they produce; the header and the menu over it, and the pages and panels it is given.
// Each visit starts the game clock and registers the city's screens afresh.
class City final : public GamePanel {
public:
    static constexpr int kSitesPerGroup = 3;

    explicit City(GameContext& context, CityParts parts = GameCityParts());
    void Build(ui::Node& root) override;
    // The daily refresh: the town and the sites every 11 days, the season every day.
    void RefreshShow() override;
    void CityAnimationRefresh();
    void ShowSeason();
    void OnClickCityInfo();
    void OnClickTutorial();
    void Update(float dt) override;

    CityHeader& header() const { return *header_; }
    CityMenu& menu() const { return *menu_; }
    SeasonBanner& banner() const { return *seasonAnimator; }
    ui::Particles& rain() const { return *rainParticle; }
    ui::Particles& snow() const { return *snowParticle; }
    int seasonParticleLastTime() const { return _seasonParticleLastTime; }
    // The sites of a group (in the order of city::kSites).
    const std::array<ui::Animator*, kSitesPerGroup>& sites(std::size_t group) {
        return Group(group);
    }

private:
    using Sites = std::array<ui::Animator*, kSitesPerGroup>;
    Sites& Group(std::size_t group);
    ui::layout::Element View();
    ui::layout::Element SiteGroups();
    void MakeLayers(ui::Node& root);
    void ShowLandscape(int season, float happen);
    void ShowWeather(int season);
    static void ShowSites(const Sites& group, float product, std::string_view trigger);
    void PointTheWay();
    ui::Node* MountPart(const std::string& name, const CityPanelSlot& slot, ui::Node* layer);

    CityParts parts_;
    ui::NodeRef cityInfoPanel;
    ui::NodeRef infoShade_;
    std::array<std::string, 3> backgroundList;
    ui::Image* background = nullptr;
    ui::Image* backgroundNew = nullptr;
    SeasonBanner* seasonAnimator = nullptr;
    ui::Particles* snowParticle = nullptr;
    ui::Particles* rainParticle = nullptr;
    ui::Image* citySlot = nullptr;
    std::vector<std::string> cityHasTowerSprites;
    std::vector<std::string> cityNoTowerSprites;
    Sites farmAnimators{}, woodAnimators{}, stoneAnimators{}, oreAnimators{}, ironAnimators{};
    int _animCold = 8;
    int _seasonCache = -1;
    int _seasonParticleLastTime = 0;

    ui::NodeRef town_;
    ui::NodeRef pageLayer_, barLayer_, tutorialLayer_, infoLayer_;
    ui::NodeRef tutorialPanel_;
    CityHeader* header_ = nullptr;
    CityMenu* menu_ = nullptr;
    TutorialStep* tutorialStep_ = nullptr;
};

}  // namespace qm
