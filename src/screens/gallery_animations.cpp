/*
 * Shows a small stage beside a column of buttons, where each button sets off something on the
 * stage. Stage() lays out the landscape, town, building sites, weather and banner, and keeps
 * pointers or references to them; Controls() makes buttons whose handlers reach the stage through
 * those members. Build must therefore run before any handler is called. Town size and towers are
 * kept as state and drawn by RefreshShow, while the season, weather and site handlers act on the
 * stage directly.
 */
#include "screens/gallery_animations.h"

#include "core/util/format.h"
#include "screens/city_pieces.h"
#include "screens/season_banner.h"
#include "ui/animator.h"
#include "ui/particles.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using namespace ui::layout;
using ui::Theme;

// At 5/8, 800 by 450 stands for a landscape of 1280 by 720.
constexpr float kStageW = 800;
constexpr float kStageH = 450;  // the city's landscape at 5/8
// Five sites of this width with gaps of 24, starting at 40, end at 40 + 4 * 144 + 120 = 736,
// inside the stage's 800.
constexpr float kSiteW = 120;
constexpr float kSiteH = 90;

// Indexed like city::kSites, so the order must match and there must be a name for each site.
constexpr const char* kSiteNames[] = {"农田", "伐木场", "采石场", "矿井", "冶炼坊"};
constexpr const char* kSeasonNames[] = {"春", "夏", "秋", "冬"};

}  // namespace

void GalleryAnimations::Build(ui::Node& root) {
    const Theme& t = theme();
    Make(root, Row("Animations", {Stage(), Controls()})
                   .Stretch(t.Space(4), t.Space(2), t.Space(4), t.Space(2))
                   .Gap(t.Space(2))
                   .Align(ui::Align::Start));
}

Element GalleryAnimations::Stage() {
    std::vector<Element> sites;
    for (std::size_t i = 0; i < city::kSites.size(); ++i) {
        // Each site starts 144 after the one before: site 0 at 40, site 2 at 328.
        const float x = 40 + static_cast<float>(i) * (kSiteW + 24);
        // The name is the key BuildSite looks the picture up by, and the animation attached here
        // is what it fires, so "Site" plus the index must stay the same in both places.
        sites.push_back(
            Picture("Site" + std::to_string(i), city::SitePicture(city::kSites[i].kind, true))
                .At(x, kStageH - kSiteH - 16, kSiteW, kSiteH)
                .With(ui::Animated({city::BuildClip(city::kSites[i])})));
    }
    return Box("Stage", {Picture("Landscape", std::string(city::kLandscapes[0]))
                             .Stretch()
                             .Bind(landscape_)
                             .With([](ui::Node& n, const Theme&) {
                                 // Lets the landscape fill the whole stage even when its
                                 // proportions differ from 800 by 450.
                                 n.As<ui::Image>()->preserveAspect = false;
                             }),
                         Picture("Town", city::TownPicture(0, false))
                             .Place(0.5f, 0, 0.5f, 0, 0, 150, 400, 200)
                             .Bind(town_),
                         Box("Sites", std::move(sites)).Stretch().Bind(sites_),
                         Box("Weather").Stretch().With([this](ui::Node& n, const Theme&) {
                             // One particle component serves every kind of weather: it is set up
                             // as rain, and Weather() swaps its look.
                             weather_ = &n.Attach<ui::Particles>(ui::Particles::Rain(), 7);
                         }),
                         Child("Banner",
                               [this] {
                                   // The raw pointer is taken before ownership passes to the
                                   // caller, so Season() can reach the banner; it must not be used
                                   // once the banner's node is gone.
                                   auto banner = std::make_unique<SeasonBanner>();
                                   banner_ = banner.get();
                                   return banner;
                               })
                             .Place(0.5f, 0, 0.5f, 0, 0, 16, 520, 120)})
        .Clip()
        .Size(kStageW, kStageH);
}

