#include "screens/city_screen.h"

#include <algorithm>
#include <cmath>

#include "core/util/format.h"
#include "core/util/log.h"
#include "managers/data_manager.h"
#include "managers/gui_manager.h"
#include "managers/sound_manager.h"
#include "screens/adventure_panel.h"
#include "screens/army_panel.h"
#include "screens/bar_panel.h"
#include "screens/building_panel.h"
#include "screens/city_header.h"
#include "screens/city_info_panel.h"
#include "screens/city_menu.h"
#include "screens/city_pieces.h"
#include "screens/city_resource.h"
#include "screens/market_panel.h"
#include "screens/season_banner.h"
#include "screens/tutorial_panel.h"
#include "ui/animator.h"
#include "ui/particles.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using namespace ui::layout;
using ui::Theme;

constexpr std::string_view kSlideOutHint = "点这里，划出资源面板";
// Under the pop-ups' reminders (which end at y 136) and above the pages (from y 232).
constexpr float kBannerTop = 136;
constexpr float kSiteW = 120;
constexpr float kSiteH = 90;
constexpr float kViewTop = 56;      // below the header
constexpr float kViewBottom = 620;  // above the menu

// Where the sites of each group stand (top-left corners), in the order of city::kSites: the
// farms by the fields on the right, the lumber camps by the woods on the left, the quarries
// and mines under the hills, the smelters between them and the town.
constexpr std::array<std::array<ui::Point, City::kSitesPerGroup>, city::kSites.size()> kSitePlaces{{
    {{{990, 300}, {1140, 350}, {1010, 410}}},  // farm
    {{{16, 330}, {70, 420}, {10, 510}}},       // wood
    {{{330, 300}, {350, 410}, {250, 500}}},    // stone
    {{{870, 480}, {1000, 520}, {1140, 470}}},  // ore
    {{{440, 500}, {580, 520}, {720, 500}}},    // iron
}};

// ⌊amount^0.18⌋ − 1 within 0 to most: the first step near 47, the second near 447, the third
// near 2212. Nothing, a negative amount or NaN make no step.
int GrowthSteps(float amount, int most) {
    if (!(amount > 0)) return 0;
    const float steps = std::floor(std::pow(amount, 0.18f)) - 1;
    return static_cast<int>(std::clamp(steps, 0.0f, static_cast<float>(std::max(most, 0))));
}

float Opacity(float value) {
    return std::isnan(value) ? 0 : std::clamp(value, 0.0f, 1.0f);
}

// The production of each group's resource, in the order of city::kSites.
constexpr std::array<float SaveData::*, city::kSites.size()> kProducts{
    &SaveData::farmProduct, &SaveData::woodProduct, &SaveData::stoneProduct, &SaveData::oreProduct,
    &SaveData::ironProduct};

Element Landscape(std::string name, const std::string& picture, ui::Image*& bound) {
    return Picture(std::move(name), picture)
        .Stretch()
        .Bind(bound)
        .With([](ui::Node& n, const Theme&) { n.As<ui::Image>()->preserveAspect = false; });
}

Element Weather(std::string name, ui::Particles::Look look, std::uint64_t seed,
                ui::Particles*& bound) {
    return Box(std::move(name))
        .At(0, kViewTop, ui::kCanvasWidth, kViewBottom - kViewTop)
        .Clip()
        .With([look, seed, &bound](ui::Node& n, const Theme&) {
            bound = &n.Attach<ui::Particles>(look, seed);
        });
}

}  // namespace

