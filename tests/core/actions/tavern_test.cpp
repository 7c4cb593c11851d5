/*
 * Checks the tavern: drawing heroes for money or for an advert, firing them into a shared
 * experience pool and pouring that pool back into a hero. A paid draw takes two steps,
 * CheckNormalDraw quoting a price for the dialog and ConfirmNormalDraw paying that quote if the
 * money is still there. Both kinds of draw go through GetNewHero, which rolls a quality, picks a
 * template and stores the hero under the next slot. The random source is scripted, so each outcome
 * is fixed, and a draw that fails must leave money, cooling and heroes unchanged.
 */
#include "core/actions/tavern.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "support/case_name.h"
#include "support/recording.h"

namespace qm {
namespace {

using test::PrintTo;

using actions::FireResult;
using actions::InjectResult;
using actions::NormalDrawCheck;
using Ranges = std::vector<std::pair<int, int>>;

// The time handed to the draws, so no test depends on the real clock.
constexpr std::int64_t kNow = 1700000000;
// The value a draw price sticks at once the true one no longer fits.
constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();

// The three members are what a draw can touch: the world's tables and random source, the city
// being played and the settings kept beside it.
class Tavern : public ::testing::Test {
protected:
    // Heroes of template 1 under slots 0 .. count-1.
    void Roster(int count) {
        for (int slot = 0; slot < count; ++slot) {
            Hero hero;
            hero.Reset(1, slot, world.excel.hero[1], world.services);
            city.Hero.heroes.insert_or_assign(slot, hero);
        }
        // heroIdMax is the next slot to hand out, so it must lie above every slot in use or a draw
        // would overwrite a hero.
        city.Hero.heroIdMax = count;
    }
    // The next draw rolls `roll` and picks entry `pick` of its quality's list.
    void Script(int roll, int pick) {
        // A draw asks for two numbers in this order, the roll first and then the index into the
        // list, so a test calls Script before each draw it expects to happen.
        world.random.ints = {roll, pick};
        world.random.Forget();
    }