Element GalleryAnimations::Controls() {
    const Theme& t = theme();
    std::vector<Element> seasons, builds;
    // The index is captured by value because the handler runs long after the loop variable is
    // gone.
    for (int s = 0; s < 4; ++s)
        seasons.push_back(Button(
                              std::string("Season") + std::to_string(s), kSeasonNames[s],
                              [this, s] { Season(s); }, Theme::ButtonLook::Secondary)
                              .Fill());
    for (int i = 0; i < static_cast<int>(city::kSites.size()); ++i)
        builds.push_back(Button(
                             std::string("Build") + std::to_string(i), kSiteNames[i],
                             [this, i] { BuildSite(i); }, Theme::ButtonLook::Secondary)
                             .Fill());
    auto heading = [](const char* name, const char* text) {
        return Text(name, Theme::Text::Heading, text);
    };
    // The site buttons are split by hand into rows of three and two, so city::kSites must have
    // exactly five entries: with fewer, builds[4] is out of range, and a sixth would have neither
    // a name nor a place here.
    return Surface(
               "Players", Theme::PanelLook::Parchment,
               {heading("BannerTitle", "季节横幅"),
                Row("Seasons", std::move(seasons)).Gap(t.Space(1)),
                heading("BuildTitle", "建造动画"),
                Row("Builds", {builds[0], builds[1], builds[2]}).Gap(t.Space(1)),
                Row("Builds2", {builds[3], builds[4]}).Gap(t.Space(1)),
                heading("WeatherTitle", "天气"),
                Row("Weathers",
                    {Button(
                         "Rain", "下雨", [this] { Weather(false); }, Theme::ButtonLook::Secondary)
                         .Fill(),
                     Button(
                         "Snow", "下雪", [this] { Weather(true); }, Theme::ButtonLook::Secondary)
                         .Fill(),
                     Button(
                         "Calm", "放晴", [this] { weather_->Stop(); }, Theme::ButtonLook::Secondary)
                         .Fill()})
                    .Gap(t.Space(1)),
                heading("TownTitle", "城镇"),
                Row("Towns",
                    {Button(
                         "Smaller", "缩小", [this] { Town(-1); }, Theme::ButtonLook::Secondary)
                         .Fill(),
                     Button(
                         "Larger", "扩大", [this] { Town(1); }, Theme::ButtonLook::Secondary)
                         .Fill(),
                     Button(
                         "Towers", "塔楼", [this] { Town(0); }, Theme::ButtonLook::Secondary)
                         .Fill()})
                    .Gap(t.Space(1))})
        .Width(ui::Sizing::Fill())
        .Padding(t.Space(2.5f))
        .Gap(t.Space(1.5f));
}

// Fires the trigger of one site's animation. An index without a site is harmless: "Site9" matches
// no node, so city::kSites is not read at all.
void GalleryAnimations::BuildSite(int site) {
    if (ui::Node* sites = sites_.get()) {
        if (ui::Node* n = sites->Find("Site" + std::to_string(site))) {
            if (ui::Animator* a = ui::Animator::Of(*n))
                a->Fire(city::kSites[static_cast<std::size_t>(site)].trigger);
        }
    }
}

// The banner of a season over its landscape (spring shows the summer's, which it fades into).
void GalleryAnimations::Season(int season) {
    // Maps season to landscape index: autumn (2) gives 1 and winter (3) gives 2. The season is not
    // range-checked and must be 0 to 3.
    static constexpr std::size_t kLandscapeOf[] = {0, 0, 1, 2};
    landscape_->picture = std::string(city::kLandscapes[kLandscapeOf[season]]);
    banner_->Play(season);
}

// The old particles are cleared before the look changes, so that rain and snow do not mix. The
// calm button does not come through here; it only calls Stop.
void GalleryAnimations::Weather(bool snow) {
    weather_->Clear();
    weather_->look = snow ? ui::Particles::Snow() : ui::Particles::Rain();
    weather_->Start(30);
}

// -1 a size smaller, +1 larger, 0 towers on or off.
void GalleryAnimations::Town(int change) {
    if (change == 0) {
        towers_ = !towers_;
    } else {
        // Holds the size between 0 and kTownSizes - 1, so at size 0 a further -1 leaves it at 0.
        // The towers keep their state when the size changes.
        townSize_ = std::clamp(townSize_ + change, 0, city::kTownSizes - 1);
    }
    RefreshShow();
}

// Only the town needs redrawing from stored state; the season and weather stay as last set when
// the page is shown again.
void GalleryAnimations::RefreshShow() {
    town_->picture = city::TownPicture(townSize_, towers_);
}

}  // namespace qm
