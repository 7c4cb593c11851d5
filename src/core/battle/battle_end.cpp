/*
 * Settles a battle: decides whether it is over, writes defeat or victory into the save, then
 * deals, multiplies and pays the spoils. GameOver branches to Lose, whose alert leads back to the
 * city, or to Win, whose alert leads to DealSpoils. Payment happens in PaySpoils, reached from the
 * way back to the city or from quitting. Win leaves the outcome in won_, firstWin_ and wonGifts_
 * for these later steps, and paid_ limits them to one payment.
 */
#include <cmath>

#include "core/battle/fight.h"
#include "core/util/format.h"
#include "core/util/log.h"
#include "core/util/numbers.h"
#include "core/util/random.h"

namespace qm::battle {
namespace {

// What the leader says when the player asks to flee, by his template.
std::string FleeWords(const Hero& leader) {
    const std::string& name = leader.name;
    switch (leader.id) {
        case 3:
            return name +
                   " 低声道：失败是胜利的开始，但持续的失败如果不能培养出锐利的军事家，就会培养出懦"
                   "夫，你决定好了吗？";
        case 2:
            return name +
                   "悄声对你说：如果你准备好了逃离，那就去吧，我会原谅你，希望人民也能原谅你。但我"
                   "无法随你做出这样的选择，因为我生在这样的国度，在这样的时节，理应为捍卫它而牺牲"
                   "。\n\n你一言不发的点了点头，趁着" +
                   name + "关注战场的片刻，将其打昏，打马离开。";
        case 1:
            return name + "。";
        default:
            return name + "涨红了脸，一言不发，但你看得出来，他已经做好了跟你逃离战场的准备。";
    }
}

// Hit points and fighters still standing on each side.
struct Standing {
    float playerHp = 0;
    float enemyHp = 0;
    int players = 0;
    int enemies = 0;
};

// Fighters without hit points are skipped even if they are still listed. Player squads with 40 and
// 0 left against one enemy with 25 give playerHp 40, enemyHp 25 and one fighter on each side.
Standing CountStanding(const std::vector<FightArmyItem*>& fighters) {
    Standing standing;
    for (const FightArmyItem* f : fighters) {
        if (f->hp <= 0) continue;
        const bool mine = f->belong == Belong::Player;
        (mine ? standing.playerHp : standing.enemyHp) += f->hp;
        ++(mine ? standing.players : standing.enemies);
    }
    return standing;
}

}  // namespace

// Empties the team's cells but leaves heroSlot as it is, so a winning leader stays in the team.
void Fight::EndTeam() {
    for (TroopItem& cell : save_.armyTeam["adventure"].list) {
        if (cell.id != -1) cell.ResetValue(-1, "", 0);
    }
}

// The battle goes on only while both sides have hit points and the player is not leaving. If
// neither side has any, it counts as a defeat, because the player's side is tested first.
bool Fight::GameOver(bool isLeave) {
    const Standing standing = CountStanding(armyList);
    if (standing.enemyHp > 0 && standing.playerHp > 0 && !isLeave) return false;
    // Counted before settling, since Win empties armyList.
    playerLeft = standing.players;
    enemyLeft = standing.enemies;

    host_.StopMusic();
    host_.PlaySoundByScene("FightEnd");
    if (standing.playerHp <= 0 || isLeave) {
        Lose(isLeave);
    } else {
        Win();
    }
    // Cleared for either outcome; after a win the survivors have already been added to
    // armyInactive.
    save_.armyActive.fill(0);
    isGameOver = true;
    return true;
}

void Fight::Lose(bool isLeave) {
    // Fleeing skips the fate roll, so the leader keeps his life and his slot, while the team's
    // troops are cleared either way.
    const std::string fate = !isLeave && hero ? LeaderFateAfterDefeat() : "";
    // Beaten in the field, the team loses its leader even when he could not be found.
    if (!isLeave) save_.armyTeam["adventure"].heroSlot = -1;
    EndTeam();
    save_.adventure.ResetData();
    // The callback holds the host instead of this, so it does not depend on the Fight still
    // existing when the alert is answered.
    BattleHost& host = host_;
    save_.services().dialogs.SetAlert("战败...",
                                      "　　古今多少事，都付笑谈中。阁下，回去整兵再战吧。" + fate,
                                      [&host] { host.LoadScene("City"); });
}

// A leader beaten in the field escapes with some experience or falls; either way he leaves
// the team. Returns the line the defeat's message ends with.
std::string Fight::LeaderFateAfterDefeat() {
    Random& rng = random();
    Troops& team = save_.armyTeam["adventure"];
    std::string fate;
    const int r = rng.Int(0, 99);
    // A roll of 87 or more spares the leader; 86 or less removes him from the save.
    if (r >= 87) {
        hero->job = -1;
        // Adventure 2 gives a = 28, so the experience is drawn between 28 and 44.8 before it is
        // made whole.
        const auto a = static_cast<float>(save_.adventure.adventureID * 9 + 10);
        hero->GotExp(TruncateToInt(rng.Float(a, 1.6f * a)), false, save_);
        fate = "\n\n　　万幸的是，英雄保住了自己的性命。";
    } else {
        // The slot is still needed for this erase, so it is cleared only at the end. The hero
        // pointer is emptied too, so that later steps do not use a leader who is gone.
        save_.Hero.heroes.erase(team.heroSlot);
        hero = nullptr;
        fate = "\n\n　　英雄没能逃脱敌人的追击，悼念……";
    }
    team.heroSlot = -1;
    return fate;
}

void Fight::Win() {
    AdventureInfo& expedition = save_.adventure;
    const int target = expedition.adventureID;
    EndTeam();
    won_ = true;
    // With lockID 3, winning adventure 3 is a first win and moves the lock to 4; winning 2 again
    // leaves it at 3.
    firstWin_ = target >= expedition.lockID;
    if (firstWin_) expedition.lockID = target + 1;
    if (hero) {
        const auto b = static_cast<float>(target * 22 + 50);
        Random& rng = random();
        hero->GotExp(TruncateToInt(rng.Float(b, 1.6f * b)), false, save_);
    }
    // Must run before ClearBoard, which empties the list that the survivors are read from.
    SendSurvivorsHome();
    ClearBoard();
    wonGifts_ = save_.services().excel.adventure[static_cast<std::size_t>(target)].gifts;
    expedition.ResetData();
    save_.services().dialogs.SetAlert(
        "胜利！", "醉卧沙场君莫笑，古来征战几人回。\n\n阁下，恭喜，下面我们去开启战利品吧。",
        [this] { DealSpoils(); });
}

// Each living squad comes home with the share of its soldiers that its hit points left.
void Fight::SendSurvivorsHome() {
    // If a full squad is 16 soldiers, one with 27 of 40 hit points left sends home floor(10.8) =
    // 10. Rounding down means that 2 of 40 sends none.
    const int squad = save_.services().excel.Const.armyTeamCount;
    for (const FightArmyItem* f : armyList) {
        if (f->belong == Belong::Player && f->hp > 0) {
            int& home = save_.armyInactive[static_cast<std::size_t>(f->id)];
            home = SaturatingAdd(
                home, TruncateToInt(std::floor(f->hp * static_cast<float>(squad) / f->hpOrigin)));
        }
    }
}

// Only the pointers in armyList are dropped; the objects stay in fighters_, so the view is handed
// a valid fighter.
void Fight::ClearBoard() {
    for (FightArmyItem* f : armyList) {
        f->alive = false;
        board.SetOccupied(f->board, false);
        view_.FighterRemoved(*f);
    }
    armyList.clear();
}

void Fight::DealSpoils() {
    showingSpoils = true;
    cards.clear();
    Random& rng = random();
    const std::size_t count = std::min<std::size_t>(kSpoilsCards, wonGifts_.size());
    for (std::size_t i = 0; i < count; ++i) {
        const Gift& gift = wonGifts_[i];
        float amount = rng.Float(gift.minNumber, gift.maxNumber);
        if (firstWin_ && gift.key == "area") amount *= 0.3f;
        SpoilsCard card;
        card.name = "Card" + std::to_string(i);
        card.gift = {gift.key, amount, 1};
        card.iconPath = gift.iconPath;
        card.numberText = FixedText(amount, 1);
        cards.push_back(std::move(card));
    }
    view_.SpoilsDealt();
    // Starts the clock that Update advances after the battle; OnClickTrophy refuses cards until it
    // has passed 0.8.
    ggTime = 0;
}

bool Fight::OnClickTrophy(int card) {
    if (card < 0 || card >= static_cast<int>(cards.size()) || !(ggTime > 0.8f)) return false;
    SpoilsCard& c = cards[static_cast<std::size_t>(card)];
    // A card turns only once. Turning it decides nothing about payment, as PaySpoils goes through
    // the whole list, turned or not.
    for (const std::string& name : trophyClicked) {
        if (name == c.name) return false;
    }
    trophyClicked.push_back(c.name);
    c.turned = true;
    return true;
}

std::string Fight::OnClickSpeed() {
    // Any value other than 1 goes back to 1.
    speedBound = speedBound == 1 ? 2.0f : 1.0f;
    return Format("倍速：{0}x", static_cast<int>(speedBound));
}

void Fight::OnClickAD() {
    // The button disappears at the click, whether or not the video is then watched to the end.
    adButtonShown = false;
    host_.PlayRewardAd([this] {
        const float r = random().Float(0, 1);
        // One roll serves all the cards: 0.85 gives each a bound of 2. The amounts stay as dealt
        // until PaySpoils multiplies them.
        const float bound = r > 0.96f ? 3.0f : r > 0.8f ? 2.0f : 1.5f;
        for (SpoilsCard& card : cards) {
            card.gift.bound = bound;
            card.numberText = Format("{0:F1} x {1}！", card.gift.number, bound);
        }
    });
}

void Fight::OnClickBackCity() {
    PaySpoils();
    host_.LoadScene("City");
}

bool Fight::SettleOnQuit() {
    if (!started_ || !isGameOver) return false;
    if (won_ && !paid_) {
        // Quitting may come while the victory alert is still unanswered; the cards are then dealt
        // here, so that there is something to pay.
        if (!showingSpoils) DealSpoils();
        PaySpoils();
    }
    return true;
}

void Fight::PaySpoils() {
    if (paid_) return;
    paid_ = true;
    config_.fightWin = SaturatingAdd(config_.fightWin, 1);
    save_.fightWin = SaturatingAdd(save_.fightWin, 1);
    static constexpr const char* kGoods[] = {"money", "bread", "wood",  "stone",    "skin",
                                             "ore",   "iron",  "steel", "porcelain"};
    for (SpoilsCard& card : cards) {
        FightGift& gift = card.gift;
        // Multiplied first and rounded down afterwards: 12.7 with a bound of 1.5 is 19.05 and pays
        // 19.
        gift.number = std::floor(gift.bound * gift.number);
        bool paid = false;
        for (const char* good : kGoods) {
            if (gift.key == good) {
                save_.resource[gift.key] += gift.number;
                paid = true;
            }
        }
        if (gift.key == "area") {
            // Won land is open land, as the tutorial's land rewards are: it can be built on.
            save_.area += gift.number;
            save_.areaIdle += gift.number;
            paid = true;
        }
        // An unknown key costs only its own card; the loop goes on to the others.
        if (!paid) {
            save_.services().dialogs.SetAlert(
                "Bug：预期外的奖励", "发现奖励 Key：" + gift.key + " 不存在，请向开发者反馈");
        }
    }
}

void Fight::OnClickLeave() {
    std::string text = "【备注：逃离战场将失去所有军队，但英雄不会牺牲】\n";
    if (hero) text += FleeWords(*hero);
    // The answer acts on this Fight, so the Fight must still exist when the question is answered.
    save_.services().dialogs.SetConfirm(
        "逃离战场？", text,
        [this] {
            // The battle runs on while the question is open: once it is settled, a late yes
            // must not settle it again.
            if (!isGameOver) GameOver(true);
        },
        {}, "放 弃", "确 定");
}

}  // namespace qm::battle