// What the city holds beside its own view, header and menu: the menu's pages in their order
// (page 0 is open at start), and the panels, each in its layer (see MakeLayers).
CityParts GameCityParts() {
    CityParts parts;
    parts.pages.push_back(
        {"Building", "建造", SDLK_b, [](GameContext& g) { return std::make_unique<Building>(g); }});
    parts.pages.push_back(
        {"Army", "兵营", SDLK_a, [](GameContext& g) { return std::make_unique<Army>(g); }});
    parts.pages.push_back(
        {"Market", "市场", SDLK_m, [](GameContext& g) { return std::make_unique<Market>(g); }});
    parts.pages.push_back(
        {"Bar", "酒馆", SDLK_t, [](GameContext& g) { return std::make_unique<Bar>(g); }});
    parts.pages.push_back({"Adventure", "远征", SDLK_e,
                           [](GameContext& g) { return std::make_unique<Adventure>(g); }});
    parts.resourceBar.make = [](GameContext& g) { return std::make_unique<CityResource>(g); };
    parts.infoPanel.make = [](GameContext& g) { return std::make_unique<CityInfoPanel>(g); };
    parts.infoPanel.open = [](GamePanel& p) { static_cast<CityInfoPanel&>(p).Show(); };
    parts.tutorialPanel.make = [](GameContext& g) { return std::make_unique<TutorialPanel>(g); };
    parts.tutorialPanel.open = [](GamePanel& p) { static_cast<TutorialPanel&>(p).OnClickShow(); };
    return parts;
}

City::City(GameContext& context, CityParts parts) : GamePanel(context), parts_(std::move(parts)) {
    for (std::size_t i = 0; i < backgroundList.size(); ++i)
        backgroundList[i] = std::string(city::kLandscapes[i]);
    for (int size = 0; size < city::kTownSizes; ++size) {
        cityHasTowerSprites.push_back(city::TownPicture(size, true));
        cityNoTowerSprites.push_back(city::TownPicture(size, false));
    }
}

// A visit starts here: the city's screens register afresh (so the keys are emptied before
// any of them is made), the clock runs and pop-ups go over this scene. The kit's RefreshShow
// right after Build is the visit's first daily refresh; the season is taken now, so that
// refresh plays no banner.
void City::Build(ui::Node& root) {
    game.data.ClearEventKeys();
    game.data.pause = false;
    game.data.hold = false;
    game.gui.RefreshNewScene(root);
    Make(root, View());
    MakeLayers(root);
    _seasonParticleLastTime = game.data.random().Int(5, 24);
    CityAnimationRefresh();
    _seasonCache = game.data.Save.time.get("season");
    RedrawOnDay("City");
    game.sound.PlayMusicByScene("City");
}

Element City::View() {
    return Box("CityView",
               {Landscape("CityLandscape", backgroundList[0], background),
                Landscape("CityLandscapeNew", backgroundList[1], backgroundNew),
                Picture("CityTown", cityNoTowerSprites[0])
                    .At(440, 290, 400, 200)
                    .Hidden()
                    .Bind(citySlot)
                    .Bind(town_),
                SiteGroups(), Weather("CityRain", ui::Particles::Rain(), 1, rainParticle),
                Weather("CitySnow", ui::Particles::Snow(), 2, snowParticle)})
        .Stretch();
}

// The sites of every group, the nearer (lower) ones drawn over the farther.
Element City::SiteGroups() {
    struct Place {
        std::size_t group, index;
        ui::Point at;
    };
    std::vector<Place> places;
    for (std::size_t g = 0; g < kSitePlaces.size(); ++g) {
        for (std::size_t i = 0; i < kSitePlaces[g].size(); ++i)
            places.push_back({g, i, kSitePlaces[g][i]});
    }
    std::stable_sort(places.begin(), places.end(),
                     [](const Place& a, const Place& b) { return a.at.y < b.at.y; });
    std::vector<Element> sites;
    for (const Place& p : places) {
        const city::Site& site = city::kSites[p.group];
        ui::Animator*& slot = Group(p.group)[p.index];
        sites.push_back(
            Picture("CitySite" + std::string(site.kind) + std::to_string(p.index),
                    city::SitePicture(site.kind, true))
                .At(p.at.x, p.at.y, kSiteW, kSiteH)
                .Hidden()
                .With(ui::Animated({city::BuildClip(site)}))
                .With([&slot](ui::Node& n, const Theme&) { slot = ui::Animator::Of(n); }));
    }
    return Box("CitySites", std::move(sites)).Stretch();
}