    test::TestWorld world;
    // Needs world to be constructed first, as it takes its services.
    SaveData city{world.services};
    ConfigData config;
};

// heroes is the number owned when the price is asked.
struct CostCase {
    const char* name;
    int heroes;
    std::int64_t cost;
};

class TavernDrawCost : public Tavern, public ::testing::WithParamInterface<CostCase> {};

// The price is 50 * 2^heroes, based on the heroes owned now and not on how many were ever drawn.
TEST_P(TavernDrawCost, DoublesPerHeroWithoutOverflowing) {
    Roster(GetParam().heroes);
    EXPECT_EQ(actions::NormalDrawCost(city.Hero), GetParam().cost);
}

// 26 heroes cost 50 * 2^26 = 3355443200, more than a signed 32-bit number holds. 57 is the last
// count whose price fits in 64 bits, and 58 would need about 1.44e19. The case with 64 matters
// because shifting a 64-bit value by 64 is undefined in C++, so the limit has to be noticed before
// any shift.
INSTANTIATE_TEST_SUITE_P(Tavern, TavernDrawCost,
                         ::testing::Values(CostCase{"None", 0, 50}, CostCase{"One", 1, 100},
                                           CostCase{"Three", 3, 400},
                                           CostCase{"PastThe32BitRange", 26, 3355443200},
                                           CostCase{"Forty", 40, 54975581388800},
                                           CostCase{"LastThatFits", 57, 7205759403792793600},
                                           CostCase{"FirstTooLarge", 58, kMost},
                                           CostCase{"SixtyFour", 64, kMost}),
                         test::CaseName());

// The money would be enough, so it is the cooling that stops the draw, and it does so with an
// empty title: there is nothing to show.
TEST_F(Tavern, DrawCheckIgnoresThePressWhileCooling) {
    city.resource["money"] = 1000;
    city.Hero.normalColling = 1;
    const NormalDrawCheck check = actions::CheckNormalDraw(city);
    EXPECT_EQ(check.kind, NormalDrawCheck::Kind::Cooling);
    EXPECT_EQ(check.Title(), "");
}

// cost is expected for refusals too, because the text that turns the player away quotes it.
struct CheckCase {
    const char* name;
    int heroes;
    float money;
    NormalDrawCheck::Kind kind;
    std::int64_t cost;
};

class DrawCheck : public Tavern, public ::testing::WithParamInterface<CheckCase> {};

// Ask means the player may be asked to confirm; nothing has been paid at that point.
TEST_P(DrawCheck, AsksOnlyWhenTheCostCanBePaid) {
    const CheckCase& c = GetParam();
    Roster(c.heroes);
    city.resource["money"] = c.money;
    const NormalDrawCheck check = actions::CheckNormalDraw(city);
    EXPECT_EQ(check.kind, c.kind);
    EXPECT_EQ(check.cost, c.cost);
}

// Exactly 100 is enough and 99.5 is not rounded up. With 64 heroes even the largest float, far
// above the saturated price, is refused, since that price stands for one that cannot be expressed.
INSTANTIATE_TEST_SUITE_P(
    Draw, DrawCheck,
    ::testing::Values(CheckCase{"ExactlyTheCost", 1, 100, NormalDrawCheck::Kind::Ask, 100},
                      CheckCase{"JustShort", 1, 99.5f, NormalDrawCheck::Kind::Poor, 100},
                      CheckCase{"FortyHeroes", 40, 99999, NormalDrawCheck::Kind::Poor,
                                54975581388800},
                      // A saturated cost stays unpayable even for more money than it says.
                      CheckCase{"SixtyFourHeroes", 64, std::numeric_limits<float>::max(),
                                NormalDrawCheck::Kind::Poor, kMost}),
    test::CaseName());

// Both texts quote the price for one hero, 50 * 2 = 100, and the check itself opens no dialog.
TEST_F(Tavern, DrawCheckTexts) {
    Roster(1);
    city.resource["money"] = 10;
    const NormalDrawCheck poor = actions::CheckNormalDraw(city);
    EXPECT_EQ(poor.Title(), "囊中羞涩");
    EXPECT_EQ(
        poor.Text(),
        "这位贵族阁下，招募英雄需要一些开支，您或许需要准备一下。\n\n（本次需消耗【100金币】，"
        "随拥有的英雄增多，消耗逐渐递增）");
    city.resource["money"] = 100;
    const NormalDrawCheck ask = actions::CheckNormalDraw(city);
    EXPECT_EQ(ask.Title(), "娓娓道来");
    EXPECT_EQ(
        ask.Text(),
        "在简单的自我介绍后，面前的这位英雄表示有些兴趣，但空口白话说的你也有些累了，不如一起吃"
        "顿便餐？还能小小展露一下你的财力。\n\n（需消耗100金币，且随拥有的英雄增多，所需金币会"
        "逐渐递增）");
    EXPECT_TRUE(world.dialogs.popups.empty());
}

struct RollCase {
    const char* name;
    int roll;
    int quality;
};

// The mapping needs neither city nor world, so this suite does without the Tavern fixture.
class DrawOdds : public ::testing::TestWithParam<RollCase> {};

TEST_P(DrawOdds, MapTheRollToAQuality) {
    EXPECT_EQ(actions::QualityForRoll(GetParam().roll), GetParam().quality);
}

// Tests both ends of each band. Of 1000 rolls, 720 give quality 1, 189 give 2, 63 give 3, 21 give
// 4 and 7 give 5, which adds up to 1000, so no roll is left without a quality.
INSTANTIATE_TEST_SUITE_P(Draw, DrawOdds,
                         ::testing::Values(RollCase{"R1", 1, 1}, RollCase{"R720", 720, 1},
                                           RollCase{"R721", 721, 2}, RollCase{"R909", 909, 2},
                                           RollCase{"R910", 910, 3}, RollCase{"R972", 972, 3},
                                           RollCase{"R973", 973, 4}, RollCase{"R993", 993, 4},
                                           RollCase{"R994", 994, 5}, RollCase{"R1000", 1000, 5}),
                         test::CaseName());

// Roll 972 is the last that gives quality 3, and index 1 of the list 3, 6 is template 6.
TEST_F(Tavern, DrawAddsTheTemplatePickedFromTheRolledQualityUnderTheNextSlot) {
    Roster(2);
    // Two heroes are present but slot 7 comes next, so a hero fired earlier can never share a slot
    // with a new one.
    city.Hero.heroIdMax = 7;  // slots are never reused
    Script(972, 1);           // quality 3 lists templates 3 and 6
    const actions::HeroDraw draw =
        actions::GetNewHero(city, config, actions::DrawKind::Normal, kNow);
    // The roll spans 1 to 1000 with both ends included. The second range ends at the list size
    // minus one, so it follows the table.
    EXPECT_EQ(world.random.intRanges, (Ranges{{1, 1000}, {0, 1}}));
    ASSERT_EQ(draw.slot, 7);
    EXPECT_EQ(city.Hero.heroIdMax, 8);
    const Hero* hero = city.Hero.getHeroBySlot(7);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->id, 6);
    EXPECT_EQ(hero->slot, 7);
    EXPECT_EQ(hero->level, 0);
    EXPECT_EQ(city.Hero.heroes.size(), 3u);
    // A successful draw stamps the time it was given into the settings.
    EXPECT_EQ(config.checkUpdate, kNow);
}

// settingsChanged is true just for a draw that cleared a flag, which tells the caller whether the
// settings differ. Four draws in a row succeed, so GetNewHero does not hold back for cooling; the
// functions around it do.
TEST_F(Tavern, DrawClearsTheFirstHeroFlagsOnce) {
    Script(1, 0);
    EXPECT_TRUE(actions::GetNewHero(city, config, actions::DrawKind::Normal, kNow).settingsChanged);
    EXPECT_FALSE(config.firstHero);
    EXPECT_TRUE(config.firstHeroFiveStar);  // a quality-1 hero leaves it

    Script(1, 0);
    EXPECT_FALSE(
        actions::GetNewHero(city, config, actions::DrawKind::Normal, kNow).settingsChanged);

    // Roll 1000 gives quality 5, which clears the second flag, and an advert draw counts for it
    // just as a paid one would.
    Script(1000, 0);
    EXPECT_TRUE(actions::GetNewHero(city, config, actions::DrawKind::Advert, kNow).settingsChanged);
    EXPECT_FALSE(config.firstHeroFiveStar);

    Script(1000, 0);
    EXPECT_FALSE(
        actions::GetNewHero(city, config, actions::DrawKind::Advert, kNow).settingsChanged);
    EXPECT_EQ(city.Hero.heroes.size(), 4u);
}

// 130 - 100 = 30 money remains, and the paid draw's cooling starts while the advert's stays at 0.
TEST_F(Tavern, ConfirmedNormalDrawPaysTheQuotedCostAndCools) {
    Roster(1);
    city.resource["money"] = 130;
    Script(5, 0);
    const actions::HeroDraw draw = actions::ConfirmNormalDraw(city, config, 100, kNow);
    EXPECT_FALSE(draw.poor);
    EXPECT_FLOAT_EQ(city.resource["money"], 30);
    EXPECT_EQ(city.Hero.normalColling, actions::kCoolingUnit);
    EXPECT_EQ(city.Hero.ADColling, 0);
    EXPECT_EQ(draw.slot, 1);
    // Draws are counted twice, in the city and in the settings, and the two must move together.
    EXPECT_EQ(city.heroExtract, 1);
    EXPECT_EQ(config.heroExtract, 1);
    EXPECT_EQ(city.heroExtractByAD, 0);
    EXPECT_EQ(config.heroExtractByAD, 0);
    // Two heroes now, so 50 * 4.
    EXPECT_EQ(actions::NormalDrawCost(city.Hero), 200);

    // Pressed again while it cools, a stray confirmation changes nothing.
    city.resource["money"] = 1000;
    // The money covers the quote of 200, so the refusal comes from the cooling. A double click
    // therefore cannot buy two heroes.
    EXPECT_FALSE(actions::ConfirmNormalDraw(city, config, 200, kNow).ok());
    EXPECT_FLOAT_EQ(city.resource["money"], 1000);
    EXPECT_EQ(city.Hero.heroes.size(), 2u);
}

// The dialog may stay open for a while, so the money is checked again on confirming, and against
// the price the player saw.
TEST_F(Tavern, ConfirmedNormalDrawChecksTheMoneyAgainstTheQuotedCost) {
    Roster(1);
    city.resource["money"] = 99.5f;  // upkeep ran while the question was open
    Script(5, 0);
    const actions::HeroDraw draw = actions::ConfirmNormalDraw(city, config, 100, kNow);
    EXPECT_TRUE(draw.poor);
    EXPECT_FALSE(draw.ok());
    // The refusal is built from the same quote, so the player reads the text that CheckNormalDraw
    // would have given.
    EXPECT_EQ(draw.Refusal(100).Title(), "囊中羞涩");
    EXPECT_NE(draw.Refusal(100).Text().find("【100金币】"), std::string::npos);
    EXPECT_FLOAT_EQ(city.resource["money"], 99.5f);
    EXPECT_EQ(city.Hero.normalColling, 0);
    EXPECT_EQ(city.Hero.heroes.size(), 1u);
    EXPECT_EQ(city.heroExtract, 0);
    // Still 0, so the refusal came before the hero was drawn and not after.
    EXPECT_EQ(config.checkUpdate, 0);

    // Exactly the quoted cost is enough.
    city.resource["money"] = 100;
    EXPECT_TRUE(actions::ConfirmNormalDraw(city, config, 100, kNow).ok());
    EXPECT_FLOAT_EQ(city.resource["money"], 0);
}

// 30 money is below even the cheapest price of 50, so this passes only if the advert draw never
// looks at the money.
TEST_F(Tavern, WatchedAdDrawIsFreeAndStartsOnlyItsCooling) {
    city.resource["money"] = 30;
    Script(5, 0);
    const actions::HeroDraw draw = actions::WatchedAdDraw(city, config, kNow);
    EXPECT_EQ(draw.slot, 0);
    EXPECT_FLOAT_EQ(city.resource["money"], 30);
    EXPECT_EQ(city.Hero.ADColling, actions::kCoolingUnit);
    EXPECT_EQ(city.Hero.normalColling, 0);
    EXPECT_EQ(city.heroExtractByAD, 1);
    EXPECT_EQ(config.heroExtractByAD, 1);
    EXPECT_EQ(city.heroExtract, 0);
    EXPECT_EQ(config.heroExtract, 0);
    EXPECT_EQ(actions::GetTimeText(actions::kCoolingUnit), "365 天后可用");
}

// Roll 800 falls into quality 2, whose list has just been emptied. The failure must come before
// anything is written: no slot is used up and the first-hero flag stays for a later draw.
TEST_F(Tavern, DrawWithoutATemplateOfTheQualityChangesNothing) {
    test::LogCapture log;
    world.excel.heroQualityList[2].clear();
    Script(800, 0);
    const actions::HeroDraw draw =
        actions::GetNewHero(city, config, actions::DrawKind::Normal, kNow);
    EXPECT_EQ(draw.slot, -1);
    EXPECT_TRUE(city.Hero.heroes.empty());
    EXPECT_EQ(city.Hero.heroIdMax, 0);
    EXPECT_TRUE(config.firstHero);
    EXPECT_EQ(config.checkUpdate, 0);
    EXPECT_EQ(city.heroExtract, 0);
    EXPECT_TRUE(log.Contains(log::Level::Error, "品质 2"));
}

// No hero came out: neither draw pays nor starts its cooling.
TEST_F(Tavern, DrawsThatFailPayNothingAndDoNotCool) {
    city.resource["money"] = 500;
    world.excel.heroQualityList[1].clear();
    // Both kinds run on the same city. That works because a failed draw starts no cooling; if the
    // first one did, it would show in the checks at the end.
    for (const bool advert : {false, true}) {
        SCOPED_TRACE(advert);
        test::LogCapture log;
        Script(5, 0);
        const actions::HeroDraw draw = advert ? actions::WatchedAdDraw(city, config, kNow)
                                              : actions::ConfirmNormalDraw(city, config, 50, kNow);
        EXPECT_FALSE(draw.ok());
        // poor stays false, so the caller does not blame the player's purse for a missing
        // template.
        EXPECT_FALSE(draw.poor);
        EXPECT_TRUE(log.Contains(log::Level::Error, "品质 1"));
    }
    // Hero ids used up.
    world.excel.heroQualityList[1] = {1};
    // Handing out this slot would need heroIdMax + 1, which overflows an int, so the draw has to
    // stop first.
    city.Hero.heroIdMax = std::numeric_limits<int>::max();
    Script(5, 0);
    EXPECT_FALSE(actions::ConfirmNormalDraw(city, config, 50, kNow).ok());
    Script(5, 0);
    EXPECT_FALSE(actions::WatchedAdDraw(city, config, kNow).ok());
    EXPECT_FLOAT_EQ(city.resource["money"], 500);
    EXPECT_EQ(city.Hero.normalColling, 0);
    EXPECT_EQ(city.Hero.ADColling, 0);
    EXPECT_TRUE(city.Hero.heroes.empty());
}

// full says whether the pool had to be cut at its limit, which is when the player gets a warning.
struct FireCase {
    const char* name;
    int pool;
    int level;
    int poolAfter;
    bool full;
};

class TavernFire : public Tavern, public ::testing::WithParamInterface<FireCase> {};

// A fired hero is worth level * 100 + 100 experience, and the pool holds at most 100000.
TEST_P(TavernFire, TurnsTheHeroIntoPoolExperience) {
    const FireCase& c = GetParam();
    Roster(2);
    // Slot 1 exists because Roster(2) filled slots 0 and 1.
    city.Hero.heroes.find(1)->second.level = c.level;
    city.expPool = c.pool;
    const FireResult result = actions::FireHero(city, 1);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(city.expPool, c.poolAfter);
    EXPECT_EQ(result.poolFull, c.full);
    EXPECT_EQ(result.Title(), c.full ? "经验池爆满" : "");
    EXPECT_EQ(result.Text(), c.full ? "装不下了大人！快用掉一些经验，这太浪费了。" : "");
    EXPECT_EQ(city.Hero.getHeroBySlot(1), nullptr);
    EXPECT_NE(city.Hero.getHeroBySlot(0), nullptr);
    EXPECT_TRUE(world.dialogs.popups.empty());  // the caller shows the alert
}

// 99700 + 300 lands exactly on the limit and loses nothing, so it is not full. 99999 + 400 is cut
// to 100000 and reported. At the largest int level, level * 100 no longer fits an int, and a
// wrapped result could drain the pool instead of filling it.
INSTANTIATE_TEST_SUITE_P(Tavern, TavernFire,
                         ::testing::Values(FireCase{"LevelZero", 0, 0, 100, false},
                                           FireCase{"UpToTheLimit", 99700, 2, 100000, false},
                                           FireCase{"PastTheLimit", 99999, 3, 100000, true},
                                           FireCase{"HugeLevel", 0, std::numeric_limits<int>::max(),
                                                    100000, true}),
                         test::CaseName());

// The hero in slot 1 is the one being fired, so leader says whether it is he, somebody else or
// nobody (-1) who leads the team.
struct LeaderCase {
    const char* name;
    int leader;     // slot leading the expedition team
    int adventure;  // adventureID
    bool fired;
    int leaderAfter;
};

class TavernFireLeader : public Tavern, public ::testing::WithParamInterface<LeaderCase> {};

// Firing the leader of a running expedition would leave the team pointing at a slot with no hero,
// so he is kept. At home he may go, and the team's slot is cleared to -1 together with him.
TEST_P(TavernFireLeader, TheMarchingLeaderStaysAndAtHomeTheTeamLosesHim) {
    const LeaderCase& c = GetParam();
    Roster(2);
    city.armyTeam["adventure"].heroSlot = c.leader;
    city.adventure.adventureID = c.adventure;
    const FireResult result = actions::FireHero(city, 1);
    EXPECT_EQ(result.ok(), c.fired);
    EXPECT_EQ(city.Hero.getHeroBySlot(1) == nullptr, c.fired);
    // A level 0 hero brings 100 experience, and a refused firing brings none.
    EXPECT_EQ(city.expPool, c.fired ? 100 : 0);
    EXPECT_EQ(city.armyTeam["adventure"].heroSlot, c.leaderAfter);
    EXPECT_EQ(city.adventure.adventureID, c.adventure);
    if (!c.fired) {
        EXPECT_EQ(result.kind, FireResult::Kind::LeadsMarch);
        EXPECT_EQ(result.Title(), "正在出征");
        EXPECT_NE(result.Text().find("率领远征队"), std::string::npos);
    }
}

// With slot 0 leading the march, firing slot 1 is allowed and the team keeps its leader, so the
// refusal depends on the hero and not just on the march.
INSTANTIATE_TEST_SUITE_P(Tavern, TavernFireLeader,
                         ::testing::Values(LeaderCase{"LeaderOnTheMarch", 1, 2, false, 1},
                                           LeaderCase{"LeaderAtHome", 1, -1, true, -1},
                                           LeaderCase{"AnotherLeadsTheMarch", 0, 2, true, 0},
                                           LeaderCase{"NoLeader", -1, -1, true, -1}),
                         test::CaseName());

// Without this check a click on a hero already gone would still pay experience into the pool.
TEST_F(Tavern, FiringAnEmptySlotDoesNothing) {
    Roster(1);
    city.expPool = 50;
    const FireResult result = actions::FireHero(city, 4);
    EXPECT_EQ(result.kind, FireResult::Kind::Missing);
    EXPECT_FALSE(result.poolFull);
    EXPECT_EQ(city.expPool, 50);
    EXPECT_EQ(city.Hero.heroes.size(), 1u);
}

// The pool is the stock before the call; title and text are empty on success.
struct InjectCase {
    const char* name;
    int pool;
    int slot;
    InjectResult::Kind kind;
    std::string title;
    std::string text;
};

class TavernInject : public Tavern, public ::testing::WithParamInterface<InjectCase> {};

// Experience moves in portions of exactly 100: what leaves the pool arrives at the hero, or
// neither side changes.
TEST_P(TavernInject, PoursAHundredFromThePool) {
    const InjectCase& c = GetParam();
    Roster(1);
    city.expPool = c.pool;
    const InjectResult result = actions::Inject(city, c.slot);
    EXPECT_EQ(result.kind, c.kind);
    EXPECT_EQ(result.Title(), c.title);
    EXPECT_EQ(result.Text(), c.text);
    // Always the hero in slot 0, so the missing-hero case also proves that no other hero received
    // the experience.
    const Hero& hero = city.Hero.heroes.find(0)->second;
    if (result.ok()) {
        EXPECT_EQ(city.expPool, c.pool - 100);
        EXPECT_EQ(hero.exp, 100);
        ASSERT_EQ(world.dialogs.popups.size(), 1u);  // the hero's own toast
        EXPECT_EQ(world.dialogs.popups[0].text, "经验已获得！");
    } else {
        EXPECT_EQ(city.expPool, c.pool);
        EXPECT_EQ(hero.exp, 0);
        EXPECT_TRUE(world.dialogs.popups.empty());
    }
}

// The formula quoted to the player is the one that firing uses, so the two have to change
// together.
const std::string kEmpty =
    "经验池里的经验不足了，建议您这边解雇三五百个英雄，来适当缓解一下这个问题（奸笑）。\n\n每个被"
    "解雇的英雄会转化为【级别 * 100 + 100 经验】，注入到经验池。";
const std::string kStale = "这应该是一个 bug，不过可以通过重新进入游戏来解决。";

// 100 is the least that works and leaves the pool at 0, while 99 is refused instead of pouring a
// smaller portion. When both the pool is short and the hero is missing, the pool is reported,
// because it is checked first.
INSTANTIATE_TEST_SUITE_P(
    Tavern, TavernInject,
    ::testing::Values(
        InjectCase{"ExactlyAHundred", 100, 0, InjectResult::Kind::Injected, "", ""},
        InjectCase{"NinetyNine", 99, 0, InjectResult::Kind::PoolEmpty, "经验池枯竭", kEmpty},
        InjectCase{"MissingHero", 500, 3, InjectResult::Kind::Missing, "数据残留", kStale},
        InjectCase{"PoolBeforeHero", 99, 3, InjectResult::Kind::PoolEmpty, "经验池枯竭", kEmpty}),
    test::CaseName());

// Owning is looked up by template and not by slot: template 3 sits in slot 0 here. Template 6 is
// owned as well but lies outside 1 to 5, so it answers false.
TEST_F(Tavern, StarHeroesLightUpForTemplatesOneToFiveOnly) {
    Hero three;
    three.Reset(3, 0, world.excel.hero[3], world.services);
    Hero six;
    six.Reset(6, 1, world.excel.hero[6], world.services);
    city.Hero.heroes.insert_or_assign(0, three);
    city.Hero.heroes.insert_or_assign(1, six);
    EXPECT_TRUE(actions::StarHeroOwned(city.Hero, 3));
    EXPECT_FALSE(actions::StarHeroOwned(city.Hero, 4));
    EXPECT_FALSE(actions::StarHeroOwned(city.Hero, 6));
    ASSERT_TRUE(actions::FireHero(city, 0).ok());
    // The answer follows the heroes present now, so it goes out again once the last hero of that
    // template is fired.
    EXPECT_FALSE(actions::StarHeroOwned(city.Hero, 3));
}

}  // namespace
}  // namespace qm
