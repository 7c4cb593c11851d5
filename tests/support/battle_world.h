#pragma once

#include <string>
#include <vector>

#include "core/battle/fight.h"
#include "support/recording.h"

namespace qm::test {

class RecordingBattleHost final : public battle::BattleHost {
public:
    void PlayMusicByScene(std::string_view scene) override {
        calls.push_back("music " + std::string(scene));
    }
    void StopMusic() override { calls.push_back("stop music"); }
    void PlaySoundByScene(std::string_view name) override {
        calls.push_back("sound " + std::string(name));
    }
    void PlayRewardAd(std::function<void()> watched) override {
        calls.push_back("video");
        video = std::move(watched);
    }
    void LoadScene(std::string_view name) override { scenes.emplace_back(name); }

    std::vector<std::string> calls;
    std::vector<std::string> scenes;
    std::function<void()> video;  // run it to finish watching
};

// A city whose expedition has reached target 0, led by a hero, ready for a battle.
struct BattleWorld {
    BattleWorld() : city(world.services) {
        Hero leader;
        leader.Reset(3, 0, world.excel.hero[3], world.services);
        leader.job = 1;
        city.Hero.heroes.insert_or_assign(0, leader);
        city.Hero.heroIdMax = 1;
        Team().heroSlot = 0;
        city.adventure.SetStart(0, world.excel, city.time);
        city.adventure.nowDistance = city.adventure.allDistance;
        world.dialogs.popups.clear();
    }

    Troops& Team() { return city.armyTeam["adventure"]; }
    Hero* Leader() { return city.Hero.getHeroBySlot(0); }
    // Puts a squad of armyTeamCount soldiers of a troop type on a team-board cell.
    void Squad(int cell, int type) {
        const int count = world.excel.Const.armyTeamCount;
        Team().list[static_cast<std::size_t>(cell)].ResetValue(
            type, world.excel.army[static_cast<std::size_t>(type)].title, count);
        city.armyActive[static_cast<std::size_t>(type)] += count;
    }
    // The enemies of target 0: (board cell, enemy type) pairs.
    void Enemies(std::vector<std::pair<int, int>> cells) {
        auto& list = world.excel.adventure[0].armyList;
        list.clear();
        for (auto [cell, type] : cells)
            list.push_back({cell, type});
    }
    // Runs frames of 1/60 s until the battle ends or the frames run out; true when it ended.
    bool RunUntilOver(battle::Fight& fight, int frames = 200000) {
        for (int i = 0; i < frames && !fight.isGameOver; ++i)
            fight.Update(1.0f / 60);
        return fight.isGameOver;
    }

    TestWorld world;
    SaveData city;
    ConfigData config;
    RecordingBattleHost host;
    battle::BattleView view;
};

}  // namespace qm::test