// Over the view, front to back as listed: the pages, the resource bar, the header, the menu,
// the tutorial and the info panel.
void City::MakeLayers(ui::Node& root) {
    auto layer = [&](const char* name, ui::NodeRef& bound) {
        Make(root, Box(name).Stretch().Bind(bound));
    };
    layer("CityPages", pageLayer_);
    layer("CityBar", barLayer_);
    ui::Node* bar = MountPart("ResourceBar", parts_.resourceBar, barLayer_.get());
    CityHeader::Hooks hooks;
    if (parts_.infoPanel.make) hooks.onCityInfo = [this] { OnClickCityInfo(); };
    if (parts_.tutorialPanel.make) hooks.onTutorial = [this] { OnClickTutorial(); };
    Make(root, Child("CityHeader", [this, hooks] {
                   auto header = std::make_unique<CityHeader>(game, hooks);
                   header_ = header.get();
                   return header;
               }).Stretch());
    Make(root, Child("CityMenu", [this] {
                   auto menu = std::make_unique<CityMenu>(game, parts_.pages, pageLayer_);
                   menu_ = menu.get();
                   return menu;
               }).Stretch());
    layer("CityTutorial", tutorialLayer_);
    if (ui::Node* n = MountPart("TutorialPanel", parts_.tutorialPanel, tutorialLayer_.get()))
        tutorialPanel_ = *n;
    if (auto* resources = bar ? dynamic_cast<CityResource*>(bar->panel()) : nullptr) {
        tutorialStep_ = &ui::Mount<TutorialStep>(*tutorialLayer_, "TutorialStep");
        tutorialStep_->PointAt(resources->tab(), std::string(kSlideOutHint));
        PointTheWay();
    }
    // The season's banner is a notice over the pages and the tutorial strip, for its moment.
    Make(root, Child("CitySeasonBanner",
                     [this] {
                         auto banner = std::make_unique<SeasonBanner>();
                         seasonAnimator = banner.get();
                         return banner;
                     })
                   .Place(0.5f, 0, 0.5f, 0, 0, kBannerTop, 416, 96)
                   .With([](ui::Node& n, const Theme&) { n.layer = true; }));
    layer("CityInfo", infoLayer_);
}

// The first task asks for the resource bar; the hand points at its tab until it has slid out.
void City::PointTheWay() {
    if (!tutorialStep_) return;
    static const std::string kMark = "ResourceBar";
    const SaveData& save = game.data.Save;
    const bool wanted = save.tutorial == 0 && !save.tutorialKey.get(kMark, false);
    if (wanted != tutorialStep_->shown()) wanted ? tutorialStep_->Show() : tutorialStep_->Hide();
}

void City::Update(float /*dt*/) {
    PointTheWay();
    if (ui::Node* shade = infoShade_.get())
        shade->visible = cityInfoPanel && cityInfoPanel->visible;
}

ui::Node* City::MountPart(const std::string& name, const CityPanelSlot& slot, ui::Node* layer) {
    if (!slot.make || !layer) return nullptr;
    ui::Node& n = layer->Add(name);
    n.Stretch();
    ui::MountOn(n, slot.make(game));
    return &n;
}

namespace {

void Open(const CityPanelSlot& slot, ui::Node& n) {
    if (slot.open) {
        slot.open(static_cast<GamePanel&>(*n.panel()));
    } else {
        n.visible = true;
    }
}

}  // namespace

