/*
 * Creates heroes and raises their levels. Reset draws a recruit's growth rates once, and
 * UpgradeLevel then derives the five fighting values from the template, those rates and the level.
 * GotExp goes through the same UpgradeLevel, so the values are always recomputed whole and never
 * drift.
 */
#include "core/data/hero.h"

#include <cmath>

#include "core/config/global_excel.h"
#include "core/data/save_data.h"
#include "core/data/services.h"
#include "core/util/numbers.h"
#include "core/util/random.h"

namespace qm {
namespace {

// Gives null for a number outside the table; callers fall back on other data or leave the hero as
// it is.
const HeroItemFormat* TemplateOf(const GlobalExcel& excel, int id) {
    if (id < 0 || static_cast<std::size_t>(id) >= excel.hero.size()) return nullptr;
    return &excel.hero[static_cast<std::size_t>(id)];
}

}  // namespace

Hero& Hero::Reset(int templateId, int rosterSlot, const HeroItemFormat& heroExcel,
                  const CoreServices& services) {
    const HeroItemFormat* t = TemplateOf(services.excel, templateId);
    level = 0;
    propsA = propsB = -1;
    slot = rosterSlot;
    job = -1;
    id = templateId;
    name = heroExcel.title;
    exp = 0;
    quality = t ? t->quality : heroExcel.quality;
    Random& random = services.random;
    // Each rate falls between half the template's figure and the whole of it: a figure of 8 gives
    // 4 to 8. Two recruits of one template therefore grow differently.
    hpIncrease = random.Float(heroExcel.hpIncrease / 2, heroExcel.hpIncrease);
    attackIncrease = random.Float(heroExcel.attackIncrease / 2, heroExcel.attackIncrease);
    defenceIncrease = random.Float(heroExcel.defenceIncrease / 2, heroExcel.defenceIncrease);
    preciseIncrease = random.Float(heroExcel.preciseIncrease / 2, heroExcel.preciseIncrease);
    evasionIncrease = random.Float(heroExcel.evasionIncrease / 2, heroExcel.evasionIncrease);
    expAim = kFirstExpAim;
    // With exp 0 and an aim of 120 no level is gained; the call is there to fill in the fighting
    // values. It reads id, level and the growth rates, so those must be set first.
    UpgradeLevel(services.excel);
    if (name.empty() && t) name = t->title;
    return *this;
}

void Hero::UpgradeLevel(const GlobalExcel& excel) {
    // Strictly more is needed: exactly 120 stays at level 0. Experience is a running total and is
    // not spent on a level.
    if (exp > expAim) {
        // 100 × 1.2^(level + 2), halves to even (the default rounding mode).
        const double step = std::nearbyint(100.0 * std::pow(1.2, static_cast<double>(level) + 2));
        level = SaturatingAdd(level, 1);
        expAim = SaturatingAdd(expAim, TruncateToInt(step));
    }
    const HeroItemFormat* t = TemplateOf(excel, id);
    if (!t) return;  // a damaged save; the load refuses such heroes
    const auto lv = static_cast<float>(level);
    // At level 3 with a growth of 5.5 and a base of 100 this gives 116.5.
    hp = hpIncrease * lv + static_cast<float>(t->hp);
    attack = attackIncrease * lv + static_cast<float>(t->attack);
    defence = defenceIncrease * lv + static_cast<float>(t->defence);
    precise = preciseIncrease * lv + static_cast<float>(t->precise);
    evasion = evasionIncrease * lv + static_cast<float>(t->evasion);
}

void Hero::GotExp(int gained, bool formPool, SaveData& city) {
    exp = SaturatingAdd(exp, gained);
    if (formPool) city.expPool = SaturatingSub(city.expPool, gained);
    // A large gain is worked off over later calls: 500 at level 0 gives level 1 now, and the next
    // call, whatever it adds, gives level 2.
    UpgradeLevel(city.services().excel);
    city.services().dialogs.SetRemind("经验已获得！", 1.8f);
}

void Hero::Rename(std::string nickname, Dialogs& dialogs) {
    name = std::move(nickname);
    dialogs.SetRemind("修改完成！重启游戏生效", 1.8f);
}

std::string Hero::RankTitle(int rank) {
    switch (rank) {
        case 1:
            return "<color='#FFEECE'>子爵</color>";
        case 2:
            return "<color='#31CCFF'>伯爵</color>";
        case 3:
            return "<color='#ABAAFF'>侯爵</color>";
        case 4:
            return "<color='#FF9704'>公爵</color>";
        case 5:
            return "<color='#FF5C1C'>亲王</color>";
        default:
            return "Bug";
    }
}

std::string Hero::qualityText(const CoreServices& services) const {
    const HeroItemFormat* t = TemplateOf(services.excel, id);
    // The rank comes from the template, not from the stored quality. The range tested below must
    // match the cases of RankTitle.
    const int rank = t ? t->quality : -1;
    if (rank < 1 || rank > 5) services.dialogs.SetAlert("Bug", "这英雄品质没见过啊……");
    return RankTitle(rank);
}

}  // namespace qm
