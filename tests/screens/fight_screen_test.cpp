#include "screens/fight_screen.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/battle/fight.h"
#include "core/io/save_text.h"
#include "support/game_world.h"
#include "support/tool_runner.h"
#include "ui/layout_check.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using battle::Belong;

// The battle scene opened on a new city's test battle (five squads against target 0).
struct Scene {
    explicit Scene(float scale = 1) : d(scale), world(d) {}
    Fight& Open() {
        world.Open("Fight");
        scene = d.ui().root()->PanelAs<Fight>();
        EXPECT_NE(scene, nullptr);
        return *scene;
    }
    battle::Fight& model() { return scene->battle(); }
    // A hero of template 2 leads the team.
    void Lead(const std::string& name) {
        SaveData& city = world.data->Save;
        Hero leader;
        leader.Reset(2, 0, world.data->services().excel.hero[2], world.data->services());
        leader.name = name;
        leader.job = 1;
        city.Hero.heroes.insert_or_assign(0, leader);
        city.armyTeam["adventure"].heroSlot = 0;
    }
    // Takes every fighter of a side off the board, as the model does with the fallen.
    void Kill(Belong side) {
        const std::vector<battle::FightArmyItem*> living = model().armyList;
        for (battle::FightArmyItem* f : living) {
            if (f->belong != side) continue;
            f->hp = 0;
            model().RemoveFighter(*f);
        }
    }
    void Win() {
        Kill(Belong::Enemy);
        ASSERT_TRUE(model().GameOver(false));
        d.Frame();
    }
    ui::Node& FighterNode(int uid) { return *d.ui().root()->Find("Fighter" + std::to_string(uid)); }
    std::string Problems() {
        std::string all;
        for (const std::string& p : ui::CheckLayout(*d.ui().root()))
            all += "\n  " + p;
        return all;
    }

    test::UiDriver d;
    test::GameWorld world;
    Fight* scene = nullptr;
};

TEST(FightScene, DrawsEveryFighterWhereTheModelPutsIt) {
    Scene s;
    Fight& f = s.Open();
    const battle::Fight& m = s.model();
    ASSERT_FALSE(m.armyList.empty());
    ASSERT_EQ(f.fighters().size(), m.armyList.size());
    int players = 0;
    for (const battle::FightArmyItem* item : m.armyList) {
        ui::Node& node = s.FighterNode(item->uid);
        EXPECT_TRUE(node.ShownInTree());
        const ui::Point at = Fight::ToCanvas(item->position);
        EXPECT_NEAR(node.rect().x, at.x, 0.5f);  // laid out in whole pixels
        EXPECT_NEAR(node.rect().y, at.y, 0.5f);
        players += item->belong == Belong::Player ? 1 : 0;
    }
    EXPECT_GT(players, 0);
    EXPECT_EQ(s.d.Text("FightLeaderName"), "无人统领");  // a new city has no leader
    EXPECT_TRUE(s.d.Has("FightFlee"));
}

