#include "screens/adventure_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/actions/adventure.h"
#include "support/game_world.h"
#include "support/recording.h"
#include "ui/layout_check.h"
#include "ui/widgets.h"

namespace qm {
namespace {

constexpr int kMilitia = 1;
constexpr int kScout = 0;

// The expedition page alone on an empty scene, with the whole game around it.
struct Page {
    explicit Page(float scale = 1) : d(scale), world(d) { d.OpenEmptyScene(); }
    Adventure& Open() {
        page = &ui::Mount<Adventure>(*d.ui().root(), "Adventure", *world.context);
        d.Frame();
        return *page;
    }
    SaveData& city() { return world.data->Save; }
    Troops& team() { return actions::ExpeditionTeam(city()); }
    int squad() { return actions::SquadSize(city()); }
    Hero& AddHero(int id) {
        HeroData& roster = city().Hero;
        const int slot = roster.heroIdMax++;
        Hero hero;
        hero.Reset(id, slot, world.data->excel.hero[static_cast<std::size_t>(id)],
                   world.data->services());
        roster.heroes.insert_or_assign(slot, hero);
        return *roster.getHeroBySlot(slot);
    }
    ui::Node& Cell(int k) { return d.Get("AdvC" + std::to_string(k)); }
    ui::Node& Troop(int type) { return d.Get("AdvArmy" + std::to_string(type) + "Image"); }
    // Drags a squad of the type from the troop list onto cell k.
    void Place(int type, int k) { d.Drag(Troop(type), Cell(k)); }
    bool Shown(const std::string& path) { return d.Has(path) && d.Get(path).ShownInTree(); }
    std::vector<std::string> Problems() { return ui::CheckLayout(*d.ui().root()); }

    test::UiDriver d;
    test::GameWorld world;
    Adventure* page = nullptr;
};

std::string Lines(const std::vector<std::string>& problems) {
    std::string all;
    for (const std::string& p : problems)
        all += "\n  " + p;
    return all;
}

// ---- Layout

class AdventureLayout : public ::testing::TestWithParam<float> {};

TEST_P(AdventureLayout, EveryPageReadsWholeAtThisScale) {
    Page p(GetParam());
    const std::string scale = std::to_string(static_cast<int>(GetParam() * 100));
    p.city().adventure.lockID = 4;
    p.city().armyInactive[kMilitia] = 3 * p.squad();
    p.city().armyInactive[kScout] = 2 * p.squad();
    p.AddHero(6);
    p.AddHero(7);
    p.Open();
    EXPECT_EQ(Lines(p.Problems()), "") << "targets";
    p.d.Shot("adventure_targets_" + scale);

    p.d.Click("AdvTab2");
    p.Place(kMilitia, 0);
    p.Place(kMilitia, 12);
    p.Place(kScout, 24);
    p.d.Frame();
    EXPECT_EQ(Lines(p.Problems()), "") << "board";
    p.d.Shot("adventure_board_" + scale);

    p.d.Click("AdvLeaderButton");
    EXPECT_EQ(Lines(p.Problems()), "") << "heroes";
    p.d.Shot("adventure_heroes_" + scale);
    p.d.Click("AdvHeroItem0");

    p.d.Click("AdvTab0");
    p.d.Click("AdvTarget0Go");
    p.city().adventure.nowDistance = p.city().adventure.allDistance;
    p.city().adventure.logs += "第二天，部队继续前进。\n";
    p.world.data->RaiseDayEvent();
    p.d.Click("AdvMore");
    p.d.Frame();
    EXPECT_EQ(Lines(p.Problems()), "") << "march";
    p.d.Shot("adventure_march_" + scale);
}

INSTANTIATE_TEST_SUITE_P(Adventure, AdventureLayout, ::testing::Values(1.0f, 2.0f));

}  // namespace
}  // namespace qm