// The info panel is made the first time it is opened.
void City::OnClickCityInfo() {
    if (!cityInfoPanel) {
        // The city behind the card dims and takes no clicks while the card is up.
        Make(*infoLayer_, Surface("CityInfoShade", Theme::PanelLook::Dim, {})
                              .Stretch()
                              .Hidden()
                              .With([](ui::Node& n, const Theme&) { n.raycastTarget = true; })
                              .Bind(infoShade_));
        ui::Node* made = MountPart("CityInfoPanel", parts_.infoPanel, infoLayer_.get());
        if (!made) return;
        cityInfoPanel = *made;
    }
    Open(parts_.infoPanel, *cityInfoPanel);
}

void City::OnClickTutorial() {
    if (tutorialPanel_) Open(parts_.tutorialPanel, *tutorialPanel_);
}

void City::RefreshShow() {
    _animCold += 1;
    if (_animCold >= 11) {
        _animCold = 0;
        CityAnimationRefresh();
    }
    ShowSeason();
}

void City::CityAnimationRefresh() {
    const SaveData& save = game.data.Save;
    if (save.human <= 0) {
        town_->visible = false;
    } else {
        town_->visible = true;
        const bool towers = save.resourceDefaultMax.get("armyShelter") >= 20;
        const std::vector<std::string>& set = towers ? cityHasTowerSprites : cityNoTowerSprites;
        const int index = GrowthSteps(save.human, static_cast<int>(set.size()) - 1);
        citySlot->picture = set[static_cast<std::size_t>(index)];
    }
    for (std::size_t g = 0; g < city::kSites.size(); ++g)
        ShowSites(Group(g), save.*kProducts[g], city::kSites[g].trigger);
}

void City::ShowSites(const Sites& group, float product, std::string_view trigger) {
    const int active = GrowthSteps(product, static_cast<int>(group.size()));
    for (std::size_t i = 0; i < group.size(); ++i) {
        if (static_cast<int>(i) < active) {
            group[i]->node().visible = true;
            group[i]->Fire(trigger);
        } else {
            group[i]->Stop();
            group[i]->node().visible = false;
        }
    }
}

// The groups in the order of city::kSites.
City::Sites& City::Group(std::size_t group) {
    const std::array<Sites*, city::kSites.size()> groups{
        &farmAnimators, &woodAnimators, &stoneAnimators, &oreAnimators, &ironAnimators};
    return *groups.at(group);
}

void City::ShowSeason() {
    const SaveData& save = game.data.Save;
    const int season = save.time.get("season");
    ShowLandscape(season, save.seasonHappen);
    ShowWeather(season);
    if (_seasonCache != -1 && _seasonCache != season) {
        _seasonCache = season;
        if (node().ShownInTree()) seasonAnimator->Play(season);
    }
}

// Each season's landscape fades into the next as the season goes.
void City::ShowLandscape(int season, float happen) {
    float opacity = happen;
    switch (season) {
        case 0:
            background->picture = backgroundList[2];
            backgroundNew->picture = backgroundList[0];
            break;
        case 1:
            background->picture = backgroundList[0];
            backgroundNew->picture = backgroundList[1];
            opacity = 0;
            break;
        case 2:
            background->picture = backgroundList[0];
            backgroundNew->picture = backgroundList[1];
            break;
        case 3:
            background->picture = backgroundList[1];
            backgroundNew->picture = backgroundList[2];
            break;
        default:
            log::Warning(Format("预期外的季节：{0}", season));
            break;
    }
    backgroundNew->color = ui::Color{}.WithAlpha(Opacity(opacity));
}

// Counted in game days; a shower is never cut short by the next.
void City::ShowWeather(int season) {
    _seasonParticleLastTime -= 1;
    if (_seasonParticleLastTime > 0) return;
    _seasonParticleLastTime = game.data.random().Int(20, 99);
    if (rainParticle->Playing() || snowParticle->Playing()) return;
    ui::Particles& weather = season == 3 ? *snowParticle : *rainParticle;
    weather.Stop();
    weather.Start(game.data.random().Float(30, 100));
}

}  // namespace qm
