/*
 * Fights expedition battles without a screen and tells how they end. AddBattleCommand declares the
 * options and, once they are parsed, calls RunBattle, which makes a new DataManager for each run
 * and fills its Save from flags or from a city file. FightIt then steps the battle frame by frame
 * until the host is told to load another scene, while PlayerDialogs answers what pops up. The city
 * must hold an arrived expedition before FightIt starts, and it is stored only after the battle is
 * settled.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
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
    // Frames are counted from 1, so -1 matches none and the player stays to the end.
    long long fleeAtFrame = -1;
    bool video = false;
    std::string outPath;
    // 216000 frames, which is one hour of game time at 60 frames a second.
    long long maxFrames = 60LL * 60 * 60;
    int runs = 1;  // battles on seeds seed, seed + 1, ...; more than one prints a win rate
};

// A fixed step, so the battle's time does not depend on how fast the machine runs.
constexpr float kFrame = 1.0f / 60;

// A player who closes every alert after the frame that showed it and agrees to every
// question; pop-ups are printed as they come.
class PlayerDialogs final : public Dialogs {
public:
    explicit PlayerDialogs(std::ostream& out) : out_(out) {}
    void SetAlert(std::string_view titleText, std::string_view infoText,
                  std::function<void()> callback) override {
        Print("alert", titleText, infoText);
        // Kept for AnswerPending rather than called here, so the answer does not run in the middle
        // of the code that raised the alert.
        pending_.push_back(std::move(callback));
    }
    // The second callback and the two texts after it are ignored, because this player never
    // declines.
    bool SetConfirm(std::string_view titleText, std::string_view infoText,
                    std::function<void()> sureCallback, std::function<void()>, std::string_view,
                    std::string_view) override {
        Print("confirm", titleText, infoText);
        pending_.push_back(std::move(sureCallback));
        return true;
    }
    void SetRemind(std::string_view infoText, float) override {
        if (!mute) Print("remind", "", infoText);
    }
    // Silences reminders only; alerts and questions are still printed.
    bool mute = false;

    void AnswerPending() {
        std::vector<std::function<void()>> answers;
        // An answer may open another dialog, which adds to pending_. Swapping the list out first
        // keeps this loop valid and leaves the new dialog for the next call.
        answers.swap(pending_);
        for (auto& answer : answers) {
            // Calling an empty std::function would throw, and a dialog may come without a
            // callback.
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

// Stands in for the game's sound, advertising and scene changes. Music and sounds do nothing, and
// LoadScene merely records the name, which FightIt watches to learn that the battle is over.
class HeadlessBattleHost final : public battle::BattleHost {
public:
    explicit HeadlessBattleHost(bool watchVideos) : watch_(watchVideos) {}
    void PlayMusicByScene(std::string_view) override {}
    void StopMusic() override {}
    void PlaySoundByScene(std::string_view) override {}
    // The video counts as watched at once, or the callback is never run when the option is off.
    void PlayRewardAd(std::function<void()> watched) override {
        if (watch_ && watched) watched();
    }
    void LoadScene(std::string_view name) override { scene = name; }
    std::string scene = "Fight";

private:
    bool watch_;
};

// Squads and leader of a battle built from flags rather than read from a city.
struct Scenario {
    // Below 0 the battle comes from a city file; RunBattle chooses its path by this value.
    int target = -1;
    std::vector<std::pair<int, int>> squads;  // troop type, number of squads
    int leaderTemplate = -1;                  // -1: no leader
    int leaderLevel = 0;
};

// "TYPE:COUNT,TYPE:COUNT" or "TEMPLATE:LEVEL"; nullopt when a part is not a number pair.
std::optional<std::vector<std::pair<int, int>>> ParsePairs(const std::string& text) {
    std::vector<std::pair<int, int>> pairs;
    std::size_t at = 0;
    // The bound includes the end of the text, so an empty text or a trailing comma yields an empty
    // part, which is refused for want of a colon: "1:2," fails as a whole.
    while (at <= text.size()) {
        // Without a further comma, find returns npos, the largest value, and min turns it into the
        // end of the text.
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::string part = text.substr(at, comma - at);
        const std::size_t colon = part.find(':');
        if (colon == std::string::npos) return std::nullopt;
        int first = 0, second = 0;
        const char* end = part.data() + part.size();
        auto [p1, e1] = std::from_chars(part.data(), part.data() + colon, first);
        auto [p2, e2] = std::from_chars(part.data() + colon + 1, end, second);
        // Each number must use up its whole side of the colon: "3x:2" stops at the x and is
        // refused, as are an empty side, a negative number and one too large for int. "0:3,2:1"
        // gives the pairs (0, 3) and (2, 1).
        if (e1 != std::errc() || p1 != part.data() + colon || e2 != std::errc() || p2 != end ||
            colon == 0 || first < 0 || second < 0) {
            return std::nullopt;
        }
        pairs.emplace_back(first, second);
        at = comma + 1;
    }
    return pairs;
}

// Makes Save a new city whose expedition has reached scenario.target with the given army.
Status SetUpScenario(DataManager& manager, const Scenario& scenario, PlayerDialogs& dialogs) {
    const GlobalExcel& excel = manager.excel;
    // Checked first because the target later indexes the adventure table.
    if (scenario.target < 0 || scenario.target >= static_cast<int>(excel.adventure.size())) {
        return Error{Format("there is no expedition target {0} (the tables have 0 to {1})",
                            scenario.target, excel.adventure.size() - 1)};
    }
    SaveData& city = manager.Save;
    const int squadSize = excel.Const.armyTeamCount;
    Troops& team = city.armyTeam["adventure"];
    int cell = 0;
    // Squads take the cells in the order given: "0:2,1:1" puts type 0 in cells 0 and 1 and type 1
    // in cell 2.
    for (const auto& [type, count] : scenario.squads) {
        if (type >= static_cast<int>(excel.army.size())) {
            return Error{Format("there is no troop type {0} (the tables have 0 to {1})", type,
                                excel.army.size() - 1)};
        }
        for (int k = 0; k < count; ++k) {
            // Tested before the write, so cell never runs past the board.
            if (cell >= kTeamBoardCells) {
                return Error{Format("a team board holds at most {0} squads", kTeamBoardCells)};
            }
            const ArmyItemFormat& troop = excel.army[static_cast<std::size_t>(type)];
            team.list[static_cast<std::size_t>(cell++)].ResetValue(type, troop.title, squadSize);
            // Soldiers on the board are counted as active in the city too, so the two must grow
            // together.
            city.armyActive[static_cast<std::size_t>(type)] += squadSize;
        }
    }
    // Reached without --squads and also when each count is 0, as in "1:0".
    if (cell == 0) return Error{"the army has no squad: --squads TYPE:COUNT"};
    if (scenario.leaderTemplate >= 0) {
        if (scenario.leaderTemplate >= static_cast<int>(excel.hero.size())) {
            return Error{Format("there is no hero template {0} (the tables have 0 to {1})",
                                scenario.leaderTemplate, excel.hero.size() - 1)};
        }
        // Takes the next free hero number and moves the counter on, so a later hero does not get
        // the same slot.
        const int slot = city.Hero.heroIdMax++;
        Hero& hero = city.Hero.heroes[slot];
        hero.Reset(scenario.leaderTemplate, slot,
                   excel.hero[static_cast<std::size_t>(scenario.leaderTemplate)],
                   manager.services());
        dialogs.mute = true;  // levelling up here is setting the stage, not news
        while (hero.level < scenario.leaderLevel) {
            const int before = hero.level;
            // Gives one point more than is missing: at 20 of 100 that is 81. The aim is read
            // afresh in each round, since it may differ from level to level.
            hero.GotExp(std::max(1, hero.expAim - hero.exp + 1), false, city);
            // Without this the loop would run forever on a hero who can rise no further; the check
            // below then reports the level reached.
            if (hero.level == before) break;
        }
        dialogs.mute = false;
        if (hero.level < scenario.leaderLevel) {
            return Error{Format("the hero stops at level {0}", hero.level)};
        }
        hero.job = 1;
        team.heroSlot = slot;
    }
    city.adventure.SetStart(scenario.target, excel, city.time);
    // The whole march counts as done, which is the state CheckArrived asks of a loaded city.
    city.adventure.nowDistance = city.adventure.allDistance;
    return Status::Ok();
}

// The expedition board's squads, " cell N name×soldiers" each, and the leader.
std::string ArmyText(const SaveData& city) {
    // Uses find because the city is const, and indexing the map would add a missing board.
    const auto board = city.armyTeam.find("adventure");
    if (board == city.armyTeam.end()) return " none";
    const Troops& team = board->second;
    std::string text;
    for (const TroopItem& item : team.list) {
        // An id of -1 marks an empty cell.
        if (item.id == -1) continue;
        text += Format(" cell {0} {1}×{2}", item.index, item.name, item.number);
    }
    // With no hero in that slot the pointer is null and the text ends after the squads.
    if (const Hero* leader = city.Hero.getHeroBySlot(team.heroSlot)) {
        text += Format("; led by {0} (template {1}, level {2})", leader->name, leader->id,
                       leader->level);
    }
    return text;
}

// Checks that the city's expedition has arrived.
Status CheckArrived(const SaveData& city, const std::string& savePath) {
    const AdventureInfo& expedition = city.adventure;
    // An id of -1 means no expedition. This must be ruled out before FightIt, which uses the id to
    // index the adventure table.
    if (expedition.adventureID == -1) {
        return Error{savePath + ": no expedition is under way, so there is no battle"};
    }
    // Only a march that falls short is refused; reaching the full distance exactly counts as
    // arrival.
    if (expedition.nowDistance < expedition.allDistance) {
        return Error{
            Format("{0}: the expedition has marched {1} of its {2} days and has not "
                   "reached its target yet",
                   savePath, expedition.nowDistance, expedition.allDistance)};
    }
    return Status::Ok();
}

struct Outcome {
    // Unfinished is the default, and it is what FightIt returns when the frames run out.
    enum Kind { Victory, Fled, Defeat, Unfinished } kind = Unfinished;
    long long frames = 0;
};

// The leader as the battle begins, to tell afterwards what became of him.
struct LeaderBefore {
    int slot = -1;
    bool present = false;
    std::string name;
    int exp = 0;
};

// The name and experience are copied, not pointed to, because the hero may be gone from the city
// when ReportOutcome looks up the slot again.
LeaderBefore NoteLeader(SaveData& city) {
    LeaderBefore before;
    before.slot = city.armyTeam["adventure"].heroSlot;
    if (const Hero* leader = city.Hero.getHeroBySlot(before.slot)) {
        before.present = true;
        before.name = leader->name;
        before.exp = leader->exp;
    }
    return before;
}

// Turns every spoils card, watches the video when asked, and goes back to the city; with
// out, lists the cards.
void TakeSpoils(battle::Fight& fight, bool video, std::ostream* out) {
    // The cards are turned first, then the video is watched, then the list is written, so it shows
    // the gifts as both steps left them. Going back to the city comes last.
    for (int card = 0; card < static_cast<int>(fight.cards.size()); ++card) {
        fight.OnClickTrophy(card);
    }
    if (video) fight.OnClickAD();
    if (out) {
        // In the amount paid, adding 0.0f turns a negative zero into a plain 0.
        for (const battle::SpoilsCard& card : fight.cards) {
            *out << "card " << card.name << ": " << card.gift.key << " " << card.numberText;
            // What the city is paid, in whole units; a table's Infinity or NaN shows as such.
            *out << " -> " << FixedText(std::floor(card.gift.bound * card.gift.number) + 0.0f, 0)
                 << '\n';
        }
    }
    fight.OnClickBackCity();
}

// Needs a finished battle: a kind other than victory or fled is printed as a defeat. FightIt keeps
// to this by returning before the report when the frames run out.
void ReportOutcome(std::ostream& out, const Outcome& outcome, const battle::Fight& fight,
                   SaveData& city, const LeaderBefore& leader) {
    out << "outcome: "
        << (outcome.kind == Outcome::Victory ? "victory"
            : outcome.kind == Outcome::Fled  ? "fled"
                                             : "defeat")
        << '\n';
    // At 60 frames a second, 5400 frames are shown as 90.00 game seconds.
    out << "frames: " << outcome.frames << " ("
        << FixedText(static_cast<double>(outcome.frames) / 60, 2) << " game seconds)\n";
    out << "fighters left: player " << fight.playerLeft << ", enemy " << fight.enemyLeft << '\n';
    if (!leader.present) {
        out << "leader: none\n";
        return;
    }
    const Hero* after = city.Hero.getHeroBySlot(leader.slot);
    // The order of the tests matters: a missing hero fell, a living one no longer on the board was
    // freed, and one still there leads on.
    const char* fate = !after                                      ? "fell"
                       : city.armyTeam["adventure"].heroSlot == -1 ? "survived, freed"
                                                                   : "leads on";
    out << "leader: " << leader.name << " (slot " << leader.slot << ") " << fate;
    if (after) {
        out << ", experience +" << after->exp - leader.exp << " (level " << after->level << ")";
    }
    out << '\n';
}

// Fights Save's arrived expedition to the end and settles it; with out, tells how it went.
Outcome FightIt(DataManager& manager, const BattleOptions& options, PlayerDialogs& dialogs,
                std::ostream* out) {
    SaveData& city = manager.Save;
    // Taken before the fight is made, while the board and the hero are still as they set out.
    const LeaderBefore leader = NoteLeader(city);
    const int target = city.adventure.adventureID;

    HeadlessApp app;
    app.scene = "Fight";
    HeadlessBattleHost host(options.video);
    battle::BattleView view;
    battle::Fight fight(city, manager.Config, host, view);
    // Pressed once, before the start, for double speed; at speed 1 the button is left alone.
    if (options.speed == 2) fight.OnClickSpeed();
    fight.Start();
    if (out) {
        *out << "battle at target " << target << " ("
             << manager.excel.adventure[static_cast<std::size_t>(target)].title << ")\n";
    }

    Outcome outcome;
    bool fled = false;
    bool cardsTurned = false;
    // The battle ends when the fight asks the host for another scene, not when one side is beaten,
    // so the spoils are still handled inside this loop.
    while (host.scene == "Fight") {
        // Tested before counting, so exactly maxFrames frames are played. The early return skips
        // the report and leaves the kind Unfinished.
        if (outcome.frames >= options.maxFrames) return outcome;
        ++outcome.frames;
        // A battle already decided can no longer be fled, so fled stays false and the true result
        // is reported.
        if (outcome.frames == options.fleeAtFrame && !fight.isGameOver) {
            fled = true;
            fight.OnClickLeave();
        }
        fight.Update(kFrame);
        manager.Update(kFrame, false);  // play time counts in battle; no day passes
        // Answers come after both updates, so a dialog raised in this frame is closed before the
        // next one begins.
        dialogs.AnswerPending();
        // The cards are touched only once ggTime has passed 0.8. The flag keeps the spoils from
        // being taken again if the scene takes further frames to change.
        if (fight.showingSpoils && !cardsTurned && fight.ggTime > 0.8f) {
            TakeSpoils(fight, options.video, out);
            cardsTurned = true;
        }
    }
    // Spoils on show mean victory, whatever else happened. Of the other endings, only one where
    // the leave button was pressed counts as fled.
    outcome.kind = fight.showingSpoils ? Outcome::Victory : fled ? Outcome::Fled : Outcome::Defeat;
    if (out) ReportOutcome(*out, outcome, fight, city, leader);
    return outcome;
}

int RunBattle(const BattleOptions& options, const Scenario& scenario, std::ostream& out,
              std::ostream& err) {
    const int runs = std::max(1, options.runs);
    int victories = 0;
    long long victoryFrames = 0;
    // Each run starts from a new manager and its own seed, so no battle carries over into the
    // next: seed 5 with 3 runs uses 5, 6 and 7.
    for (int run = 0; run < runs; ++run) {
        const bool single = runs == 1;
        // With several runs the dialogs write into this buffer, which is dropped, so only the
        // summary is printed.
        std::ostringstream quiet;
        PlayerDialogs dialogs(single ? out : quiet);
        HeadlessApp app;
        Result<std::unique_ptr<DataManager>> created =
            StartManager(options.tablesPath, options.seed + static_cast<std::uint64_t>(run),
                         single ? options.outPath : "", dialogs, app);
        if (!created) return Refuse(err, created.message());
        DataManager& manager = **created;
        // Both paths must leave Save with an arrived expedition. SetUpScenario makes one; a loaded
        // city is checked for it.
        if (scenario.target >= 0) {
            if (Status ready = SetUpScenario(manager, scenario, dialogs); !ready) {
                return Refuse(err, ready.message());
            }
            if (single) out << "army:" << ArmyText(manager.Save) << '\n';
        } else {
            if (Status loaded = manager.LoadCityFrom(options.savePath); !loaded) {
                return Refuse(err, loaded.message());
            }
            if (Status arrived = CheckArrived(manager.Save, options.savePath); !arrived) {
                return Refuse(err, arrived.message());
            }
        }
        const Outcome outcome = FightIt(manager, options, dialogs, single ? &out : nullptr);
        // One battle without an end stops the whole command, and no win rate is printed even if
        // earlier runs finished.
        if (outcome.kind == Outcome::Unfinished) {
            err << "quillmere-tool: the battle had not ended after " << outcome.frames
                << " frames\n";
            return kBadInput;
        }
        // Only won battles add their frames, since the average below is the time a victory takes.
        if (outcome.kind == Outcome::Victory) {
            ++victories;
            victoryFrames += outcome.frames;
        }
        // Stored after FightIt, so the file holds the settled city. A series of runs writes
        // nothing, as there is no single result to keep.
        if (single && !options.outPath.empty()) {
            if (Status written = manager.StoreSave(); !written) {
                return Refuse(err, written.message());
            }
        }
    }
    if (runs > 1) {
        out << Format("won {0} of {1} battles", victories, runs);
        // Skipping the average when nothing was won also avoids a division by zero. Two victories
        // with 7200 frames in total give 60.0 seconds.
        if (victories > 0) {
            out << Format(", in {0} game seconds on average",
                          FixedText(static_cast<double>(victoryFrames) / victories / 60, 1));
        }
        out << '\n';
    }
    out << std::flush;
    return 0;
}

}  // namespace

// Parsing happens after this function has returned, so the values the options write to are held by
// shared pointers, which the callback copies and keeps alive. exitCode is a plain pointer and must
// stay valid until then.
void AddBattleCommand(CLI::App& app, int* exitCode) {
    auto options = std::make_shared<BattleOptions>();
    auto scenario = std::make_shared<Scenario>();
    auto squads = std::make_shared<std::string>();
    auto leader = std::make_shared<std::string>();
    CLI::App* cmd = app.add_subcommand(
        "battle",
        "Fight an expedition's battle headless and settle it: a city's arrived expedition "
        "(--save) or one built from flags (--target)");
    CLI::Option* save = cmd->add_option("--save", options->savePath, "the city file");
    CLI::Option* target =
        cmd->add_option("--target", scenario->target, "fight at this expedition target")
            ->check(CLI::NonNegativeNumber);
    // Rules out giving both sources of a battle; the callback rules out giving neither.
    save->excludes(target);
    cmd->add_option("--squads", *squads,
                    "with --target: the army, TYPE:COUNT squads of each troop type, placed "
                    "front rows first")
        ->needs(target);
    cmd->add_option("--leader", *leader, "with --target: the leading hero, TEMPLATE:LEVEL")
        ->needs(target);
    AddContentOption(cmd, options->tablesPath);
    cmd->add_option("--seed", options->seed, "seed of the random source (default 0)");
    cmd->add_option("--runs", options->runs,
                    "fight this many battles on the seeds from --seed on and print the win rate")
        ->check(CLI::PositiveNumber);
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
    // Runs once the command line has been parsed. Faults found here are thrown as CLI errors, so
    // they reach the user the same way as the parser's own.
    cmd->callback([=] {
        if (options->savePath.empty() && scenario->target < 0) {
            throw CLI::RequiredError("--save FILE or --target N");
        }
        if (!squads->empty()) {
            auto parsed = ParsePairs(*squads);
            if (!parsed) throw CLI::ValidationError("--squads", "expected TYPE:COUNT,...");
            scenario->squads = std::move(*parsed);
        }
        if (!leader->empty()) {
            auto parsed = ParsePairs(*leader);
            // ParsePairs accepts a list, but only one hero can lead: "3:5" is template 3 at level
            // 5, while "3:5,4:1" is refused.
            if (!parsed || parsed->size() != 1) {
                throw CLI::ValidationError("--leader", "expected TEMPLATE:LEVEL");
            }
            scenario->leaderTemplate = parsed->front().first;
            scenario->leaderLevel = parsed->front().second;
        }
        *exitCode = RunBattle(*options, *scenario, std::cout, std::cerr);
    });
}

}  // namespace qm::tool
