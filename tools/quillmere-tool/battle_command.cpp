#include <iostream>
#include <memory>
#include <vector>

#include "core/battle/fight.h"
#include "core/io/files.h"
#include "core/util/format.h"
#include "managers/data_manager.h"
#include "tool.h"

namespace qm::tool {
namespace {

struct BattleOptions {
    std::string savePath;
    std::string tablesPath;
    std::uint64_t seed = 0;
    int speed = 1;
    long long fleeAtFrame = -1;
    bool video = false;
    std::string outPath;
    long long maxFrames = 60LL * 60 * 60;
};

constexpr float kFrame = 1.0f / 60;

// A player who closes every alert after the frame that showed it and agrees to every
// question; pop-ups are printed as they come.
class PlayerDialogs final : public Dialogs {
public:
    explicit PlayerDialogs(std::ostream& out) : out_(out) {}
    void SetAlert(std::string_view titleText, std::string_view infoText,
                  std::function<void()> callback) override {
        Print("alert", titleText, infoText);
        pending_.push_back(std::move(callback));
    }
    void SetConfirm(std::string_view titleText, std::string_view infoText,
                    std::function<void()> sureCallback, std::function<void()>, std::string_view,
                    std::string_view) override {
        Print("confirm", titleText, infoText);
        pending_.push_back(std::move(sureCallback));
    }
    void SetRemind(std::string_view infoText, float) override { Print("remind", "", infoText); }

    void AnswerPending() {
        std::vector<std::function<void()>> answers;
        answers.swap(pending_);
        for (auto& answer : answers) {
            if (answer) answer();
        }
    }

private:
    void Print(std::string_view kind, std::string_view title, std::string_view text) {
        out_ << "  >> " << kind << " | " << title << " | " << OneLine(text) << '\n';
    }
    std::ostream& out_;
    std::vector<std::function<void()>> pending_;
};

class HeadlessBattleHost final : public battle::BattleHost {
public:
    explicit HeadlessBattleHost(bool watchVideos) : watch_(watchVideos) {}
    void PlayMusicByScene(std::string_view) override {}
    void StopMusic() override {}
    void PlaySoundByScene(std::string_view) override {}
    void PlayRewardAd(std::function<void()> watched) override {
        if (watch_ && watched) watched();
    }
    void LoadScene(std::string_view name) override { scene = name; }
    std::string scene = "Fight";

private:
    bool watch_;
};

int RunBattle(const BattleOptions& options, std::ostream& out, std::ostream& err) {
    PlayerDialogs dialogs(out);
    HeadlessApp app;
    Result<std::unique_ptr<DataManager>> created =
        StartManager(options.tablesPath, options.seed, options.outPath, dialogs, app);
    if (!created) return Refuse(err, created.message());
    DataManager& manager = **created;
    if (Status loaded = manager.LoadCityFrom(options.savePath); !loaded) {
        return Refuse(err, loaded.message());
    }
    SaveData& city = manager.Save;
    const AdventureInfo& expedition = city.adventure;
    if (expedition.adventureID == -1) {
        return Refuse(err,
                      options.savePath + ": no expedition is under way, so there is no battle");
    }
    if (expedition.nowDistance < expedition.allDistance) {
        return Refuse(err,
                      Format("{0}: the expedition has marched {1} of its {2} days and has not "
                             "reached its target yet",
                             options.savePath, expedition.nowDistance, expedition.allDistance));
    }

    const int leaderSlot = city.armyTeam["adventure"].heroSlot;
    const Hero* leader = city.Hero.getHeroBySlot(leaderSlot);
    const std::string leaderName = leader ? leader->name : "";
    const int expBefore = leader ? leader->exp : 0;
    const int target = expedition.adventureID;

    app.scene = "Fight";
    HeadlessBattleHost host(options.video);
    battle::BattleView view;
    battle::Fight fight(city, manager.Config, host, view);
    if (options.speed == 2) fight.OnClickSpeed();
    fight.Start();
    out << "battle at target " << target << " ("
        << manager.excel.adventure[static_cast<std::size_t>(target)].title << ")\n";

    long long frames = 0;
    bool fled = false;
    bool cardsTurned = false;
    while (host.scene == "Fight") {
        if (frames >= options.maxFrames) {
            err << "quillmere-tool: the battle had not ended after " << frames << " frames\n";
            return kBadInput;
        }
        ++frames;
        if (frames == options.fleeAtFrame && !fight.isGameOver) {
            fled = true;
            fight.OnClickLeave();
        }
        fight.Update(kFrame);
        manager.Update(kFrame, false);  // play time counts in battle; no day passes
        dialogs.AnswerPending();
        if (fight.showingSpoils && !cardsTurned && fight.ggTime > 0.8f) {
            for (int card = 0; card < static_cast<int>(fight.cards.size()); ++card) {
                fight.OnClickTrophy(card);
            }
            if (options.video) fight.OnClickAD();
            cardsTurned = true;
            for (const battle::SpoilsCard& card : fight.cards) {
                out << "card " << card.name << ": " << card.gift.key << " " << card.numberText;
                out << " -> " << static_cast<long long>(card.gift.bound * card.gift.number) << '\n';
            }
            fight.OnClickBackCity();
        }
    }

    const bool victory = fight.showingSpoils;
    out << "outcome: " << (victory ? "victory" : fled ? "fled" : "defeat") << '\n';
    out << "frames: " << frames << " (" << FixedText(static_cast<double>(frames) / 60, 2)
        << " game seconds)\n";
    out << "fighters left: player " << fight.playerLeft << ", enemy " << fight.enemyLeft << '\n';
    if (!leader) {
        out << "leader: none\n";
    } else {
        const Hero* after = city.Hero.getHeroBySlot(leaderSlot);
        const char* fate = !after                                      ? "fell"
                           : city.armyTeam["adventure"].heroSlot == -1 ? "survived, freed"
                                                                       : "leads on";
        out << "leader: " << leaderName << " (slot " << leaderSlot << ") " << fate;
        if (after)
            out << ", experience +" << after->exp - expBefore << " (level " << after->level << ")";
        out << '\n';
    }
    if (!options.outPath.empty()) {
        if (Status written = manager.StoreSave(); !written) return Refuse(err, written.message());
    }
    out << std::flush;
    return 0;
}

}  // namespace

void AddBattleCommand(CLI::App& app, int* exitCode) {
    auto options = std::make_shared<BattleOptions>();
    CLI::App* cmd = app.add_subcommand(
        "battle", "Fight the battle of a city's arrived expedition, headless, and settle it");
    cmd->add_option("--save", options->savePath, "the city file")->required();
    cmd->add_option("--content", options->tablesPath, "the table file")->required();
    cmd->add_option("--seed", options->seed, "seed of the random source (default 0)");
    cmd->add_option("--speed", options->speed, "speed factor, 1 or 2")
        ->check(CLI::IsMember({1, 2}));
    cmd->add_option("--flee-at-frame", options->fleeAtFrame, "flee at this frame (1/60 s each)")
        ->check(CLI::PositiveNumber);
    cmd->add_flag("--video-multiplier", options->video,
                  "watch the rewarded video for a multiplier on the spoils");
    cmd->add_option("--out", options->outPath, "where to write the city afterwards");
    cmd->add_option("--max-frames", options->maxFrames,
                    "give up when the battle has not ended after this many frames")
        ->check(CLI::PositiveNumber);
    cmd->callback([=] { *exitCode = RunBattle(*options, std::cout, std::cerr); });
}

}  // namespace qm::tool