// The battle plays on its own: fighters walk (their nodes follow the model), blows show a
// number that rises and fades, and the fallen fade away.
TEST(FightScene, AnimatesMovesBlowsAndDeathsFromTheEvents) {
    Scene s;
    Fight& f = s.Open();
    std::vector<battle::Vec2> start;
    for (const Fight::FighterView& v : f.fighters())
        start.push_back(v.position);
    std::vector<battle::Vec2> last = start;
    std::vector<battle::Vec2> home;
    for (const Fight::FighterView& v : f.fighters())
        home.push_back(v.home);
    int arrivals = 0;
    const ui::Node& marker = *s.d.ui().root()->Find("FightMarker");
    bool moved = false;
    bool turned = false;
    bool numberShown = false;
    bool someoneFell = false;
    for (int frame = 0; frame < 60 * 120 && !(numberShown && someoneFell); ++frame) {
        s.d.Frame();
        for (std::size_t uid = 0; uid < f.fighters().size(); ++uid) {
            const Fight::FighterView& v = f.fighters()[uid];
            const ui::Point at = Fight::ToCanvas(v.position);
            if (v.dying < 0) {
                EXPECT_NEAR(v.parts.node->rect().x, at.x, 0.5f);
                EXPECT_NEAR(v.parts.node->rect().y, at.y, 0.5f);
            }
            // Leaving a cell sideways turns it that way; stepping back into it does not.
            const float dx = v.position.x - last[uid].x;
            const auto offCentre = [](float x) { return std::abs(x - std::round(x)); };
            if (std::abs(dx) > 1e-3f && offCentre(v.position.x) > offCentre(last[uid].x)) {
                EXPECT_EQ(v.parts.picture->flipX, dx < 0) << "fighter " << uid;
                turned = true;
            }
            last[uid] = v.position;
            // The marker stands on the cell being entered, so on it when the fighter arrives.
            if (!(v.home == home[uid])) {
                const ui::Point cell = Fight::ToCanvas(v.home);
                EXPECT_NEAR(marker.rect().x, cell.x, 0.5f);
                EXPECT_NEAR(marker.rect().y, cell.y, 0.5f);
                EXPECT_TRUE(marker.visible);
                home[uid] = v.home;
                ++arrivals;
            }
            moved = moved || !(v.position == start[uid]);
            // The bar shows what the model's fighter has left.
            for (const battle::FightArmyItem* m : s.model().armyList) {
                if (m->uid != static_cast<int>(uid)) continue;
                EXPECT_FLOAT_EQ(v.parts.bar->fillAmount,
                                m->barValue / static_cast<float>(m->barMax));
            }
            if (v.hurt >= 0 && v.parts.damageNode->visible) {
                numberShown = true;
                EXPECT_FALSE(v.parts.damage->text.empty());
            }
            if (v.dying >= Fight::kDeathSeconds + Fight::kDamageSeconds) {
                someoneFell = true;
                EXPECT_FALSE(v.parts.node->visible);
            }
        }
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(turned);
    EXPECT_GT(arrivals, 0);
    EXPECT_TRUE(numberShown);
    EXPECT_TRUE(someoneFell);
}

// Opened without an expedition the scene still has a battle: at target 0, with the squads
// already placed, or five when there are none.
TEST(FightScene, WithoutAnExpeditionATestBattleOpens) {
    for (const bool placed : {false, true}) {
        SCOPED_TRACE(placed ? "a squad placed" : "an empty team");
        Scene s;
        SaveData& city = s.world.data->Save;
        ASSERT_EQ(city.adventure.adventureID, -1);
        if (placed) city.armyTeam["adventure"].list[7].ResetValue(1, "弓手", 5);
        s.Open();
        EXPECT_EQ(city.adventure.adventureID, 0);
        int players = 0;
        for (const battle::FightArmyItem* f : s.model().armyList)
            players += f->belong == Belong::Player ? 1 : 0;
        EXPECT_EQ(players, placed ? 1 : 5);
    }
}

// The arrow is drawn as the model turns it: its right-hand axis points back along its flight,
// so the head leads.
TEST(FightScene, TheArrowPointsWhereItFlies) {
    Scene s;
    s.Open();
    ui::Node& node = *s.d.ui().root()->Find("FightProjectile");
    const auto* arrow = node.As<ProjectileArrow>();
    ASSERT_NE(arrow, nullptr);
    int checked = 0;
    bool flying = false;
    ui::Point from;  // where the shot in flight was first drawn
    for (int frame = 0; frame < 60 * 120 && checked < 20; ++frame) {
        s.d.Frame();
        if (!node.visible) {
            flying = false;
            continue;
        }
        if (!flying) {
            flying = true;
            from = node.rect().Center();
            continue;
        }
        // Over a few pixels, so the whole-pixel layout does not bend the direction.
        const ui::Point flown = node.rect().Center() - from;
        const float length = std::hypot(flown.x, flown.y);
        if (length < 12) continue;
        const float along = flown.x * std::cos(arrow->angle) + flown.y * std::sin(arrow->angle);
        EXPECT_LT(along, -0.95f * length);
        ++checked;
    }
    EXPECT_GT(checked, 0);  // some archer shot
}

// The battle's music loops from the start; a blow plays its effect, and the end stops the
// music for its own.
TEST(FightScene, PlaysTheBattlesMusicAndEffects) {
    Scene s;
    test::RecordingAudio& audio = s.world.audio;
    const SoundManager& sound = *s.world.sound;
    s.Open();
    const auto& music = audio.state(ui::AudioChannel::Music);
    EXPECT_TRUE(music.playing);
    EXPECT_TRUE(music.loop);
    EXPECT_EQ(music.clip, sound.musicClips[1]);
    EXPECT_EQ(audio.state(ui::AudioChannel::Effects).clip, sound.soundClips[0]);
    bool struck = false;
    for (int frame = 0; frame < 60 * 60 && !struck; ++frame) {
        s.d.Frame();
        for (const Fight::FighterView& v : s.scene->fighters())
            struck = struck || v.hurt >= 0;
    }
    ASSERT_TRUE(struck);
    EXPECT_EQ(audio.state(ui::AudioChannel::Effects).clip, sound.soundClips[2]);
    s.Win();
    EXPECT_FALSE(audio.state(ui::AudioChannel::Music).playing);
    EXPECT_EQ(audio.state(ui::AudioChannel::Effects).clip, sound.soundClips[1]);
}

TEST(FightScene, SpaceTogglesTheSpeed) {
    Scene s;
    s.Open();
    s.d.Key(SDLK_SPACE);
    EXPECT_EQ(s.model().speedBound, 2);
    EXPECT_EQ(s.d.Text("FightSpeed"), "倍速：2x");
    s.d.Click("FightSpeed");
    EXPECT_EQ(s.model().speedBound, 1);
    EXPECT_EQ(s.d.Text("FightSpeed"), "倍速：1x");
}

TEST(FightScene, AFleeAskedBeforeTheEndIsIgnoredAfterIt) {
    Scene s;
    s.Open();
    s.d.Click("FightFlee");
    ASSERT_TRUE(s.d.Has("Confirm"));
    s.Win();
    EXPECT_FALSE(s.d.Has("FightFlee"));
    s.d.Click("Alert/Close");  // the victory alert, over the question
    s.d.Frame();
    ASSERT_TRUE(s.d.Has("FightSpoils"));
    s.d.Click("Confirm/Sure");
    s.d.Frame();
    EXPECT_FALSE(s.d.Has("Alert"));  // no defeat
    EXPECT_TRUE(s.d.Has("FightSpoils"));
    EXPECT_EQ(s.world.data->Save.adventure.lockID, 1);  // the win stands
}

TEST(FightScene, FleeingEndsInDefeatAndGoesHome) {
    Scene s;
    s.Open();
    s.d.Click("FightFlee");
    s.d.Click("Confirm/Sure");
    s.d.Frame();
    EXPECT_EQ(s.d.Text("Alert/Title"), "战败...");
    EXPECT_FALSE(s.d.Has("FightFlee"));
    s.d.Click("Alert/Close");
    s.d.Frame(2);
    EXPECT_EQ(s.d.ui().ActiveScene(), "City");
}

// A victory: the cards are dealt, turn only after 0.8 s and fade in; a watched video
// multiplies them, and going home pays them.
TEST(FightScene, SpoilsTurnMultiplyAndArePaid) {
    Scene s;
    s.Open();
    s.Win();
    s.d.Click("Alert/Close");
    s.d.Frame();
    ASSERT_TRUE(s.d.Has("FightSpoils"));
    EXPECT_FALSE(s.d.Has("FightBoard"));
    ui::Node& card = s.d.Get("FightSpoils/Card0");
    s.d.Click(card);
    EXPECT_TRUE(s.d.Has("FightSpoils/Card0/Unknown"));  // too early
    s.d.Frame(60);
    s.d.Click(card);
    EXPECT_FALSE(s.d.Has("FightSpoils/Card0/Unknown"));
    s.d.Frame(3);
    EXPECT_GT(card.opacity, 0);
    EXPECT_LT(card.opacity, 0.1f);  // fading in slowly

    s.d.Click("FightVideo");
    EXPECT_FALSE(s.d.Has("FightVideo"));
    s.world.video.Watch();
    s.d.Frame();
    const std::vector<battle::SpoilsCard> cards = s.model().cards;
    ASSERT_FALSE(cards.empty());
    EXPECT_NE(s.d.Text("FightSpoils/Card0/Card/Number").find(" x "), std::string::npos);

    SaveData& city = s.world.data->Save;
    const float money = city.resource["money"];
    s.d.Click("FightBackCity");
    s.d.Frame(2);
    EXPECT_EQ(s.d.ui().ActiveScene(), "City");
    ASSERT_EQ(cards[0].gift.key, "money");
    EXPECT_FLOAT_EQ(city.resource["money"] - money,
                    std::floor(cards[0].gift.number * cards[0].gift.bound));
}

TEST(FightScene, AVideoEndingAfterTheSceneHasGonePaysNothing) {
    Scene s;
    s.Open();
    s.Win();
    s.d.Click("Alert/Close");
    s.d.Frame();
    s.d.Click("FightVideo");
    ASSERT_TRUE(s.world.video.playing());
    s.world.Open("City");
    s.world.video.Watch();  // must not reach the battle that is gone
    EXPECT_EQ(s.d.ui().ActiveScene(), "City");
}

class FightLayout : public ::testing::TestWithParam<float> {};

TEST_P(FightLayout, BattleAndSpoilsShowNothingBroken) {
    const float scale = GetParam();
    const std::string at = scale > 1 ? "-200" : "-100";
    Scene s(scale);
    s.Lead("赵甲");
    s.Open();
    EXPECT_EQ(s.d.Text("FightLeaderName"), "赵甲");
    s.d.Frame(90);
    EXPECT_EQ(s.Problems(), "");
    s.d.Shot("fight-battle" + at);
    ui::Node& arrow = *s.d.ui().root()->Find("FightProjectile");
    for (int frame = 0; frame < 60 * 60 && !arrow.visible; ++frame)
        s.d.Frame();
    s.d.Frame(8);
    s.d.Shot("fight-shot" + at);
    s.d.Click("FightFlee");
    s.d.Frame();
    EXPECT_NE(s.d.Text("Confirm/Card/Info").find("赵甲悄声对你说"), std::string::npos);
    EXPECT_EQ(s.Problems(), "");
    s.d.Shot("fight-flee" + at);
    s.d.Click("Confirm/Cancel");
    s.Win();
    EXPECT_FALSE(s.d.Has("FightControls"));
    EXPECT_EQ(s.Problems(), "");
    s.d.Shot("fight-victory" + at);
    s.d.Click("Alert/Close");
    s.d.Frame(60);
    s.d.Click("FightSpoils/Card0");
    s.d.Frame(600);
    EXPECT_EQ(s.Problems(), "");
    s.d.Shot("fight-spoils" + at);
}

TEST_P(FightLayout, TheDefeatAlertShowsWhole) {
    const float scale = GetParam();
    Scene s(scale);
    s.Open();
    s.Kill(Belong::Player);
    ASSERT_TRUE(s.model().GameOver(false));
    s.d.Frame();
    EXPECT_EQ(s.d.Text("Alert/Title"), "战败...");
    EXPECT_EQ(s.Problems(), "");
    s.d.Shot(std::string("fight-defeat") + (scale > 1 ? "-200" : "-100"));
}

INSTANTIATE_TEST_SUITE_P(Scales, FightLayout, ::testing::Values(1.0f, 2.0f));

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Quitting the game in the battle scene, in a data folder of its own: the city's expedition
// has arrived at target 0 with two squads of militia (a real battle, not the test one).
class QuitInBattle : public ::testing::Test {
protected:
    QuitInBattle() : world(d, 1, dir.path()) {
        SaveData& city = world.data->Save;
        const GlobalExcel& excel = world.data->services().excel;
        city.adventure.SetStart(0, excel, city.time);
        city.adventure.nowDistance = city.adventure.allDistance;
        Troops& team = city.armyTeam["adventure"];
        for (std::size_t cell = 0; cell < 2; ++cell)
            team.list[cell].ResetValue(1, excel.army[1].title, excel.Const.armyTeamCount);
        world.Open("Fight");  // writes the city as it is before the battle
        scene = d.ui().root()->PanelAs<Fight>();
        before = Bytes(world.data->cityFile());
    }
    static std::string Bytes(const std::filesystem::path& file) {
        Result<std::string> bytes = ReadFileBytes(file);
        return bytes ? *bytes : std::string("(missing)");
    }
    void Win() {
        const std::vector<battle::FightArmyItem*> living = scene->battle().armyList;
        for (battle::FightArmyItem* f : living) {
            if (f->belong != Belong::Enemy) continue;
            f->hp = 0;
            scene->battle().RemoveFighter(*f);
        }
        ASSERT_TRUE(scene->battle().GameOver(false));
        d.Frame();
    }
    Result<SaveData> Written() {
        return ReadCityFile(world.data->cityFile(), world.data->services());
    }

    test::ScratchDir dir{"quit-in-battle"};
    test::UiDriver d;
    test::GameWorld world;
    Fight* scene = nullptr;
    std::string before;
};

TEST_F(QuitInBattle, DuringTheFightTheFileKeepsTheCityOfBeforeTheBattle) {
    ASSERT_NE(scene, nullptr);
    d.Frame(30);  // the battle runs and the city's clock of play with it
    world.data->OnApplicationQuit();
    EXPECT_EQ(Bytes(world.data->cityFile()), before);
}

// A victory whose alert is still open: the cards are dealt, all paid, the win counted in the
// city and in the settings, and both files written.
TEST_F(QuitInBattle, AfterAVictoryTheSpoilsArePaidAndTheWinCountedBeforeWriting) {
    ASSERT_NE(scene, nullptr);
    const OrderedMap<std::string, float> stock = world.data->Save.resource;
    const float area = world.data->Save.area;
    Win();
    ASSERT_TRUE(scene->battle().cards.empty());  // the victory alert is still up
    world.data->OnApplicationQuit();

    const std::vector<battle::SpoilsCard>& cards = scene->battle().cards;
    ASSERT_FALSE(cards.empty());
    Result<SaveData> city = Written();
    ASSERT_TRUE(city) << city.message();
    EXPECT_EQ(city->fightWin, 1);
    EXPECT_EQ(city->adventure.adventureID, -1);
    EXPECT_EQ(city->adventure.lockID, 1);
    for (const battle::SpoilsCard& card : cards) {
        const std::string& key = card.gift.key;
        if (key == "area") {
            EXPECT_FLOAT_EQ(city->area, area + card.gift.number);
        } else {
            EXPECT_FLOAT_EQ(city->resource.get(key), stock.get(key) + card.gift.number) << key;
        }
    }
    Result<ConfigData> settings = ReadSettingsFile(world.data->settingsFile());
    ASSERT_TRUE(settings) << settings.message();
    EXPECT_EQ(settings->fightWin, 1);
}

// The cards were dealt and one turned: every card is paid once, however the player leaves.
TEST_F(QuitInBattle, DealtCardsArePaidOnceWhenTheGameQuits) {
    ASSERT_NE(scene, nullptr);
    Win();
    d.Click("Alert/Close");
    d.Frame(60);
    ASSERT_FALSE(scene->battle().cards.empty());
    const float money = world.data->Save.resource.get("money");
    world.data->OnApplicationQuit();
    world.data->OnApplicationQuit();  // a second quit settles nothing more
    EXPECT_EQ(world.data->Save.fightWin, 1);
    EXPECT_EQ(world.data->Config.fightWin, 1);
    float paid = 0;
    for (const battle::SpoilsCard& card : scene->battle().cards)
        paid += card.gift.key == "money" ? card.gift.number : 0;
    EXPECT_FLOAT_EQ(world.data->Save.resource.get("money"), money + paid);
}

}  // namespace
}  // namespace qm
