/*
 * Runs the hero draws and the experience pool on the city's roster, where heroes are keyed by
 * slot. A normal draw takes two steps: CheckNormalDraw quotes a cost, and ConfirmNormalDraw takes
 * that quote back and tests the cooling and the money again. It and WatchedAdDraw share
 * GetNewHero, which makes all its refusals before changing anything, and they start their own
 * cooling only after it succeeds. FireHero turns a hero into pool experience, and Inject gives a
 * fixed portion to another.
 */
#include "core/actions/tavern.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <vector>

#include "core/util/format.h"
#include "core/util/log.h"
#include "core/util/numbers.h"
#include "core/util/random.h"

namespace qm::actions {
namespace {

// Doubles as the mark for a cost that does not fit, which CanPay refuses whatever the money.
constexpr std::int64_t kNoCost = std::numeric_limits<std::int64_t>::max();

bool CanPay(float money, std::int64_t cost) {
    // A saturated cost stands for one too large to hold: nobody can pay it.
    return cost != kNoCost && static_cast<double>(money) >= static_cast<double>(cost);
}

}  // namespace

std::int64_t NormalDrawCost(const HeroData& roster) {
    const std::size_t n = roster.heroes.size();
    // The size is tested first because shifting a 64-bit value by 64 or more is undefined. The
    // second test asks whether 50 shifted by n still fits: at n = 57 the right shift leaves 63,
    // which is enough, and at 58 it leaves 31, which is not.
    if (n >= 63 || (kNoCost >> n) < 50) return kNoCost;
    // Three heroes give 50 × 8 = 400. The roster's present size counts, so dismissing a hero
    // halves the next price.
    return std::int64_t{50} << n;
}

// The bounds are tested upwards, so each needs only its upper end; the shares are 72%, 18.9%,
// 6.3%, 2.1% and 0.7%. Whatever the roll, the result lies in 1 to 5, and GetNewHero uses it as an
// index.
int QualityForRoll(int r) {
    if (r <= 720) return 1;
    if (r <= 909) return 2;
    if (r <= 972) return 3;
    if (r <= 993) return 4;
    return 5;
}

std::string NormalDrawCheck::Title() const {
    switch (kind) {
        case Kind::Poor:
            return "囊中羞涩";
        case Kind::Ask:
            return "娓娓道来";
        default:
            return {};
    }
}

std::string NormalDrawCheck::Text() const {
    switch (kind) {
        case Kind::Poor:
            return Format(
                "这位贵族阁下，招募英雄需要一些开支，您或许需要准备一下。\n\n（本次需消耗【{0}"
                "金币】，随拥有的英雄增多，消耗逐渐递增）",
                cost);
        case Kind::Ask:
            return Format(
                "在简单的自我介绍后，面前的这位英雄表示有些兴趣，但空口白话说的你也有些累了，"
                "不如一起吃顿便餐？还能小小展露一下你的财力。\n\n（需消耗{0}金币，且随拥有的英雄"
                "增多，所需金币会逐渐递增）",
                cost);
        default:
            return {};
    }
}

NormalDrawCheck CheckNormalDraw(const SaveData& city) {
    NormalDrawCheck check;
    // The default result already says Cooling, with a cost of 0.
    if (city.Hero.normalColling > 0) return check;
    check.cost = NormalDrawCost(city.Hero);
    check.kind = CanPay(city.resource.get("money", 0.0f), check.cost) ? NormalDrawCheck::Kind::Ask
                                                                      : NormalDrawCheck::Kind::Poor;
    return check;
}

HeroDraw GetNewHero(SaveData& city, ConfigData& config, DrawKind kind, std::int64_t now) {
    HeroDraw draw;
    CoreServices& services = city.services();
    const GlobalExcel& excel = services.excel;
    HeroData& roster = city.Hero;
    // Refusals come before any change, so the time is stamped once the template is known.
    if (roster.heroIdMax < 0 || roster.heroIdMax == std::numeric_limits<int>::max()) {
        log::Error(Format("GetNewHero: 英雄编号 {0} 已用尽", roster.heroIdMax));
        return draw;
    }

    const int quality = QualityForRoll(services.random.Int(1, 1000));
    const std::vector<int>& templates = excel.heroQualityList[static_cast<std::size_t>(quality)];
    if (templates.empty()) {
        log::Error(Format("GetNewHero: 没有品质 {0} 的英雄模板", quality));
        return draw;
    }
    const int pick = services.random.Int(0, static_cast<int>(templates.size()) - 1);
    // A pick outside the list becomes -1, so the check below reports it together with template
    // numbers the hero table lacks.
    const int templateId = pick >= 0 && static_cast<std::size_t>(pick) < templates.size()
                               ? templates[static_cast<std::size_t>(pick)]
                               : -1;
    if (templateId < 0 || static_cast<std::size_t>(templateId) >= excel.hero.size()) {
        log::Error(Format("GetNewHero: 英雄模板 {0} 不存在", templateId));
        return draw;
    }
    const HeroItemFormat& row = excel.hero[static_cast<std::size_t>(templateId)];
    config.checkUpdate = now;

    // settingsChanged is set only when a flag really flips, so later draws do not ask for another
    // save on its account.
    if (config.firstHero) {
        config.firstHero = false;
        draw.settingsChanged = true;
    }
    if (config.firstHeroFiveStar && row.quality == 5) {
        config.firstHeroFiveStar = false;
        draw.settingsChanged = true;
    }
    if (kind == DrawKind::Normal) {
        config.heroExtract = SaturatingAdd(config.heroExtract, 1);
        city.heroExtract = SaturatingAdd(city.heroExtract, 1);
    } else {
        config.heroExtractByAD = SaturatingAdd(config.heroExtractByAD, 1);
        city.heroExtractByAD = SaturatingAdd(city.heroExtractByAD, 1);
    }

    // Takes the counter's value before it is raised. The counter only grows here, so a slot
    // emptied by FireHero is not handed out again by later draws.
    draw.slot = roster.heroIdMax;
    roster.heroIdMax += 1;
    Hero hero;
    hero.Reset(templateId, draw.slot, row, services);
    roster.heroes.insert_or_assign(draw.slot, std::move(hero));
    return draw;
}

HeroDraw ConfirmNormalDraw(SaveData& city, ConfigData& config, std::int64_t quotedCost,
                           std::int64_t now) {
    // The empty result is neither ok nor poor, so the caller has no alert to show.
    if (city.Hero.normalColling > 0) return {};
    // Tests the quoted cost rather than a fresh one, so the player pays what the question named.
    if (!CanPay(city.resource.get("money", 0.0f), quotedCost)) {
        HeroDraw refused;
        refused.poor = true;
        return refused;
    }
    HeroDraw draw = GetNewHero(city, config, DrawKind::Normal, now);
    // A draw that yields no hero costs nothing and starts no cooling.
    if (!draw.ok()) return draw;
    // Calling NormalDrawCost at this point would give the doubled price, since the new hero is
    // already in the roster.
    city.resource["money"] -= static_cast<float>(quotedCost);
    city.Hero.normalColling = kCoolingUnit;
    city.services().host.RaiseDayEvent();
    return draw;
}

HeroDraw WatchedAdDraw(SaveData& city, ConfigData& config, std::int64_t now) {
    HeroDraw draw = GetNewHero(city, config, DrawKind::Advert, now);
    if (draw.ok()) {
        // The two draws cool separately: this one leaves normalColling alone and takes no money.
        city.Hero.ADColling = kCoolingUnit;
        city.services().host.RaiseDayEvent();
    }
    return draw;
}

std::string GetTimeText(int day) {
    return Format("{0} 天后可用", day);
}

std::string FireResult::Title() const {
    if (kind == Kind::LeadsMarch) return "正在出征";
    return poolFull ? "经验池爆满" : std::string();
}

std::string FireResult::Text() const {
    if (kind == Kind::LeadsMarch)
        return "这位英雄正率领远征队行军在外，无法解雇。\n\n待远征队归来后再来吧。";
    return poolFull ? "装不下了大人！快用掉一些经验，这太浪费了。" : std::string();
}

FireResult FireHero(SaveData& city, int slot) {
    FireResult result;
    const Hero* hero = city.Hero.getHeroBySlot(slot);
    if (!hero) return result;
    const auto team = city.armyTeam.find("adventure");  // the expedition's team
    // A city without an "adventure" team has no leader; the iterator may be followed later only
    // where this is true.
    const bool leads = team != city.armyTeam.end() && team->second.heroSlot == slot;
    // An adventureID of -1 means no expedition is running, and then even the leader may be
    // dismissed.
    if (leads && city.adventure.adventureID != -1) {
        result.kind = FireResult::Kind::LeadsMarch;
        return result;
    }
    // Wide, so no level can overflow the sum before the cap.
    const std::int64_t pool = std::int64_t{city.expPool} + std::int64_t{hero->level} * 100 + 100;
    if (pool > kExpPoolLimit) {
        result.poolFull = true;
        city.expPool = kExpPoolLimit;
    } else {
        // A negative pool and level (a hand-edited save) end at the minimum, not wrapped.
        city.expPool = static_cast<int>(std::max<std::int64_t>(pool, INT_MIN));
    }
    // The level was read above; hero must not be used after this erase.
    city.Hero.heroes.erase(slot);
    if (leads) team->second.heroSlot = -1;
    result.kind = FireResult::Kind::Fired;
    city.services().host.RaiseDayEvent();
    return result;
}

std::string InjectResult::Title() const {
    switch (kind) {
        case Kind::PoolEmpty:
            return "经验池枯竭";
        case Kind::Missing:
            return "数据残留";
        default:
            return {};
    }
}

std::string InjectResult::Text() const {
    switch (kind) {
        case Kind::PoolEmpty:
            return "经验池里的经验不足了，建议您这边解雇三五百个英雄，来适当缓解一下这个问题（奸"
                   "笑）。\n\n每个被解雇的英雄会转化为【级别 * 100 + 100 经验】，注入到经验池。";
        case Kind::Missing:
            return "这应该是一个 bug，不过可以通过重新进入游戏来解决。";
        default:
            return {};
    }
}

InjectResult Inject(SaveData& city, int slot) {
    InjectResult result;
    // Tested before the hero is looked up, so a low pool is reported even for an empty slot.
    if (city.expPool < kInjectExp) {
        result.kind = InjectResult::Kind::PoolEmpty;
        return result;
    }
    Hero* hero = city.Hero.getHeroBySlot(slot);
    if (!hero) {
        result.kind = InjectResult::Kind::Missing;
        return result;
    }
    // The pool is not lowered in this function; the city is passed along to GotExp, so look there
    // before adding a subtraction here.
    hero->GotExp(kInjectExp, true, city);
    result.kind = InjectResult::Kind::Injected;
    return result;
}

bool StarHeroOwned(const HeroData& roster, int templateId) {
    if (templateId < 1 || templateId > 5) return false;
    // The roster is keyed by slot, while hero.id holds the template, so the heroes have to be
    // searched one by one.
    for (const auto& [slot, hero] : roster.heroes) {
        if (hero.id == templateId) return true;
    }
    return false;
}

}  // namespace qm::actions
